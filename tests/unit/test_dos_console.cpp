// Console handles 0 and 1: output order and faults, text-stream input from
// pipes and files, and the terminal (modes, key sequences, the sync seam)
// through a pseudo terminal on handle 0.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "console/key_decode.h"
#include "support/dos_console.h"
#include "support/dos_input.h"
#include "support/dos_internal.h"
#include "support/dos_keyseq.h"
#include "support/dos_terminal.h"
#include "test_support.h"

namespace {

using namespace std::string_literals;
using test_support::hang_guard_ms;

// ---- Output ------------------------------------------------------------

TEST(ConsoleOutput, DisplayOutputStreamAndErrorKeepTheirOrder) {
    std::string all;
    dos::capture_output(&all);
    dos::capture_error(&all);
    dos::display_output('a');
    dos::stream_write("b\n");
    dos::display_output('\n'); // 02h passes a line feed unchanged
    dos::stream_putc('c');
    dos::error_write("e\n");
    dos::display_output('d');
    dos::flush_output();
    dos::capture_output(nullptr);
    dos::capture_error(nullptr);
    EXPECT_EQ(all, "ab\r\n\nce\r\nd");
}

TEST(ConsoleOutput, LongOutputArrivesWholeAndInOrder) {
    std::string expected;
    for (int i = 0; i < 20000; ++i) expected.push_back(static_cast<char>('a' + i % 26));
    std::string out;
    dos::capture_output(&out);
    for (char ch : expected) dos::display_output(static_cast<uint8_t>(ch));
    dos::flush_output();
    dos::capture_output(nullptr);
    EXPECT_EQ(out, expected);
}

// Handle 1 pointed at a host file for the length of a test.
class Handle1 {
  public:
    explicit Handle1(int fd) {
        dos::flush_output();
        std::fflush(stdout);
        saved_ = dup(1);
        dup2(fd, 1);
        close(fd);
        dos::internal::handles_changed();
    }
    ~Handle1() {
        dos::flush_output();
        dup2(saved_, 1);
        close(saved_);
        dos::internal::handles_changed();
    }

  private:
    int saved_;
};

TEST(ConsoleOutput, FailedWriteDropsTheDataAndMarksTheFault) {
    int full = open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    {
        Handle1 h(full);
        EXPECT_FALSE(dos::internal::output_fault_take());
        dos::stream_write("lost\n");
        EXPECT_TRUE(dos::internal::output_fault_take()) << "the buffered bytes fail at the take";
        EXPECT_FALSE(dos::internal::output_fault_take()) << "taking clears the mark";
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    signal(SIGPIPE, SIG_IGN);
    {
        Handle1 h(fds[1]);
        for (int i = 0; i < 10000; ++i) dos::display_output('x');
        dos::flush_output();
        EXPECT_TRUE(dos::internal::output_fault_take()) << "a reader gone is a fault";
    }
}

// ---- Text-stream input ---------------------------------------------------

// Handle 0 pointed at a host file or pipe for the length of a test.
class Handle0 {
  public:
    explicit Handle0(int fd) {
        saved_ = dup(0);
        dup2(fd, 0);
        close(fd);
        dos::internal::handles_changed();
    }
    ~Handle0() {
        dup2(saved_, 0);
        close(saved_);
        dos::internal::handles_changed();
    }

  private:
    int saved_;
};

// The program's own input is a host file for the length of a test: the
// console starts with it on handle 0, so that its end is the end of the
// program's input whatever tests ran before (they may have started the
// console with another handle 0).
class StartInput {
  public:
    explicit StartInput(int fd) : handle_(fd) { dos::internal::console_init(); }
    ~StartInput() {
        dos::internal::console_init();
        dos::term::release();
        dos::internal::handles_changed();
    }

  private:
    Handle0 handle_;
};

std::string read_n(size_t n) {
    std::string got;
    for (size_t i = 0; i < n; ++i) got.push_back(static_cast<char>(dos::direct_input()));
    return got;
}

int temp_file_with(const std::string& content) {
    char name[] = "/tmp/hob-console-XXXXXX";
    int fd = mkstemp(name);
    unlink(name);
    EXPECT_EQ(write(fd, content.data(), content.size()), ssize_t(content.size()));
    lseek(fd, 0, SEEK_SET);
    return fd;
}

struct StreamCase {
    std::string input;
    std::string delivered;
};
const StreamCase stream_cases[] = {
    {"ab\ncd\r\n", "ab\rcd\r"},
    {"a\rb\r\rc\n\n", "a\rb\r\rc\r\r"},
    {"\r\n\r\n", "\r\r"},
    {"x\x1bOPy\x03", "x\x1bOPy\x03\r"}, // nothing translated; the unended last line gets its CR
};

TEST(ConsoleInput, PipeIsReadAsAHostTextStream) {
    for (const StreamCase& c : stream_cases) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_EQ(write(fds[1], c.input.data(), c.input.size()), ssize_t(c.input.size()));
        close(fds[1]);
        StartInput h(fds[0]);
        EXPECT_EQ(read_n(c.delivered.size()), c.delivered) << c.input;
        EXPECT_EXIT(dos::direct_input(), ::testing::ExitedWithCode(0), "") << c.input;
    }
}

// 3Fh gives what 07h gives, a line at most each time: the same bytes, each
// run ending at its first CR or at the size asked for.
TEST(ConsoleInput, RunsAreWhat07hGivesALineAtMost) {
    for (bool file : {true, false}) {
        for (const StreamCase& c : stream_cases) {
            for (size_t size : {size_t{2}, size_t{64}}) {
                int fd = -1;
                if (file) {
                    fd = temp_file_with(c.input);
                } else {
                    int fds[2];
                    ASSERT_EQ(pipe(fds), 0);
                    ASSERT_EQ(write(fds[1], c.input.data(), c.input.size()),
                              ssize_t(c.input.size()));
                    close(fds[1]);
                    fd = fds[0];
                }
                StartInput h(fd);
                std::string got;
                while (got.size() < c.delivered.size()) {
                    char run[64];
                    size_t n = dos::direct_input_run(run, size);
                    ASSERT_GE(n, 1u);
                    ASSERT_LE(n, size);
                    std::string text(run, n);
                    EXPECT_EQ(text.find('\r'), text.back() == '\r' ? n - 1 : std::string::npos)
                        << "a CR ends its run: " << c.input;
                    got += text;
                }
                EXPECT_EQ(got, c.delivered) << (file ? "file " : "pipe ") << c.input;
                char last[4];
                EXPECT_EXIT(dos::direct_input_run(last, sizeof last), ::testing::ExitedWithCode(0),
                            "")
                    << c.input;
            }
        }
    }
}

TEST(ConsoleInput, FileIsReadAsAHostTextStream) {
    for (const StreamCase& c : stream_cases) {
        StartInput h(temp_file_with(c.input));
        EXPECT_EQ(read_n(c.delivered.size()), c.delivered) << c.input;
        EXPECT_EXIT(dos::direct_input(), ::testing::ExitedWithCode(0), "") << c.input;
    }
}

// What a child (or a redirection of handle 0, or the next program) finds
// of a file or a pipe: exactly what the shell has not delivered, whatever
// it read ahead; the shell then goes on from there.
TEST(ConsoleInput, FileAndPipeAreLeftJustAfterTheLastByteDelivered) {
    const std::string input = "a\r\nb\rc\nlast line\n";
    // What is left in the host after "a\r", after "b\r" (a lone CR leaves the
    // next byte), and what the shell then reads itself.
    const std::string after_a = "b\rc\nlast line\n";
    const std::string after_b = "c\nlast line\n";
    auto left_in_host = [] {
        std::string rest;
        char buffer[64];
        for (long n; (n = read(0, buffer, sizeof buffer)) > 0;) rest.append(buffer, size_t(n));
        return rest;
    };
    for (bool file : {true, false}) {
        SCOPED_TRACE(file ? "file" : "pipe");
        for (int step = 0; step < 3; ++step) {
            int fd = -1;
            if (file) {
                fd = temp_file_with(input);
            } else {
                int fds[2];
                ASSERT_EQ(pipe(fds), 0);
                ASSERT_EQ(write(fds[1], input.data(), input.size()), ssize_t(input.size()));
                close(fds[1]);
                fd = fds[0];
            }
            Handle0 h(fd);
            EXPECT_EQ(read_n(2), "a\r");
            if (step == 0) {
                dos::internal::prepare_stdin_for_child();
                EXPECT_EQ(left_in_host(), after_a) << "the LF of CR LF is taken with the CR";
                continue;
            }
            EXPECT_EQ(read_n(2), "b\r");
            if (step == 1) {
                dos::internal::stdin_sync();
                EXPECT_EQ(left_in_host(), after_b) << "a lone CR leaves the next byte";
                continue;
            }
            dos::internal::prepare_stdin_for_child();
            EXPECT_EQ(read_n(12), "c\rlast line\r") << "the shell goes on where it was";
        }
    }
}

TEST(ConsoleInput, LineFeedArrivingLateAfterCarriageReturnEndsTheSameLine) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Handle0 h(fds[0]);
    ASSERT_EQ(write(fds[1], "x\r", 2), 2);
    EXPECT_EQ(read_n(2), "x\r");
    ASSERT_EQ(write(fds[1], "\n\ny", 3), 3);
    close(fds[1]);
    EXPECT_EQ(read_n(2), "\ry");
}

TEST(ConsoleInput, FedKeysComeFirstAndUntranslated) {
    dos::feed_input("\x1bOP\n"s);
    EXPECT_EQ(dos::fed_input_left(), 4u);
    EXPECT_EQ(read_n(4), "\x1bOP\n");
    EXPECT_EQ(dos::fed_input_left(), 0u);
    dos::feed_input({});
}

// ---- The terminal ---------------------------------------------------------

// A pseudo terminal on handle 0, taken over by console_init as at start.
class TerminalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave_, 0);
        ASSERT_EQ(tcgetattr(slave_, &initial_), 0);
        saved0_ = dup(0);
        dup2(slave_, 0);
    }
    void start(bool with_sync) {
        if (with_sync) {
            ASSERT_EQ(pipe(sync_), 0);
            setenv("HOB_TEST_SYNC_FD", std::to_string(sync_[1]).c_str(), 1);
        }
        dos::internal::console_init();
        unsetenv("HOB_TEST_SYNC_FD");
        ASSERT_TRUE(dos::term::active());
    }
    void TearDown() override {
        dup2(saved0_, 0);
        close(saved0_);
        // The console as at start again, without a terminal of its own.
        dos::internal::console_init();
        dos::term::release();
        dos::internal::handles_changed();
        for (int fd : {master_, slave_, sync_[0], sync_[1]})
            if (fd >= 0) close(fd);
    }
    void type(const std::string& keys) {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size()));
    }
    // Types keys and waits until the terminal holds them for a reader (a
    // pseudo terminal passes bytes on a little later). The wait is a hang
    // guard only.
    void type_settled(const std::string& keys) {
        type(keys);
        for (int waited_ms = 0; waited_ms < hang_guard_ms; ++waited_ms) {
            int held = 0;
            if (ioctl(slave_, FIONREAD, &held) == 0 && held >= int(keys.size())) return;
            usleep(1000);
        }
        FAIL() << "typed keys did not arrive";
    }
    // Waits for the 'R' of the sync seam; false when none comes before the
    // hang guard.
    bool wait_for_idle(int timeout_ms = hang_guard_ms) {
        struct pollfd p = {sync_[0], POLLIN, 0};
        if (poll(&p, 1, timeout_ms) != 1) return false;
        char ch = 0;
        return read(sync_[0], &ch, 1) == 1 && ch == 'R';
    }
    bool idle_signalled() {
        struct pollfd p = {sync_[0], POLLIN, 0};
        return poll(&p, 1, 0) == 1;
    }
    struct termios now() {
        struct termios t;
        tcgetattr(slave_, &t);
        return t;
    }

    int master_ = -1, slave_ = -1, saved0_ = -1;
    int sync_[2] = {-1, -1};
    struct termios initial_;
};

TEST_F(TerminalTest, ShellModeAndUserMode) {
    start(false);
    struct termios t = now();
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON | IEXTEN), 0u);
    EXPECT_NE(t.c_lflag & ISIG, 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);

    dos::internal::terminal_user_mode();
    t = now();
    EXPECT_EQ(t.c_lflag, initial_.c_lflag);
    EXPECT_EQ(t.c_iflag, initial_.c_iflag);
    EXPECT_EQ(t.c_oflag, initial_.c_oflag);
    dos::internal::terminal_shell_mode();
    EXPECT_EQ(now().c_lflag & ICANON, 0u);

    dos::term::release();
    EXPECT_EQ(now().c_lflag, initial_.c_lflag) << "the terminal's own state at the end";
}

TEST_F(TerminalTest, TerminalIsGivenBackWhenTheProgramIsKilledOrCrashes) {
    start(false);
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGFPE, SIGABRT}) {
        EXPECT_EXIT(
            {
                struct rlimit no_core;
                no_core.rlim_cur = no_core.rlim_max = 0;
                setrlimit(RLIMIT_CORE, &no_core);
                raise(sig);
            },
            ::testing::KilledBySignal(sig), "");
        EXPECT_EQ(now().c_lflag, initial_.c_lflag) << "signal " << sig;
        dos::internal::terminal_shell_mode();
    }
}

struct KeyCase {
    std::string typed;
    std::string delivered;
};

TEST_F(TerminalTest, KeySequencesOfTodaysTerminalsBecomeTheKeysTheShellKnows) {
    const KeyCase cases[] = {
        {"\x1bOP", "\0\x3B"s},
        {"\x1b[11~", "\0\x3B"s},
        {"\x1b[[A", "\0\x3B"s},
        {"\x1b[H", "\0\x47"s},
        {"\x1bOH", "\0\x47"s},
        {"\x1b[1~", "\0\x47"s},
        {"\x1b[7~", "\0\x47"s},
        {"\x1b[F", "\0\x4F"s},
        {"\x1bOF", "\0\x4F"s},
        {"\x1b[8~", "\0\x4F"s},
        {"\x1b[2~", "\0\x52"s},
        {"\x1bOA", "\0\x48"s},
        {"\x1bOB", "\0\x50"s},
        {"\x1bOC", "\0\x4D"s},
        {"\x1bOD", "\0\x4B"s},
        {"\x1b[1;5D", "\0\x73"s},
        {"\x1bOc", "\0\x74"s},
        // Unchanged: sequences the decoder knows, others, and plain bytes.
        {"\x1b[A", "\x1b[A"},
        {"\x1b[3~", "\x1b[3~"},
        {"\x1b[29~", "\x1b[29~"},
        {"\x1bx", "\x1bx"},
        {"\x1b\x1bOP", "\x1b\0\x3B"s},
        {"\x1bO\x1b[H", "\x1bO\0\x47"s},
        {"\x1b[[\x1b[A", "\x1b[[\x1b[A"},
        {"ab\r\x7f", "ab\r\x7f"},
        // A whole sequence of a key the shell has no use for: one refused
        // byte, not its text.
        {"\x1b[2x", "\x1f"},
        {"\x1b[1;5H", "\x1f"},
        {"\x1b[1;2C", "\x1f"},
        {"\x1b[15~", "\x1f"},
        {"\x1b[24;2~", "\x1f"},
        {"\x1bOQ", "\x1f"},
        {"\x1b[[B", "\x1f"},
        {"\x1b[200~", "\x1f"},
    };
    start(false);
    for (const KeyCase& c : cases) {
        type(c.typed);
        EXPECT_EQ(read_n(c.delivered.size()), c.delivered) << c.typed.substr(1);
        EXPECT_FALSE(dos::input::ready()) << c.typed.substr(1);
    }
}

// Every sequence of the one key list, typed at the terminal, reaches the
// shell's key decoder as the key it stands for: none rings the bell, and
// the key typed after it comes next.
TEST_F(TerminalTest, EveryListedSequenceIsItsKey) {
    auto key_of = [](uint8_t scan) {
        switch (scan) {
        case dos::scan::f1:
            return console::KeyF1;
        case dos::scan::home:
            return console::KeyHome;
        case dos::scan::up:
            return console::KeyUp;
        case dos::scan::page_up:
            return console::KeyPageUp;
        case dos::scan::left:
            return console::KeyLeft;
        case dos::scan::right:
            return console::KeyRight;
        case dos::scan::end:
            return console::KeyEnd;
        case dos::scan::down:
            return console::KeyDown;
        case dos::scan::page_down:
            return console::KeyPageDown;
        case dos::scan::insert:
            return console::KeyInsertToggle;
        case dos::scan::del:
            return console::KeyDelete;
        case dos::scan::control_left:
            return console::KeyWordLeft;
        case dos::scan::control_right:
            return console::KeyWordRight;
        default:
            return console::Key(0);
        }
    };
    start(false);
    std::string bells;
    dos::capture_output(&bells);
    for (const dos::KeySequence& s : dos::key_sequences()) {
        std::string sent(s.sent);
        ASSERT_NE(key_of(s.scan), 0) << sent.substr(1);
        type(sent + "z");
        EXPECT_EQ(console::get_key(), key_of(s.scan)) << sent.substr(1);
        EXPECT_EQ(console::get_key(), 'z') << sent.substr(1);
    }
    dos::capture_output(nullptr);
    EXPECT_EQ(bells, "");
}

TEST_F(TerminalTest, IncompleteSequenceIsHandedOnAfterAShortWait) {
    start(false);
    for (const std::string& typed : {"\x1b"s, "\x1b["s, "\x1b[1"s, "\x1bO"s}) {
        type(typed);
        EXPECT_EQ(read_n(typed.size()), typed);
    }
    // The rest of a sequence typed after the wait is an ordinary key.
    type("\x1b");
    EXPECT_EQ(dos::direct_input(), 0x1B);
    type("OP");
    EXPECT_EQ(read_n(2), "OP");
}

TEST_F(TerminalTest, KeysGivenBackComeBeforeTheTerminalAndAreTranslated) {
    start(false);
    type("z");
    dos::internal::push_input("\x1bOPq", 4);
    EXPECT_EQ(read_n(4), "\0\x3Bqz"s);
}

TEST_F(TerminalTest, SyncByteIsWrittenInReadModeOnlyWhenTheReadWouldBlock) {
    start(true);
    EXPECT_NE(fcntl(sync_[1], F_GETFD) & FD_CLOEXEC, 0) << "children never get the sync fd";

    tcflag_t lflag_when_idle = 0;
    bool idle = false;
    std::thread typist([&] {
        idle = wait_for_idle();
        lflag_when_idle = now().c_lflag;
        type("\x03q"); // control-C typed while the shell waits for a key
    });
    int first = dos::direct_input();
    typist.join();
    ASSERT_TRUE(idle) << "no sync byte while the read waited";
    ASSERT_EQ(first, 3);
    EXPECT_EQ(lflag_when_idle & ISIG, 0u) << "read mode before the sync byte";
    EXPECT_NE(now().c_lflag & ISIG, 0u) << "shell mode after the read";

    EXPECT_EQ(dos::direct_input(), 'q');
    EXPECT_FALSE(idle_signalled()) << "no sync byte while keys are waiting";
    type_settled("\x1b[");
    EXPECT_EQ(dos::direct_input(), 0x1B);
    EXPECT_EQ(dos::direct_input(), '[');
    EXPECT_FALSE(idle_signalled()) << "no sync byte for the held bytes or the short wait";
}

TEST_F(TerminalTest, FlushAndInputDiscardsTypeAhead) {
    start(true);
    type_settled("abc");
    dos::internal::push_input("d", 1);
    bool idle = false;
    std::thread typist([&] {
        idle = wait_for_idle();
        type("y");
    });
    EXPECT_EQ(dos::flush_and_input(), 'y');
    typist.join();
    EXPECT_TRUE(idle) << "no sync byte while the question waited";
}

TEST_F(TerminalTest, HangUpEndsTheProgramWithExitCodeZero) {
    start(false);
    close(master_);
    master_ = -1;
    EXPECT_EXIT(dos::direct_input(), ::testing::ExitedWithCode(0), "");
}

TEST_F(TerminalTest, RedirectedHandleZeroIsAStreamAgain) {
    start(false);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "\x1bOP\n", 4), 4);
    close(fds[1]);
    {
        Handle0 h(fds[0]);
        EXPECT_EQ(read_n(4), "\x1bOP\r");
    }
    type("\x1bOP");
    EXPECT_EQ(read_n(2), "\0\x3B"s);
}

} // namespace
