// The lasting history file: which lines a start takes from it, what the end
// writes (CR LF lines, through a new file that replaces the old one, the
// old file's mode and a link kept), and what a file that cannot be read or
// written, a full disk and two sessions ending at once leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/dos_console.h"
#include "support/dos_files.h"
#include "support/dos_history_file.h"
#include "support/utf8_text.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

class HistoryFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart, and remove_all clears
        // what a run that ended early may have left under the same id.
        dir = fs::temp_directory_path() / ("hob_history_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "hist").string();
        dos::capture_error(&errors);
    }
    void TearDown() override {
        dos::capture_error(nullptr);
        ::unsetenv("HOB_HISTORY");
        test_support::reset_all();
        fs::remove_all(dir);
    }
    static void put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The variable is set on each call because the start takes the file name from it. kept, when
    // given, receives the start's result, which is false when the variable is unset or empty.
    std::vector<std::string> begin_with(const std::string& name, bool* kept = nullptr) {
        ::setenv("HOB_HISTORY", name.c_str(), 1);
        std::vector<std::string> lines;
        bool result = dos::history_file_begin(lines, 16, 132);
        if (kept) *kept = result;
        return lines;
    }
    // The names in the directory, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    std::string file;
    std::string errors;
};

TEST_F(HistoryFile, WithoutTheVariableNothingIsReadOrWritten) {
    ::unsetenv("HOB_HISTORY");
    std::vector<std::string> lines;
    EXPECT_FALSE(dos::history_file_begin(lines, 16, 132));
    dos::history_file_keep({"dir"});
    EXPECT_EQ(dos::history_file_write(), 0);
    ::setenv("HOB_HISTORY", "", 1);
    EXPECT_FALSE(dos::history_file_begin(lines, 16, 132));
    EXPECT_EQ(dos::history_file_write(), 0);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(errors, "");
}

TEST_F(HistoryFile, StartTakesTheLastSixteenLines) {
    std::string text;
    for (int i = 1; i <= 20; ++i) text += "line " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
    text += "\r\n\n" + std::string(140, 'x') + "\r\nlast without end";
    put(file, text);
    bool kept = false;
    std::vector<std::string> lines = begin_with(file, &kept);
    EXPECT_TRUE(kept);
    std::vector<std::string> expected;
    // Without the empty lines the file has 22 lines: 20 numbered, the long one and the last. The
    // final 16 are numbers 7 to 20, which is 14, and those two.
    for (int i = 7; i <= 20; ++i) expected.push_back("line " + std::to_string(i));
    expected.push_back(std::string(132, 'x')); // cut to a history slot
    expected.push_back("last without end");
    EXPECT_EQ(lines, expected) << "empty lines are no history lines";
    EXPECT_EQ(errors, "");
}

// A control byte would reach the terminal when the line is recalled: such a
// line is no history line. A long line is cut between two characters: with
// UTF-8 text a character is never cut in two, in other locales every byte is
// a character.
TEST_F(HistoryFile, StartDropsControlBytesAndCutsBetweenCharacters) {
    const std::string a131(131, 'a'), a130(130, 'a');
    std::string text = "first\r\n";
    // The x after each control keeps "\r" away from the line end, so it counts as a control byte
    // inside the line. The zero byte needs a counted string, as a literal would end at it.
    const std::string controls[] = {"\t", "\x1b[2J", "\x7f", "\x01", "\r", std::string(1, '\0')};
    for (const std::string& control : controls) text += "writeln " + control + "x\r\n";
    text += a131 + "\xc3\xa9\r\n";         // é would end at byte 133
    text += a130 + "\xe2\x82\xac\r\n";     // € too
    text += a131 + "\xff\xfe\r\n";         // not UTF-8: one byte a character
    text += "caf\xc3\xa9 \xe6\x97\xa5\r\n"; // short: kept whole
    put(file, text);
    // None of the six control lines is here. After 131 a's one place of the 132 is left, too
    // little for the two bytes of é, so the whole character goes. The € would fill bytes 131 to
    // 133 and goes as well. The stray \xff takes one place and stays.
    const std::vector<std::string> kept_utf8 = {
        "first", a131, a130, a131 + "\xff", "caf\xc3\xa9 \xe6\x97\xa5"};
    // Here the cut falls at byte 132 whatever it splits: the first byte of é and the first two of
    // € stay. Bytes above \x7f are not taken for control bytes.
    const std::vector<std::string> kept_bytes = {"first", a131 + "\xc3", a130 + "\xe2\x82",
                                                 a131 + "\xff", "caf\xc3\xa9 \xe6\x97\xa5"};
    for (bool utf8 : {true, false}) {
        support::set_utf8_text(utf8);
        EXPECT_EQ(begin_with(file), utf8 ? kept_utf8 : kept_bytes) << "UTF-8 " << utf8;
    }
    EXPECT_EQ(errors, "");
}

TEST_F(HistoryFile, StartReadsOnlyTheEndOfAHugeFile) {
    std::string text;
    for (int i = 0; i < 40000; ++i) text += "some older line number " + std::to_string(i) + "\n";
    put(file, text);
    std::vector<std::string> lines = begin_with(file);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines.front(), "some older line number 39984");
    EXPECT_EQ(lines.back(), "some older line number 39999");
}

TEST_F(HistoryFile, EndReplacesTheFileWithTheHistory) {
    put(file, "old\r\n");
    ::chmod(file.c_str(), 0640);
    EXPECT_EQ(begin_with(file), std::vector<std::string>{"old"});
    // The list handed over is the whole new history, not an addition: "old" came from the file and
    // is passed again, and the file then holds it once.
    dos::history_file_keep({"old", "dir", "writeln a b"});
    EXPECT_EQ(get(file), "old\r\n") << "nothing is written before the end";
    EXPECT_EQ(dos::history_file_write(), 0);
    EXPECT_EQ(get(file), "old\r\ndir\r\nwriteln a b\r\n");
    struct stat status;
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u) << "the old file's mode";
    EXPECT_EQ(entries(), std::vector<std::string>{"hist"}) << "no new file left beside it";
    EXPECT_EQ(dos::history_file_write(), 0) << "written once";
    EXPECT_EQ(errors, "");
}

TEST_F(HistoryFile, EndMakesAMissingFileAndFollowsALink) {
    bool kept = false;
    // A missing file is no error at the start: there are no lines, but kept is true and the end
    // creates the file.
    EXPECT_TRUE(begin_with(file, &kept).empty());
    EXPECT_TRUE(kept);
    dos::history_file_keep({"a", "b"});
    EXPECT_EQ(dos::history_file_write(), 0);
    EXPECT_EQ(get(file), "a\r\nb\r\n");

    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", dir.c_str(), 1);
    dos::drives_reset("/", nullptr); // HOME as the path translation takes it at start
    EXPECT_EQ(begin_with("~/hist"), (std::vector<std::string>{"a", "b"})) << "~/ is HOME";
    ::setenv("HOME", home.c_str(), 1);
    dos::drives_reset("/", nullptr);

    // The target lies in another directory than the link. A new file renamed over the link itself
    // would turn it into a plain file and leave real/h at "x".
    fs::create_directories(dir / "real");
    put((dir / "real/h").string(), "x\r\n");
    fs::create_symlink(dir / "real/h", dir / "link");
    EXPECT_EQ(begin_with((dir / "link").string()), std::vector<std::string>{"x"});
    dos::history_file_keep({"x", "y"});
    EXPECT_EQ(dos::history_file_write(), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link")) << "the link stays a link";
    EXPECT_EQ(get((dir / "real/h").string()), "x\r\ny\r\n");
}

TEST_F(HistoryFile, AFileThatCannotBeReadOrWrittenIsSaidOnce) {
    struct Case {
        std::string name;
        bool lines_kept;
        const char* message;
    };
    put(file, "one\r\n");
    fs::create_directories(dir / "adir");
    // DIR stands for the scratch directory, whose name differs between runs. The first two names
    // fail on reading: a directory, and a path through a plain file. A missing file alone is no
    // error, but in the third case its directory is missing too, so no file can be made and the
    // message is about writing.
    std::vector<Case> cases = {
        {(dir / "adir").string(), false,
         "hob: can't read history file DIR/adir: Not a regular file\r\n"},
        {(dir / "hist/below").string(), false,
         "hob: can't read history file DIR/hist/below: Not a directory\r\n"},
        {(dir / "missing/h").string(), false,
         "hob: can't write history file DIR/missing/h: No such file or directory\r\n"},
    };
    for (const Case& c : cases) {
        errors.clear();
        begin_with(c.name);
        dos::history_file_keep({"dir"});
        EXPECT_EQ(dos::history_file_write(), 0) << c.name << ": the end does not try again";
        std::string expected = c.message;
        expected.replace(expected.find("DIR"), 3, dir.string());
        // This is compared after both the start and the end have run, so a second message from the
        // end would show here.
        EXPECT_EQ(errors, expected) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(dir / "adir"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_EQ(get(file), "one\r\n");
}

// Runs body in a child process; returns its exit status and leaves what it
// wrote on standard error (a pipe, which no file size limit touches) in err.
template <class Body> int in_child(std::string& err, Body body) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        // The capture inherited from the fixture fills a copy the parent cannot see, so it is
        // switched off and messages go to standard error, which becomes the pipe. The child leaves
        // by _exit, so it runs neither the rest of the test nor the removal of the scratch
        // directory.
        dos::capture_error(nullptr);
        ::dup2(pipe_fds[1], 2);
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
        ::_exit(body());
    }
    ::close(pipe_fds[1]);
    char chunk[256];
    // read returns 0 once no write end is open; the parent has closed its own, so that is when the
    // child ends. Reading comes before waitpid because a child that filled the pipe would
    // otherwise wait for the parent for ever.
    for (ssize_t n; (n = ::read(pipe_fds[0], chunk, sizeof chunk)) > 0;) err.append(chunk, n);
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Death by a signal becomes 128 plus its number, so it cannot pass for the 0 of success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(HistoryFile, AFullDiskLeavesTheOldFileWhole) {
    put(file, "kept one\r\nkept two\r\n");
    std::string err;
    int status = in_child(err, [&] {
        ::signal(SIGXFSZ, SIG_IGN);
        std::vector<std::string> lines = begin_with(file);
        lines.push_back("a line that does not fit");
        dos::history_file_keep(lines);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // child. The limit is set after the start so that it bears on the end alone, and in a
        // child because an ordinary process cannot raise a hard limit again.
        struct rlimit limit = {8, 8}; // the disk takes 8 bytes, then no more
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return dos::history_file_write() == EFBIG ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(get(file), "kept one\r\nkept two\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"hist"}) << "the new file is taken away";
    EXPECT_EQ(err, "hob: can't write history file " + file + ": File too large\r\n");
}

TEST_F(HistoryFile, TwoSessionsEndingAtOnceLeaveOneWholeHistory) {
    // Of different lengths, so that one written over the other would show.
    auto history_of = [](char mark) {
        std::vector<std::string> lines;
        // With line ends, a is 16 lines and 1654 bytes, b is 8 lines and 824 bytes. Had b been
        // written over a in place, the rest of a would follow it.
        for (int i = 0; i < (mark == 'a' ? 16 : 8); ++i)
            lines.push_back(std::string(100, mark) + std::to_string(i));
        return lines;
    };
    auto text_of = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    };
    const std::string a = text_of(history_of('a')), b = text_of(history_of('b'));
    for (int round = 0; round < 20; ++round) {
        // The pipe is a common start signal and carries no data. Each child closes its own write
        // end and waits in read, which returns when the parent closes the last one.
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        for (char mark : {'a', 'b'}) {
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(go[1]);
                ::setenv("HOB_HISTORY", file.c_str(), 1);
                std::vector<std::string> lines;
                dos::history_file_begin(lines, 16, 132);
                dos::history_file_keep(history_of(mark));
                char byte;
                (void)::read(go[0], &byte, 1); // both end when the pipe closes
                ::_exit(dos::history_file_write());
            }
            children.push_back(pid);
        }
        ::close(go[0]);
        ::close(go[1]);
        for (pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        std::string text = get(file);
        // Which session ends last is left open; a mixture of the two or a cut text fails.
        EXPECT_TRUE(text == a || text == b) << "round " << round << ": " << text.size() << " bytes";
        EXPECT_EQ(entries(), std::vector<std::string>{"hist"});
    }
}

} // namespace
