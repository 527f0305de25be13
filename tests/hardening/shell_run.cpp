// Starting the shell on a pty, driving it, and looking at it through /proc.
#include "shell_run.h"

#include "harness.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hard {
namespace {

// The same number is used three times: exec_shell puts the pipe here, starts closing descriptors
// just above it, and shell_environment names it in HOB_TEST_SYNC_FD.
constexpr int sync_fd_number = 3;

// O_NONBLOCK is added to the flags already set. pump, type and the deadline loops depend on it: a
// blocking read or write would keep them from ever looking at the clock.
void set_nonblocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

std::vector<std::string> shell_environment(const StartSpec& spec) {
    std::vector<std::string> env = {
        "COMSPEC=" + options().child,
        "PATH=/usr/bin:/bin",
        "HOME=/",
        "TERM=vt100",
        "TZ=UTC",
        "PROBE_QUIET=1",
        "HOB_TEST_SYNC_FD=" + std::to_string(sync_fd_number),
    };
    for (const std::string& entry : spec.env) {
        // The name keeps its '=', so that "PATH=" does not also match "PATHEXT=". Every entry must
        // therefore hold a '='. An entry replaces a default of the same name, and of two entries
        // with one name the later stays.
        std::string name = entry.substr(0, entry.find('=') + 1);
        auto same = [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; };
        env.erase(std::remove_if(env.begin(), env.end(), same), env.end());
        env.push_back(entry);
    }
    return env;
}

// chdir to a path of any length: a few components at a time where it is
// longer than the host takes whole.
int change_to(const std::string& path) {
    // PATH_MAX counts the terminating null, hence less than and not equal.
    if (path.size() < PATH_MAX) return chdir(path.c_str());
    if (path[0] == '/' && chdir("/") != 0) return -1;
    std::string piece;
    for (size_t at = 0; at <= path.size();) {
        size_t end = std::min(path.find('/', at), path.size());
        std::string part = path.substr(at, end - at);
        if (!part.empty()) {
            // With PATH_MAX at 4096 a piece stays below 2048 bytes: with 1900 gathered and a
            // component of 200 next, 2101 is too much, so the 1900 are entered first and the
            // component starts a new piece. Each piece after that is relative to the directory
            // just entered. Empty components, from a doubled or final slash, are skipped.
            if (piece.size() + part.size() + 1 >= PATH_MAX / 2) {
                if (chdir(piece.c_str()) != 0) return -1;
                piece.clear();
            }
            piece += (piece.empty() ? "" : "/") + part;
        }
        at = end + 1;
    }
    return piece.empty() ? 0 : chdir(piece.c_str());
}

// In the forked child: only 0, 1, 2 and the sync pipe stay open, every signal
// at its default action, nothing blocked, no core files.
[[noreturn]] void exec_shell(const StartSpec& spec, int slave, int input_read, int sync_write) {
    // A leader needs a new session before TIOCSCTTY, as only a session leader without a terminal
    // can take one.
    if (spec.leader) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
    } else {
        // The parent makes the same two calls after fork, so the group exists and is in the
        // foreground whichever process runs first. SIGTTOU is blocked because the child's new
        // group is still in the background when it calls tcsetpgrp, and the signal would stop it
        // there.
        setpgid(0, 0);
        sigset_t ttou;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        sigprocmask(SIG_BLOCK, &ttou, nullptr);
        tcsetpgrp(slave, getpid());
    }
    int in = spec.input == Input::Pipe ? input_read : slave;
    dup2(slave, 1);
    dup2(slave, 2);
    // The pipe ends were made close-on-exec; the copy that dup2 makes does not have that flag and
    // so lives through execve.
    dup2(sync_write, sync_fd_number);
    if (spec.input == Input::Closed) {
        close(0);
    } else {
        dup2(in, 0);
    }
    for (int fd = sync_fd_number + 1; fd < 1024; ++fd) close(fd);

    struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (spec.stack_bytes != 0) {
        struct rlimit stack;
        getrlimit(RLIMIT_STACK, &stack);
        // Only the soft limit changes, here and for the descriptors below; it cannot go above the
        // hard limit the driver passed on.
        stack.rlim_cur = spec.stack_bytes;
        setrlimit(RLIMIT_STACK, &stack);
    }
    if (spec.descriptors != 0) {
        struct rlimit files;
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = spec.descriptors;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    if (spec.one_cpu) {
        // The CPU the child happens to run on is chosen, or CPU 0 when that is not known. The mask
        // is kept over execve and inherited by the shell's children.
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        int cpu = sched_getcpu();
        CPU_SET(cpu < 0 ? 0 : cpu, &cpus);
        sched_setaffinity(0, sizeof cpus, &cpus);
    }
    // execve resets caught signals by itself but keeps ignored ones ignored, so those the driver
    // ignores have to be reset here. SIGHUP can be ignored only after this loop, which would undo
    // it.
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    if (spec.ignore_hangup) signal(SIGHUP, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    // The signal mask also survives execve; this lifts the SIGTTOU block from above together with
    // anything the driver had blocked.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!spec.cwd.empty() && change_to(spec.cwd) != 0) _exit(126);
    // The path is looked up again after the move, so cwd has to be absolute here, and the
    // directory empty. Exit status 126 means that the directory could not be set up, 127 below
    // that the program could not be started.
    if (spec.remove_cwd && rmdir(spec.cwd.c_str()) != 0) _exit(126);

    std::vector<std::string> env = shell_environment(spec);
    std::vector<std::string> args = {"hob"};
    args.insert(args.end(), spec.args.begin(), spec.args.end());
    std::vector<char*> argv, envp;
    // argv and envp point into the strings of args and env, so both vectors must be complete
    // before the pointers are taken and stay untouched until execve.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string& program = spec.test_build ? options().hob_test : options().hob;
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
}

} // namespace

TermState term_state(int fd) {
    // Cleared first, so that a failed tcgetattr leaves zeros and not stray bytes to compare.
    TermState s;
    std::memset(&s.settings, 0, sizeof s.settings);
    tcgetattr(fd, &s.settings);
    // These flags belong to the open file description, which fork and dup2 share, so an O_NONBLOCK
    // that the shell leaves on its descriptor shows up on the driver's too.
    s.flags = fcntl(fd, F_GETFL);
    return s;
}

// Compared member by member, as comparing the whole structs would take in padding bytes as well.
bool same_state(const TermState& a, const TermState& b) {
    const struct termios& x = a.settings;
    const struct termios& y = b.settings;
    return x.c_iflag == y.c_iflag && x.c_oflag == y.c_oflag && x.c_cflag == y.c_cflag &&
           x.c_lflag == y.c_lflag && std::memcmp(x.c_cc, y.c_cc, sizeof x.c_cc) == 0 &&
           cfgetispeed(&x) == cfgetispeed(&y) && cfgetospeed(&x) == cfgetospeed(&y) &&
           a.flags == b.flags;
}

std::string describe(const TermState& s) {
    std::string text =
        format("iflag=%x oflag=%x cflag=%x lflag=%x fl=%x cc=", unsigned(s.settings.c_iflag),
               unsigned(s.settings.c_oflag), unsigned(s.settings.c_cflag),
               unsigned(s.settings.c_lflag), unsigned(s.flags));
    for (unsigned char c : s.settings.c_cc) text += format("%02x", c);
    return text;
}

Terminal controlling_terminal() {
    Terminal t;
    struct winsize size = {25, 80, 0, 0};
    HARD_CHECK(openpty(&t.master, &t.slave, nullptr, nullptr, &size) == 0, "openpty: %s",
               std::strerror(errno));
    // This succeeds only if the driver is a session leader that has no controlling terminal yet.
    HARD_CHECK(ioctl(t.slave, TIOCSCTTY, 0) == 0, "TIOCSCTTY: %s", std::strerror(errno));
    fcntl(t.master, F_SETFD, FD_CLOEXEC);
    fcntl(t.slave, F_SETFD, FD_CLOEXEC);
    set_nonblocking(t.master);
    t.user = term_state(t.slave);
    return t;
}

// Sets up the pipes and the terminal, forks, and then closes in the driver the ends that belong to
// the shell. term_ stays null for a leader, and the other methods tell the two kinds of start
// apart by it and by own_master_.
Shell::Shell(const StartSpec& spec, Terminal* term) : term_(spec.leader ? nullptr : term) {
    int sync[2], input[2] = {-1, -1};
    HARD_CHECK(pipe2(sync, O_CLOEXEC) == 0, "pipe");
    if (spec.input == Input::Pipe) HARD_CHECK(pipe2(input, O_CLOEXEC) == 0, "pipe");
    int slave = -1;
    if (spec.leader) {
        struct winsize size = {25, 80, 0, 0};
        HARD_CHECK(openpty(&master_, &slave, nullptr, nullptr, &size) == 0, "openpty");
        fcntl(master_, F_SETFD, FD_CLOEXEC);
        set_nonblocking(master_);
        own_master_ = true;
    } else {
        HARD_CHECK(term != nullptr, "a job needs the driver's terminal");
        master_ = term->master;
        slave = term->slave;
    }
    pid_ = fork();
    HARD_CHECK(pid_ >= 0, "fork");
    if (pid_ == 0) exec_shell(spec, slave, input[0], sync[1]);
    if (term_) {
        // Repeats what the child does for itself, so that the shell's group is in the foreground
        // when the constructor returns, even if the child has not run yet.
        setpgid(pid_, pid_);
        tcsetpgrp(term_->slave, pid_);
    } else {
        // A leader's slave must not stay open here, or the master would never report that the last
        // holder is gone. The driver's own terminal keeps its slave open, so there the end of the
        // shell shows on the sync pipe only.
        close(slave);
    }
    // With this copy of the write end left open, the sync pipe would never come to its end and
    // pump could not notice that the shell is gone.
    close(sync[1]);
    sync_read_ = sync[0];
    set_nonblocking(sync_read_);
    if (input[0] >= 0) close(input[0]);
    input_write_ = input[1];
}

// A shell that no wait_exit has collected is killed and reaped, so no case leaves a process
// behind. The terminal then goes back to the driver's group, since the shell's group no longer
// serves as its foreground.
Shell::~Shell() {
    if (!reaped_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (term_) tcsetpgrp(term_->slave, getpgrp());
    if (own_master_ && master_ >= 0) close(master_);
    if (sync_read_ >= 0) close(sync_read_);
    if (input_write_ >= 0) close(input_write_);
}

// The one place that reads from the shell: at most one read of 4096 bytes from each source per
// call. The waiting methods call it in a loop under their own deadlines, so a timeout or an
// interrupted poll simply returns. poll skips a negative descriptor, which is how a closed source
// drops out.
void Shell::pump(int timeout_ms) {
    struct pollfd p[2] = {{master_, POLLIN, 0}, {sync_read_, POLLIN, 0}};
    int n = poll(p, 2, timeout_ms);
    if (n <= 0) return;
    char buffer[4096];
    if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        ssize_t got = read(master_, buffer, sizeof buffer);
        if (got > 0) {
            output_.append(buffer, static_cast<size_t>(got));
            answer_requests();
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            // Nobody holds the slave any more (a leader that ended).
            if (own_master_) close(master_);
            master_ = -1;
        }
    }
    if (p[1].revents & (POLLIN | POLLHUP)) {
        // answer_requests above can come back into pump through type, so the inner call may have
        // emptied the pipe already. Being nonblocking, it then gives EAGAIN here and nothing is
        // counted.
        ssize_t got = read(sync_read_, buffer, sizeof buffer);
        if (got > 0) {
            idle_marks_ += static_cast<size_t>(std::count(buffer, buffer + got, 'R'));
        } else if (got == 0) {
            // The end of the pipe means that no process holds the write end any longer. wait_idle
            // takes this as the end of the shell.
            close(sync_read_);
            sync_read_ = -1;
        }
    }
}

// The cursor-position request of the video BIOS; any position will do.
void Shell::answer_requests() {
    static const std::string request = "\x1b[6n";
    for (;;) {
        // After a pass the search resumes three bytes before the end, one less than the request's
        // four: with 10 bytes of output it starts at 7 next time. A request that ends exactly at
        // byte 10 leaves answered_ at 10, so it is not answered twice.
        size_t at = output_.find(request, answered_);
        if (at == std::string::npos) break;
        // Moved on before typing: type may call pump, which calls this method again, and the inner
        // call must not find the same request.
        answered_ = at + request.size();
        type("\x1b[1;1R");
    }
    // A request cut in two by a read is found when its rest has come.
    if (output_.size() >= request.size())
        answered_ = std::max(answered_, output_.size() - (request.size() - 1));
}

// A write may take only part of the keys, or none while the terminal's input queue is full. The
// output is read between attempts, because a shell stuck writing to a full terminal would never
// get round to reading its keys.
void Shell::type(std::string_view keys) {
    size_t done = 0;
    double deadline = now_seconds() + hang_guard_ms / 1000.0;
    while (done < keys.size()) {
        HARD_CHECK(master_ >= 0, "the terminal is gone");
        ssize_t n = write(master_, keys.data() + done, keys.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        HARD_CHECK(n < 0 && (errno == EAGAIN || errno == EINTR), "typing: %s",
                   std::strerror(errno));
        HARD_CHECK(now_seconds() < deadline, "the shell reads no keys");
        pump(10);
    }
}

void Shell::wait_idle(int timeout_ms) {
    double deadline = now_seconds() + timeout_ms / 1000.0;
    // Marks are counted by every pump, so one that came during an earlier wait ends this one at
    // once. They are tested before the pipe's end, so a shell that reported and then ended still
    // counts as having waited.
    while (idle_marks_ == 0) {
        HARD_CHECK(sync_read_ >= 0, "the shell ended instead of waiting for keys; output: %s",
                   output_.substr(output_.size() > 300 ? output_.size() - 300 : 0).c_str());
        HARD_CHECK(now_seconds() < deadline, "the shell does not wait for keys; output: %s",
                   output_.substr(output_.size() > 300 ? output_.size() - 300 : 0).c_str());
        pump(50);
    }
    // Several marks count as one wait; none is carried over to the next call.
    idle_marks_ = 0;
    settle();
}

// The kernel passes what the shell wrote on to the master a little after
// the write (in a worker of its own), so the word on the sync pipe, written
// after the output, can come first. A marker written to the terminal behind
// that output shows when all of it has come; it is taken out again. A
// terminal whose output is stopped takes no marker: the output is then as
// it has come.
void Shell::settle() {
    if (master_ < 0) return;
    const char* name = ptsname(master_);
    // Opened anew because a leader's slave is closed in the driver, and because O_NONBLOCK set on
    // a new open file description leaves the flags the shell shares alone. O_NOCTTY keeps the
    // driver from taking the terminal as its own.
    int fd = name ? open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd < 0) return;
    // No newline in it, since the terminal's output processing may turn that into two bytes and
    // the search would miss the marker.
    static const std::string marker = "{hob-hardening:all-output-in}";
    bool sent = write(fd, marker.data(), marker.size()) == ssize_t(marker.size());
    close(fd);
    if (!sent) return;
    size_t from = output_.size();
    double deadline = now_seconds() + hang_guard_ms / 1000.0;
    for (;;) {
        size_t at = output_.find(marker, from);
        if (at != std::string::npos) {
            output_.erase(at, marker.size());
            // Keeps answered_ on the same byte once the 29 bytes of the marker are gone: with the
            // marker at 100 and 40 bytes behind it, 166 becomes 137. It never moves to before the
            // place where the marker stood.
            if (answered_ > at) answered_ = std::max(at, answered_ - marker.size());
            return;
        }
        HARD_CHECK(master_ >= 0 && now_seconds() < deadline,
                   "the terminal never passed on what was written to it");
        pump(5);
    }
}

// The line and its Enter go to the terminal in one write, so the shell finds
// them there together: it waits for a key again, and says so, only once the
// line has run. Typed apart, the shell could read the line, say that it waits
// for the Enter, and that word would be taken for the end of the line. A word
// still unread from before the line was typed is dropped for the same reason.
void Shell::run_line(std::string_view line) {
    // Takes in marks already in the pipe, so that the reset on the next line drops them too.
    pump(0);
    idle_marks_ = 0;
    std::string keys(line);
    keys += '\r';
    type(keys);
    wait_idle();
}

size_t Shell::wait_output(std::string_view text, size_t from, int timeout_ms) {
    double deadline = now_seconds() + timeout_ms / 1000.0;
    for (;;) {
        // Searched before the deadline and the descriptors are checked, so text that is already
        // there counts even when the shell has ended. For text found at 10 and two bytes long the
        // result is 12, ready to be the next from.
        size_t at = output_.find(text, from);
        if (at != std::string::npos) return at + text.size();
        HARD_CHECK(now_seconds() < deadline && (master_ >= 0 || sync_read_ >= 0),
                   "no '%s' in the output: %s", std::string(text).c_str(),
                   output_.substr(from).c_str());
        pump(50);
    }
}

size_t Shell::look_for(std::string_view text, size_t from, int wait_ms) {
    double deadline = now_seconds() + wait_ms / 1000.0;
    for (;;) {
        // Reads before it searches, so even a wait_ms of 0 takes in what is ready.
        if (master_ >= 0 || sync_read_ >= 0) pump(std::min(10, wait_ms));
        size_t at = output_.find(text, from);
        if (at != std::string::npos) return at + text.size();
        if (now_seconds() >= deadline || (master_ < 0 && sync_read_ < 0)) return 0;
    }
}

int Shell::wait_exit(int timeout_ms, struct rusage* usage) {
    double deadline = now_seconds() + timeout_ms / 1000.0;
    struct rusage ignored;
    for (;;) {
        int status = 0;
        // Polled with WNOHANG so that pump keeps emptying the terminal; a shell blocked on its
        // last output could not end otherwise. The status can be collected only once, so a second
        // call would find no child and run into its deadline.
        pid_t got = wait4(pid_, &status, WNOHANG, usage ? usage : &ignored);
        if (got == pid_) {
            // Set before settle, which can fail the case: the pid is free for reuse from here on,
            // and the destructor must not kill it.
            reaped_ = true;
            settle();
            return status;
        }
        HARD_CHECK(now_seconds() < deadline, "the shell does not end; output: %s",
                   output_.substr(output_.size() > 300 ? output_.size() - 300 : 0).c_str());
        if (master_ >= 0 || sync_read_ >= 0) {
            pump(10);
        } else {
            sleep_ms(5);
        }
    }
}

bool Shell::wait_stopped(int timeout_ms) {
    double deadline = now_seconds() + timeout_ms / 1000.0;
    while (now_seconds() < deadline) {
        int status = 0;
        // waitpid reports an end here as well as a stop, and an end fails the case. Each stop is
        // reported once, so a second call waits for a new one.
        if (waitpid(pid_, &status, WUNTRACED | WNOHANG) == pid_) {
            HARD_CHECK(WIFSTOPPED(status), "the shell ended: %s", status_text(status).c_str());
            return true;
        }
        pump(5);
    }
    return false;
}

bool Shell::wait_continued(int timeout_ms) {
    double deadline = now_seconds() + timeout_ms / 1000.0;
    while (now_seconds() < deadline) {
        int status = 0;
        // Without WUNTRACED a stop is not reported here, but an end still is, and fails the case.
        if (waitpid(pid_, &status, WCONTINUED | WNOHANG) == pid_) {
            HARD_CHECK(WIFCONTINUED(status), "the shell: %s", status_text(status).c_str());
            return true;
        }
        pump(5);
    }
    return false;
}

void Shell::wait_typed(size_t bytes) {
    HARD_CHECK(term_ != nullptr, "only a job on the driver's terminal");
    double deadline = now_seconds() + hang_guard_ms / 1000.0;
    for (;;) {
        int held = 0;
        // FIONREAD looks at the input queue without taking anything from it, so the keys are still
        // there for the shell.
        HARD_CHECK(ioctl(term_->slave, FIONREAD, &held) == 0, "FIONREAD: %s", std::strerror(errno));
        if (held >= 0 && size_t(held) >= bytes) return;
        HARD_CHECK(now_seconds() < deadline, "the terminal holds %d of %zu keys typed", held,
                   bytes);
        pump(5);
    }
}

void Shell::wait_keys_taken() {
    HARD_CHECK(term_ != nullptr, "only a job on the driver's terminal");
    double deadline = now_seconds() + hang_guard_ms / 1000.0;
    for (;;) {
        int held = 0;
        struct termios mode;
        HARD_CHECK(ioctl(term_->slave, FIONREAD, &held) == 0 && tcgetattr(term_->slave, &mode) == 0,
                   "the terminal: %s", std::strerror(errno));
        // Both are needed: an empty queue alone could be a shell still in its read mode, and ISIG
        // alone could be one that has not yet come to the keys.
        if (held == 0 && (mode.c_lflag & ISIG) != 0) return;
        HARD_CHECK(now_seconds() < deadline, "the shell does not take its keys (%d left)", held);
        pump(2);
    }
}

void Shell::wait_sleeping() {
    double deadline = now_seconds() + hang_guard_ms / 1000.0;
    for (;;) {
        char state = process_state(pid_);
        // One reading of S is enough; the state need not last.
        if (state == 'S') return;
        HARD_CHECK(state != 0 && state != 'Z', "the shell ended instead of waiting; output: %s",
                   output_.substr(output_.size() > 300 ? output_.size() - 300 : 0).c_str());
        HARD_CHECK(now_seconds() < deadline, "the shell never sleeps (state %c): it spins", state);
        pump(5);
    }
}

void Shell::hang_up() {
    HARD_CHECK(own_master_ && master_ >= 0, "only a session leader's own pty hangs up");
    // Every copy of the master is close-on-exec or closed before execve, so this is the last one
    // and the kernel hangs the terminal up. With master_ at -1, pump skips it, settle returns at
    // once and type fails the case.
    close(master_);
    master_ = -1;
}

// A wait status of 0x7e00 gives "exit 126". A continue report fits none of the three tests and
// comes out as "status 0xffff".
std::string status_text(int status) {
    if (WIFEXITED(status)) return format("exit %d", WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return format("signal %d", WTERMSIG(status));
    if (WIFSTOPPED(status)) return format("stopped by %d", WSTOPSIG(status));
    return format("status 0x%x", unsigned(status));
}

double now_seconds() {
    struct timespec ts;
    // The monotonic clock, so that setting the system's time cannot move a deadline. The value
    // means something only as a difference.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void sleep_ms(int ms) {
    // 1500 becomes 1 s and 500000000 ns. nanosleep writes the time left back into ts, so an
    // interrupted sleep goes on with the rest and does not start over.
    struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

std::vector<int> open_fds(pid_t pid) {
    std::vector<int> fds;
    std::string path = format("/proc/%d/fd", int(pid));
    DIR* dir = opendir(path.c_str());
    HARD_CHECK(dir != nullptr, "%s: %s", path.c_str(), std::strerror(errno));
    while (dirent* entry = readdir(dir)) {
        // Skips "." and ".."; the other names are descriptor numbers. Asked about the calling
        // process itself, the list also holds the descriptor that opendir uses.
        if (entry->d_name[0] != '.') fds.push_back(std::atoi(entry->d_name));
    }
    closedir(dir);
    std::sort(fds.begin(), fds.end());
    return fds;
}

std::string fd_list(const std::vector<int>& fds) {
    std::string text;
    for (size_t i = 0; i < fds.size(); ++i) text += (i ? "," : "") + std::to_string(fds[i]);
    return text;
}

std::vector<pid_t> children_of(pid_t pid) {
    std::vector<pid_t> children;
    // read_file returns an empty string both for a process without children and for a kernel
    // without this file; the access call tells the two apart. The file lists the children of the
    // main thread.
    std::string listed = read_file(format("/proc/%d/task/%d/children", int(pid), int(pid)));
    if (!listed.empty() ||
        access(format("/proc/%d/task/%d/children", int(pid), int(pid)).c_str(), R_OK) == 0) {
        const char* p = listed.c_str();
        char* end = nullptr;
        // strtol leaves end at p when no number follows, which ends the loop.
        for (long v = std::strtol(p, &end, 10); end != p; v = std::strtol(p, &end, 10)) {
            children.push_back(static_cast<pid_t>(v));
            p = end;
        }
        return children;
    }
    // No children file: every process's parent, from its stat line.
    DIR* dir = opendir("/proc");
    while (dir != nullptr) {
        dirent* entry = readdir(dir);
        if (entry == nullptr) break;
        int other = std::atoi(entry->d_name);
        // Names that are not numbers give 0 and are skipped, which leaves the process directories.
        if (other <= 0) continue;
        std::string stat = read_file(format("/proc/%d/stat", other));
        // The command name stands in parentheses and may itself hold spaces or parentheses, so the
        // fields are counted from the last one: "42 (a) b) S 7" gives state S and parent 7. A
        // process that ended meanwhile reads as empty and is passed over.
        size_t close_paren = stat.rfind(')');
        if (close_paren == std::string::npos) continue;
        char state;
        int parent = 0;
        if (std::sscanf(stat.c_str() + close_paren + 1, " %c %d", &state, &parent) == 2 &&
            parent == pid)
            children.push_back(other);
    }
    if (dir) closedir(dir);
    return children;
}

long status_kib(pid_t pid, const char* field) {
    std::string status = read_file(format("/proc/%d/status", int(pid)));
    std::string key = std::string(field) + ":";
    size_t at = status.find(key);
    if (at == std::string::npos) return -1;
    // strtol skips the blanks before the number and stops at the unit. A process that is gone
    // reads as empty and has already given -1.
    return std::strtol(status.c_str() + at + key.size(), nullptr, 10);
}

char process_state(pid_t pid) {
    std::string stat = read_file(format("/proc/%d/stat", int(pid)));
    size_t close_paren = stat.rfind(')');
    if (close_paren == std::string::npos || close_paren + 2 >= stat.size()) return 0;
    // The letter follows the last parenthesis and one space: in "42 (hob) S 7" the parenthesis is
    // at 7 and the letter at 9.
    return stat[close_paren + 2];
}

bool alive(pid_t pid) {
    char state = process_state(pid);
    return state != 0 && state != 'Z';
}

namespace {
// Removes name in the directory parent and everything below it, by
// descriptors, so that a tree deeper than PATH_MAX goes too.
void remove_at(int parent, const char* name) {
    // Anything but a directory goes at once, a symbolic link as the link itself. On Linux EISDIR
    // marks a directory; any other error, such as a missing name, ends the removal quietly.
    if (unlinkat(parent, name, 0) == 0 || errno != EISDIR) return;
    int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    if (DIR* dir = fdopendir(fd)) {
        // The names are gathered first, because removing entries while readdir runs may make it
        // skip some.
        std::vector<std::string> names;
        while (dirent* entry = readdir(dir)) {
            std::string n = entry->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        for (const std::string& n : names) remove_at(dirfd(dir), n.c_str());
        // closedir also closes fd, which belongs to dir since fdopendir; only the other branch has
        // to close it by hand.
        closedir(dir);
    } else {
        close(fd);
    }
    // Works only once the directory is empty, so it has to follow the loop.
    unlinkat(parent, name, AT_REMOVEDIR);
}
} // namespace

void remove_tree(const std::string& path) {
    remove_at(AT_FDCWD, path.c_str());
}

std::string temp_dir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp writes the name it chose over the six X's in place,
    // so pattern is the result.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/hob-hardening-XXXXXX";
    HARD_CHECK(mkdtemp(pattern.data()) != nullptr, "mkdtemp: %s", std::strerror(errno));
    return pattern;
}

void write_file(const std::string& path, std::string_view text, int mode) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    HARD_CHECK(fd >= 0, "%s: %s", path.c_str(), std::strerror(errno));
    HARD_CHECK(write(fd, text.data(), text.size()) == ssize_t(text.size()), "write %s",
               path.c_str());
    close(fd);
    // The mode given to open is cut by the umask and has no effect on a file that exists already:
    // 0666 under a umask of 022 would give 0644. chmod sets it exactly.
    chmod(path.c_str(), static_cast<mode_t>(mode));
}

// A file that cannot be opened gives an empty string, not a failure; the /proc readers above use
// that for a process that has ended. It reads until nothing more comes, since files in /proc do
// not tell their size beforehand.
std::string read_file(const std::string& path) {
    std::string text;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return text;
}

} // namespace hard
