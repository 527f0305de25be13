// 4B00h and 4Dh through a real child, the probe: what it receives (arguments,
// environment, directory, standard input) and how its end is reported.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/dos_break.h"
#include "support/dos_console.h"
#include "support/dos_exec.h"
#include "support/dos_exec_args.h"
#include "support/dos_internal.h"
#include "support/dos_memory.h"
#include "support/dos_regs.h"
#include "support/dos_terminal.h"
#include "test_support.h"

namespace {

using test_support::hang_guard_ms;

using Words = std::vector<std::string>;

// ---- The command tail as arguments ------------------------------------------

TEST(CommandTail, SplitsAtBlanksAndTabsWithDoubleQuotesGrouping) {
    struct Case {
        const char* text;
        Words words;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"a b", {"a", "b"}},
        {"  a\t\tb  ", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {"x\"y z\"w", {"xy zw"}},
        {"\"\" a", {"", "a"}},
        {"\"open to the end", {"open to the end"}},
        {"C:\\dos\\x.exe /w", {"C:\\dos\\x.exe", "/w"}},
        {"a\\\"b", {"a\\b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(dos::split_command_tail(c.text), c.words) << c.text;
}

// The flag says whether the program is the command processor. Only then, and only when /C in
// either case is the very first thing in the tail, does the rest pass through unsplit, with its
// blanks and quotes kept. A leading blank or another switch such as /K falls back to ordinary
// splitting.
TEST(CommandTail, CommandProcessorGetsMinusCAndTheRestAsOneText) {
    EXPECT_EQ(dos::tail_arguments("/Cdir a:", true), (Words{"-c", "dir a:"}));
    EXPECT_EQ(dos::tail_arguments("/c  echo \"x  y\"", true), (Words{"-c", "  echo \"x  y\""}));
    EXPECT_EQ(dos::tail_arguments("/C", true), (Words{"-c", ""}));
    EXPECT_EQ(dos::tail_arguments("/Cdir a:", false), (Words{"/Cdir", "a:"}));
    EXPECT_EQ(dos::tail_arguments(" /Cdir", true), (Words{"/Cdir"}));
    EXPECT_EQ(dos::tail_arguments("/K dir", true), (Words{"/K", "dir"}));
}

// ---- Blocks in simulated memory ---------------------------------------------

// A command tail as run_program builds it: count, text, two zeros.
uint32_t make_tail(const std::string& text) {
    auto* block = static_cast<uint8_t*>(dos::near_alloc(text.size() + 3));
    EXPECT_NE(block, nullptr);
    // The count wraps for long texts: 300 characters and a carriage return make 301, stored as 45.
    // The reader still has to return all 300, so it cannot stop at the count.
    block[0] = static_cast<uint8_t>(text.size() & 0xFF);
    std::memcpy(block + 1, text.data(), text.size());
    return dos::make_far(dos::near_offset(block), dos::data_segment());
}

// An environment block on a paragraph of its own, as DOS hands it over.
uint16_t make_environment(const Words& entries) {
    // Each entry ends in a zero and one more zero ends the list, so an empty list is a single zero
    // byte.
    std::string image;
    for (const std::string& e : entries) image += e + '\0';
    image += '\0';
    auto* block = static_cast<uint8_t*>(dos::near_alloc(image.size() + 16));
    EXPECT_NE(block, nullptr);
    uint16_t offset = dos::near_offset(block);
    // A segment can only name a multiple of 16, so the image moves up to the next one: offset
    // 0x1235 becomes 0x1240. The move is at most 15 bytes, which the 16 spare bytes in the
    // allocation cover.
    uint16_t aligned = static_cast<uint16_t>((offset + 15) & ~15);
    std::memcpy(block + (aligned - offset), image.data(), image.size());
    return static_cast<uint16_t>(dos::data_segment() + aligned / 16);
}

TEST(CommandTail, ReadBackFromMemoryEndsAtTheCarriageReturn) {
    EXPECT_EQ(dos::read_command_tail(make_tail("/Cdir\r")), "/Cdir");
    EXPECT_EQ(dos::read_command_tail(make_tail("plain text")), "plain text");
    EXPECT_EQ(dos::read_command_tail(make_tail("")), "");
    // A zero far pointer reads as an empty tail.
    EXPECT_EQ(dos::read_command_tail(0), "");
    // The count byte holds only the low 8 bits of a long text.
    std::string longer(300, 'x');
    EXPECT_EQ(dos::read_command_tail(make_tail(longer + "\r")), longer);
}

TEST(CommandTail, EnvironmentReadBackInOrder) {
    Words env = {"COMSPEC=/bin/sh", "A=1", "EMPTY=", "B=two words"};
    EXPECT_EQ(dos::read_environment(make_environment(env)), env);
    EXPECT_EQ(dos::read_environment(make_environment({})), Words{});
}

// ---- A real child ---------------------------------------------------------

struct ChildRun {
    // 0 when the child ran, 1 when it could not be started; in the second case ax holds the DOS
    // error.
    int carry = 0;
    uint16_t ax = 0;
    std::string out; // what the probe printed
};

// Runs program through 4B00h with its standard output in a temporary file.
ChildRun run(const char* program, const std::string& tail, const Words& env) {
    dos::ExecParams params;
    params.env_segment = make_environment(env);
    params.command_tail = make_tail(tail);
    dos::Regs r;
    r.fn = 0x4B;
    r.al = 0;
    r.ds_dx = program;
    r.es_bx = &params;

    char name[] = "/tmp/hob-exec-XXXXXX";
    int fd = mkstemp(name);
    // The open descriptor keeps the file alive without its name, so nothing is left in /tmp
    // however the test ends.
    unlink(name);
    // Both output layers must be emptied before descriptor 1 changes, or text written earlier
    // would land in the temporary file and be taken for the probe's.
    dos::flush_output();
    std::fflush(stdout);
    int saved = dup(1);
    dup2(fd, 1);
    ChildRun result;
    result.carry = dos::doscall(&r);
    result.ax = r.ax;
    // Standard output goes back before the first EXPECT, so that a failure message reaches the
    // real output and not the temporary file.
    dup2(saved, 1);
    close(saved);
    EXPECT_EQ(r.fn, 0x4B);

    // The child wrote through a duplicate that shares this descriptor's file position, which now
    // stands at the end of its output. Reading without the rewind would give nothing.
    lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) result.out.append(buffer, size_t(n));
    close(fd);
    return result;
}

// Asks 4Dh for the last child's result. The low byte is the exit code or signal number, the high
// byte the kind of ending: 0 for a normal end, 1 for SIGINT, 2 for the other signals tried here.
uint16_t return_code() {
    dos::Regs r;
    r.fn = 0x4D;
    EXPECT_EQ(dos::doscall(&r), 0);
    EXPECT_EQ(r.al, r.ax & 0xFF);
    return r.ax;
}

// Picks the lines that begin with prefix and returns what follows it, in output order. A last line
// without a line feed counts too.
Words lines_starting(const std::string& out, const std::string& prefix) {
    Words found;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(at, end - at);
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line.substr(prefix.size()));
        at = end + 1;
    }
    return found;
}

Words arguments_of(const std::string& out) {
    Words args;
    // Once "argv[" is removed, a line reads like "1]=one". The cut is at the first equals sign, so
    // one inside the argument itself survives.
    for (const std::string& line : lines_starting(out, "argv["))
        args.push_back(line.substr(line.find('=') + 1));
    return args;
}

const char* probe = HOB_PROBE_PATH;

TEST(Exec, ChildGetsTheTailAsArgumentsAndProgramPathAsArgvZero) {
    ChildRun r = run(probe, "one \"two three\"\tfour\r", {"PATH=/usr/bin:/bin"});
    ASSERT_EQ(r.carry, 0) << r.ax;
    EXPECT_EQ(lines_starting(r.out, "argc="), Words{"4"});
    EXPECT_EQ(arguments_of(r.out), (Words{probe, "one", "two three", "four"}));
}

TEST(Exec, CommandProcessorGetsMinusC) {
    // COMSPEC in the environment handed over decides who is the command processor. It names the
    // probe in the first run, so /C becomes -c; in the second it names /bin/sh, and the same
    // switch is split like any other text.
    std::string comspec = std::string("COMSPEC=") + probe;
    ChildRun r = run(probe, "/Cecho \"a  b\" c\r", {comspec});
    ASSERT_EQ(r.carry, 0);
    EXPECT_EQ(arguments_of(r.out), (Words{probe, "-c", "echo \"a  b\" c"}));

    ChildRun other = run(probe, "/Cecho a\r", {"COMSPEC=/bin/sh"});
    EXPECT_EQ(arguments_of(other.out), (Words{probe, "/Cecho", "a"}));
}

TEST(Exec, ChildGetsExactlyTheEnvironmentHandedOverAndTheCurrentDirectory) {
    // The entries are deliberately unsorted and one is empty. Comparing the whole list shows that
    // order is kept and that no variable of the test's own environment slips in.
    Words env = {"ZED=last first", "A=1", "EMPTY=", "PATH=/nowhere"};
    ChildRun r = run(probe, "\r", env);
    ASSERT_EQ(r.carry, 0);
    EXPECT_EQ(lines_starting(r.out, "env="), env);
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(lines_starting(r.out, "cwd="), Words{cwd});
}

TEST(Exec, ReturnCodeAfterNormalEndAndAfterSignals) {
    struct Case {
        const char* setting;
        uint16_t code;
    };
    // Exit codes keep their low 8 bits, so 300 is reported as 44. SIGINT gives 0x0100 without its
    // number, while other signals add theirs to 0x0200: 15 gives 0x020F and 9 gives 0x0209.
    const Case cases[] = {
        {"PROBE_EXIT=3", 0x0003},         {"PROBE_EXIT=0", 0x0000},
        {"PROBE_EXIT=300", 300 & 0xFF},   {"PROBE_SIGNAL=2", 0x0100},
        {"PROBE_SIGNAL=15", 0x0200 | 15}, {"PROBE_SIGNAL=9", 0x0200 | 9},
    };
    for (const Case& c : cases) {
        ChildRun r = run(probe, "", {"PROBE_QUIET=1", c.setting});
        ASSERT_EQ(r.carry, 0) << c.setting;
        EXPECT_EQ(return_code(), c.code) << c.setting;
        EXPECT_EQ(r.out, "");
    }
}

TEST(Exec, ChildGetsDefaultSignalActionsAndAnEmptyMask) {
    sigset_t block, old;
    // A blocked mask and ignored signals both survive an exec. Unless the layer resets them for
    // the child, the probe would outlive the signal it sends itself and the code would not be
    // 0x0200 plus the number. SIGUSR1 tests the mask, the other two the ignored actions.
    sigemptyset(&block);
    sigaddset(&block, SIGUSR1);
    sigprocmask(SIG_BLOCK, &block, &old);
    auto old_usr2 = signal(SIGUSR2, SIG_IGN);
    auto old_pipe = signal(SIGPIPE, SIG_IGN);
    for (int sig : {SIGUSR1, SIGUSR2, SIGPIPE}) {
        std::string setting = "PROBE_SIGNAL=" + std::to_string(sig);
        ChildRun r = run(probe, "", {"PROBE_QUIET=1", setting});
        ASSERT_EQ(r.carry, 0);
        EXPECT_EQ(return_code(), 0x0200 | sig) << setting;
    }
    signal(SIGUSR2, old_usr2);
    signal(SIGPIPE, old_pipe);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

TEST(Exec, FailedStartsGiveTheDosErrorAndKeepTheLastCode) {
    // Leaves 7 as the last return code, which the failed starts below must not overwrite.
    ChildRun ok = run(probe, "", {"PROBE_QUIET=1", "PROBE_EXIT=7"});
    ASSERT_EQ(ok.carry, 0);

    char dir[] = "/tmp/hob-exec-dir-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string plain = std::string(dir) + "/plain";
    std::string garbage = std::string(dir) + "/garbage";
    int fd = open(plain.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_EQ(write(fd, "#!/bin/sh\n", 10), 10);
    close(fd);
    fd = open(garbage.c_str(), O_CREAT | O_WRONLY, 0755);
    ASSERT_EQ(write(fd, "\x01\x02\x03 not a program\n", 19), 19);
    close(fd);

    struct Case {
        std::string program;
        uint16_t error;
    };
    // Each case fails for its own reason: no such file gives 2, a plain file used as a directory
    // gives 3, a file without execute permission and a directory both give 5, and an executable
    // file in no known format gives 11.
    const Case cases[] = {
        {std::string(dir) + "/missing", 2},
        {plain + "/below", 3},
        {plain, 5},
        {garbage, 11},
        {dir, 5},
    };
    for (const Case& c : cases) {
        ChildRun r = run(c.program.c_str(), "\r", {"PROBE_QUIET=1"});
        EXPECT_EQ(r.carry, 1) << c.program;
        EXPECT_EQ(r.ax, c.error) << c.program;
    }
    EXPECT_EQ(return_code(), 7);
    unlink(plain.c_str());
    unlink(garbage.c_str());
    rmdir(dir);
}

// The trap is a plain function without a context argument, so its tally has to live outside it;
// each test sets it to zero before its child runs.
int break_calls = 0;
int count_break() {
    ++break_calls;
    return 0;
}

TEST(Exec, ControlCMarkedDuringTheChildIsDropped) {
    dos::internal::break_init();
    ASSERT_EQ(dos::set_break_trap(count_break), 0);
    break_calls = 0;
    // As the terminal sends it to the shell with the child.
    ChildRun r = run("/bin/sh", " -c \"kill -INT $PPID\"", {"PATH=/usr/bin:/bin"});
    ASSERT_EQ(r.carry, 0);
    EXPECT_EQ(dos::child_return_code(), 0);
    // This is a point where a pending break would be delivered, as the next test shows; the count
    // must stay at 0 here.
    dos::check_input_status();
    EXPECT_EQ(break_calls, 0);
    EXPECT_EQ(dos::get_break_vector(), dos::handler_address(count_break));
    // Takes count_break out again so that later tests do not run with it.
    dos::set_break_vector(dos::default_break);
}

// One that came before the child started was the shell's: the child's run
// keeps it for the next delivery.
TEST(Exec, ControlCMarkedBeforeTheChildIsKept) {
    dos::internal::break_init();
    ASSERT_EQ(dos::set_break_trap(count_break), 0);
    break_calls = 0;
    // The signal has been handled by the time raise returns, so the mark is in place before 4B00h
    // begins.
    raise(SIGINT);
    ChildRun r = run(probe, "", {"PROBE_QUIET=1"});
    ASSERT_EQ(r.carry, 0);
    dos::check_input_status();
    EXPECT_EQ(break_calls, 1);
    dos::set_break_vector(dos::default_break);
}

TEST(Exec, ChildFindsStandardInputWhereTheShellStopped) {
    char name[] = "/tmp/hob-exec-in-XXXXXX";
    int fd = mkstemp(name);
    unlink(name);
    const std::string content = "cmd\r\nrest for the child\n";
    ASSERT_EQ(write(fd, content.data(), content.size()), ssize_t(content.size()));
    lseek(fd, 0, SEEK_SET);
    int saved = dup(0);
    dup2(fd, 0);
    close(fd);
    // dup2 replaced descriptor 0 without the layer taking part, so it must be told, here and again
    // after the restore, before it reads any further.
    dos::internal::handles_changed();
    std::string line;
    // Four reads give "cmd" and the carriage return. The line feed after it does not reach the
    // probe either, whose input starts at "rest"; anything else the layer may have read ahead must
    // be available to the child.
    for (int i = 0; i < 4; ++i) line.push_back(static_cast<char>(dos::direct_input()));
    ChildRun r = run(probe, "", {"PROBE_QUIET=1", "PROBE_STDIN=1"});
    dup2(saved, 0);
    close(saved);
    dos::internal::handles_changed();
    EXPECT_EQ(line, "cmd\r");
    EXPECT_EQ(r.out, "stdin=rest for the child\\n\n");
}

TEST(Exec, HangUpWhileAChildRunsEndsTheChildAndThenTheShell) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    // The block runs in a process of its own, so the redirected output and the changed descriptor
    // flags do not touch the test runner.
    EXPECT_EXIT(
        {
            dos::internal::console_init();
            dup2(out[1], 1);
            // Only the probe's standard output may keep the pipe open.
            for (int fd = 3; fd < 1024; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
            // The hang-up comes once the shell has a child. This thread takes
            // no signal: the shell's own thread gets it, as in the real
            // program, with the mask it keeps while it starts the child.
            pid_t shell = getpid();
            std::thread hang_up([shell] {
                sigset_t all;
                sigfillset(&all);
                pthread_sigmask(SIG_BLOCK, &all, nullptr);
                std::string children = "/proc/" + std::to_string(shell) + "/task/" +
                                       std::to_string(shell) + "/children";
                for (;;) {
                    char list[64] = {};
                    int fd = open(children.c_str(), O_RDONLY | O_CLOEXEC);
                    ssize_t n = fd >= 0 ? read(fd, list, sizeof list - 1) : -1;
                    if (fd >= 0) close(fd);
                    // Zero bytes means the list of children is still empty, so the loop tries
                    // again after a millisecond.
                    if (n != 0) break; // a child, or no such file to look at
                    usleep(1000);
                }
                kill(shell, SIGHUP);
            });
            hang_up.detach();
            run(probe, "", {"PROBE_QUIET=1", "PROBE_SLEEP_MS=120000"});
        },
        ::testing::KilledBySignal(SIGHUP), "");
    // The pipe reports its end only when no write end is open anywhere, so this process has to
    // give up its own copy first.
    close(out[1]);
    // The probe holds the pipe until it ends: it must be gone long before its
    // sleep is over.
    struct pollfd p = {out[0], POLLIN, 0};
    // The probe writes nothing, so the poll can only wake because the last write end closed, and
    // the read then returns 0. A surviving probe would hold it for 120 seconds.
    ASSERT_EQ(poll(&p, 1, hang_guard_ms), 1);
    char ch;
    EXPECT_EQ(read(out[0], &ch, 1), 0);
    close(out[0]);
}

TEST(Exec, LayerDescriptorsAreNotInherited) {
    dos::internal::console_init();
    for (int h : {0, 1}) {
        int fd = dos::internal::original_handle(h);
        // A negative number means there is no such descriptor to check. One that exists must
        // differ from the standard handle and be closed on exec.
        if (fd < 0) continue;
        EXPECT_NE(fd, h);
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << h;
    }
    dos::term::release();
}

} // namespace
