// The simple built-in commands as the built-in table calls them: arena over
// control block chains laid out in the simulated memory, the directory
// commands over drives mapped to a temporary tree, cls, hfile, help, ascii,
// echo and the complaint, exit, and the lookup of the table itself.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "builtin/command_table.h"
#include "builtin/simple_commands.h"
#include "names/logical_names.h"
#include "shell/keyword.h"
#include "shell/status.h"
#include "shell/words.h"
#include "support/dos_break.h"
#include "support/dos_console.h"
#include "support/dos_files.h"
#include "support/dos_internal.h"
#include "support/dos_memory.h"
#include "support/dos_video.h"
#include "test_support.h"

namespace {

using dos::make_far;

std::string host_cwd() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : "/";
}

// A command line split into its word vector as the pipeline does it.
struct Words {
    char line[shell::line_size];
    char* words[shell::word_slots];
    int count;
    explicit Words(const std::string& text) {
        shell::copy_bounded(line, sizeof line, text.c_str());
        count = shell::split_words(line, words, shell::word_slots);
    }
};

// One memory control block to lay out.
struct Mcb {
    uint16_t segment;
    uint8_t signature;
    uint16_t owner;
    uint16_t size;
};

int break_handler_calls = 0;

// Stands in for the shell's control-C trap: the break bit, nothing printed.
int break_to_status() {
    ++break_handler_calls;
    shell::raise_status(256);
    return 0;
}

class SimpleCommands : public ::testing::Test {
  protected:
    std::string saved_cwd, base, c, d;

    void SetUp() override {
        test_support::reset_all();
        saved_cwd = host_cwd();
        char pattern[] = "/tmp/hob-simple-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base = pattern;
        c = base + "/c";
        d = base + "/d";
        for (const std::string& dir : {c, d, c + "/Sub", c + "/Sub/deep", d + "/Sub"}) {
            ASSERT_EQ(mkdir(dir.c_str(), 0755), 0) << dir;
        }
        dos::drives_reset(c.c_str(), ("D=" + d).c_str());
        break_handler_calls = 0;
        dos::capture_output(&captured);
    }

    void TearDown() override {
        dos::flush_output();
        dos::capture_output(nullptr);
        dos::capture_video(nullptr);
        dos::clear_pending_break();
        dos::set_break_vector(dos::default_break);
        // The chain and the list of lists as they were, byte by byte.
        for (auto it = poked.rbegin(); it != poked.rend(); ++it)
            dos::far_poke8(it->first, it->second);
        EXPECT_EQ(chdir(saved_cwd.c_str()), 0);
        dos::drives_reset("/", nullptr);
        std::string command = "rm -rf '" + base + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        test_support::reset_all();
    }

    // Everything written to the console since the last call.
    std::string output() {
        dos::flush_output();
        std::string text = captured;
        captured.clear();
        return text;
    }

    static void run(builtin::Handler handler, const std::string& line) {
        Words w(line);
        handler(w.count, w.words);
    }

    // Runs a line through the table as the pipeline does: lookup, split, call.
    static int dispatch(const std::string& line) {
        int position = builtin::builtin_lookup(line.c_str());
        if (position != 0) {
            Words w(line);
            builtin::run_builtin(position, w.count, w.words);
        }
        return position;
    }

    void poke8(uint32_t address, uint8_t value) {
        poked.emplace_back(address, dos::far_peek8(address));
        dos::far_poke8(address, value);
    }
    void poke16(uint32_t address, uint16_t value) {
        uint16_t offset = static_cast<uint16_t>(address & 0xFFFF);
        uint16_t segment = static_cast<uint16_t>(address >> 16);
        poke8(address, static_cast<uint8_t>(value & 0xFF));
        poke8(make_far(static_cast<uint16_t>(offset + 1), segment),
              static_cast<uint8_t>(value >> 8));
    }

    // Writes the blocks and points the list of lists at the first of them.
    void lay_out(const std::vector<Mcb>& blocks) {
        uint32_t lol = dos::list_of_lists();
        poke16(
            make_far(static_cast<uint16_t>((lol & 0xFFFF) - 2), static_cast<uint16_t>(lol >> 16)),
            blocks.front().segment);
        for (const Mcb& b : blocks) {
            poke8(make_far(0, b.segment), b.signature);
            poke16(make_far(1, b.segment), b.owner);
            poke16(make_far(3, b.segment), b.size);
        }
    }

    std::string dos_cwd(int drive = 0) {
        char buffer[64] = {};
        EXPECT_EQ(dos::get_current_dir(drive, buffer), 0);
        return buffer;
    }

    std::string captured;
    std::vector<std::pair<uint32_t, uint8_t>> poked;
};

// ---- arena ----------------------------------------------------------------

TEST_F(SimpleCommands, ArenaListsASoundChainUpToTheZBlock) {
    // Owners and sizes with letters show the upper-case digits; a block
    // after the 'Z' one is never reached.
    lay_out({{0x5000, 'M', 0x0ABC, 0x0002},
             {0x5003, 'M', 0x0000, 0x000F},
             {0x5013, 'M', 0x00ff, 0x0000},
             {0x5014, 'Z', 0x1234, 0x00A0},
             {0x50B5, 'M', 0x0777, 0x0001}});
    run(builtin::arena_cmd, "arena");
    EXPECT_EQ(output(), "\r\nBlock 5001 owner 0ABC size 0002"
                        "\r\nBlock 5004    free    size 000F"
                        "\r\nBlock 5014 owner 00FF size 0000"
                        "\r\nBlock 5015 owner 1234 size 00A0");
    EXPECT_EQ(shell::status_word(), 0);
}

// A host environment longer than the block below the program lies in a
// block of its own size above it; the block it would have had is free, and
// the listing runs on to the free rest.
TEST_F(SimpleCommands, ArenaListsALongEnvironmentAboveTheProgram) {
    std::string comspec = "COMSPEC=/bin/sh", big = "BIG=" + std::string(2996, 'b');
    char program[] = "hob";
    char* argv[] = {program, nullptr};
    char* envp[] = {comspec.data(), big.data(), nullptr};
    dos::internal::memory_init(1, argv, envp);
    // 3,018 bytes of strings, the word and "hob": 189 paragraphs.
    run(builtin::arena_cmd, "arena");
    EXPECT_EQ(output(), "\r\nBlock 0601 owner 0008 size 00BF"
                        "\r\nBlock 06C1 owner 0008 size 003F"
                        "\r\nBlock 0701    free    size 0090"
                        "\r\nBlock 0792 owner 0792 size 1810"
                        "\r\nBlock 1FA3 owner 0792 size 00BD"
                        "\r\nBlock 2061    free    size 7F9F");
    char* none[] = {nullptr};
    dos::internal::memory_init(1, argv, none);
}

TEST_F(SimpleCommands, ArenaIgnoresItsArguments) {
    lay_out({{0x0010, 'Z', 0x0000, 0x9FEF}});
    run(builtin::arena_cmd, "arena all -v");
    EXPECT_EQ(output(), "\r\nBlock 0011    free    size 9FEF");
}

// The fields of the bad block are shown, then the trashed line, and the walk
// ends there: the sound 'Z' block behind it is not listed. Signatures are
// compared exactly, so lower-case letters are bad too.
TEST_F(SimpleCommands, ArenaStopsAtABrokenSignature) {
    for (uint8_t bad : {uint8_t{0}, uint8_t{'m'}, uint8_t{'z'}, uint8_t{'N'}, uint8_t{0xFF}}) {
        lay_out({{0x6000, 'M', 0x0100, 0x0001},
                 {0x6002, bad, 0x0000, 0x0010},
                 {0x6013, 'Z', 0x0200, 0x0010}});
        run(builtin::arena_cmd, "arena");
        EXPECT_EQ(output(), "\r\nBlock 6001 owner 0100 size 0001"
                            "\r\nBlock 6003    free    size 0010"
                            "\r\nMemory arena is trashed")
            << "signature " << int(bad);
        EXPECT_EQ(shell::status_word(), 0) << "only a message";
    }
}

// A block whose size leads past 1 MiB ends the walk as a broken chain; a
// size of FFFFh, which in 16 bits would lead back to the same block, cannot
// loop. A block that ends just below 1 MiB is followed.
TEST_F(SimpleCommands, ArenaStopsWhereASizeLeadsPastOneMebibyte) {
    struct Case {
        std::vector<Mcb> chain;
        const char* expected;
    } cases[] = {
        {{{0x7000, 'M', 0x0001, 0xFFFF}},
         "\r\nBlock 7001 owner 0001 size FFFF\r\nMemory arena is trashed"},
        {{{0xFF00, 'M', 0x0001, 0x0100}},
         "\r\nBlock FF01 owner 0001 size 0100\r\nMemory arena is trashed"},
        {{{0xFFF0, 'M', 0x0001, 0x000F}},
         "\r\nBlock FFF1 owner 0001 size 000F\r\nMemory arena is trashed"},
        {{{0xFFF0, 'M', 0x0001, 0x000D}, {0xFFFE, 'Z', 0x0002, 0x0000}},
         "\r\nBlock FFF1 owner 0001 size 000D\r\nBlock FFFF owner 0002 size 0000"},
    };
    for (const Case& test : cases) {
        lay_out(test.chain);
        run(builtin::arena_cmd, "arena");
        EXPECT_EQ(output(), test.expected) << test.chain.front().segment;
    }
}

// A control-C while the listing is written breaks it between blocks: the
// block being shown is finished, the next one is not begun.
TEST_F(SimpleCommands, ArenaStopsBetweenBlocksOnABreak) {
    lay_out({{0x5000, 'M', 0x0008, 0x0001},
             {0x5002, 'M', 0x0009, 0x0001},
             {0x5004, 'Z', 0x0000, 0x0001}});
    ASSERT_EQ(dos::set_break_trap(break_to_status), 0);
    std::raise(SIGINT);
    run(builtin::arena_cmd, "arena");
    EXPECT_EQ(break_handler_calls, 1);
    EXPECT_EQ(output(), "\r\nBlock 5001 owner 0008 size 0001");
    EXPECT_EQ(shell::status_word(), shell::ST_BREAK);
}

TEST_F(SimpleCommands, ArenaPrintsNothingWhenTheStatusWordIsSet) {
    lay_out({{0x5000, 'Z', 0x0008, 0x0001}});
    for (uint16_t word : {shell::ST_BREAK, shell::ST_ERROR, shell::ST_TERMINATE}) {
        shell::set_status_word(word);
        run(builtin::arena_cmd, "arena");
        EXPECT_EQ(output(), "") << word;
    }
}

// ---- cd, savdir, restdir, showdir ------------------------------------------

TEST_F(SimpleCommands, CdWithOtherThanOneArgumentDoesNothing) {
    ASSERT_EQ(dos::change_dir("sub"), 0);
    for (const char* line : {"cd", "cd \\ deep", "cd deep \\ x"}) {
        shell::set_echo(true);
        run(builtin::cd_cmd, line);
        EXPECT_EQ(output(), "") << line;
        EXPECT_EQ(shell::status_word(), 0) << line;
        EXPECT_EQ(dos_cwd(), "Sub") << line;
    }
    EXPECT_EQ(host_cwd(), c + "/Sub");
}

TEST_F(SimpleCommands, CdChangesTheDirectoryOfTheNamedDrive) {
    run(builtin::cd_cmd, "cd sub\\DEEP");
    EXPECT_EQ(output(), "");
    EXPECT_EQ(dos_cwd(), "Sub\\deep");
    EXPECT_EQ(host_cwd(), c + "/Sub/deep");
    run(builtin::cd_cmd, "cd ..");
    EXPECT_EQ(dos_cwd(), "Sub");
    run(builtin::cd_cmd, "cd \\");
    EXPECT_EQ(dos_cwd(), "");
    // A host path names the host's directory, and becomes current inside
    // the current drive only.
    run(builtin::cd_cmd, ("cd " + c + "/sub").c_str());
    EXPECT_EQ(dos_cwd(), "Sub");
    run(builtin::cd_cmd, "cd /");
    EXPECT_EQ(output(), "MSDOS error:  path not found\r\n");
    EXPECT_EQ(dos_cwd(), "Sub");
    shell::status_reset();
    run(builtin::cd_cmd, "cd \\");
    // Another drive's directory changes; the current drive stays.
    run(builtin::cd_cmd, "cd d:sub");
    EXPECT_EQ(dos::current_disk(), 2);
    EXPECT_EQ(dos_cwd(4), "Sub");
    EXPECT_EQ(host_cwd(), c);
    EXPECT_EQ(output(), "");
    EXPECT_EQ(shell::status_word(), 0);
}

// A refusal prints the DOS text and raises 1006 (traced before the message);
// the current directory stays.
TEST_F(SimpleCommands, CdRefusalIsADosError) {
    ASSERT_EQ(dos::change_dir("sub"), 0);
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"cd missing", "MSDOS error:  path not found\r\n"},
        {"cd \\sub\\deep\\further", "MSDOS error:  path not found\r\n"},
        {"cd q:\\", "MSDOS error:  invalid drive\r\n"},
    };
    for (const Case& test : cases) {
        shell::status_reset();
        run(builtin::cd_cmd, test.line);
        EXPECT_EQ(output(), test.message) << test.line;
        EXPECT_EQ(shell::status_word(), shell::ST_ERROR) << test.line;
        EXPECT_EQ(dos_cwd(), "Sub") << test.line;
    }
    shell::status_reset();
    shell::set_echo(true);
    run(builtin::cd_cmd, "cd missing");
    EXPECT_EQ(output(), "[1006:1]MSDOS error:  path not found\r\n");
}

TEST_F(SimpleCommands, SavdirAtTheRootAndBelowIt) {
    run(builtin::showdir_cmd, "showdir");
    EXPECT_EQ(output(), "saved directory is \r\n") << "empty at start";
    run(builtin::savdir_cmd, "savdir");
    run(builtin::showdir_cmd, "showdir");
    EXPECT_EQ(output(), "saved directory is \\\r\n");
    ASSERT_EQ(dos::change_dir("sub\\deep"), 0);
    run(builtin::savdir_cmd, "savdir ignored words");
    EXPECT_EQ(output(), "");
    run(builtin::showdir_cmd, "showdir x");
    EXPECT_EQ(output(), "saved directory is \\Sub\\deep\r\n") << "no drive, host letter case";
    EXPECT_EQ(shell::status_word(), 0);
}

// Before any savdir the saved directory is empty; DOS refuses the empty
// path and the refusal is reported as any other.
TEST_F(SimpleCommands, RestdirBeforeAnySavdirIsRefused) {
    ASSERT_EQ(dos::change_dir("sub"), 0);
    shell::set_echo(true);
    run(builtin::restdir_cmd, "restdir");
    EXPECT_EQ(output(), "[1006:1]MSDOS error:  path not found\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    EXPECT_EQ(dos_cwd(), "Sub");
}

TEST_F(SimpleCommands, RestdirGoesBackAfterCd) {
    ASSERT_EQ(dos::change_dir("sub"), 0);
    run(builtin::savdir_cmd, "savdir");
    run(builtin::cd_cmd, "cd \\");
    run(builtin::cd_cmd, "cd sub\\deep");
    run(builtin::restdir_cmd, "restdir");
    EXPECT_EQ(output(), "");
    EXPECT_EQ(shell::status_word(), 0);
    EXPECT_EQ(dos_cwd(), "Sub");
    EXPECT_EQ(host_cwd(), c + "/Sub");
    // Again, from the root: the saved directory is kept.
    run(builtin::cd_cmd, "cd \\");
    run(builtin::restdir_cmd, "restdir");
    EXPECT_EQ(dos_cwd(), "Sub");
}

// The saved directory has no drive letter: restdir applies it to the drive
// that is current when it runs.
TEST_F(SimpleCommands, RestdirAppliesToTheCurrentDrive) {
    ASSERT_EQ(dos::change_dir("sub"), 0);
    run(builtin::savdir_cmd, "savdir");
    dos::select_disk(3);
    ASSERT_EQ(dos::current_disk(), 3);
    run(builtin::restdir_cmd, "restdir");
    EXPECT_EQ(output(), "");
    EXPECT_EQ(dos_cwd(), "Sub");
    EXPECT_EQ(host_cwd(), d + "/Sub");
    // A saved directory the current drive lacks is refused there.
    dos::select_disk(2);
    ASSERT_EQ(dos::change_dir("\\sub\\deep"), 0);
    run(builtin::savdir_cmd, "savdir");
    dos::select_disk(3);
    run(builtin::restdir_cmd, "restdir");
    EXPECT_EQ(output(), "MSDOS error:  path not found\r\n");
    EXPECT_EQ(dos_cwd(), "Sub");
}

// A directory deeper than 47h can report is saved as "..." and its end,
// inside the store, and handing that back to DOS fails plainly.
TEST_F(SimpleCommands, SavdirOfADeepDirectoryStaysInItsStore) {
    std::string path = c;
    for (int i = 0; i < 8; ++i) {
        path += "/level" + std::to_string(i) + "xxxx";
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    }
    ASSERT_EQ(dos::change_dir(path.c_str()), 0); // a host path inside C:
    run(builtin::savdir_cmd, "savdir");
    run(builtin::showdir_cmd, "showdir");
    std::string shown = output();
    const std::string head = "saved directory is \\...\\";
    ASSERT_EQ(shown.compare(0, head.size(), head), 0) << shown;
    const std::string tail = "\\level6xxxx\\level7xxxx\r\n";
    ASSERT_GT(shown.size(), tail.size());
    EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
    EXPECT_LE(shown.size() - std::strlen("saved directory is \r\n"), 64u);
    run(builtin::cd_cmd, "cd \\");
    run(builtin::restdir_cmd, "restdir");
    EXPECT_EQ(output(), "MSDOS error:  path not found\r\n");
    EXPECT_EQ(dos_cwd(), "");
}

// ---- cls, help, hfile, ascii ------------------------------------------------

TEST_F(SimpleCommands, ClsWritesHomeAndEraseWithoutIbmMode) {
    std::string video;
    dos::capture_video(&video);
    run(builtin::cls_cmd, "cls");
    run(builtin::cls_cmd, "cls extra");
    EXPECT_EQ(output(), "\x1b[H\x1b[J\x1b[H\x1b[J") << "no line end";
    EXPECT_EQ(video, "") << "the video BIOS is left alone";
}

TEST_F(SimpleCommands, HelpHfileAndAscii) {
    struct Step {
        builtin::Handler handler;
        std::string line;
        std::string expected;
    } steps[] = {
        {builtin::help_cmd, "help", "Help is not available yet\r\n"},
        {builtin::help_cmd, "help cls", "Help is not available yet\r\n"},
        {builtin::hfile_cmd, "hfile", "help file is help.hob\r\n"},
        {builtin::hfile_cmd, "hfile c:\\doc\\Hob.Hlp other words", ""},
        {builtin::hfile_cmd, "hfile", "help file is c:\\doc\\Hob.Hlp\r\n"},
        {builtin::hfile_cmd, "hfile " + std::string(64, 'h'), ""},
        {builtin::hfile_cmd, "hfile", "help file is " + std::string(64, 'h') + "\r\n"},
        {builtin::hfile_cmd, "hfile " + std::string(65, 'i') + "j", ""},
        {builtin::hfile_cmd, "hfile", "help file is " + std::string(64, 'i') + "\r\n"},
        {builtin::hfile_cmd, "hfile " + std::string(120, 'k'), ""},
        {builtin::hfile_cmd, "hfile", "help file is " + std::string(64, 'k') + "\r\n"},
        {builtin::hfile_cmd, "hfile x", ""},
        {builtin::hfile_cmd, "hfile", "help file is x\r\n"},
        {builtin::help_cmd, "help", "Help is not available yet\r\n"},
        {builtin::ascii_cmd, "ascii", "\x1b)B\r\n"},
        {builtin::ascii_cmd, "ascii x y", "\x1b)B\r\n"},
    };
    for (const Step& step : steps) {
        run(step.handler, step.line);
        EXPECT_EQ(output(), step.expected) << step.line;
    }
    EXPECT_EQ(shell::status_word(), 0);
}

// ---- echo and the complaint -------------------------------------------------

TEST_F(SimpleCommands, EchoShowsAndSetsTheFlag) {
    struct Step {
        const char* line;
        std::string expected;
        bool flag_after;
    } steps[] = {
        {"echo", "hob: echo is off\r\n", false},
        {"echo on", "", true},
        {"echo", "hob: echo is on\r\n", true},
        {"echo OFF", "", false},
        {"echo oN further words", "", true},
        {"echo Off on", "", false},
        {"echo on", "", true},
        {"echo on", "", true},
    };
    for (const Step& step : steps) {
        run(builtin::echo_cmd, step.line);
        EXPECT_EQ(output(), step.expected) << step.line;
        EXPECT_EQ(shell::echo_on(), step.flag_after) << step.line;
    }
    EXPECT_EQ(shell::status_word(), 0);
}

// Any other word complains with 3001 and leaves the flag alone.
TEST_F(SimpleCommands, EchoWithAWrongWordComplains) {
    for (const char* line : {"echo yes", "echo onn", "echo o", "echo of", "echo 1", "echo on,"}) {
        shell::status_reset();
        run(builtin::echo_cmd, line);
        EXPECT_EQ(output(), "I beg your pardon.\r\n") << line;
        EXPECT_EQ(shell::status_word(), shell::ST_ERROR) << line;
        EXPECT_FALSE(shell::echo_on()) << line;
    }
    shell::status_reset();
    shell::set_echo(true);
    run(builtin::echo_cmd, "echo maybe");
    EXPECT_EQ(output(), "[3001:1]I beg your pardon.\r\n") << "raised before the text";
    EXPECT_TRUE(shell::echo_on());
}

// The logical name e$$, matched exactly, replaces the complaint's text.
TEST_F(SimpleCommands, ComplaintTakesTheTextOfELogicalName) {
    ASSERT_EQ(names::lname_init(512), 0);
    ASSERT_EQ(names::lname_define("E$$", "wrong case"), 0);
    ASSERT_EQ(names::lname_define("e$", "too short"), 0);
    builtin::complain();
    EXPECT_EQ(output(), "I beg your pardon.\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);

    ASSERT_EQ(names::lname_define("e$$", "What do you mean?"), 0);
    shell::status_reset();
    run(builtin::echo_cmd, "echo sideways");
    EXPECT_EQ(output(), "What do you mean?\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);

    ASSERT_EQ(names::lname_define("e$$", nullptr), 0);
    shell::status_reset();
    builtin::complain();
    EXPECT_EQ(output(), "I beg your pardon.\r\n") << "back once it is deleted";
}

// ---- exit -----------------------------------------------------------------

TEST_F(SimpleCommands, ExitEndsTheProgramWithCodeZero) {
    EXPECT_EXIT(run(builtin::exit_cmd, "exit"), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(run(builtin::exit_cmd, "exit 5"), ::testing::ExitedWithCode(0), "");
    shell::set_status_word(shell::ST_ERROR);
    EXPECT_EXIT(run(builtin::exit_cmd, "exit"), ::testing::ExitedWithCode(0), "")
        << "also with an error pending";
}

// ---- the table -------------------------------------------------------------

// Every name at its place, in any letter case, ended by the line or a
// blank; a tab or any other character after the name is no match.
TEST_F(SimpleCommands, LookupFindsEachNameAtItsPosition) {
    const char* names[] = {"exit",   "echo",    "def",     "redef", "undef",   "loadm", "showm",
                           "savdir", "restdir", "showdir", "cd",    "mfile",   "cls",   "set",
                           "showl",  "help",    "hfile",   "ascii", "install", "showi", "arena"};
    static_assert(sizeof names / sizeof names[0] == 21);
    for (int i = 0; i < 21; ++i) {
        std::string name = names[i];
        std::string upper = name;
        for (char& ch : upper) ch = shell::fold_upper(ch);
        EXPECT_EQ(builtin::builtin_lookup(name.c_str()), i + 1) << name;
        EXPECT_EQ(builtin::builtin_lookup((upper + " x y").c_str()), i + 1) << upper;
        EXPECT_EQ(builtin::builtin_lookup((name + " ").c_str()), i + 1) << name;
        for (const char* tail : {"\t", "x", "-", "/", ".", ">", "\ton"}) {
            EXPECT_EQ(builtin::builtin_lookup((name + tail).c_str()), 0) << name << "+" << tail;
        }
    }
    struct Case {
        const char* line;
        int position;
    } cases[] = {
        {"", 0},
        {" echo", 0},
        {"ech", 0},
        {"echo\ton", 0},
        {"cd..", 0},
        {"dir", 0},
        {"setx", 0},
        {"Show", 0},
        {"ShowL a", 15},
        {"reDEF m x", 4},
        {"undefine", 0},
        {"exit\r", 0},
        {"\xC5"
         "cho",
         0},
        {"ech\xCF", 0},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(builtin::builtin_lookup(test.line), test.position) << test.line;
    }
}

// The table calls the handler at the position found.
TEST_F(SimpleCommands, DispatchReachesTheHandlerOfTheName) {
    struct Case {
        const char* line;
        int position;
        std::string expected;
    } cases[] = {
        {"echo", 2, "hob: echo is off\r\n"},
        {"SHOWDIR", 10, "saved directory is \r\n"},
        {"cls", 13, "\x1b[H\x1b[J"},
        {"Help", 16, "Help is not available yet\r\n"},
        {"hfile", 17, "help file is help.hob\r\n"},
        {"ascii", 18, "\x1b)B\r\n"},
        {"echo\ton", 0, ""},
        {"help\t", 0, ""},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(dispatch(test.line), test.position) << test.line;
        EXPECT_EQ(output(), test.expected) << test.line;
    }
    EXPECT_EQ(dispatch("savdir"), 8);
    ASSERT_EQ(dos::change_dir("sub"), 0);
    EXPECT_EQ(dispatch("restdir"), 9);
    EXPECT_EQ(dos_cwd(), "");
    EXPECT_EQ(dispatch("cd sub"), 11);
    EXPECT_EQ(dos_cwd(), "Sub");
    EXPECT_EQ(output(), "");
    // Positions outside the table call nothing.
    Words w("x");
    builtin::run_builtin(0, w.count, w.words);
    builtin::run_builtin(22, w.count, w.words);
    EXPECT_EQ(output(), "");
}

} // namespace
