// The "?" computations: each test and assignment, the negation, the rest of
// the line that is left to run, and every error with its order of message
// and code (seen through the echo trace).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "compute/computations.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "launch/child_exec.h"
#include "names/environment.h"
#include "shell/status.h"
#include "shell/words.h"
#include "support/dos_clock.h"
#include "support/dos_console.h"
#include "support/dos_files.h"
#include "support/dos_memory.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs single "?" lines through the word splitter and then the computation call, and checks what
// each leaves behind: the text still in the line store, the environment variables, the console
// bytes and the status word. The fixture builds a small directory tree, makes it the root that DOS
// paths start from, and captures the output. run() drives one line, while the other helpers
// prepare variables or read results back. Variables and the status word last through a test, so a
// later line sees what an earlier one stored, and the order of lines within a test matters.
class Computations : public ::testing::Test {
  protected:
    // The process id in the name keeps test processes that run side by side out of each other's
    // tree. start_dir must be read before the drives are set, because that step moves the host
    // directory and TearDown has to find its way back.
    void SetUp() override {
        test_support::reset_all();
        root = fs::temp_directory_path() / ("hob_compute_" + std::to_string(::getpid()));
        fs::create_directories(root / "sub");
        std::ofstream(root / "sub" / "file.txt") << "x";
        start_dir = fs::current_path();
        dos::drives_reset(root.c_str(), nullptr); // the host directory follows C:
        dos::capture_output(&out);
    }
    // The host directory is restored before the tree is removed, so the process does not stand in
    // a directory that is being deleted. The capture ends here because it writes into a member
    // that dies with the fixture.
    void TearDown() override {
        dos::feed_input("");
        dos::capture_output(nullptr);
        fs::current_path(start_dir);
        dos::drives_reset("/", nullptr);
        test_support::reset_all();
        fs::remove_all(root);
    }

    // One computation line as the pipeline runs it: split, then compute;
    // returns what is left in the line store.
    std::string run(const std::string& text) {
        // The guard bytes lie directly behind the 134-byte line, since char arrays need no
        // padding. A write past the line's end therefore changes a '#' and fails the check below.
        struct {
            char line[134];
            char guard[8];
        } store;
        std::memset(&store, '#', sizeof store);
        // The copy is unchecked, so a test line may have at most 133 characters plus its
        // terminator.
        std::strcpy(store.line, text.c_str());
        char* words[shell::word_slots];
        int count = shell::split_words(store.line, words, shell::word_slots);
        // The computation works on the same store that was split and leaves the rest of the line
        // at its start, which is why the store itself is the result.
        compute::compute(store.line, count, words);
        EXPECT_EQ(std::string(store.guard, 8), std::string(8, '#')) << text;
        return store.line;
    }
    // A null value becomes a visible marker, which keeps an unset variable apart from an empty one
    // and avoids building a string from null.
    std::string var(const char* name) {
        const char* value = names::env_lookup(name);
        return value ? value : "<unset>";
    }
    // The name is handed over as a writable buffer, so a literal has to be copied first.
    void set(const char* name, const std::string& value) {
        std::string copy = name;
        names::env_set(copy.data(), value.c_str());
    }
    // Flushing first brings buffered bytes into the capture. Clearing afterwards makes each call
    // return just what was written since the previous one.
    std::string output() {
        dos::flush_output();
        std::string text = out;
        out.clear();
        return text;
    }

    struct RestCase {
        const char* line;
        const char* rest;
    };
    // Runs each line and expects its rest and a clear status word.
    void expect_rests(const std::vector<RestCase>& cases) {
        // The status word is not reset between lines, so an error that stays set also fails the
        // lines after the one that raised it.
        for (const RestCase& c : cases) {
            EXPECT_EQ(run(c.line), c.rest) << c.line;
            EXPECT_EQ(shell::status_word(), 0) << c.line;
        }
    }

    fs::path root, start_dir;
    std::string out;
};

// equ compares exactly and sim ignores case, while the computation's own name matches in either
// case. A false result empties the line. In "?^equ a b write x" the words differ, the negation
// turns false into true, and "write x" is left.
TEST_F(Computations, ComparisonsNegationAndTheRest) {
    expect_rests({
        {"?equ abc abc echo on", "echo on"},
        {"?equ abc ABC echo on", ""},
        {"?sim abc ABC echo on", "echo on"},
        {"?sim abc ABD echo on", ""},
        {"?EQU a a echo on", "echo on"},
        {"?^equ a b write x", "write x"},
        {"?^equ a a write x", ""},
        {"?^EqU a b write x", "write x"},
        {"?equ a", ""},  // true, but nothing follows
        {"?^equ a", ""}, // false, negated, and still nothing
        {"?^equ a b", ""},
        {"?^null", ""},
        {"?equ a a x", "x"},
        // The tab behind 'echo' becomes a blank; later white
        // space stays; what follows the last word is dropped.
        {"?equ a\ta echo\ton  \t x \t ", "echo on  \t x"},
        {"  ?equ   a a   write   a\tb", "write   a b"},
    });
    // A test with too few words is quiet: it leaves an empty line and reports nothing.
    EXPECT_EQ(output(), "");
}

TEST_F(Computations, NullAndClear) {
    set("X", "1");
    set("Y", "2");
    set("Z", "3");
    // X was stored in upper case and is found as x. ?clear deletes the names it is given and
    // leaves nothing to run.
    expect_rests({
        {"?null NOSUCH echo empty", "echo empty"},
        {"?null x echo empty", ""},
        {"?^null x echo set", "echo set"},
        {"?null", ""},
        {"?clear x Y z echo no", ""},
    });
    EXPECT_EQ(var("X") + var("Y") + var("Z"), "<unset><unset><unset>");
    set("X", "1");
    // Negation changes neither effect of ?clear: X is deleted and the rest is still dropped.
    EXPECT_EQ(run("?^clear X echo no"), "");
    EXPECT_EQ(var("X"), "<unset>");
}

// exist accepts files and directories, isdir directories alone. A missing path argument leaves an
// empty line even when negated.
TEST_F(Computations, ExistAndIsdirWithDosPaths) {
    expect_rests({
        {"?exist c:\\sub\\file.txt echo on", "echo on"},
        {"?exist \\SUB\\FILE.TXT echo on", "echo on"}, // case is found as DOS finds it
        {"?exist sub/file.txt echo on", "echo on"},
        {"?exist c:\\sub echo on", "echo on"},
        {"?isdir c:\\sub echo on", "echo on"},
        {"?isdir \\sub\\ echo on", "echo on"},
        {"?isdir c:\\sub\\file.txt echo on", ""},
        {"?exist c:\\nosuch echo on", ""},
        {"?isdir c:\\nosuch echo on", ""},
        {"?^exist c:\\nosuch write no such file", "write no such file"},
        {"?exist", ""},
        {"?^exist", ""},
        {"?^isdir", ""},
    });
    EXPECT_EQ(output(), "");
}

// The test holds when the last return code is at least the given number, both taken as unsigned
// 16-bit values. With code 2, the argument 3 fails, -1 becomes 65535 and fails, and 65538 wraps to
// 2 and holds.
TEST_F(Computations, ErrlComparesWithTheLastReturnCode) {
    set("PROBE_EXIT", "2");
    set("PROBE_QUIET", "1");
    fs::current_path(start_dir);
    dos::drives_reset("/", nullptr); // the probe's path is a host path
    // The call returns 0 because the program could be run; the program's own exit code, 2, is read
    // separately through last_rcl().
    ASSERT_EQ(launch::run_program(HOB_PROBE_PATH, ""), 0);
    ASSERT_EQ(launch::last_rcl(), 2);
    expect_rests({
        {"?errl 2 echo a", "echo a"},
        {"?errl 0 echo a", "echo a"},
        {"?errl +1 echo a", "echo a"},
        {"?errl 3 echo a", ""},
        {"?errl -1 echo a", ""},      // 65535
        {"?errl x echo a", "echo a"}, // no digits: 0
        {"?errl 2x echo a", "echo a"},
        {"?errl 65538 echo a", "echo a"}, // 16 bits: 2
        {"?^errl 3 echo a", "echo a"},
    });
}

TEST_F(Computations, FparseStoresTheParts) {
    // Each part keeps its punctuation: the drive its colon, the path both backslashes and the
    // extension its dot.
    EXPECT_EQ(run("?fparse d:\\src\\main.txt d p n e echo ok"), "echo ok");
    EXPECT_EQ(var("D") + "|" + var("P") + "|" + var("N") + "|" + var("E"), "d:|\\src\\|main|.txt");

    set("P", "keep");
    set("E", "keep too");
    // A comma in place of a name skips that part, so P and E keep their values. D is named but the
    // spec has no drive, and an empty part deletes its variable.
    EXPECT_EQ(run("?fparse main D , N ,"), "");
    EXPECT_EQ(var("D") + "|" + var("P") + "|" + var("N") + "|" + var("E"),
              "<unset>|keep|main|keep too");

    // A malformed spec stores what the split filled before it gave up.
    EXPECT_EQ(run("?fparse a:\\x\\main.text D P N E echo ran"), "echo ran");
    EXPECT_EQ(var("D") + "|" + var("P") + "|" + var("N") + "|" + var("E"), "a:|\\x\\|main|<unset>");
    // The malformed spec is no error and counts as true, so the negation drops the rest. Here no
    // part was filled, and all four variables are deleted.
    EXPECT_EQ(run("?^fparse averylongname.txt D P N E echo no"), "");
    EXPECT_EQ(var("D") + var("P") + var("N") + var("E"), "<unset><unset><unset><unset>");

    // The longest parts a word can give: a dot directory gains a backslash.
    std::string dots(117, '.'); // the longest word the line leaves
    // The line is 8 + 117 + 8 = 133 characters, which with the terminator fills the store exactly.
    EXPECT_EQ(run("?fparse " + dots + " D P N E"), "");
    EXPECT_EQ(var("P"), dots + "\\");
    std::string name(117, 'n');
    EXPECT_EQ(run("?fparse " + name + " D P N E"), "");
    EXPECT_EQ(var("N"), name);
    EXPECT_EQ(shell::status_word(), 0);
}

// The words after the target name variables, not parts. The colon, the backslash before the name
// and the dot are added where the values lack them.
TEST_F(Computations, FbuildBuildsFromVariables) {
    set("D", "d");
    set("P", "\\src");
    set("N", "main");
    set("E", "txt");
    EXPECT_EQ(run("?fbuild f d p n e echo ok"), "echo ok");
    EXPECT_EQ(var("F"), "d:\\src\\main.txt");
    // Without a drive or a name this gives "\src", the added backslash, then ".txt".
    EXPECT_EQ(run("?fbuild F NOSUCH P NOSUCH E"), "");
    EXPECT_EQ(var("F"), "\\src\\.txt");
    EXPECT_EQ(run("?fbuild F W X Y Z"), ""); // nothing set: F is deleted
    EXPECT_EQ(var("F"), "<unset>");
    EXPECT_EQ(shell::status_word(), 0);
}

TEST_F(Computations, FbuildRefusesASpecLongerThanItsStore) {
    set("F", "old");
    set("P", "\\" + std::string(59, 'p')); // d: + 60 + \ + 3 = 66: one too many
    set("N", "abc");
    set("D", "d");
    // With echo on, the code appears in the output, so its place behind the text shows that the
    // message is written before the error is raised.
    shell::set_echo(true);
    EXPECT_EQ(run("?fbuild F D P N E echo no"), "");
    EXPECT_EQ(output(), "\r\nHOB Error:\tmissing or invalid arguments to fbuild\r\n[4002:1]");
    EXPECT_EQ(var("F"), "old");
    // A refusal drops the rest whatever the negation: only ?time runs one.
    EXPECT_EQ(run("?^fbuild F D P N E echo yes"), "");

    shell::status_reset();
    set("N", "ab"); // 65 characters: fits exactly
    // Two for the drive, 60 for the path, one backslash and two for the name make 65.
    EXPECT_EQ(run("?fbuild F D P N E"), "");
    EXPECT_EQ(var("F"), "d:\\" + std::string(59, 'p') + "\\ab");
    set("P", std::string(1500, 'q')); // a value far longer than any store
    // The refusal leaves F with the value built just before.
    EXPECT_EQ(run("?fbuild F D P N E"), "");
    EXPECT_EQ(var("F"), "d:\\" + std::string(59, 'p') + "\\ab");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
}

TEST_F(Computations, AValueTheEnvironmentCannotTakeDropsTheRest) {
    EXPECT_EQ(run("?fparse c:\\sub\\file.txt D P N E echo ran"), "echo ran");
    // Fills the environment until it refuses a variable; the count merely bounds the loop.
    for (int i = 0; i < 2000; ++i) {
        std::string name = "Z" + std::to_string(i);
        if (names::env_set(name.data(), "v") != 0) break;
    }
    shell::status_reset();
    output();
    // D, P, N and E already hold these values, so new names are used to ask for more room.
    EXPECT_EQ(run("?fparse c:\\sub\\file.txt D2 P2 N2 E2 echo ran"), "");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
}

TEST_F(Computations, TimeFormatsTheDosClock) {
    ASSERT_EQ(dos::fix_clock("2026-03-07 09:05:03"), 0);
    EXPECT_EQ(run("?time t"), "");
    EXPECT_EQ(var("T"), "Sat Mar 07 09:05:03 2026");
    ASSERT_EQ(dos::fix_clock("1999-12-31 23:59:59"), 0);
    EXPECT_EQ(run("?^time T"), "");
    EXPECT_EQ(var("T"), "Fri Dec 31 23:59:59 1999");
    EXPECT_EQ(output(), "");
    EXPECT_EQ(shell::status_word(), 0);
}

// The negated form stores the character too and still leaves its rest.
TEST_F(Computations, FirstStoresOneCharacter) {
    EXPECT_EQ(run("?first hello k"), "");
    EXPECT_EQ(var("K"), "h");
    EXPECT_EQ(run("?^first world K goto next"), "goto next");
    EXPECT_EQ(var("K"), "w");
    EXPECT_EQ(shell::status_word(), 0);
}

TEST_F(Computations, InputReadsALineIntoTheHistory) {
    dos::feed_input("typed line\r");
    EXPECT_EQ(run("?input name goto got"), "goto got");
    EXPECT_EQ(var("NAME"), "typed line");
    EXPECT_EQ(console::history_count(), 1);
    EXPECT_STREQ(console::history_slot(0), "typed line");

    dos::feed_input("\r");
    // An empty answer deletes the variable and counts as false, so the rest runs only in the
    // negated form below.
    EXPECT_EQ(run("?input NAME goto got"), "");
    EXPECT_EQ(var("NAME"), "<unset>");
    dos::feed_input("\r");
    EXPECT_EQ(run("?^input NAME write none"), "write none");
    EXPECT_EQ(shell::status_word(), 0);
}

// The position of the bracketed code differs by computation: fparse, first and unknown names raise
// it before their message, the others after it. An unknown name is quoted as typed, with its "^",
// and "?equx" shows that a matching beginning is not enough.
TEST_F(Computations, ErrorsReportInTheirOrder) {
    struct Case {
        const char* line;
        const char* output; // with echo on: the trace shows where the code was raised
        const char* rest;
    } cases[] = {
        {"?fparse a b c d", "[4001:1]\r\nHOB Error:\tmissing or invalid arguments to fparse\r\n",
         ""},
        {"?^fparse a", "[4001:1]\r\nHOB Error:\tmissing or invalid arguments to fparse\r\n", ""},
        {"?fbuild a b", "\r\nHOB Error:\tmissing or invalid arguments to fbuild\r\n[4002:1]", ""},
        {"?time", "HOB Error:  missing or invalid argument to ?time\r\n[4003:1]", ""},
        {"?time T echo on", "HOB Error:  missing or invalid argument to ?time\r\n[4003:1]", ""},
        {"?^time T echo on", "HOB Error:  missing or invalid argument to ?time\r\n[4003:1]",
         "echo on"},
        {"?input", "\r\nHOB Error:  input missing argument[4004:1]", ""},
        {"?first a", "[4005:1]\r\nHOB Error: missing argument to ?first\r\n", ""},
        {"?foo x", "[4006:1]Undefined computation '?foo'\r\n", ""},
        {"?^foo x", "[4006:1]Undefined computation '?^foo'\r\n", ""},
        {"? x", "[4006:1]Undefined computation '?'\r\n", ""},
        {"?equx a a x", "[4006:1]Undefined computation '?equx'\r\n", ""},
    };
    for (const Case& c : cases) {
        // Resetting for each case makes the status check below prove that this very line raised
        // the error.
        shell::status_reset();
        shell::set_echo(true);
        EXPECT_EQ(run(c.line), c.rest) << c.line;
        EXPECT_EQ(output(), c.output) << c.line;
        EXPECT_EQ(shell::status_word(), shell::ST_ERROR) << c.line;
    }
}

} // namespace
