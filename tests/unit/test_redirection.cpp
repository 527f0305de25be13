// The shell's own redirection without a terminal: what redirect_line takes
// out of a line and which files handles 1 and 0 then refer to, the open
// failures and the name bound, the level rules of restore_console, and the
// notice for output that could not all be written. Handles 0 and 1 are
// pointed at files of a temporary directory, which stand for the console.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "console/con_output.h"
#include "shell/execute_line.h"
#include "shell/keyword.h"
#include "shell/redirection.h"
#include "shell/status.h"
#include "support/dos_console.h"
#include "support/dos_files.h"
#include "support/dos_internal.h"
#include "support/dos_memory.h"
#include "support/dos_terminal.h"

namespace {

class Redirection : public ::testing::Test {
  protected:
    std::string saved_cwd_, dir_, errors_;
    int saved_[2] = {-1, -1};

    void SetUp() override {
        char buffer[4096];
        saved_cwd_ = getcwd(buffer, sizeof buffer) ? buffer : "/";
        char pattern[] = "/tmp/hob-redir-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_EQ(mkdir((dir_ + "/sub").c_str(), 0755), 0);
        write_host("keys.txt", "keys of the console\n");
        write_host("in.txt", "b\na\n");
        // C: is the host root, as at start; the test directory is current.
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        dos::drives_reset("/", nullptr);
        // The console of this test: keys.txt on handle 0, console.txt on 1.
        dos::flush_output();
        std::fflush(stdout);
        for (int h = 0; h < 2; ++h) saved_[h] = dup(h);
        point(0, "keys.txt", O_RDONLY);
        point(1, "console.txt", O_WRONLY | O_CREAT | O_TRUNC);
        dos::internal::console_init();
        shell::redirection_reset();
        shell::set_exec_level(1);
        shell::status_reset();
        dos::capture_error(&errors_);
    }

    void TearDown() override {
        shell::set_exec_level(1);
        shell::restore_console();
        dos::flush_output();
        std::fflush(stdout);
        dos::fail_nth(dos::Fault::Open, 0);
        for (int h = 0; h < 2; ++h) {
            dup2(saved_[h], h);
            close(saved_[h]);
        }
        dos::internal::console_init();
        dos::term::release();
        dos::internal::handles_changed();
        dos::capture_error(nullptr);
        shell::redirection_reset();
        shell::status_reset();
        EXPECT_EQ(chdir(saved_cwd_.c_str()), 0);
        dos::drives_reset("/", nullptr);
        if (HasFailure()) std::fprintf(stderr, "console: %s\n", read_host("console.txt").c_str());
        ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0);
    }

    void point(int handle, const std::string& name, int flags) {
        int fd = open((dir_ + "/" + name).c_str(), flags, 0644);
        ASSERT_GE(fd, 0);
        dup2(fd, handle);
        close(fd);
    }
    void write_host(const std::string& name, const std::string& content) {
        int fd = open((dir_ + "/" + name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, content.data(), content.size()), ssize_t(content.size()));
        close(fd);
    }
    // The content of a file of the test directory, after the layer's output
    // buffer has reached its file.
    std::string read_host(const std::string& name) {
        dos::flush_output();
        int fd = open((dir_ + "/" + name).c_str(), O_RDONLY);
        if (fd < 0) return "<missing>";
        std::string content;
        char buffer[512];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) content.append(buffer, n);
        close(fd);
        return content;
    }
    // True when handle refers to the file name of the test directory.
    bool refers_to(int handle, const std::string& name) {
        struct stat a, b;
        if (fstat(handle, &a) != 0 || stat((dir_ + "/" + name).c_str(), &b) != 0) return false;
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    }
    // Runs redirect_line over text, a line the shell runs itself, and
    // returns the line it left.
    static std::string redirect(const char* text, int* result = nullptr) {
        char line[shell::line_size];
        shell::copy_bounded(line, sizeof line, text);
        int r = shell::redirect_line(line, false);
        if (result) *result = r;
        return line;
    }
};

TEST_F(Redirection, WhatIsTakenOutOfTheLineAndWhereTheHandlesGo) {
    write_host("app.txt", "old");
    struct Case {
        const char* line;
        const char* left; // the line after redirect_line
        const char* out;  // the file that gets handle 1, or nullptr
        const char* in;   // the file that gets handle 0, or nullptr
    };
    const Case cases[] = {
        {"write a >x >y", "write a  >y", "x", nullptr},
        {"write a%>b", "write a>b", nullptr, nullptr},
        {"x%%>y", "x%>y", nullptr, nullptr},
        {"%>x", ">x", nullptr, nullptr},
        {"write 50%<x", "write 50<x", nullptr, nullptr},
        {"write a%>b <in.txt", "write a>b ", nullptr, "in.txt"},
        {"sort <in.txt >out1", "sort  ", "out1", "in.txt"},
        {"sort >out2<in.txt", "sort ", "out2", "in.txt"},
        {"write <in.txt>out3 z", "write  z", "out3", "in.txt"},
        {">out4 dir", " dir", "out4", nullptr},
        {"x >out5\tb", "x \tb", "out5", nullptr},
        {"write a>out6 c%>d", "write a c%>d", "out6", nullptr},
        {"write x >>app.txt", "write x ", "app.txt", nullptr},
        {"write x >sub\\dos.txt", "write x ", "sub/dos.txt", nullptr},
        {"dir | sort > x", "dir | sort > x", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        int result = -1;
        // The pipeline leaves a line with "|" alone; redirect_line is never
        // called for it.
        std::string left = std::string(c.line).find('|') == std::string::npos
                               ? redirect(c.line, &result)
                               : (result = 0, std::string(c.line));
        EXPECT_EQ(left, c.left) << c.line;
        EXPECT_EQ(result, 0) << c.line;
        EXPECT_EQ(shell::output_redirected(), c.out ? 1 : 0) << c.line;
        EXPECT_TRUE(refers_to(1, c.out ? c.out : "console.txt")) << c.line;
        EXPECT_TRUE(refers_to(0, c.in ? c.in : "keys.txt")) << c.line;
        console::con_puts(c.line);
        shell::restore_console();
        EXPECT_TRUE(refers_to(1, "console.txt")) << c.line;
        EXPECT_TRUE(refers_to(0, "keys.txt")) << c.line;
        EXPECT_EQ(shell::output_redirected(), 0) << c.line;
    }
    EXPECT_EQ(read_host("out1"), "sort <in.txt >out1\r\n");
    EXPECT_EQ(read_host("x"), "write a >x >y\r\n");
    EXPECT_EQ(read_host("y"), "<missing>");
    EXPECT_EQ(read_host("app.txt"), "oldwrite x >>app.txt\r\n");
    EXPECT_EQ(read_host("sub/dos.txt"), "write x >sub\\dos.txt\r\n");
    EXPECT_EQ(read_host("console.txt"), "write a%>b\r\nx%%>y\r\n%>x\r\nwrite 50%<x\r\n"
                                        "write a%>b <in.txt\r\ndir | sort > x\r\n");
    EXPECT_EQ(shell::status_word(), 0);
    EXPECT_EQ(errors_, "");
}

TEST_F(Redirection, AnInputRedirectionFeedsTheKeysAndTheConsoleComesBack) {
    redirect("?input v <in.txt");
    std::string keys;
    for (int i = 0; i < 3; ++i) keys += static_cast<char>(dos::direct_input());
    EXPECT_EQ(keys, "b\ra"); // a host text stream: the line feed arrives as Enter
    shell::restore_console();
    EXPECT_TRUE(refers_to(0, "keys.txt"));
}

TEST_F(Redirection, OpenFailuresAbandonTheLineWithTheirMessages) {
    struct Case {
        const char* line;
        const char* left;
        const char* message;
        const char* out; // the file that got the message, or nullptr
    };
    const std::string enoent = std::to_string(ENOENT), eisdir = std::to_string(EISDIR);
    const std::string messages[] = {
        "HOB Error:  can't open '' for output (" + enoent + ")\r\n",
        "HOB Error:  can't open 'nodir/f' for output (" + enoent + ")\r\n",
        "HOB Error:  can't open 'sub' for output (" + eisdir + ")\r\n",
        "HOB Error:  can't open 'missing' for input",
        "HOB Error:  can't open '' for input",
        "HOB Error:  can't open 'in.txt>z' for input",
    };
    const Case cases[] = {
        {"x > y", "x  y", messages[0].c_str(), nullptr},
        {"x >", "x ", messages[0].c_str(), nullptr},
        {"x >>", "x ", messages[0].c_str(), nullptr},
        // The input part is not done after an output failure.
        {"x >nodir/f <in.txt", "x  <in.txt", messages[1].c_str(), nullptr},
        {"x >sub", "x ", messages[2].c_str(), nullptr},
        {"x >>sub", "x ", messages[2].c_str(), nullptr},
        {"x <missing", "x ", messages[3].c_str(), nullptr},
        {"x <", "x ", messages[4].c_str(), nullptr},
        // The input name runs to a blank or a tab only.
        {"x <in.txt%>z", "x ", messages[5].c_str(), nullptr},
        // The output of the same line stays until the restore: the message
        // goes into its file.
        {"x >o.txt <missing", "x  ", messages[3].c_str(), "o.txt"},
    };
    for (const Case& c : cases) {
        std::string before = read_host("console.txt");
        shell::status_reset();
        int result = 0;
        EXPECT_EQ(redirect(c.line, &result), c.left) << c.line;
        EXPECT_NE(result, 0) << c.line;
        EXPECT_EQ(shell::status_word(), shell::ST_ERROR) << c.line;
        EXPECT_TRUE(refers_to(0, "keys.txt")) << c.line;
        shell::restore_console();
        EXPECT_TRUE(refers_to(1, "console.txt")) << c.line;
        if (c.out) {
            EXPECT_EQ(read_host(c.out), c.message) << c.line;
            EXPECT_EQ(read_host("console.txt"), before) << c.line;
        } else {
            EXPECT_EQ(read_host("console.txt"), before + c.message) << c.line;
        }
    }
    EXPECT_EQ(read_host("nodir"), "<missing>");
}

TEST_F(Redirection, EchoTracesTheCodeBeforeTheMessage) {
    shell::set_echo(true);
    redirect("x >");
    redirect("x <missing");
    shell::set_echo(false);
    shell::restore_console();
    EXPECT_EQ(read_host("console.txt"),
              "[1010:1]HOB Error:  can't open '' for output (" + std::to_string(ENOENT) +
                  ")\r\n[1011:1]HOB Error:  can't open 'missing' for input");
}

TEST_F(Redirection, ANameOfSixtyFiveCharactersIsTakenALongerOneRefused) {
    const std::string base = std::string(64, 'n');
    const std::string fits = "k" + base;  // 65
    const std::string over = base + "xy"; // 66
    const std::string far = std::string(120, 'f');
    ASSERT_EQ(fits.size(), 65u);
    redirect(("x >" + fits).c_str());
    EXPECT_EQ(shell::output_redirected(), 1);
    shell::restore_console();
    EXPECT_EQ(read_host(fits), "");

    const std::string too_long = std::to_string(ENAMETOOLONG);
    struct Case {
        std::string line, message;
    };
    const Case cases[] = {
        {"x >" + over, "HOB Error:  can't open '" + base + "x' for output (" + too_long + ")\r\n"},
        {"x >>" + far,
         "HOB Error:  can't open '" + far.substr(0, 65) + "' for output (" + too_long + ")\r\n"},
        {"x <" + over, "HOB Error:  can't open '" + base + "x' for input"},
    };
    for (const Case& c : cases) {
        std::string before = read_host("console.txt");
        int result = 0;
        EXPECT_EQ(redirect(c.line.c_str(), &result), "x ") << c.line;
        EXPECT_NE(result, 0) << c.line;
        EXPECT_EQ(shell::output_redirected(), 0) << c.line;
        shell::restore_console();
        EXPECT_EQ(read_host("console.txt"), before + c.message) << c.line;
    }
    // Nothing was written under a cut name.
    EXPECT_EQ(read_host(base + "x"), "<missing>");
    EXPECT_EQ(read_host(far.substr(0, 65)), "<missing>");
}

TEST_F(Redirection, RestoreGivesTheConsoleBackAtTheLevelThatRedirectedOrOutside) {
    // A line at level 2 (a macro body line) redirects; an inner level leaves
    // it, its own level gives it back.
    shell::set_exec_level(2);
    redirect("write a >o2");
    shell::set_exec_level(3);
    shell::restore_console();
    EXPECT_TRUE(refers_to(1, "o2"));
    shell::set_exec_level(2);
    shell::restore_console();
    EXPECT_TRUE(refers_to(1, "console.txt"));

    // After an early return (goto, return, abort) the outer level restores.
    redirect("return >o3 <in.txt");
    shell::set_exec_level(1);
    shell::restore_console();
    EXPECT_TRUE(refers_to(1, "console.txt"));
    EXPECT_TRUE(refers_to(0, "keys.txt"));

    // Input at level 1 (a macro call), output at level 2 (a body line):
    // each goes back at its own level.
    redirect("m <in.txt");
    shell::set_exec_level(2);
    EXPECT_EQ(redirect("writeln x >o4 <other"), "writeln x  <other");
    EXPECT_TRUE(refers_to(1, "o4"));
    EXPECT_TRUE(refers_to(0, "in.txt"));
    shell::restore_console();
    EXPECT_TRUE(refers_to(1, "console.txt"));
    EXPECT_TRUE(refers_to(0, "in.txt"));
    shell::set_exec_level(1);
    shell::restore_console();
    EXPECT_TRUE(refers_to(0, "keys.txt"));
    EXPECT_EQ(shell::status_word(), 0);
}

TEST_F(Redirection, NothingRedirectedMeansNothingRestored) {
    // Handle 1 moved by someone else: a restore with no redirection of the
    // shell's own leaves it where it is.
    point(1, "elsewhere.txt", O_WRONLY | O_CREAT | O_TRUNC);
    dos::internal::handles_changed();
    shell::restore_console();
    EXPECT_TRUE(refers_to(1, "elsewhere.txt"));
    EXPECT_TRUE(refers_to(0, "keys.txt"));
}

TEST_F(Redirection, OutputThatCouldNotAllBeWrittenIsReportedOnceAtTheRestore) {
    redirect("write lost >/dev/full");
    console::con_puts("lost");
    EXPECT_EQ(errors_, "");
    shell::restore_console();
    EXPECT_EQ(errors_, "hob:  output to '/dev/full' could not all be written\r\n");
    console::con_puts("after");
    errors_.clear();
    redirect("write kept >ok.txt");
    console::con_puts("kept");
    shell::restore_console();
    shell::restore_console();
    EXPECT_EQ(errors_, "");
    dos::flush_output();
    EXPECT_EQ(read_host("console.txt"), "after\r\n");
    EXPECT_EQ(read_host("ok.txt"), "kept\r\n");
}

} // namespace
