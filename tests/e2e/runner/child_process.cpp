// Starting the shell on a pty and reaping children.
//
// All forks and all creation of inheritable descriptors happen under one
// mutex, and the descriptors are made close-on-exec before it is released,
// so a child started by another thread never inherits them. The same mutex
// guards the reaper, which also sees a newly started shell only after it
// has been registered.
#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#if defined(__APPLE__)
#include <util.h>
#else
#include <pty.h>
#endif
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace e2e {

namespace {

std::mutex process_mutex;
std::set<int> leaders;    // started shells not yet reaped
std::map<int, int> ended; // reaped shells whose status is not yet collected

// What the child reports through its error pipe when it cannot start.
struct StartFailure {
    int stage; // 0 chdir, 1 exec
    int error_number;
};

bool set_cloexec(int fd) {
    return fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

bool set_nonblocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool make_pipe(int ends[2]) {
    if (pipe(ends) != 0) return false;
    set_cloexec(ends[0]);
    set_cloexec(ends[1]);
    return true;
}

void close_from(int first) {
#if defined(__linux__)
    if (close_range(static_cast<unsigned>(first), ~0U, 0) == 0) return;
#endif
    long limit = sysconf(_SC_OPEN_MAX);
    if (limit < 0 || limit > 65536) limit = 65536;
    for (int fd = first; fd < limit; ++fd) close(fd);
}

// In the forked child: only async-signal-safe calls until exec.
[[noreturn]] void exec_child(int slave, int input, int sync_write, int error_write, const char* cwd,
                             const char* path, char* const argv[], char* const envp[]) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    // Lift everything clear of 0..4 first, so no dup2 below overwrites a
    // descriptor that is still to be moved.
    int s = fcntl(slave, F_DUPFD_CLOEXEC, 10);
    int in = fcntl(input, F_DUPFD_CLOEXEC, 10);
    int y = fcntl(sync_write, F_DUPFD_CLOEXEC, 10);
    int e = fcntl(error_write, F_DUPFD_CLOEXEC, 10);
    dup2(in, 0);
    dup2(s, 1);
    dup2(s, 2);
    dup2(y, sync_fd_number);
    dup2(e, sync_fd_number + 1);
    set_cloexec(sync_fd_number + 1);
    close_from(sync_fd_number + 2);
    StartFailure failure{0, 0};
    if (chdir(cwd) == 0) {
        signal(SIGPIPE, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(path, argv, envp);
        failure.stage = 1;
    }
    failure.error_number = errno;
    ssize_t written = write(sync_fd_number + 1, &failure, sizeof failure);
    (void)written;
    _exit(127);
}

void reap_locked() {
    while (true) {
        siginfo_t info;
        std::memset(&info, 0, sizeof info);
        if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
            if (errno == EINTR) continue;
            return;
        }
        int pid = info.si_pid;
        if (pid == 0) return;
        // The leader is still a zombie here, so its group id cannot have
        // been taken by anyone else.
        if (leaders.count(pid) != 0) kill(-pid, SIGKILL);
        int status = 0;
        int got;
        do got = waitpid(pid, &status, 0);
        while (got < 0 && errno == EINTR);
        if (got != pid) return;
        if (leaders.erase(pid) != 0) ended[pid] = status;
    }
}

std::vector<char*> pointers(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

} // namespace

void close_fd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

void process_setup() {
    signal(SIGPIPE, SIG_IGN);
#if defined(__linux__)
    prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
}

bool spawn_on_pty(const SpawnSpec& spec, Child& child, std::string& error) {
    std::vector<char*> argv = pointers(spec.argv);
    std::vector<char*> envp = pointers(spec.envp);
    int master = -1, slave = -1;
    int sync[2] = {-1, -1}, input[2] = {-1, -1}, failure_pipe[2] = {-1, -1};
    int pid = -1;
    {
        std::lock_guard<std::mutex> lock(process_mutex);
        winsize size{};
        size.ws_col = static_cast<unsigned short>(spec.columns);
        size.ws_row = static_cast<unsigned short>(spec.rows);
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
            error = std::string("openpty: ") + std::strerror(errno);
            return false;
        }
        set_cloexec(master);
        set_cloexec(slave);
        termios mode;
        if (tcgetattr(slave, &mode) == 0) {
            cfmakeraw(&mode);
            mode.c_lflag |= ISIG;
            tcsetattr(slave, TCSANOW, &mode);
        }
        bool piped =
            make_pipe(sync) && make_pipe(failure_pipe) && (!spec.stdin_pipe || make_pipe(input));
        if (piped) pid = fork();
        if (pid == 0)
            exec_child(slave, spec.stdin_pipe ? input[0] : slave, sync[1], failure_pipe[1],
                       spec.cwd.c_str(), spec.path.c_str(), argv.data(), envp.data());
        int fork_errno = errno;
        close_fd(slave);
        close_fd(sync[1]);
        close_fd(input[0]);
        close_fd(failure_pipe[1]);
        if (pid < 0) {
            error = std::string(piped ? "fork: " : "pipe: ") + std::strerror(fork_errno);
            close_fd(master);
            close_fd(sync[0]);
            close_fd(input[1]);
            close_fd(failure_pipe[0]);
            return false;
        }
        leaders.insert(pid);
    }
    child = Child{pid, master, sync[0], input[1]};
    set_nonblocking(child.master);
    set_nonblocking(child.sync_read);
    if (child.stdin_write >= 0) set_nonblocking(child.stdin_write);

    StartFailure failure{};
    ssize_t got;
    do got = read(failure_pipe[0], &failure, sizeof failure);
    while (got < 0 && errno == EINTR);
    close_fd(failure_pipe[0]);
    if (got == static_cast<ssize_t>(sizeof failure)) {
        error = std::string(failure.stage == 0 ? "cannot enter " + spec.cwd
                                               : "cannot start " + spec.path) +
                ": " + std::strerror(failure.error_number);
        return false;
    }
    return true;
}

bool child_ended(int pid, int& status) {
    std::lock_guard<std::mutex> lock(process_mutex);
    reap_locked();
    auto found = ended.find(pid);
    if (found == ended.end()) return false;
    status = found->second;
    ended.erase(found);
    return true;
}

void reap_orphans() {
    for (int round = 0; round < 20 && !no_children(); ++round) {
        {
            std::lock_guard<std::mutex> lock(process_mutex);
            reap_locked();
        }
        usleep(10000);
    }
    std::lock_guard<std::mutex> lock(process_mutex);
    reap_locked();
}

bool no_children() {
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD;
}

void kill_group(int pid) {
    std::lock_guard<std::mutex> lock(process_mutex);
    if (leaders.count(pid) != 0) kill(-pid, SIGKILL);
}

} // namespace e2e
