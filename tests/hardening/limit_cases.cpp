// Limits: the macro nesting limit holds on a small stack, the end of input
// ends the shell, which never spins while it waits or after the end, and a
// host environment larger than DOS allows is handed on as far as it fits,
// the rest named.
#include <algorithm>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "harness.h"
#include "shell_run.h"

namespace hard {
namespace {

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

double cpu_seconds(const struct rusage& usage) {
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU a shell may use for its start, its wait and its end: many times what
// even a sanitizer build on a busy machine needs (a few milliseconds plain),
// far below what a shell that spins on an ended input burns before the hang
// guard. How quickly the shell ends, and on how little CPU, is measured by
// the benchmarks.
constexpr double cpu_guard_s = 5.0;

// The slowest end and the most CPU seen, for the report.
double slowest_end = 0, most_cpu = 0;

// Checks that the shell, whose input ended at ended_at, ends by itself in
// the way given, without spinning first.
void expect_end(Shell& sh, double ended_at, const char* what, bool by_hangup_signal) {
    struct rusage usage;
    int status = sh.wait_exit(hang_guard_ms, &usage);
    double seconds = now_seconds() - ended_at;
    if (by_hangup_signal) {
        HARD_CHECK(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP, "%s: %s", what,
                   status_text(status).c_str());
    } else {
        HARD_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0, "%s: %s", what,
                   status_text(status).c_str());
    }
    slowest_end = std::max(slowest_end, seconds);
    most_cpu = std::max(most_cpu, cpu_seconds(usage));
    HARD_CHECK(cpu_seconds(usage) < cpu_guard_s, "%s: the shell used %.3f s of CPU", what,
               cpu_seconds(usage));
}

} // namespace

// Ten macro opens nest, the eleventh is refused with its message, and the
// shell goes on: self-recursion, two macros calling each other, and the
// extension trap calling itself, under a 1 MiB stack and an 8 MiB one. The
// tenth level can still run lines that bypass macros (the "." prefix).
HARD_CASE(limits_macro_nesting, 60) {
    std::string dir = temp_dir();
    write_file(dir + "/m.hob", "macros\n"
                               "\x01rec\n.writeln level %1\nrec %1x\n"
                               "\x01ping\n.writeln level ping\npong\n"
                               "\x01pong\n.writeln level pong\nping\n"
                               "\x01"
                               "exttrap\n.writeln level %2\nagain.txt\n");
    struct Shape {
        const char* name;
        const char* lines;
    };
    const Shape shapes[] = {
        {"a macro calling itself", "rec a\n"},
        {"two macros calling each other", "ping\n"},
        {"the extension trap calling itself", "loadm exttrap\nfirst.txt\n"},
    };
    const rlim_t stacks[] = {1 << 20, 8 << 20};
    Terminal t = controlling_terminal();
    for (rlim_t stack : stacks) {
        for (const Shape& shape : shapes) {
            StartSpec spec;
            spec.args = {"-m" + dir + "/m.hob"};
            spec.input = Input::Pipe;
            spec.stack_bytes = stack;
            Shell sh(spec, &t);
            std::string script = std::string(shape.lines) + "writeln still here\nexit\n";
            HARD_CHECK(write(sh.input_pipe(), script.data(), script.size()) ==
                           ssize_t(script.size()),
                       "write");
            int status = sh.wait_exit();
            std::string what =
                format("%s, %lu KiB stack", shape.name, (unsigned long)(stack >> 10));
            const std::string& out = sh.output();
            HARD_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0, "%s: %s", what.c_str(),
                       status_text(status).c_str());
            HARD_CHECK(count_of(out, "level ") == 10, "%s: %zu levels ran: %s", what.c_str(),
                       count_of(out, "level "), out.c_str());
            HARD_CHECK(count_of(out, "HOB Error:  too many nested macros") == 1,
                       "%s: the refusal was not given once: %s", what.c_str(), out.c_str());
            HARD_CHECK(out.find("still here") != std::string::npos, "%s: the shell did not go on",
                       what.c_str());
        }
    }
    remove_tree(dir);
}

// A macro whose input is redirected from a file reads past the file's end:
// each further line is empty and the shell goes on. (A question asked there
// is answered from the terminal: signal_cases.cpp.)
HARD_CASE(limits_ended_redirected_input, 60) {
    std::string dir = temp_dir();
    write_file(dir + "/m.hob", "macros\n\x01readall\n?input A\n?input B\n?input C\n");
    write_file(dir + "/one.txt", "one\n");
    Terminal t = controlling_terminal();
    for (int i = 0; i < 5; ++i) {
        StartSpec spec;
        spec.args = {"-m" + dir + "/m.hob"};
        spec.cwd = dir;
        Shell sh(spec, &t);
        sh.wait_idle();
        sh.run_line("readall <one.txt");
        size_t from = sh.output().size();
        sh.run_line("writeln [%A%][%B%][%C%]");
        sh.wait_output("[one][][]\r\n", from);
        sh.type("exit\r");
        int status = sh.wait_exit();
        HARD_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0, "exit: %s",
                   status_text(status).c_str());
    }
    remove_tree(dir);
}

// Under a descriptor limit of 10 the console's copies are made below 10:
// the editor has its mode, and the console comes back after every
// redirection, leaving no descriptor behind. Under a limit that leaves room
// for the terminal's copy alone, the editor still works, and a redirection
// that could not be undone is refused with its message: the console stays.
HARD_CASE(limits_descriptors, 60) {
    std::string dir = temp_dir();
    write_file(dir + "/in.txt", "input\n");
    Terminal t = controlling_terminal();
    StartSpec spec;
    spec.args = {"-mnothing"};
    spec.cwd = dir;
    spec.descriptors = 10;
    {
        Shell sh(spec, &t);
        sh.wait_idle();
        HARD_CHECK(!same_state(term_state(t.slave), t.user), "the editor's mode was not set");
        std::vector<int> fds = open_fds(sh.pid());
        std::string expected;
        for (int i = 0; i < 20; ++i) {
            sh.run_line(format("writeln line %d >>out.txt", i));
            expected += format("line %d \r\n", i);
        }
        size_t from = sh.output().size();
        sh.run_line("?input A <in.txt");
        sh.run_line("writeln [%A%]");
        sh.run_line("writeln abc\x1b[D\x1b[DX");
        sh.wait_output("[input]\r\n", from);
        sh.wait_output("\r\naXc\r\n", from);
        HARD_CHECK(read_file(dir + "/out.txt") == expected, "out.txt: %s",
                   read_file(dir + "/out.txt").c_str());
        HARD_CHECK(open_fds(sh.pid()) == fds, "the shell holds %s, not %s",
                   fd_list(open_fds(sh.pid())).c_str(), fd_list(fds).c_str());
        sh.type("exit\r");
        HARD_CHECK(sh.wait_exit() == 0, "exit");
    }
    spec.descriptors = 5; // 0, 1, 2, the sync pipe and one more
    {
        Shell sh(spec, &t);
        sh.wait_idle();
        HARD_CHECK(!same_state(term_state(t.slave), t.user), "the editor's mode was not set");
        size_t from = sh.output().size();
        sh.run_line("writeln lost >out2.txt");
        sh.run_line("writeln abc\x1b[D\x1b[DX");
        sh.run_line("?input A <in.txt");
        sh.wait_output("HOB Error:  'out2.txt' not redirected: no handle left to restore the "
                       "console\r\n",
                       from);
        sh.wait_output("\r\naXc\r\n", from);
        sh.wait_output("HOB Error:  'in.txt' not redirected: no handle left to restore the "
                       "console\r\n",
                       from);
        HARD_CHECK(access((dir + "/out2.txt").c_str(), F_OK) != 0, "out2.txt was made");
        sh.type("exit\r");
        HARD_CHECK(sh.wait_exit() == 0, "exit");
    }
    remove_tree(dir);
}

// A pipe from the shell's own output, under every descriptor limit from
// one that leaves no descriptor free to plenty: it runs, or the start is
// refused with a DOS error, or the pipe is refused with its own message;
// whichever, handles 0 and 1 stay the console's (the next line is read and
// edited at the terminal, its output shown there), the shell holds the
// descriptors it held before, and the session goes on to its exit.
HARD_CASE(limits_descriptors_shell_pipe, 300) {
    Terminal t = controlling_terminal();
    const std::string ran = "\nABC\r";
    const std::string no_start = "MSDOS error:  too many open files while invoking command.com";
    const std::string refused =
        "HOB Error:  pipe to '/usr/bin/tr a-z A-Z' not made: no handle left to restore the console";
    bool seen_ran = false, seen_refused = false;
    for (rlim_t limit = 5; limit <= 12; ++limit) {
        StartSpec spec;
        spec.args = {"-mnothing"};
        spec.descriptors = limit;
        Shell sh(spec, &t);
        sh.wait_idle();
        std::vector<int> fds = open_fds(sh.pid());
        size_t from = sh.output().size();
        sh.run_line("writeln abc | /usr/bin/tr a-z A-Z");
        std::string result = sh.output().substr(from);
        bool ok = result.find(ran) != std::string::npos;
        bool refusal = result.find(refused) != std::string::npos;
        HARD_CHECK(ok || refusal || result.find(no_start) != std::string::npos,
                   "limit %d: the pipe gave: %s", int(limit), result.c_str());
        seen_ran = seen_ran || ok;
        seen_refused = seen_refused || refusal;
        from = sh.output().size();
        sh.run_line("writeln abc\x1b[D\x1b[DX");
        sh.wait_output("\r\naXc\r\n", from);
        HARD_CHECK(!same_state(term_state(t.slave), t.user), "limit %d: the editor's mode is gone",
                   int(limit));
        HARD_CHECK(open_fds(sh.pid()) == fds, "limit %d: the shell holds %s, not %s", int(limit),
                   fd_list(open_fds(sh.pid())).c_str(), fd_list(fds).c_str());
        sh.type("exit\r");
        HARD_CHECK(sh.wait_exit() == 0, "limit %d: exit", int(limit));
    }
    HARD_CHECK(seen_ran && seen_refused, "no limit %s", seen_ran ? "refused the pipe" : "ran it");
}

// End of input on a pipe, a closed standard input, and a terminal that hangs
// up (with SIGHUP, and with SIGHUP ignored so that the read itself fails):
// each ends a shell that waited asleep, not spinning, for its input, and
// the end takes it little CPU.
HARD_CASE(limits_end_of_input_ends_the_shell, 120) {
    Terminal t = controlling_terminal();
    for (int i = 0; i < 5; ++i) {
        StartSpec spec;
        spec.args = {"-mnothing"};
        spec.input = Input::Pipe;
        Shell sh(spec, &t);
        sh.wait_sleeping();
        double ended = now_seconds();
        close(sh.input_pipe());
        expect_end(sh, ended, "end of input", false);
    }
    for (int i = 0; i < 5; ++i) {
        StartSpec spec;
        spec.args = {"-mnothing"};
        spec.input = Input::Closed;
        double started = now_seconds();
        Shell sh(spec, &t);
        expect_end(sh, started, "closed standard input", false);
    }
    for (int i = 0; i < 10; ++i) {
        StartSpec spec;
        spec.args = {"-mnothing"};
        spec.leader = true;
        spec.ignore_hangup = i % 2 == 1;
        Shell sh(spec, nullptr);
        sh.wait_idle();
        sh.wait_sleeping();
        double ended = now_seconds();
        sh.hang_up();
        expect_end(sh, ended, spec.ignore_hangup ? "hang-up, SIGHUP ignored" : "hang-up",
                   !spec.ignore_hangup);
    }
    note(format("slowest end %.1f ms after the input ended; most CPU of one shell %.1f ms "
                "(figures of this run only; the benchmarks measure them)",
                slowest_end * 1000, most_cpu * 1000));
}

// A host environment of 40,000 bytes: the children get the 32,768 bytes DOS
// allows, and the variables left out are named once, at start, on standard
// error; each one whole, never cut.
HARD_CASE(limits_environment_larger_than_dos_allows, 60) {
    StartSpec spec;
    spec.args = {"-mnothing"};
    spec.env = {"COMSPEC=/bin/sh"};
    for (int i = 0; i < 40; ++i) spec.env.push_back(format("W%02d=", i) + std::string(996, 'w'));
    Terminal t = controlling_terminal();
    Shell sh(spec, &t);
    sh.wait_idle();
    const std::string notice = "hob:  no room in the environment for ";
    const std::string& out = sh.output();
    HARD_CHECK(count_of(out, notice) == 1, "the notice was not given once: %s", out.c_str());
    size_t start = out.find(notice) + notice.size();
    std::string named = out.substr(start, out.find("\r\n", start) - start);
    HARD_CHECK(named.find("W39") != std::string::npos && named.find("W00") == std::string::npos,
               "the wrong variables were named: %s", named.c_str());
    // The first variable named and the last one kept.
    std::string first = named.substr(0, 3);
    int first_index = std::stoi(first.substr(1));
    HARD_CHECK(first_index > 25, "too few variables kept: %s", named.c_str());
    size_t from = out.size();
    sh.run_line(format("printenv W%02d | wc -c", first_index - 1));
    sh.wait_output("\n997\r\n", from); // the value and its line feed
    from = sh.output().size();
    sh.run_line("printenv " + first + " | wc -c");
    sh.wait_output("\n0\r\n", from);
    sh.type("exit\r");
    int status = sh.wait_exit();
    HARD_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0, "%s", status_text(status).c_str());
}

} // namespace hard
