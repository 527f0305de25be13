// Console handles 0 and 1 and the text-mode streams (first cut: no terminal
// modes, no key-sequence translation yet).
#include "support/dos_console.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace dos {
namespace {

char out_buffer[8192];
size_t out_used = 0;
std::string* out_sink = nullptr;
std::string* err_sink = nullptr;

std::string fed_keys;
size_t fed_next = 0;
bool feeding = false;

// Host text-stream input state: a CR delivered last swallows a following LF.
bool last_was_cr = false;

void write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void put_out(char ch) {
    if (out_used == sizeof out_buffer) flush_output();
    out_buffer[out_used++] = ch;
}

int read_byte() {
    for (;;) {
        unsigned char ch;
        ssize_t n = ::read(0, &ch, 1);
        if (n == 1) return ch;
        if (n < 0 && errno == EINTR) continue;
        flush_output();
        std::exit(0); // end of input ends the program as exit does
    }
}

} // namespace

void flush_output() {
    if (out_used == 0) return;
    if (out_sink) {
        out_sink->append(out_buffer, out_used);
    } else {
        write_all(1, out_buffer, out_used);
    }
    out_used = 0;
}

void display_output(uint8_t ch) { put_out(static_cast<char>(ch)); }

int direct_input() {
    flush_output();
    if (feeding) {
        if (fed_next >= fed_keys.size()) std::abort(); // a test ran out of keys
        return static_cast<unsigned char>(fed_keys[fed_next++]);
    }
    for (;;) {
        int ch = read_byte();
        if (ch == '\n') {
            if (last_was_cr) {
                last_was_cr = false;
                continue;
            }
            return '\r';
        }
        last_was_cr = ch == '\r';
        return ch;
    }
}

void check_input_status() { flush_output(); }

int flush_and_input() {
    if (feeding) return direct_input();
    return direct_input();
}

void stream_putc(int ch) {
    if (ch == '\n') put_out('\r');
    put_out(static_cast<char>(ch));
}

void stream_write(std::string_view text) {
    for (char ch : text) stream_putc(static_cast<unsigned char>(ch));
}

void stream_flush() { flush_output(); }

void error_write(std::string_view text) {
    flush_output();
    std::string translated;
    for (char ch : text) {
        if (ch == '\n') translated.push_back('\r');
        translated.push_back(ch);
    }
    if (err_sink) {
        err_sink->append(translated);
    } else {
        write_all(2, translated.data(), translated.size());
    }
}

const char* system_error_text(int host_errno) { return std::strerror(host_errno); }

void capture_output(std::string* sink) {
    flush_output();
    out_sink = sink;
}

void capture_error(std::string* sink) { err_sink = sink; }

void feed_input(std::string_view keys) {
    fed_keys.assign(keys);
    fed_next = 0;
    feeding = !keys.empty();
}

size_t fed_input_left() { return feeding ? fed_keys.size() - fed_next : 0; }

} // namespace dos
