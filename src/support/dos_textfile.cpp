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
#include <fcntl.h>
#include <new>
#include <unistd.h>

#include "support/dos_files.h"
#include "support/dos_handles.h"
#include "support/dos_host_io.h"
#include "support/dos_internal.h"

namespace dos {

namespace {

constexpr int control_z = 0x1A;
constexpr size_t text_buffer_size = 4096;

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
    if (int error = internal::open_host_file(name, flags, &fd)) {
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
