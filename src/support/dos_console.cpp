// Console output (handle 1), the text-mode streams, and the console's start.
//
//   02h  display_output   one byte into the output buffer (control-C first)
//   40h  display_run      on handle 1: a run of bytes into the same buffer
//   0Bh  check_input_status
//
// 02h, 40h and the standard-output stream share one buffer, so their order is
// kept; it is written to handle 1 before every other service and whenever it
// fills. A write that fails (a full disk, an I/O error, a reader gone) drops
// the data and marks the fault that take_output_fault reports; it is never
// retried in a loop. When handle 1 is the console of the start (no
// redirection of the shell's), the first such failure is also said once on
// standard error, and an end of the program with code 0 becomes an end
// with code 1 (console_fault_code). Bytes that reach the terminal of the start pass through
// the video BIOS's cursor model. While a test captures the output, the sink
// stands for that terminal (the cursor model follows it too).
#include "support/dos_console.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/dos_handles.h"
#include "support/dos_input.h"
#include "support/dos_internal.h"
#include "support/dos_terminal.h"

namespace dos {
namespace {

constexpr size_t out_capacity = 8192;
char out_buffer[out_capacity];
size_t out_used = 0;
bool output_fault = false;
// A write to the console failed (said once).
bool console_fault = false;

std::string* out_sink = nullptr;
std::string* err_sink = nullptr;

// Close-on-exec duplicates of handles 0 and 1 as they were at start.
bool console_started = false;
int original_fds[2] = {-1, -1};
// The terminal of the start (for the video BIOS), -1 when there is none.
int screen_fd = -1;
bool out_on_screen = false;
// Handle 1 is a terminal: what 0Bh's wait for control-C holds back is
// written first there, so that a user sees it at once.
bool out_to_terminal = false;
bool err_on_screen = false;
bool exit_hook_registered = false;

bool same_file(int a, int b) {
    struct stat sa, sb;
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

using internal::write_all;

// Handle 1 is the console of the start: the file it had then (or it was
// closed then, so that nothing written to it can arrive).
bool writing_to_console() {
    if (!console_started) return false;
    return original_fds[1] < 0 || same_file(1, original_fds[1]);
}

// Output of the console's own (console_output_begin): nesting depth.
int console_own = 0;

void note_console_fault(int host_errno, bool to_console) {
    if (console_fault || !(to_console || writing_to_console())) return;
    console_fault = true;
    std::string text = "hob:  output to the console could not all be written (";
    text += std::strerror(host_errno);
    text += ")\n";
    error_write(text);
}

void put_out(char ch) {
    if (out_used == out_capacity) flush_output();
    out_buffer[out_used++] = ch;
}

// At the end, whatever reads the input next finds it where the shell
// stopped.
void at_exit() {
    if (out_sink == nullptr) flush_output();
    internal::stdin_sync();
    term::release();
}

} // namespace

void flush_output() {
    if (out_used == 0) return;
    size_t size = out_used;
    out_used = 0;
    if (out_sink) {
        out_sink->append(out_buffer, size);
        internal::cursor_track(out_buffer, size);
        return;
    }
    // The console's own output goes to the copy of handle 1 kept at start,
    // and none of its faults is the file's or pipe's that handle 1 is now.
    bool own = console_own > 0 && original_fds[1] >= 0;
    size_t written = write_all(own ? original_fds[1] : 1, out_buffer, size);
    if (written < size) {
        int error = errno;
        if (!own) output_fault = true;
        if (!own && error == EPIPE) internal::reader_gone();
        note_console_fault(error, own);
    }
    bool on_screen = own ? screen_fd >= 0 && screen_fd == original_fds[1] : out_on_screen;
    if (on_screen && written > 0) internal::cursor_track(out_buffer, written);
}

void console_output_begin() {
    flush_output();
    ++console_own;
}

void console_output_end() {
    flush_output();
    if (console_own > 0) --console_own;
}

void display_output(uint8_t ch) {
    internal::deliver_pending_break();
    put_out(static_cast<char>(ch));
}

size_t display_run(const char* data, size_t size) {
    if (size == 0) return 0;
    if (internal::deliver_pending_break()) {
        // The byte during which control-C came still goes out, as with 02h.
        put_out(data[0]);
        return 1;
    }
    if (size <= out_capacity - out_used && size < 16) {
        // The usual short run (a word, a cursor move) without a call.
        for (size_t i = 0; i < size; ++i) out_buffer[out_used + i] = data[i];
        out_used += size;
        return size;
    }
    for (size_t done = 0; done < size;) {
        if (out_used == out_capacity) flush_output();
        size_t part = std::min(size - done, out_capacity - out_used);
        std::memcpy(out_buffer + out_used, data + done, part);
        out_used += part;
        done += part;
    }
    return size;
}

// To a file or a pipe the output can wait for the next write or wait of
// the shell (its bytes and their order are the same): a loop's polls cost
// no system call then.
void check_input_status() {
    if (out_sink != nullptr || out_to_terminal) flush_output();
    internal::deliver_pending_break();
}

void stream_putc(int ch) {
    if (ch == '\n') put_out('\r');
    put_out(static_cast<char>(ch));
}

void stream_write(std::string_view text) {
    for (char ch : text) stream_putc(static_cast<unsigned char>(ch));
}

// The stream's flush makes the output visible; the layer writes it when the
// shell is about to wait (for a key, a child, the end), which no one can
// tell from writing it now, and it saves a system call per echoed key.
void stream_flush() {
    if (out_sink != nullptr) flush_output();
}

namespace internal {

void flush_before_input() {
    if (out_used == 0) return;
    if (out_sink != nullptr || !input::ready()) flush_output();
}

} // namespace internal

void error_write(std::string_view text) {
    flush_output();
    char chunk[512];
    size_t used = 0;
    auto emit = [&] {
        if (err_sink) {
            err_sink->append(chunk, used);
        } else {
            size_t written = write_all(2, chunk, used);
            if (err_on_screen && written > 0) internal::cursor_track(chunk, written);
        }
        used = 0;
    };
    for (char ch : text) {
        if (used + 2 > sizeof chunk) emit();
        if (ch == '\n') chunk[used++] = '\r';
        chunk[used++] = ch;
    }
    if (used > 0) emit();
}

const char* system_error_text(int host_errno) {
    return std::strerror(host_errno);
}

void capture_output(std::string* sink) {
    flush_output();
    out_sink = sink;
}

void capture_error(std::string* sink) {
    err_sink = sink;
}

namespace internal {

int private_copy(int fd) {
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    if (copy < 0 && (errno == EINVAL || errno == EMFILE)) copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    return copy;
}

// Under a low descriptor limit the copies are made in the order of what
// they are for: the terminal's (the editor's mode), then that of handle 1
// (output redirection can be undone), then that of handle 0.
void console_init() {
    flush_output();
    console_fault = false;
    for (int& fd : original_fds) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    console_started = true;
    term::install_signal_handlers();
    term::take_over(0);
    for (int h : {1, 0}) original_fds[h] = private_copy(h);
    screen_fd = -1;
    if (original_fds[1] >= 0 && isatty(original_fds[1])) {
        screen_fd = original_fds[1];
    } else if (original_fds[0] >= 0 && isatty(original_fds[0])) {
        screen_fd = original_fds[0];
    }
    err_on_screen = screen_fd >= 0 && same_file(2, screen_fd);
    input::init();
    handles_changed();
    if (!exit_hook_registered) {
        exit_hook_registered = true;
        std::atexit(at_exit);
    }
}

void handles_changed(int handle) {
    if (handle != 0) {
        out_on_screen = screen_fd >= 0 && same_file(1, screen_fd);
        out_to_terminal = isatty(1) != 0;
    }
    if (handle != 1) input::handle0_changed();
}

int original_handle(int handle) {
    if (!console_started || handle < 0 || handle > 1) return handle;
    return original_fds[handle];
}

void screen_write(const char* data, size_t size) {
    flush_output();
    if (out_sink) {
        out_sink->append(data, size);
        cursor_track(data, size);
        return;
    }
    int fd = screen_fd >= 0 ? screen_fd : original_handle(1);
    size_t written = write_all(fd, data, size);
    if (written > 0) cursor_track(data, written);
}

int console_fault_code(int code) {
    flush_output();
    return code == 0 && console_fault ? 1 : code;
}

void output_fault_note() {
    output_fault = true;
}

bool output_fault_take() {
    flush_output();
    bool fault = output_fault;
    output_fault = false;
    return fault;
}

} // namespace internal

} // namespace dos
