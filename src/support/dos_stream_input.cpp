// Handle 0 as a host text stream, when it is a file or a pipe.
//
// LF and CR LF each arrive as one CR, a lone CR stays CR. A child, the file
// handle 0 is redirected to for a line, and whatever reads the input after
// the shell must find the rest exactly where the shell stopped; so the host
// position of handle 0 is put just after the last byte delivered whenever
// that matters (sync: before a child starts, before handle 0 is made to
// refer to another file, and at the end). How far the stream reads ahead
// depends on what handle 0 is:
//
// - A regular file is read in blocks; sync moves its position back over
//   what was read ahead (lseek).
// - A pipe (or FIFO) on Linux is looked at with tee(2) through a private
//   pipe, which leaves its bytes where they are; then exactly one line is
//   taken from it: through its LF, or through a CR and the LF right after
//   it when that is there already. After a CR that ends what was taken, the
//   next byte is looked at the same way, when it is there already, to see
//   whether it is a LF. Nothing past the line being read ever leaves the
//   pipe, so sync has nothing to give back. One look serves the lines it
//   showed, one read each: the copy is kept while every take matches it,
//   and dropped whenever another reader may take from the pipe (a child,
//   a redirection of handle 0).
// - Anything else (a pipe elsewhere, a socket, a device), or a pipe when no
//   private pipe can be had, is read one byte at a time; after a CR the
//   next byte is read too when it is there already, and kept for the next
//   read when it is no LF.
//
// Where the byte after a CR is not there yet, a LF that then comes first is
// the end of the same line.
#include "support/dos_stream_input.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/dos_exec.h"
#include "support/dos_host_io.h"
#include "support/dos_internal.h"

namespace dos::stream {
namespace {

enum class Kind { Bytes, File, Pipe };
Kind kind = Kind::Bytes;

// A file's read-ahead, the line taken from a pipe, or one byte: what is
// held and not yet delivered lies from block_next to block_end.
constexpr size_t block_capacity = 16384;
char block[block_capacity];
size_t block_next = 0;
size_t block_end = 0;

// How much of a pipe is looked at for the end of a line; a longer line is
// taken in pieces of this size. The bytes of the last look not taken yet,
// a copy of what comes next in the pipe, lie from peek_next to peek_end.
constexpr size_t peek_capacity = block_capacity;
char peeked[peek_capacity];
size_t peek_next = 0;
size_t peek_end = 0;
// The private pipe that tee fills (read end, write end), made when first
// needed; always empty between two looks.
int peek_pipe[2] = {-1, -1};

// A CR was delivered and the byte after it was not there yet.
bool swallow_lf = false;
// One byte at a time: the byte read after a CR, which was no LF.
int stashed = -1;
dev_t stdin_device = 0;
ino_t stdin_inode = 0;
// Of the file handle 0 refers to: it is not the one of the start, and bytes
// were delivered after the last CR.
bool stdin_redirected = false;
bool line_open = false;

// What the block readers give when no byte can ever come.
constexpr int end_of_stream = -2;

// Bytes of handle 0 known to be there already (FIONREAD), so that asking
// "would a read wait?" costs a system call only once per run of bytes.
size_t known_ready = 0;

int wait_readable(int timeout_ms) {
    struct pollfd p = {0, POLLIN, 0};
    return host::poll(&p, 1, timeout_ms);
}

void taken_from_host(size_t count) {
    known_ready = known_ready > count ? known_ready - count : 0;
}

// Reads what handle 0 gives, at most size bytes, into the block; false at
// the end of input (read gives 0, or an error such as EIO). A descriptor
// left non-blocking by a child is waited on, never spun on.
bool read_into_block(size_t size) {
    for (;;) {
        long n = host::read(0, block, size);
        if (n > 0) {
            block_next = 0;
            block_end = static_cast<size_t>(n);
            taken_from_host(block_end);
            return true;
        }
        known_ready = 0;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && wait_readable(-1) > 0) continue;
        return false;
    }
}

// The copy of the pipe's next bytes is no longer trusted.
void forget_look() {
    peek_next = peek_end = 0;
}

#ifdef __linux__
void close_peek_pipe() {
    for (int& fd : peek_pipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

bool open_peek_pipe() {
    if (peek_pipe[0] >= 0) return true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    for (int i = 0; i < 2; ++i) {
        peek_pipe[i] = internal::private_copy(fds[i]);
        close(fds[i]);
    }
    if (peek_pipe[0] >= 0 && peek_pipe[1] >= 0) return true;
    close_peek_pipe();
    return false;
}

// Copies of the next bytes of the pipe on handle 0, at most size, into
// peeked; they stay in the pipe. Waits for one when wait is set. The count,
// 0 at the end of input (or, without wait, when none is there), -1 when
// tee cannot look at handle 0.
long peek(size_t size, bool wait) {
    forget_look();
    if (!open_peek_pipe()) return -1;
    long n;
    for (;;) {
        n = host::tee(0, peek_pipe[1], size, wait ? 0 : SPLICE_F_NONBLOCK);
        if (n >= 0) break;
        if (errno != EAGAIN) return -1;
        if (!wait || wait_readable(-1) <= 0) return 0;
    }
    for (long got = 0; got < n;) {
        long r = host::read(peek_pipe[0], peeked + got, static_cast<size_t>(n - got));
        if (r <= 0) {
            close_peek_pipe(); // never left holding bytes of an earlier look
            return -1;
        }
        got += r;
    }
    peek_end = static_cast<size_t>(n);
    return n;
}

// Reads exactly size bytes of the pipe into the block, as far as it gives
// them; the copy goes on to serve only when they are the bytes it showed.
// The count read.
size_t take_looked(size_t size) {
    size_t got = 0;
    while (got < size) {
        long n = host::read(0, block + got, size - got);
        if (n <= 0) break; // another reader of the pipe took them
        got += static_cast<size_t>(n);
    }
    taken_from_host(got);
    if (got == size && std::memcmp(block, peeked + peek_next, size) == 0) {
        peek_next += size;
    } else {
        forget_look();
    }
    return got;
}

// The length of the line at the start of text: through its LF, or through
// a CR and a LF right after it; all of it when it holds neither.
size_t line_length(const char* text, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (text[i] == '\n') return i + 1;
        if (text[i] == '\r') return i + 1 < size && text[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return size;
}

// Takes the next line of the pipe into the block: what tee showed of it,
// taken out of the pipe by read. False at the end of input.
bool take_line() {
    const char* looked = peeked + peek_next;
    size_t left = peek_end - peek_next;
    // A look that ends within a line is taken again: the rest may be there.
    if (left == 0 || (std::memchr(looked, '\n', left) == nullptr &&
                      std::memchr(looked, '\r', left) == nullptr)) {
        long seen = peek(peek_capacity, true);
        if (seen < 0) {
            kind = Kind::Bytes;
            return read_into_block(1);
        }
        if (seen == 0) return false;
    }
    size_t got = take_looked(line_length(peeked + peek_next, peek_end - peek_next));
    block_next = 0;
    block_end = got;
    return got > 0 || read_into_block(1);
}
#else
bool take_line() {
    kind = Kind::Bytes;
    return read_into_block(1);
}
#endif

bool fill() {
    switch (kind) {
    case Kind::File:
        return read_into_block(block_capacity);
    case Kind::Pipe:
        return take_line();
    case Kind::Bytes:
        break;
    }
    return read_into_block(1);
}

int next_raw() {
    if (stashed >= 0) {
        int ch = stashed;
        stashed = -1;
        return ch;
    }
    if (block_next == block_end && !fill()) return end_of_stream;
    return static_cast<unsigned char>(block[block_next++]);
}

// After a CR: consumes a LF that follows at once. What is held is looked at
// first; then a file is read ahead, and a pipe only when the byte is there.
void look_past_cr() {
    if (block_next < block_end || kind == Kind::File) {
        if (block_next == block_end && !fill()) return;
        if (block[block_next] == '\n') ++block_next;
        return;
    }
#ifdef __linux__
    if (kind == Kind::Pipe && peek_next < peek_end) {
        // The look showed the next byte already.
        if (peeked[peek_next] == '\n') take_looked(1);
        block_next = block_end = 0;
        return;
    }
#endif
    if (wait_readable(0) <= 0) {
        swallow_lf = true;
        return;
    }
#ifdef __linux__
    if (kind == Kind::Pipe) {
        long seen = peek(1, false);
        if (seen == 0) swallow_lf = true;
        if (seen == 1 && peeked[0] == '\n') take_looked(1);
        block_next = block_end = 0;
        if (seen >= 0) return;
        kind = Kind::Bytes;
    }
#endif
    unsigned char ch;
    if (host::read(0, &ch, 1) != 1) return;
    taken_from_host(1);
    if (ch != '\n') stashed = ch;
}

// The end of a stream: the answer to a question (y, as the user who can
// type no more would give it), the end of the line it was in, or of a line
// read from a redirected file; else the end of the program's input.
int stream_end(bool asking) {
    if (asking) return 'y';
    if (!line_open && !stdin_redirected) terminate(0);
    return '\r';
}

int text_byte(bool asking) {
    for (;;) {
        int ch = next_raw();
        if (ch == end_of_stream) return stream_end(asking);
        if (ch == '\n') {
            if (swallow_lf) {
                swallow_lf = false;
                continue;
            }
            return '\r';
        }
        swallow_lf = false;
        if (ch == '\r') look_past_cr();
        return ch;
    }
}

Kind kind_of(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return Kind::File;
#ifdef __linux__
    if (S_ISFIFO(st.st_mode)) return Kind::Pipe;
#endif
    return Kind::Bytes;
}

} // namespace

void reset() {
    block_next = block_end = 0;
    forget_look();
    swallow_lf = false;
    stashed = -1;
    line_open = false;
    known_ready = 0;
}

void handle0_changed() {
    known_ready = 0;
    struct stat st;
    dev_t device = 0;
    ino_t inode = 0;
    kind = Kind::Bytes;
    if (fstat(0, &st) == 0) {
        device = st.st_dev;
        inode = st.st_ino;
        kind = kind_of(st);
    }
    if (device != stdin_device || inode != stdin_inode) {
        // What is held and the look-behind belong to the file they came from.
        reset();
        stdin_device = device;
        stdin_inode = inode;
    }
    // Handle 0 of the start is kept open as a duplicate (0 itself before the
    // console has started).
    int original = internal::original_handle(0);
    struct stat start;
    bool same_as_start = original == 0 || (original > 0 && fstat(original, &start) == 0 &&
                                           start.st_dev == device && start.st_ino == inode);
    stdin_redirected = (device != 0 || inode != 0) && !same_as_start;
}

bool redirected() {
    return stdin_redirected;
}

int next_byte(bool asking) {
    int ch = text_byte(asking);
    line_open = ch != '\r';
    return ch;
}

size_t next_run(char* data, size_t size, bool asking) {
    if (size == 0) return 0;
    size_t used = 0;
    data[used++] = static_cast<char>(next_byte(asking));
    if (data[0] == '\r') return used;
    if (stashed >= 0 || block_next == block_end) return used;
    // Plain bytes held need none of next_byte's care; a line end does.
    const char* held = block + block_next;
    size_t plain = block_end - block_next < size - used ? block_end - block_next : size - used;
    if (const void* lf = std::memchr(held, '\n', plain)) plain = static_cast<const char*>(lf) - held;
    if (const void* cr = std::memchr(held, '\r', plain)) plain = static_cast<const char*>(cr) - held;
    std::memcpy(data + used, held, plain);
    used += plain;
    block_next += plain;
    if (used < size && block_next < block_end) data[used++] = static_cast<char>(next_byte(asking));
    return used;
}

bool ready() {
    if (stashed >= 0 || block_next < block_end || known_ready > 0) return true;
    int waiting = 0;
    if (ioctl(0, FIONREAD, &waiting) == 0 && waiting > 0) {
        known_ready = static_cast<size_t>(waiting);
        return true;
    }
    return wait_readable(0) > 0;
}


void sync() {
    known_ready = 0; // whoever comes next may take them
    forget_look();
    if (kind != Kind::File) return;
    if (block_next < block_end) lseek(0, -static_cast<off_t>(block_end - block_next), SEEK_CUR);
    block_next = block_end = 0;
}

void prepare_for_child() {
    sync();
    swallow_lf = false;
}

} // namespace dos::stream
