// Signals, keys and children at the moments that are hard for a shell: the
// quit and break keys around a child's start and end, a question while
// handle 0 is redirected, an open that waits for a FIFO, a child that stops
// itself, and the terminal settings a child leaves behind.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "harness.h"
#include "shell_run.h"

namespace hard {
namespace {

std::string tail_of(const Shell& sh) {
    const std::string& out = sh.output();
    return out.substr(out.size() > 300 ? out.size() - 300 : 0);
}

void expect_alive(Shell& sh, const std::string& after) {
    if (alive(sh.pid())) return;
    int status = sh.wait_exit(hang_guard_ms);
    fail(format("%s ended the shell: %s; output: %s", after.c_str(), status_text(status).c_str(),
                tail_of(sh).c_str()));
}

void expect_exit_zero(Shell& sh, const std::string& after) {
    int status = sh.wait_exit(hang_guard_ms);
    HARD_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0, "exit after %s: %s", after.c_str(),
               status_text(status).c_str());
}

StartSpec in_dir(const std::string& dir, std::vector<std::string> args,
                 std::vector<std::string> env = {}) {
    StartSpec spec;
    spec.args = std::move(args);
    spec.cwd = dir;
    spec.env = std::move(env);
    return spec;
}

// Waits until the process is asleep inside the system call number call
// (from /proc/PID/syscall), as a shell blocked in an open or a read is; a
// read of handle 0 (the shell waiting for a key) counts only when keys is
// set. The shell waits for a key at its terminal in a poll of handle 0 and
// its resize pipe (two descriptors, no time limit), which counts as that
// read.
void wait_in_call(pid_t pid, long call, const char* what, bool keys = false) {
    std::string path = format("/proc/%d/syscall", int(pid));
    double deadline = now_seconds() + hang_guard_ms / 1000.0;
    for (;;) {
        std::string text = read_file(path);
        HARD_CHECK(!text.empty(), "%s: cannot read %s", what, path.c_str());
        char* end = nullptr;
        long number = std::strtol(text.c_str(), &end, 10);
        char* next = nullptr;
        unsigned long first = std::strtoul(end, &next, 16);
        unsigned long second = std::strtoul(next, &next, 16);
        unsigned long third = std::strtoul(next, nullptr, 16);
        bool key_read = call == SYS_read && first == 0;
        // The wait for a key: ppoll (poll where the shell used it) of the
        // terminal and the resize pipe, without a timeout.
        bool key_poll = number == SYS_ppoll && second == 2 && third == 0;
#ifdef SYS_poll
        key_poll = key_poll || (number == SYS_poll && second == 2 && static_cast<int>(third) == -1);
#endif
        if (keys && call == SYS_read && key_poll) return;
        if (end != text.c_str() && number == call && key_read == keys) return;
        HARD_CHECK(alive(pid), "%s: the shell ended", what);
        HARD_CHECK(now_seconds() < deadline, "%s: the shell never waits in call %ld (%s)", what,
                   call, text.c_str());
        sleep_ms(2);
    }
}

// Ends a looping macro: a break and y to its question, as often as it takes
// (a y typed before the question has emptied the type-ahead is dropped).
// Returns the position after the prompt that follows.
size_t end_loop(Shell& sh, size_t from) {
    for (int attempt = 0;; ++attempt) {
        HARD_CHECK(attempt < 200, "the loop never ended: %s", tail_of(sh).c_str());
        sh.type("\x03");
        if (size_t at = sh.look_for("Terminate Macro?", from, 200)) from = at;
        sh.type("y");
        if (size_t at = sh.look_for("hob>", from, 200)) return at;
    }
}

} // namespace

// A macro that starts a child again and again (COMSPEC=/bin/true), with the
// quit key and then the break key typed at the terminal, one at a time,
// thousands of times: each lands at some moment of the loop, before a
// child's start, while it runs, just after its end. Control-\ never ends the
// shell (it ends the child that runs); control-C ends the child or asks the
// question, answered n so that the loop goes on; the shell lives through
// all of it and ends with exit.
HARD_CASE(signals_quit_and_break_keys_in_a_launch_loop, 300) {
    const int keys = 2000;
    std::string dir = temp_dir();
    write_file(dir + "/m.hob", "macros\n\x01loop\nwriteln looping\n:top\ncom true\ngoto top\n");
    Terminal t = controlling_terminal();
    Shell sh(in_dir(dir, {"-m" + dir + "/m.hob"}, {"COMSPEC=/bin/true"}), &t);
    sh.wait_idle(hang_guard_ms);
    size_t from = sh.output().size();
    sh.type("loop\r");
    from = sh.wait_output("looping", from, hang_guard_ms);

    for (int i = 0; i < keys; ++i) {
        sh.type("\x1c");
        sleep_ms(1); // spreads the keys over the loop's moments
        if (i % 50 == 49) expect_alive(sh, format("control-\\ (%d keys)", i + 1));
    }
    expect_alive(sh, "control-\\");

    int questions = 0;
    for (int i = 0; i < keys; ++i) {
        sh.type("\x03");
        sleep_ms(1);
        if (size_t at = sh.look_for("Terminate Macro?", from, 0)) {
            from = at;
            ++questions;
            sh.wait_idle(hang_guard_ms);
            sh.type("n");
        }
        if (i % 50 == 49) expect_alive(sh, format("control-C (%d keys)", i + 1));
    }
    HARD_CHECK(questions > 0, "control-C never asked the question: %s", tail_of(sh).c_str());
    note(format("%d control-\\ and %d control-C keys; %d questions answered n", keys, keys,
                questions));
    end_loop(sh, from);
    sh.type("\rexit\r");
    expect_exit_zero(sh, "the keys");
    remove_tree(dir);
}

// A control-C that reaches the shell before a child starts is the shell's:
// the child's run does not drop it. The shell is held in its last write
// before the child (the terminal's output stopped, as control-S does) while
// the interrupt comes; the macro then breaks with the question after the
// child, and the line after the child never runs.
HARD_CASE(signals_break_before_a_child_is_kept, 60) {
    std::string dir = temp_dir();
    write_file(dir + "/m.hob",
               "macros\n\x01once\nwriteln before the child\ncom true\nwriteln after the child\n");
    Terminal t = controlling_terminal();
    Shell sh(in_dir(dir, {"-m" + dir + "/m.hob"}, {"COMSPEC=/bin/true"}), &t);
    sh.wait_idle(hang_guard_ms);
    sh.run_line("loadm once");
    for (int i = 0; i < 3; ++i) {
        size_t from = sh.output().size();
        // The keyword is read first, with its echo written: from the Enter
        // on, the shell writes nothing until the child is about to start.
        sh.type("once");
        sh.wait_output("e", from, hang_guard_ms); // its echo: the keys have come
        for (int held = 1; held != 0;) {
            wait_in_call(sh.pid(), SYS_read, "the keyword read", true);
            HARD_CHECK(ioctl(t.slave, FIONREAD, &held) == 0, "FIONREAD");
        }
        sh.wait_idle(hang_guard_ms); // its word, so that the question's below is its own
        HARD_CHECK(tcflow(t.slave, TCOOFF) == 0, "tcflow: %s", std::strerror(errno));
        sh.type("\r");
        wait_in_call(sh.pid(), SYS_write, "the write before the child");
        kill(sh.pid(), SIGINT);
        tcflow(t.slave, TCOON);
        from = sh.wait_output("before the child\r\n", from, hang_guard_ms);
        sh.wait_output("Terminate Macro?", from, hang_guard_ms);
        sh.wait_idle(hang_guard_ms);
        sh.type("y");
        sh.wait_output("hob>", from, hang_guard_ms);
        sh.wait_idle(hang_guard_ms);
        HARD_CHECK(sh.output().find("after the child", from) == std::string::npos,
                   "the macro went on after the break: %s", sh.output().c_str() + from);
    }
    sh.type("exit\r");
    expect_exit_zero(sh, "breaks before a child");
    remove_tree(dir);
}

// "Terminate Macro?" while handle 0 is redirected to a file: the answer is
// the user's, from the terminal, not a byte of the file (an empty file, one
// full of n). On a piped console the answer comes from the pipe, and its end
// answers y: the question is erased, and the shell goes on to its end of
// input as it would after y.
HARD_CASE(signals_question_answered_from_the_console, 90) {
    std::string dir = temp_dir();
    write_file(dir + "/m.hob", "macros\n\x01spin\nwriteln spinning\n:top\ngoto top\n");
    write_file(dir + "/empty.txt", "");
    write_file(dir + "/no.txt", std::string(200, 'n') + "\n");
    Terminal t = controlling_terminal();
    for (const char* file : {"empty.txt", "no.txt"}) {
        Shell sh(in_dir(dir, {"-m" + dir + "/m.hob"}), &t);
        sh.wait_idle(hang_guard_ms);
        size_t from = sh.output().size();
        sh.type(std::string("spin <") + file + "\r");
        from = sh.wait_output("spinning", from, hang_guard_ms);
        sh.type("\x03");
        from = sh.wait_output("Terminate Macro?  ", from, hang_guard_ms);
        sh.wait_idle(hang_guard_ms); // the question waits for the terminal
        sh.type("y");
        from = sh.wait_output("hob>", from, hang_guard_ms);
        sh.wait_idle(hang_guard_ms);
        sh.type("writeln still here\r");
        sh.wait_output("still here\r\n", from, hang_guard_ms);
        sh.type("exit\r");
        expect_exit_zero(sh, std::string("a question with input from ") + file);
    }

    StartSpec spec = in_dir(dir, {"-m" + dir + "/m.hob"});
    spec.input = Input::Pipe;
    Shell sh(spec, &t);
    auto feed = [&](const std::string& text) {
        HARD_CHECK(write(sh.input_pipe(), text.data(), text.size()) == ssize_t(text.size()),
                   "write to the shell's input: %s", std::strerror(errno));
    };
    const std::string erased = "\b \b";
    for (int round = 0; round < 2; ++round) {
        size_t from = sh.output().size();
        feed("spin <empty.txt\n");
        from = sh.wait_output("spinning", from, hang_guard_ms);
        kill(sh.pid(), SIGINT);
        from = sh.wait_output("Terminate Macro?  ", from, hang_guard_ms);
        if (round == 0) {
            feed("y");
            from = sh.wait_output(erased, from, hang_guard_ms);
            feed("writeln still here\n");
            sh.wait_output("still here", from, hang_guard_ms);
        } else {
            close(sh.input_pipe());
            sh.wait_output(erased, from, hang_guard_ms);
            expect_exit_zero(sh, "the end of a piped console at the question");
        }
    }
    remove_tree(dir);
}

// While handle 1 goes into a file or a pipe, what belongs to the console
// comes on the terminal: "[Break]", the question, its bells and its
// erasure; the file gets only the macro's own output. A looping macro
// into a file (the loop is known to run once the file holds output, which
// it gets a buffer at a time), and a macro into a pipe whose child
// control-C ends (the reader, ended by it too, would have swallowed the
// question).
HARD_CASE(signals_break_and_question_on_the_console, 90) {
    std::string dir = temp_dir();
    write_file(dir + "/m.hob", "macros\n\x01spin\n:top\nwriteln spinning\ngoto top\n"
                               "\x01napper\ncom znap\nwriteln after the nap\n");
    const std::string question = "\r\nTerminate Macro?  \a";
    std::string erasure;
    for (int i = 0; i < 18; ++i) erasure += "\b \b";
    Terminal t = controlling_terminal();
    Shell sh(in_dir(dir, {"-m" + dir + "/m.hob"}), &t);
    sh.wait_idle(hang_guard_ms);

    size_t from = sh.output().size();
    sh.type("spin >out.txt\r");
    double deadline = now_seconds() + hang_guard_ms / 1000.0;
    while (read_file(dir + "/out.txt").empty()) {
        HARD_CHECK(now_seconds() < deadline, "the loop never wrote out.txt");
        sleep_ms(2);
    }
    sh.wait_keys_taken();
    sh.type("\x03");
    from = sh.wait_output("[Break]\r\n\r\n" + question, from, hang_guard_ms);
    sh.wait_idle(hang_guard_ms);
    sh.type("y");
    from = sh.wait_output(erasure, from, hang_guard_ms);
    from = sh.wait_output("hob>", from, hang_guard_ms);
    sh.wait_idle(hang_guard_ms);
    // The loop's lines, the last one perhaps cut by the break, and no more.
    std::string written = read_file(dir + "/out.txt");
    HARD_CHECK(written.find_first_not_of("spinng\r\n") == std::string::npos &&
                   written.find("\r\n\r\n") == std::string::npos,
               "out.txt holds more than the loop's lines: ...%s",
               written.substr(written.size() > 200 ? written.size() - 200 : 0).c_str());

    sh.type("napper | /bin/cat\r");
    from = sh.wait_output("napping", from, hang_guard_ms);
    sh.wait_keys_taken();
    sh.type("\x03");
    from = sh.wait_output(question, from, hang_guard_ms);
    sh.wait_idle(hang_guard_ms);
    sh.type("y");
    from = sh.wait_output(erasure, from, hang_guard_ms);
    sh.wait_idle(hang_guard_ms);
    HARD_CHECK(sh.output().find("after the nap", from) == std::string::npos, "the macro went on");
    sh.type("writeln still here\r");
    sh.wait_output("still here\r\n", from, hang_guard_ms);
    sh.type("exit\r");
    expect_exit_zero(sh, "questions on the console");
    remove_tree(dir);
}

// An open that waits for the other end of a FIFO (output, append, input,
// the macro file) and a read of a macro file whose writer says nothing:
// control-C breaks the wait with "[Break]" alone (no complaint about the
// file), the line ends, nothing runs in its place, and the shell goes on.
HARD_CASE(signals_break_a_blocked_open, 90) {
    std::string dir = temp_dir();
    std::string fifo = dir + "/fifo";
    HARD_CHECK(mkfifo(fifo.c_str(), 0600) == 0, "mkfifo: %s", std::strerror(errno));
    Terminal t = controlling_terminal();
    {
        Shell sh(in_dir(dir, {"-mnothing"}), &t);
        sh.wait_idle(hang_guard_ms);
        for (const char* line : {"writeln lost >fifo", "writeln lost >>fifo", "zfds <fifo"}) {
            size_t from = sh.output().size();
            sh.type(std::string(line) + "\r");
            wait_in_call(sh.pid(), SYS_openat, line);
            sh.type("\x03");
            sh.wait_output("[Break]", from, hang_guard_ms);
            sh.wait_idle(hang_guard_ms);
            std::string seen = sh.output().substr(from);
            HARD_CHECK(seen.find("can't open") == std::string::npos &&
                           seen.find("lost\r\n") == std::string::npos &&
                           seen.find("fds=") == std::string::npos,
                       "'%s' broken: %s", line, seen.c_str());
        }
        size_t from = sh.output().size();
        sh.run_line("writeln after the breaks");
        sh.wait_output("after the breaks\r\n", from, hang_guard_ms);
        sh.type("exit\r");
        expect_exit_zero(sh, "broken opens");
    }

    // The macro file: at start (hobinit), then for a keyword of no macro in
    // memory, which must not reach the command processor.
    Shell sh(in_dir(dir, {"-m" + fifo}), &t);
    wait_in_call(sh.pid(), SYS_openat, "the macro file at start");
    sh.type("\x03");
    sh.wait_output("[Break]", 0, hang_guard_ms);
    sh.wait_idle(hang_guard_ms);
    size_t from = sh.output().size();
    sh.type("nomacro\r");
    wait_in_call(sh.pid(), SYS_openat, "the macro file for a keyword");
    sh.type("\x03");
    sh.wait_output("[Break]", from, hang_guard_ms);
    sh.wait_idle(hang_guard_ms);
    // A writer that has nothing to say yet: the open ends, the read waits.
    int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    HARD_CHECK(writer >= 0, "open the FIFO: %s", std::strerror(errno));
    sh.type("silent\r");
    wait_in_call(sh.pid(), SYS_read, "a read of the macro file");
    sh.type("\x03");
    sh.wait_output("[Break]", from, hang_guard_ms);
    sh.wait_idle(hang_guard_ms);
    std::string seen = sh.output().substr(from);
    HARD_CHECK(seen.find("hard_child:") == std::string::npos &&
                   seen.find("can't open") == std::string::npos,
               "a broken macro search went on: %s", seen.c_str());
    // The FIFO still serves a macro that is written to it.
    from = sh.output().size();
    sh.type("late\r");
    wait_in_call(sh.pid(), SYS_read, "the macro file, to be written");
    const char text[] = "\x01late\nwriteln late macro ran\n";
    HARD_CHECK(write(writer, text, sizeof text - 1) == ssize_t(sizeof text - 1), "write: %s",
               std::strerror(errno));
    close(writer);
    sh.wait_output("late macro ran\r\n", from, hang_guard_ms);
    sh.wait_idle(hang_guard_ms);
    sh.type("exit\r");
    expect_exit_zero(sh, "a FIFO as the macro file");
    remove_tree(dir);
}

// A child that stops itself (kill -STOP $$): the shell stops with it, so
// that its own parent, a job-control shell here, sees the job stopped and
// has the terminal back. Continued as fg does (the whole group), or the
// shell alone, the child goes on and the shell waits for its end. A shell
// that leads a session of its own has nobody to continue it: it does not
// stop, and continues the child at once.
HARD_CASE(signals_a_child_that_stops_itself, 90) {
    Terminal t = controlling_terminal();
    for (int round = 0; round < 4; ++round) {
        bool whole_group = round % 2 == 0;
        StartSpec spec;
        spec.args = {"-mnothing"};
        Shell sh(spec, &t);
        sh.wait_idle(hang_guard_ms);
        size_t from = sh.output().size();
        sh.type("zstop\r");
        from = sh.wait_output("stopping", from, hang_guard_ms);
        HARD_CHECK(sh.wait_stopped(hang_guard_ms), "the shell did not stop with its child: %s",
                   tail_of(sh).c_str());
        tcsetpgrp(t.slave, getpgrp()); // the job-control shell has the terminal
        tcsetpgrp(t.slave, sh.pid());
        kill(whole_group ? -sh.pid() : sh.pid(), SIGCONT);
        sh.wait_output("resumed", from, hang_guard_ms);
        sh.wait_idle(hang_guard_ms);
        HARD_CHECK(children_of(sh.pid()).empty(), "the child is left behind");
        sh.type("exit\r");
        expect_exit_zero(sh, whole_group ? "fg" : "a continue of the shell alone");
        TermState now = term_state(t.slave);
        HARD_CHECK(same_state(now, t.user), "after the stop the terminal is %s, not %s",
                   describe(now).c_str(), describe(t.user).c_str());
    }
    StartSpec spec;
    spec.args = {"-mnothing"};
    spec.leader = true;
    Shell sh(spec, nullptr);
    sh.wait_idle(hang_guard_ms);
    size_t from = sh.output().size();
    sh.type("zstop\r");
    sh.wait_output("resumed", from, hang_guard_ms);
    sh.wait_idle(hang_guard_ms);
    sh.type("exit\r");
    expect_exit_zero(sh, "a stopped child of a session leader");
}

// A child that changes the terminal's settings on purpose (stty -ixon) and
// ends by itself: every later child finds them so, and the terminal keeps
// them when the shell ends, as at bash; the editor keeps its own mode in
// between. A child that a signal ends leaves nothing behind (it may have
// been stopped in the middle of a full-screen mode).
HARD_CASE(signals_settings_children_leave, 60) {
    Terminal t = controlling_terminal();
    const struct termios& user = t.user.settings;
    HARD_CHECK((user.c_iflag & IXON) != 0, "the test terminal has no flow control");
    auto modes = [](const Shell& sh, size_t at, unsigned* lflag, unsigned* iflag, unsigned* oflag) {
        HARD_CHECK(std::sscanf(sh.output().c_str() + at, "modes lflag=%x iflag=%x oflag=%x", lflag,
                               iflag, oflag) == 3,
                   "no modes report: %s", sh.output().c_str() + at);
    };
    StartSpec spec;
    spec.args = {"-mnothing"};
    Shell sh(spec, &t);
    sh.wait_idle(hang_guard_ms);
    TermState editing = term_state(t.slave);
    sh.run_line("znoixon");
    HARD_CHECK(same_state(term_state(t.slave), editing), "the editor's mode changed: %s",
               describe(term_state(t.slave)).c_str());

    size_t from = sh.output().size();
    sh.type("zmodes\r");
    size_t at = sh.wait_output("modes ", from, hang_guard_ms) - 6;
    sh.wait_idle(hang_guard_ms);
    unsigned lflag = 0, iflag = 0, oflag = 0;
    modes(sh, at, &lflag, &iflag, &oflag);
    HARD_CHECK(iflag == (user.c_iflag & ~unsigned(IXON)) && lflag == user.c_lflag &&
                   oflag == user.c_oflag,
               "the next child found lflag=%x iflag=%x oflag=%x, not the user's without IXON",
               lflag, iflag, oflag);

    // A full-screen child that a signal ends.
    from = sh.output().size();
    sh.type("zhold\r");
    at = sh.wait_output("hold pid=", from, hang_guard_ms);
    sh.wait_output("held", at, hang_guard_ms);
    int child = std::atoi(sh.output().c_str() + at);
    HARD_CHECK(child > 0, "no pid in the child's report");
    kill(child, SIGKILL);
    sh.wait_idle(hang_guard_ms);
    from = sh.output().size();
    sh.type("zmodes\r");
    at = sh.wait_output("modes ", from, hang_guard_ms) - 6;
    sh.wait_idle(hang_guard_ms);
    modes(sh, at, &lflag, &iflag, &oflag);
    HARD_CHECK(
        iflag == (user.c_iflag & ~unsigned(IXON)) && lflag == user.c_lflag && oflag == user.c_oflag,
        "after a killed child the next found lflag=%x iflag=%x oflag=%x", lflag, iflag, oflag);

    sh.type("exit\r");
    expect_exit_zero(sh, "children that changed the settings");
    TermState now = term_state(t.slave);
    TermState expected = t.user;
    expected.settings.c_iflag &= ~unsigned(IXON);
    HARD_CHECK(same_state(now, expected), "at the end the terminal is\n  %s\nnot\n  %s",
               describe(now).c_str(), describe(expected).c_str());
}

} // namespace hard
