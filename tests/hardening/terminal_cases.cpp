// The terminal is given back whole, however the shell ends.
//
// Each case runs the shell many times over on one pty, a foreground job of
// the driver's session, and compares the terminal's settings and the file
// status flags of its open file with what they were before the first run.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <termios.h>

#include "harness.h"
#include "shell_run.h"

namespace hard {
namespace {

void expect_restored(const Terminal& t, const std::string& after) {
    TermState now = term_state(t.slave);
    HARD_CHECK(same_state(now, t.user), "after %s the terminal is\n  %s\nnot\n  %s", after.c_str(),
               describe(now).c_str(), describe(t.user).c_str());
}

void expect_signal(int status, int sig, const std::string& after) {
    HARD_CHECK(WIFSIGNALED(status) && WTERMSIG(status) == sig, "after %s: %s, not signal %d",
               after.c_str(), status_text(status).c_str(), sig);
}

// A shell at its prompt, with the terminal in its own mode.
StartSpec plain(std::vector<std::string> env = {}) {
    StartSpec spec;
    spec.args = {"-mnothing"};
    spec.env = std::move(env);
    return spec;
}

// A macro file whose "spin" says so and then loops until it is broken, so
// that a case knows when the shell is busy.
std::string spin_macro_file(const std::string& dir) {
    std::string path = dir + "/spin.hob";
    write_file(path, "macros\n\x01hobinit\n\x01spin\nwriteln spinning\n:top\ngoto top\n");
    return path;
}

// Starts the loop of spin_macro_file and returns once it runs.
void start_spinning(Shell& sh) {
    size_t from = sh.output().size();
    sh.type("spin\r");
    sh.wait_output("spinning\r\n", from);
}

void at_prompt(Shell& sh, const Terminal& t) {
    sh.wait_idle();
    HARD_CHECK(!same_state(term_state(t.slave), t.user), "the shell left the terminal as it was");
}

// Waits for the reaped orphan pid (the driver adopts what the shell leaves).
int wait_adopted(pid_t pid, int timeout_ms, const std::string& after) {
    double deadline = now_seconds() + timeout_ms / 1000.0;
    for (;;) {
        int status = 0;
        pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid) return status;
        if (now_seconds() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            fail(format("the child %d still runs after %s ended the shell", int(pid),
                        after.c_str()));
        }
        sleep_ms(5);
    }
}

struct NamedSignal {
    int sig;
    const char* name;
};
constexpr NamedSignal ending_signals[] = {
    {SIGHUP, "SIGHUP"}, {SIGTERM, "SIGTERM"}, {SIGQUIT, "SIGQUIT"}};

} // namespace

HARD_CASE(terminal_exit_and_end_of_input, 60) {
    Terminal t = controlling_terminal();
    for (int i = 0; i < options().repeat; ++i) {
        Shell sh(plain(), &t);
        at_prompt(sh, t);
        sh.type("exit\r");
        int status = sh.wait_exit();
        HARD_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0, "exit: %s",
                   status_text(status).c_str());
        expect_restored(t, "exit");
    }
    // A script piped in, the terminal for output only: left as it was.
    for (int i = 0; i < options().repeat; ++i) {
        StartSpec spec = plain();
        spec.input = Input::Pipe;
        Shell sh(spec, &t);
        const char script[] = "writeln piped\n";
        HARD_CHECK(write(sh.input_pipe(), script, sizeof script - 1) == sizeof script - 1, "write");
        close(sh.input_pipe());
        int status = sh.wait_exit();
        HARD_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0, "end of input: %s",
                   status_text(status).c_str());
        HARD_CHECK(sh.output().find("piped") != std::string::npos, "the script did not run");
        expect_restored(t, "end of input");
    }
}

// At the prompt (read mode) and while the shell is busy in a macro loop
// (shell mode), each signal ends it by that signal with the terminal back.
HARD_CASE(terminal_signals_at_prompt_and_busy, 90) {
    std::string dir = temp_dir();
    StartSpec spec = plain();
    spec.args = {"-m" + spin_macro_file(dir)};
    Terminal t = controlling_terminal();
    for (const NamedSignal& s : ending_signals) {
        for (int i = 0; i < options().repeat; ++i) {
            bool busy = i % 2 == 1;
            Shell sh(spec, &t);
            at_prompt(sh, t);
            if (busy) start_spinning(sh);
            kill(sh.pid(), s.sig);
            std::string after = format("%s %s", s.name, busy ? "in a loop" : "at the prompt");
            expect_signal(sh.wait_exit(), s.sig, after);
            expect_restored(t, after);
        }
    }
    remove_tree(dir);
}

// A crash inside the shell (made on the first key through the test seam of
// the shell's test build):
// a bad address, an abort, and runaway recursion that overflows the stack.
HARD_CASE(terminal_crashes, 90) {
    struct Crash {
        const char* mode;
        int sig;
    };
    const Crash crashes[] = {{"segv", SIGSEGV}, {"abort", SIGABRT}, {"stack", SIGSEGV}};
    Terminal t = controlling_terminal();
    for (const Crash& c : crashes) {
        for (int i = 0; i < options().repeat; ++i) {
            StartSpec spec = plain({std::string("HOB_TEST_CRASH=") + c.mode});
            spec.test_build = true;
            Shell sh(spec, &t);
            at_prompt(sh, t);
            sh.type("x");
            std::string after = format("a crash (%s)", c.mode);
            expect_signal(sh.wait_exit(), c.sig, after);
            expect_restored(t, after);
        }
    }
}

// A signal while a child runs that has made the terminal raw and its input
// non-blocking: the child found the user's settings, the shell dies of the
// signal with the terminal back, and the child does not outlive it.
HARD_CASE(terminal_signals_while_a_child_runs, 120) {
    Terminal t = controlling_terminal();
    for (const NamedSignal& s : ending_signals) {
        for (int i = 0; i < options().repeat; ++i) {
            Shell sh(plain(), &t);
            at_prompt(sh, t);
            sh.type(i % 2 ? "zhold\r" : "install hd " + options().child + "\rhd hold\r");
            size_t at = sh.wait_output("hold pid=");
            sh.wait_output("held", at);
            int child = 0;
            unsigned lflag = 0, iflag = 0, oflag = 0, flags = 0;
            HARD_CHECK(std::sscanf(sh.output().c_str() + at, "%d lflag=%x iflag=%x oflag=%x fl=%x",
                                   &child, &lflag, &iflag, &oflag, &flags) == 5,
                       "child report: %s", sh.output().c_str() + at);
            const struct termios& user = t.user.settings;
            HARD_CHECK(lflag == user.c_lflag && iflag == user.c_iflag && oflag == user.c_oflag &&
                           int(flags) == t.user.flags,
                       "the child found lflag=%x iflag=%x oflag=%x fl=%x, not the user's mode",
                       lflag, iflag, oflag, flags);
            kill(sh.pid(), s.sig);
            std::string after = format("%s while a child runs", s.name);
            expect_signal(sh.wait_exit(), s.sig, after);
            expect_restored(t, after);
            int child_status = wait_adopted(child, hang_guard_ms, after);
            expect_signal(child_status, s.sig, format("the shell's %s, its child", s.name));
        }
    }
}

// The interrupt and quit keys typed while a child runs end the child, not
// the shell, which goes on with its next line.
HARD_CASE(terminal_keys_while_a_child_runs, 60) {
    struct Key {
        const char* name;
        const char* bytes;
    };
    const Key keys[] = {{"control-C", "\x03"}, {"control-\\", "\x1c"}};
    Terminal t = controlling_terminal();
    for (const Key& key : keys) {
        for (int i = 0; i < options().repeat / 2 + 1; ++i) {
            Shell sh(plain(), &t);
            at_prompt(sh, t);
            sh.type(i % 2 ? "znap\r" : "install nap " + options().child + "\rnap nap\r");
            sh.wait_output("napping");
            sh.type(key.bytes);
            sh.wait_idle();
            HARD_CHECK(children_of(sh.pid()).empty(), "%s left the child running", key.name);
            sh.type("exit\r");
            int status = sh.wait_exit();
            HARD_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0, "after %s: %s", key.name,
                       status_text(status).c_str());
            expect_restored(t, key.name);
        }
    }
}

// With the terminal's own flow control and quit key on: control-S and
// control-Q at the prompt are keys the editor refuses (a bell each), not a
// pause of the output; control-\ typed while the shell works waits as a key
// instead of ending the shell.
HARD_CASE(terminal_keys_the_shell_reads, 60) {
    std::string dir = temp_dir();
    StartSpec spec = plain();
    spec.args = {"-m" + spin_macro_file(dir)};
    Terminal t = controlling_terminal();
    const struct termios& user = t.user.settings;
    HARD_CHECK((user.c_iflag & IXON) != 0 && user.c_cc[VQUIT] == 0x1c,
               "the test terminal has no flow control or quit key");
    for (int i = 0; i < options().repeat / 2 + 1; ++i) {
        Shell sh(spec, &t);
        at_prompt(sh, t);
        size_t from = sh.output().size();
        sh.type("writeni a\x13\x11"
                "b\r");
        size_t at = sh.wait_output("\r\nab\r\n", from);
        sh.wait_idle(); // the prompt after the line: the next wait is the question's
        std::string echo = sh.output().substr(from, at - from);
        HARD_CHECK(std::count(echo.begin(), echo.end(), '\a') == 2,
                   "control-S and control-Q did not each ring the bell: %s", echo.c_str());

        start_spinning(sh);
        sh.type("\x1c");
        sleep_ms(50); // a chance to do harm; the question below shows the shell lived
        int status = 0;
        HARD_CHECK(waitpid(sh.pid(), &status, WNOHANG) == 0, "control-\\ ended the busy shell: %s",
                   status_text(status).c_str());
        from = sh.output().size();
        sh.type("\x03");
        sh.wait_output("Terminate Macro", from);
        sh.wait_idle(); // the question drops what was typed before it
        sh.type("y");
        sh.wait_idle();
        sh.type("exit\r");
        status = sh.wait_exit();
        HARD_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0, "exit after the keys: %s",
                   status_text(status).c_str());
        expect_restored(t, "control-S, control-Q and control-\\");
    }
    remove_tree(dir);
}

// A line typed ahead while a child runs is read by the terminal in the
// user's mode, whose ICRNL makes its Enter a LF: it still runs as typed
// once the child has ended, and rings no bell.
HARD_CASE(terminal_line_typed_while_a_child_runs, 60) {
    Terminal t = controlling_terminal();
    HARD_CHECK((t.user.settings.c_iflag & ICRNL) != 0, "the test terminal has no ICRNL");
    for (int i = 0; i < options().repeat / 2 + 1; ++i) {
        Shell sh(plain(), &t);
        at_prompt(sh, t);
        size_t from = sh.output().size();
        sh.type("zpause\r");
        size_t at = sh.wait_output("paused pid=", from);
        int child = std::atoi(sh.output().c_str() + at);
        HARD_CHECK(child > 0, "child report: %s", sh.output().c_str() + at);
        from = sh.wait_output("\n", at);
        // The line is in the terminal, read in the user's mode, before the
        // child ends.
        const std::string ahead = "writeln ahead\r";
        sh.type(ahead);
        sh.wait_typed(ahead.size());
        kill(child, SIGUSR1);
        at = sh.wait_output("\r\nahead\r\n", from);
        std::string seen = sh.output().substr(from, at - from);
        HARD_CHECK(seen.find('\a') == std::string::npos, "the line typed ahead rang: %s",
                   seen.c_str());
        sh.wait_idle();
        sh.type("exit\r");
        int status = sh.wait_exit();
        HARD_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0, "exit: %s",
                   status_text(status).c_str());
        expect_restored(t, "a line typed while a child ran");
    }
}

// SIGTSTP at the prompt stops the shell with the terminal back; SIGCONT
// resumes it in its own mode, and it goes on reading lines. Every other time
// it is first continued in the background (as "bg" does): the terminal is
// not its own then, so it stays as it is, and the shell stops again when it
// reads (SIGTTIN) until it is brought back to the foreground.
HARD_CASE(terminal_stop_and_continue, 90) {
    Terminal t = controlling_terminal();
    for (int i = 0; i < options().repeat; ++i) {
        Shell sh(plain(), &t);
        at_prompt(sh, t);
        TermState reading = term_state(t.slave);
        kill(sh.pid(), SIGTSTP);
        HARD_CHECK(sh.wait_stopped(), "SIGTSTP did not stop the shell");
        expect_restored(t, "a stop");
        // As a job-control shell does: the terminal is its own while the job
        // is stopped or in the background.
        tcsetpgrp(t.slave, getpgrp());
        if (i % 2 == 1) {
            // The stop at its read may come before the continue is seen.
            kill(sh.pid(), SIGCONT);
            HARD_CHECK(sh.wait_stopped(), "in the background the shell did not stop at its read");
            expect_restored(t, "a continue in the background");
        }
        tcsetpgrp(t.slave, sh.pid());
        kill(sh.pid(), SIGCONT);
        HARD_CHECK(sh.wait_continued(), "SIGCONT did not continue the shell");
        double deadline = now_seconds() + hang_guard_ms / 1000.0;
        while (!same_state(term_state(t.slave), reading) && now_seconds() < deadline) sleep_ms(2);
        TermState now = term_state(t.slave);
        HARD_CHECK(same_state(now, reading), "after SIGCONT the terminal is\n  %s\nnot\n  %s",
                   describe(now).c_str(), describe(reading).c_str());
        size_t from = sh.output().size();
        sh.run_line("writeln back again");
        sh.wait_output("back again\r\n", from);
        sh.type("exit\r");
        int status = sh.wait_exit();
        HARD_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0, "exit after a stop: %s",
                   status_text(status).c_str());
        expect_restored(t, "exit after a stop");
    }
}

} // namespace hard
