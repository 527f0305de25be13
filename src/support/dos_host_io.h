// Layer-private: the one place where the layer's host calls meet signals.
//
// A call that a signal interrupts (-1 and EINTR) is made again, so that an
// interrupt never loses or repeats a byte, nor fails an open or a wait. A
// wait that control-C must be able to break (Wait::Breakable) returns to its
// caller instead, with -1 and EINTR, as soon as a control-C is pending: the
// host's SIGINT handler does not restart calls, so that a blocked open or
// read comes back when the key is typed. Opens are always close-on-exec: a
// descriptor becomes a child's only through force_duplicate onto 0 or 1.
//
// All but open_dir and next_entry are async-signal-safe: the signal handlers
// use them.
#pragma once

#include <cstddef>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <termios.h>

namespace dos::host {

enum class Wait {
    Restart,   // interrupted calls are made again until they end
    Breakable, // a pending control-C ends the wait (-1, EINTR)
};

// read(2), write(2): the bytes moved, 0 at the end, -1 on failure (errno).
long read(int fd, void* buffer, size_t size, Wait wait = Wait::Restart);
long write(int fd, const void* data, size_t size);
// open(2) with O_CLOEXEC added; created files get mode before the umask.
// The descriptor, or -1 (errno).
int open(const char* path, int flags, Wait wait = Wait::Restart, mode_t mode = 0666);
// poll(2). An interrupted wait goes on for the time that is left of it.
int poll(struct pollfd* fds, nfds_t count, int timeout_ms, Wait wait = Wait::Restart);

// The other calls that a signal can interrupt, made again likewise.
int dup2(int from, int to);
int set_terminal(int fd, const struct termios* settings); // tcsetattr(TCSANOW)
pid_t wait_pid(pid_t pid, int* status, int options = 0);  // waitpid
int wait_id(pid_t pid, siginfo_t* info, int options);     // waitid(P_PID)
DIR* open_dir(const char* path);
// readdir(3): the next entry, nullptr at the end or on an error (errno set).
const struct dirent* next_entry(DIR* dir);
#ifdef __linux__
// tee(2): copies up to size bytes from the pipe in to the pipe out, leaving
// them in in. The count, 0 at the end of in, -1 on failure (errno).
long tee(int in, int out, size_t size, unsigned flags);
#endif

} // namespace dos::host
