// Text files of the C library's text mode (the macro file, the history save
// file): reading drops the CR of a CR LF and ends at a control-Z, writing
// turns LF into CR LF. Lines may hold NUL bytes, so the reader tells how
// many bytes it stored.
//
// The layer buffers these files itself over its own read and write loops
// rather than through the C library's streams: a stream takes a read or a
// write that a signal interrupts (EINTR) for the end of the file or a lost
// write, which would cut a macro short or drop saved history lines.
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "support/dos_files.h"
#include "support/dos_handles.h"
#include "support/dos_host_io.h"
#include "support/dos_internal.h"

namespace dos {

namespace {

constexpr int control_z = 0x1A;
constexpr size_t text_buffer_size = 4096;

// The file systems' clocks tick every few milliseconds at most; some keep
// whole seconds, FAT even two.
constexpr long default_settle_ms = 100;
constexpr long whole_second_settle_ms = 2000;
long settle_ms = -1; // -1: the defaults

} // namespace

struct TextFile {
    int fd = -1;
    bool for_writing = false;
    bool ended = false; // a control-Z, the end of the file or a read error was met
    bool broken = false; // control-C abandoned a read that waited
    size_t last_length = 0;
    int write_error = 0; // the first write that failed; later data is dropped
    char buffer[text_buffer_size];
    size_t next = 0; // reading: the next byte of buffer
    size_t used = 0; // bytes in buffer (read ahead, or waiting to be written)
    struct stat status = {}; // at the open
};

namespace {

// Makes sure a byte waits in the buffer; false at the end of the file (or on
// a read error, which ends the file as it would for the C library).
bool fill(TextFile* file) {
    if (file->next < file->used) return true;
    if (file->broken) return false;
    long n = host::read(file->fd, file->buffer, sizeof file->buffer, host::Wait::Breakable);
    file->next = 0;
    file->used = n > 0 ? static_cast<size_t>(n) : 0;
    if (n < 0 && errno == EINTR) {
        file->broken = true;
        internal::deliver_pending_break();
    }
    return n > 0;
}

int next_byte(TextFile* file) {
    if (!fill(file)) return -1;
    return static_cast<unsigned char>(file->buffer[file->next++]);
}

// The byte after the last one taken, left in place; -1 at the end.
int peek_byte(TextFile* file) {
    if (!fill(file)) return -1;
    return static_cast<unsigned char>(file->buffer[file->next]);
}

// Writes out what waits in the buffer; the first failure is kept.
void drain(TextFile* file) {
    if (file->used == 0) return;
    size_t size = file->used;
    file->used = 0;
    if (file->write_error) return;
    if (internal::write_all(file->fd, file->buffer, size) < size) {
        file->write_error = errno ? errno : EIO;
    }
}

void put_byte(TextFile* file, char ch) {
    if (file->used == sizeof file->buffer) drain(file);
    file->buffer[file->used++] = ch;
}

} // namespace

TextFile* text_open(const char* name, bool for_writing) {
    int flags = for_writing ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
    int fd = -1;
    struct stat status;
    if (int error = internal::open_host_file(name, flags, &fd, &status)) {
        errno = error;
        return nullptr;
    }
    auto* file = new (std::nothrow) TextFile;
    if (!file) {
        ::close(fd);
        errno = ENOMEM;
        return nullptr;
    }
    file->fd = fd;
    file->for_writing = for_writing;
    file->status = status;
    return file;
}

// fgets with the text-mode rules. A CR is looked at with the byte after it:
// together with a LF it becomes that LF, alone it stays.
char* text_gets(char* buffer, size_t size, TextFile* file) {
    if (!file || !buffer || size == 0) return nullptr;
    file->last_length = 0;
    if (file->for_writing || file->ended) return nullptr;
    size_t stored = 0;
    while (stored + 1 < size) {
        int ch = next_byte(file);
        if (ch < 0 || ch == control_z) {
            file->ended = true;
            break;
        }
        if (ch == '\r' && peek_byte(file) == '\n') ch = next_byte(file);
        buffer[stored++] = static_cast<char>(ch);
        if (ch == '\n') break;
    }
    buffer[stored] = '\0';
    file->last_length = stored;
    return stored > 0 || size == 1 ? buffer : nullptr;
}

size_t text_last_length(TextFile* file) {
    return file ? file->last_length : 0;
}

int text_write(TextFile* file, const char* data, size_t size) {
    if (!file || !file->for_writing) return EBADF;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') put_byte(file, '\r');
        put_byte(file, data[i]);
    }
    return file->write_error;
}

int text_close(TextFile* file) {
    if (!file) return EBADF;
    int result = 0;
    if (file->for_writing) {
        drain(file);
        result = file->write_error;
    } else if (file->broken) {
        result = EINTR;
    }
    // close(2) is not repeated after EINTR: the descriptor may be gone
    // already, and a second close could hit a descriptor opened since.
    if (::close(file->fd) != 0 && result == 0 && errno != EINTR) result = errno;
    delete file;
    return result;
}

} // namespace dos

namespace dos {
namespace {

int64_t nanoseconds(const struct timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

// The status the open took: a lookup that compares stamps costs no call.
int text_stamp(TextFile* file, FileStamp* stamp) {
    if (!file || !stamp) return EBADF;
    const struct stat& status = file->status;
    stamp->device = static_cast<uint64_t>(status.st_dev);
    stamp->inode = static_cast<uint64_t>(status.st_ino);
    stamp->size = static_cast<uint64_t>(status.st_size);
#ifdef __APPLE__
    stamp->modified_ns = nanoseconds(status.st_mtimespec);
    stamp->changed_ns = nanoseconds(status.st_ctimespec);
#else
    stamp->modified_ns = nanoseconds(status.st_mtim);
    stamp->changed_ns = nanoseconds(status.st_ctim);
#endif
    stamp->regular = S_ISREG(status.st_mode);
    // Settled when both times lie far enough behind the clock now: a change
    // made from now on is stamped later than the tick they belong to.
    long margin = settle_ms;
    if (margin < 0) {
        bool whole_seconds =
            stamp->modified_ns % 1000000000 == 0 && stamp->changed_ns % 1000000000 == 0;
        margin = whole_seconds ? whole_second_settle_ms : default_settle_ms;
    }
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    int64_t latest = stamp->modified_ns > stamp->changed_ns ? stamp->modified_ns : stamp->changed_ns;
    stamp->settled = nanoseconds(now) - latest >= static_cast<int64_t>(margin) * 1000000;
    return 0;
}

bool same_stamp(const FileStamp& a, const FileStamp& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified_ns == b.modified_ns && a.changed_ns == b.changed_ns &&
           a.regular == b.regular;
}

long text_read_raw(TextFile* file, char* buffer, size_t size) {
    if (!file || file->for_writing) return -1;
    if (file->next < file->used) {
        size_t n = file->used - file->next;
        if (n > size) n = size;
        std::memcpy(buffer, file->buffer + file->next, n);
        file->next += n;
        return static_cast<long>(n);
    }
    return host::read(file->fd, buffer, size);
}

int text_seek(TextFile* file, uint64_t offset) {
    if (!file || file->for_writing) return EBADF;
    if (::lseek(file->fd, static_cast<off_t>(offset), SEEK_SET) < 0) return errno;
    file->next = 0;
    file->used = 0;
    file->ended = false;
    return 0;
}

void set_settle_time_ms(long ms) {
    settle_ms = ms < 0 ? -1 : ms;
}

} // namespace dos
