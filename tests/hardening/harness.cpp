// The frame of the hardening suite: options, the case list, one driver
// process per case, and the report.
//
//   hob_hardening --hob PATH --hob-test PATH --probe PATH --child PATH [--soak N]
//                 [--repeat N] [--sanitized] [--only TEXT]
#include "harness.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace hard {
namespace {

struct Case {
    // Kept as a pointer, not copied, so the text must outlive the list; HARD_CASE passes a string
    // literal.
    const char* name;
    void (*run)();
    int timeout_s;
};

// The list is built on first use, so registrations made by static objects in other source files
// can append to it whatever order those files are initialised in.
std::vector<Case>& cases() {
    static std::vector<Case> list;
    return list;
}

Options the_options;
// The driver's end of the pipe to the frame: failures and notes, one line each.
int report_fd = -1;

void send_line(char kind, const std::string& text) {
    std::string line(1, kind);
    line += text;
    // A message may quote several lines of shell output. A line feed left in it would split the
    // record, and run_case would take the first letter of the remainder for a kind.
    for (char& ch : line) {
        if (ch == '\n') ch = ' ';
    }
    line += '\n';
    if (report_fd >= 0) {
        ssize_t ignored = write(report_fd, line.data(), line.size());
        (void)ignored;
    } else {
        std::fputs(line.c_str() + 1, stderr);
    }
}

double now_s() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The case's driver: a session of its own, the reaper of what the shell
// leaves behind, and an alarm in case everything else hangs.
[[noreturn]] void drive(const Case& c, int fd) {
    report_fd = fd;
    // A freshly forked process leads no process group, which setsid requires.
    setsid();
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    signal(SIGPIPE, SIG_IGN);
    signal(SIGHUP, SIG_IGN);  // the pty of a case hangs up under its driver
    signal(SIGTTOU, SIG_IGN); // the driver takes the terminal back from a job
    // SIGALRM keeps its default action, so it kills the driver; run_case recognises that signal as
    // the timeout.
    alarm(static_cast<unsigned>(c.timeout_s));
    c.run();
    // _exit does not flush stdio, so buffered text would be lost here.
    std::fflush(stdout);
    _exit(0);
}

// Runs one case; true when it passed.
bool run_case(const Case& c) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    double start = now_s();
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        drive(c, fds[1]);
    }
    // While the frame kept its own copy of the write end open, the read below would never see end
    // of file.
    close(fds[1]);
    std::string lines;
    char buffer[1024];
    // Drained before waitpid: a driver whose report overfills the pipe would block in write and
    // never exit.
    for (;;) {
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        lines.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    double seconds = now_s() - start;

    bool failed = false;
    std::string notes;
    size_t at = 0;
    // For example, "Nsoak\nFbad\n" gives the indented note "soak" and one FAIL line with "bad".
    while (at < lines.size()) {
        size_t end = lines.find('\n', at);
        std::string line = lines.substr(at, end - at);
        at = end == std::string::npos ? lines.size() : end + 1;
        if (line.empty()) continue;
        if (line[0] == 'F') {
            failed = true;
            std::printf("FAIL %s: %s\n", c.name, line.c_str() + 1);
        } else {
            notes += "    " + line.substr(1) + "\n";
        }
    }
    // The status is judged only when no F line came, because fail() also exits with 1 and would be
    // reported twice.
    if (!failed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        failed = true;
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
            std::printf("FAIL %s: no end after %d s\n", c.name, c.timeout_s);
        } else {
            std::printf("FAIL %s: driver ended with status 0x%x\n", c.name, unsigned(status));
        }
    }
    if (!failed) std::printf("ok   %s (%.1f s)\n", c.name, seconds);
    std::fputs(notes.c_str(), stdout);
    // Text still buffered at the next fork would be copied into the driver and printed a second
    // time by its own flush.
    std::fflush(stdout);
    return !failed;
}

bool parse(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Steps over the argument it takes. At the end of the list it yields an empty string, so a
        // missing path ends in the usage message.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--hob") {
            the_options.hob = value();
        } else if (arg == "--hob-test") {
            the_options.hob_test = value();
        } else if (arg == "--probe") {
            the_options.probe = value();
        } else if (arg == "--child") {
            the_options.child = value();
        } else if (arg == "--soak") {
            the_options.soak = std::atol(value().c_str());
        } else if (arg == "--repeat") {
            the_options.repeat = std::atoi(value().c_str());
        } else if (arg == "--sanitized") {
            the_options.sanitized = true;
        } else if (arg == "--only") {
            the_options.only = value();
        } else {
            std::fprintf(stderr, "hob_hardening: unknown argument %s\n", arg.c_str());
            return false;
        }
    }
    if (the_options.hob.empty() || the_options.hob_test.empty() || the_options.probe.empty() ||
        the_options.child.empty()) {
        std::fprintf(stderr, "usage: hob_hardening --hob PATH --hob-test PATH --probe PATH "
                             "--child PATH [--soak N] [--repeat N] [--sanitized] [--only TEXT]\n");
        return false;
    }
    // atol and atoi give 0 for a missing or non-numeric value, which is refused here.
    return the_options.soak > 0 && the_options.repeat > 0;
}

} // namespace

CaseRegistration::CaseRegistration(const char* name, void (*run)(), int timeout_s) {
    // Runs during static initialisation, before main walks the list.
    cases().push_back({name, run, timeout_s});
}

const Options& options() {
    return the_options;
}

void fail(const std::string& message) {
    send_line('F', message);
    // Leaves at once from any depth, running no destructors.
    _exit(1);
}

void note(const std::string& text) {
    send_line('N', text);
}

std::string format(const char* fmt, ...) {
    // Longer text is cut to 2047 characters.
    char text[2048];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return text;
}

} // namespace hard

int main(int argc, char** argv) {
    if (!hard::parse(argc, argv)) return 2;
    int passed = 0, failed = 0;
    for (const hard::Case& c : hard::cases()) {
        if (!hard::the_options.only.empty() &&
            std::string(c.name).find(hard::the_options.only) == std::string::npos)
            continue;
        (hard::run_case(c) ? passed : failed) += 1;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    // A run in which no case matched --only counts as failed; bad arguments give 2.
    return failed == 0 && passed > 0 ? 0 : 1;
}
