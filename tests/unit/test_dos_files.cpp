// Handles and text files: the three open modes, the console handle,
// force_duplicate, the Open fault seam, and the text-mode read and write rules.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/dos_console.h"
#include "support/dos_files.h"
#include "support/dos_memory.h"

namespace {

// Gives each test a fresh temporary directory, with a subdirectory "sub", in which DOS names are
// resolved. The host helpers reach the same files by their host paths, so a result is checked
// without the layer under test.
class Files : public ::testing::Test {
  protected:
    std::string saved_cwd, dir;

    void SetUp() override {
        char buffer[4096];
        saved_cwd = getcwd(buffer, sizeof buffer) ? buffer : "/";
        char pattern[] = "/tmp/hob-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0);
        dos::drives_reset(dir.c_str(), nullptr);
    }
    void TearDown() override {
        // A test that stops early may leave the fault armed, and it would then hit an open in a
        // later test.
        dos::fail_nth(dos::Fault::Open, 0);
        // The process must be out of the temporary directory before that is removed.
        EXPECT_EQ(chdir(saved_cwd.c_str()), 0);
        dos::drives_reset("/", nullptr);
        ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
    }
    void write_host(const std::string& name, const std::string& content) {
        int fd = open((dir + "/" + name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
        close(fd);
    }
    std::string read_host(const std::string& name) {
        std::string content;
        int fd = open((dir + "/" + name).c_str(), O_RDONLY);
        // A file that cannot be opened gives a marker text, so that it is not mistaken for an
        // empty one.
        if (fd < 0) return "<missing>";
        char buffer[512];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) content.append(buffer, n);
        close(fd);
        return content;
    }
    // Writes straight to the descriptor, so no line ends are translated.
    void put(int handle, const std::string& text) {
        ASSERT_EQ(write(handle, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
};

TEST_F(Files, OpenModes) {
    write_host("out.txt", "old contents");
    int handle = -1;
    ASSERT_EQ(dos::open_handle("OUT.TXT", dos::OpenMode::WriteCreate, &handle), 0);
    put(handle, "new");
    EXPECT_EQ(dos::close_handle(handle), 0);
    EXPECT_EQ(read_host("out.txt"), "new") << "truncated, found whatever the case";

    ASSERT_EQ(dos::open_handle("out.txt", dos::OpenMode::AppendCreate, &handle), 0);
    put(handle, "+more");
    dos::close_handle(handle);
    EXPECT_EQ(read_host("out.txt"), "new+more");

    // A fixed umask makes the permission check independent of the caller's: 0666 without 022 is
    // 0644.
    mode_t old_mask = umask(022);
    ASSERT_EQ(dos::open_handle("sub\\made.log", dos::OpenMode::AppendCreate, &handle), 0);
    put(handle, "x");
    dos::close_handle(handle);
    ASSERT_EQ(dos::open_handle("fresh.txt", dos::OpenMode::WriteCreate, &handle), 0);
    dos::close_handle(handle);
    umask(old_mask);
    EXPECT_EQ(read_host("sub/made.log"), "x");
    struct stat status;
    ASSERT_EQ(stat((dir + "/fresh.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u) << "0666 before the umask";

    ASSERT_EQ(dos::open_handle("out.txt", dos::OpenMode::Read, &handle), 0);
    char buffer[16] = {};
    EXPECT_EQ(read(handle, buffer, sizeof buffer - 1), 8);
    dos::close_handle(handle);
    EXPECT_EQ(fcntl(handle, F_GETFD), -1) << "closed";
}

TEST_F(Files, OpenFailuresGiveHostErrors) {
    // open_handle returns the host's errno value itself, not a DOS error number. An unknown drive
    // gives ENXIO, while a missing directory and an empty name both give ENOENT.
    int handle = -1;
    EXPECT_EQ(dos::open_handle("missing.txt", dos::OpenMode::Read, &handle), ENOENT);
    EXPECT_EQ(dos::open_handle("sub", dos::OpenMode::Read, &handle), EISDIR);
    EXPECT_EQ(dos::open_handle("sub", dos::OpenMode::WriteCreate, &handle), EISDIR);
    EXPECT_EQ(dos::open_handle("nodir\\x.txt", dos::OpenMode::WriteCreate, &handle), ENOENT);
    EXPECT_EQ(dos::open_handle("q:x.txt", dos::OpenMode::WriteCreate, &handle), ENXIO);
    EXPECT_EQ(dos::open_handle("", dos::OpenMode::Read, &handle), ENOENT);
    EXPECT_EQ(read_host("x.txt"), "<missing>");
}

TEST_F(Files, OpenedHandlesAreNotInheritedUntilDuplicated) {
    int handle = -1;
    ASSERT_EQ(dos::open_handle("a.txt", dos::OpenMode::WriteCreate, &handle), 0);
    EXPECT_TRUE(fcntl(handle, F_GETFD) & FD_CLOEXEC);
    // The dup only supplies a descriptor number that is in use, which force_duplicate then has to
    // replace.
    int target = dup(handle);
    ASSERT_EQ(dos::force_duplicate(handle, target), 0);
    EXPECT_FALSE(fcntl(target, F_GETFD) & FD_CLOEXEC) << "a duplicated handle is a child's too";
    dos::close_handle(target);
    dos::close_handle(handle);
    EXPECT_EQ(dos::force_duplicate(999, 998), EBADF);
}

TEST_F(Files, ForceDuplicateFlushesOutputFirst) {
    std::string captured;
    int saved = dup(1);
    ASSERT_GE(saved, 0);
    int handle = -1;
    ASSERT_EQ(dos::open_handle("redirected.txt", dos::OpenMode::WriteCreate, &handle), 0);
    ASSERT_EQ(dos::force_duplicate(handle, 1), 0);
    dos::close_handle(handle);
    // The two characters may still be in the layer's buffer when handle 1 is switched back.
    // Without a flush inside force_duplicate they would go to the restored output and the file
    // would stay empty.
    dos::display_output('h');
    dos::display_output('i');
    ASSERT_EQ(dos::force_duplicate(saved, 1), 0); // the output so far belongs to the file
    close(saved);
    EXPECT_EQ(read_host("redirected.txt"), "hi");
}

TEST_F(Files, ConsoleHandleIsANewHandleOfTheStartFile) {
    int handle = -1;
    ASSERT_EQ(dos::open_console(1, &handle), 0);
    EXPECT_GT(handle, 2);
    struct stat a, b;
    ASSERT_EQ(fstat(handle, &a), 0);
    ASSERT_EQ(fstat(1, &b), 0);
    // An equal inode shows the same file behind both handles, while a number above 2 shows that it
    // is not one of the standard handles.
    EXPECT_EQ(a.st_ino, b.st_ino);
    dos::close_handle(handle);
}

TEST_F(Files, OpenFaultSeamFailsTheNthOpen) {
    int handle = -1;
    // The count runs across both kinds of open: open_handle is the first and succeeds, text_open
    // is the second and fails with EMFILE. The fault fires once, so the third open works again.
    dos::fail_nth(dos::Fault::Open, 2);
    ASSERT_EQ(dos::open_handle("one.txt", dos::OpenMode::WriteCreate, &handle), 0);
    dos::close_handle(handle);
    EXPECT_EQ(dos::text_open("two.txt", true), nullptr);
    EXPECT_EQ(errno, EMFILE);
    EXPECT_EQ(read_host("two.txt"), "<missing>") << "nothing was created";
    ASSERT_EQ(dos::open_handle("three.txt", dos::OpenMode::WriteCreate, &handle), 0);
    dos::close_handle(handle);
}

// Reads the whole file with text_gets into (line, stored length) pairs.
std::vector<std::string> read_lines(dos::TextFile* file, size_t size) {
    std::vector<std::string> lines;
    // The extra bytes hold a '#' each, so a write beyond the size given to text_gets shows up at
    // buffer[size].
    std::vector<char> buffer(size + 8, '#');
    while (dos::text_gets(buffer.data(), size, file)) {
        // A line may contain zero bytes, so strlen would stop too early; the length comes from the
        // file object.
        size_t length = dos::text_last_length(file);
        EXPECT_LT(length, size);
        EXPECT_EQ(buffer[length], '\0');
        EXPECT_EQ(buffer[size], '#') << "written past the buffer";
        lines.emplace_back(buffer.data(), length);
    }
    return lines;
}

TEST_F(Files, TextReadRules) {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes in the string. The literal is split after \x1a because a
    // hex escape takes in every hex digit that follows, and the "af" of "after" would become part
    // of it.
    write_host("t.txt", "one\r\ntwo\rthree\n\0mid\0\nlf only\nlast\x1a"s + "after\n");
    dos::TextFile* file = dos::text_open("t.txt", false);
    ASSERT_NE(file, nullptr);
    std::vector<std::string> expected = {"one\n", "two\rthree\n", "\0mid\0\n"s, "lf only\n",
                                         "last"};
    EXPECT_EQ(read_lines(file, 134), expected);
    char buffer[8];
    // The end is lasting: a further call must not go on to the "after" behind the control-Z.
    EXPECT_EQ(dos::text_gets(buffer, sizeof buffer, file), nullptr) << "control-Z ended it";
    EXPECT_EQ(dos::text_close(file), 0);

    // A CR LF that meets the end of the buffer is still one LF; a lone CR at
    // the end of the file stays.
    write_host("cr.txt", "ab\r\ncd\r");
    file = dos::text_open("cr.txt", false);
    ASSERT_NE(file, nullptr);
    // Size 4 leaves room for three characters and the ending zero. After "ab" the carriage return
    // falls on the last place, and the reader must look one byte further to store a single line
    // feed there.
    EXPECT_EQ(read_lines(file, 4), (std::vector<std::string>{"ab\n", "cd\r"}));
    dos::text_close(file);
}

TEST_F(Files, LongLineComesInPieces) {
    std::string line;
    for (int i = 0; i < 5000; ++i) line.push_back(static_cast<char>('a' + i % 26));
    write_host("long.txt", line + "\r\nnext\r\n");
    dos::TextFile* file = dos::text_open("long.txt", false);
    ASSERT_NE(file, nullptr);
    std::vector<std::string> pieces = read_lines(file, 134);
    dos::text_close(file);
    // Each call returns at most 133 characters. The long line with its line feed has 5001: 37 full
    // pieces make 4921, one more holds the remaining 80, and "next" is the 39th, which equals 5000
    // / 133 + 2.
    ASSERT_EQ(pieces.size(), 5000 / 133 + 2);
    std::string joined;
    for (size_t i = 0; i + 1 < pieces.size(); ++i) joined += pieces[i];
    EXPECT_EQ(joined, line + "\n");
    EXPECT_EQ(pieces.front().size(), 133u);
    EXPECT_EQ(pieces.back(), "next\n");
}

TEST_F(Files, TextWriteAndRefusals) {
    dos::TextFile* file = dos::text_open("w.txt", true);
    ASSERT_NE(file, nullptr);
    // text_write returns 0 on success, not a count. Each line feed goes out as carriage return and
    // line feed, even two in a row, so the five characters of both calls become eight bytes.
    EXPECT_EQ(dos::text_write(file, "a\nb", 3), 0);
    EXPECT_EQ(dos::text_write(file, "\n\n", 2), 0);
    char buffer[8];
    EXPECT_EQ(dos::text_gets(buffer, sizeof buffer, file), nullptr) << "not open for reading";
    EXPECT_EQ(dos::text_close(file), 0);
    EXPECT_EQ(read_host("w.txt"), "a\r\nb\r\n\r\n");

    // Cleared first, so that the EISDIR below can only come from this open.
    errno = 0;
    EXPECT_EQ(dos::text_open("sub", false), nullptr) << "a directory is no text file";
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(dos::text_open("missing", false), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
