// File handles: open, close, duplicate, seek, and the output fault of handle 1;
// the layer's read and write loops.
//
//   3Ch/3Dh open_handle   3Eh close_handle   46h force_duplicate   42h seek_end
//   3Fh read_handle (handles other than the console's 0)
//   40h write_handle (handles other than the console's 1)
//
// Every open takes its name through translate_path and counts for the Open
// fault seam. Errors are host errno values: the shell shows the platform's
// own number. The calls go through the host wrapper (dos_host_io.h), so an
// interrupt never loses or repeats a byte, nor fails an open or a wait.
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/dos_console.h"
#include "support/dos_files.h"
#include "support/dos_handles.h"
#include "support/dos_host_io.h"
#include "support/dos_internal.h"

namespace dos {
namespace {

// The errno an injected open failure reports.
constexpr int injected_open_error = EMFILE;

// How long a write waits for a descriptor that a child left non-blocking.
constexpr int write_wait_ms = 2000;

// The host errno for a name that translation refused: an unmapped drive, or
// an empty name.
int untranslatable_name(int dos_error) {
    return dos_error == ErrInvalidDrive ? ENXIO : ENOENT;
}

int open_flags(OpenMode mode) {
    // Written files are opened write-only: the shell never reads them back,
    // and a FIFO then waits for its reader as at any shell.
    switch (mode) {
    case OpenMode::Read:
        return O_RDONLY;
    case OpenMode::WriteCreate:
        return O_WRONLY | O_CREAT | O_TRUNC;
    case OpenMode::AppendCreate:
        return O_WRONLY | O_CREAT | O_APPEND;
    }
    return O_RDONLY;
}

// Opens a file to be written that the letter-case fallback found, and makes
// sure that what was opened is what the translation let through, whatever
// changed in between: no symbolic link at its end, no waiting (a FIFO put
// there), a regular file of this user's; only then is it truncated.
int open_folded_for_writing(const std::string& host, int flags) {
    int opened = host::open(host.c_str(), (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK);
    if (opened < 0) return -1;
    struct stat status;
    if (::fstat(opened, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid()) {
        ::close(opened);
        errno = EACCES;
        return -1;
    }
    ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
    if ((flags & O_TRUNC) != 0 && ::ftruncate(opened, 0) != 0) {
        int error = errno;
        ::close(opened);
        errno = error;
        return -1;
    }
    return opened;
}

} // namespace

namespace internal {

// Opens a host file for the layer: translated name (for writing, with the
// letter-case fallback only where it is safe), fault seam, close-on-exec
// (a handle becomes a child's only by force_duplicate onto 0 or 1). A
// directory is refused, as DOS refuses to open one. The output held so far
// is written first. An open that waits (a FIFO with nobody at the other
// end) is abandoned at control-C: the break is delivered, as inside any
// other DOS service, and the open reports EINTR. The file's status at the
// open goes to *status when it is given. 0 or a host errno.
int open_host_file(const char* name, int flags, int* fd, struct stat* status) {
    if (fault_hit(Fault::Open)) return injected_open_error;
    flush_output(); // an open may wait (a FIFO): what was written is seen first
    std::string host;
    int opened = -1;
    // A file opened for reading is tried by its exact name first: only when
    // that is not there does the search for another letter case begin,
    // which would otherwise look at the name once more before every open.
    bool exact_first = (flags & (O_WRONLY | O_RDWR | O_CREAT)) == 0;
    bool tried = false;
    if (exact_first && translate_path(name, host, false) == 0) {
        opened = host::open(host.c_str(), flags, host::Wait::Breakable);
        tried = opened >= 0 || (errno != ENOENT && errno != ENOTDIR);
    }
    if (!tried) {
        bool writing = (flags & O_ACCMODE) != O_RDONLY;
        bool folded = false;
        int error = writing ? translate_path_for_writing(name, host, &folded)
                            : translate_path(name, host);
        if (error != 0) return untranslatable_name(error);
        opened = folded ? open_folded_for_writing(host, flags)
                        : host::open(host.c_str(), flags, host::Wait::Breakable);
    }
    if (opened < 0 && errno == EINTR) {
        deliver_pending_break();
        return EINTR;
    }
    if (opened < 0) return errno;
    struct stat own;
    if (status == nullptr) status = &own;
    if (::fstat(opened, status) == 0 && S_ISDIR(status->st_mode)) {
        ::close(opened);
        return EISDIR;
    }
    *fd = opened;
    return 0;
}

size_t write_all(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        long n = host::write(fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            struct pollfd p = {fd, POLLOUT, 0};
            if (host::poll(&p, 1, write_wait_ms) > 0) continue;
            errno = EAGAIN;
        }
        if (n == 0) errno = EIO; // nothing taken and no reason given
        break;
    }
    return done;
}

} // namespace internal

int open_handle(const char* name, OpenMode mode, int* handle) {
    int fd = -1;
    if (int error = internal::open_host_file(name, open_flags(mode), &fd)) return error;
    if (mode == OpenMode::AppendCreate) seek_end(fd);
    if (handle) *handle = fd;
    return 0;
}

int open_console(int for_handle, int* handle) {
    if (internal::fault_hit(Fault::Open)) return injected_open_error;
    int fd = ::fcntl(internal::original_handle(for_handle), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return errno;
    if (handle) *handle = fd;
    return 0;
}

int close_handle(int handle) {
    return ::close(handle) == 0 ? 0 : errno;
}

int force_duplicate(int handle, int target) {
    flush_output(); // what was written so far belongs to the old file
    if (target == 0) internal::stdin_sync(); // the file left keeps its place
    if (host::dup2(handle, target) < 0) return errno;
    internal::handles_changed(target);
    return 0;
}

int seek_end(int handle) {
    return ::lseek(handle, 0, SEEK_END) < 0 ? errno : 0;
}

int read_handle(int handle, char* data, size_t size, size_t* count) {
    long n = host::read(handle, data, size);
    *count = n > 0 ? static_cast<size_t>(n) : 0;
    return n < 0 ? errno : 0;
}

int write_handle(int handle, const char* data, size_t size, size_t* written) {
    flush_output();
    size_t done = internal::write_all(handle, data, size);
    *written = done;
    return done == 0 && size > 0 ? errno : 0;
}

int take_output_fault() {
    return internal::output_fault_take() ? 1 : 0;
}

} // namespace dos
