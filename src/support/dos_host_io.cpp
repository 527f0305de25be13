// The layer's host calls, made again when a signal interrupts them (see the
// header). One loop serves them all.
#include "support/dos_host_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "support/dos_internal.h"

namespace dos::host {
namespace {

// Makes the call until it is not interrupted, or, for a breakable wait,
// until a control-C is pending (then -1 and EINTR, also before the first
// try: a key typed just before the wait breaks it too).
template <typename Call> auto again(Wait wait, Call call) -> decltype(call()) {
    for (;;) {
        if (wait == Wait::Breakable && internal::break_is_pending()) {
            errno = EINTR;
            return -1;
        }
        auto result = call();
        if (result != -1 || errno != EINTR) return result;
    }
}

} // namespace

long read(int fd, void* buffer, size_t size, Wait wait) {
    return again(wait, [&] { return static_cast<long>(::read(fd, buffer, size)); });
}

long write(int fd, const void* data, size_t size) {
    return again(Wait::Restart, [&] { return static_cast<long>(::write(fd, data, size)); });
}

int open(const char* path, int flags, Wait wait, mode_t mode) {
    return again(wait, [&] { return ::open(path, flags | O_CLOEXEC, mode); });
}

namespace {
long now_ms() {
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
} // namespace

int poll(struct pollfd* fds, nfds_t count, int timeout_ms, Wait wait) {
    if (timeout_ms <= 0) return again(wait, [&] { return ::poll(fds, count, timeout_ms); });
    long deadline = now_ms() + timeout_ms;
    return again(wait, [&] {
        long left = deadline - now_ms();
        return ::poll(fds, count, left > 0 ? static_cast<int>(left) : 0);
    });
}

int dup2(int from, int to) {
    return again(Wait::Restart, [&] { return ::dup2(from, to); });
}

int set_terminal(int fd, const struct termios* settings) {
    return again(Wait::Restart, [&] { return ::tcsetattr(fd, TCSANOW, settings); });
}

pid_t wait_pid(pid_t pid, int* status, int options) {
    return again(Wait::Restart, [&] { return ::waitpid(pid, status, options); });
}

int wait_id(pid_t pid, siginfo_t* info, int options) {
    return again(Wait::Restart,
                 [&] { return ::waitid(P_PID, static_cast<id_t>(pid), info, options); });
}

DIR* open_dir(const char* path) {
    for (;;) {
        DIR* dir = ::opendir(path);
        if (dir != nullptr || errno != EINTR) return dir;
    }
}

#ifdef __linux__
long tee(int in, int out, size_t size, unsigned flags) {
    return again(Wait::Restart, [&] { return static_cast<long>(::tee(in, out, size, flags)); });
}
#endif

// The directory's position is unchanged by an interrupted read.
const struct dirent* next_entry(DIR* dir) {
    for (;;) {
        errno = 0;
        const struct dirent* entry = ::readdir(dir);
        if (entry != nullptr || errno != EINTR) return entry;
    }
}

} // namespace dos::host
