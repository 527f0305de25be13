// Console handles 0 and 1, the standard library's text-mode streams, and
// the test seams that point them at memory.
//
//   02h  display_output     one byte to handle 1 (buffered; control-C is
//                           delivered here)
//   40h  display_run        a run of bytes to handle 1, as 02h for each
//   07h  direct_input       one byte from handle 0, no echo, no control-C check
//   3Fh  direct_input_run   on handle 0: the bytes 07h would give, a line at most
//   0Bh  check_input_status only gives the layer its chance to deliver control-C
//   0Ch  flush_and_input    discards type-ahead, then reads as 07h
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dos {

// 02h. The byte goes to handle 1 (so it follows redirection). Output is
// buffered by the layer and flushed before any other service (0Bh only when
// handle 1 is a terminal), before the stream writes below, before a child
// starts, before a handle is redirected or restored, before a read that
// may wait, and at exit. A pending control-C is delivered first.
void display_output(uint8_t ch);

// 40h on handle 1: the bytes of data in order, as that many 02h calls would
// write them (nothing is translated). A pending control-C is delivered first;
// then only the first byte is taken, as the 02h call during which it came
// would have taken it, so that the caller can look at what the break
// changed. Returns the number of bytes taken: size, or 1 after a break.
size_t display_run(const char* data, size_t size);

// 07h. Next byte of handle 0, 0..255. From a terminal it is read with echo,
// line buffering and signal keys off; the key sequences of today's terminals
// (ESC O P, ESC [ H, ...) are handed on as the bytes of the key the shell
// knows. From a file or pipe it is read as a host text stream: LF and CR LF
// both arrive as one CR. End of input ends the program as `exit` does.
int direct_input();
// True when 07h reads keys typed at the terminal (or a test's fed keys,
// which stand for them), not bytes of a file or pipe.
bool keys_from_terminal();

// 3Fh on handle 0: the bytes 07h would give next, in order, as many as the
// layer holds already, through the first CR (the end of a line) and at most
// size; at least one, which is waited for as 07h waits for it. From the
// terminal (and from fed keys) one byte each time. Returns the count.
size_t direct_input_run(char* data, size_t size);

// True when the program's standard input, as it was at start, is a terminal
// (or a test feeds the keys): the line editor shows what is typed, and the
// prompt is shown, only then. Unlike keys_from_terminal, a line that
// redirects handle 0 to a file does not change it: ?input <file at the
// prompt still shows the line it reads.
bool input_is_terminal();

// 0Bh. Delivers a pending control-C; the answer is not needed by the shell.
// What is buffered for handle 1 is written first when it is a terminal.
void check_input_status();

// 0Ch with 07h: discards type-ahead, then reads one byte as 07h does.
int flush_and_input();

// Flushes everything the layer holds for handle 1.
void flush_output();

// From console_output_begin to console_output_end (they nest), what 02h,
// 40h on handle 1 and the stream write goes to the console of the start
// (handle 1 as it was then), whatever handle 1 is now: the break mark and
// the break question belong to the user at the terminal, not to a file or
// pipe that a line sent its output to. Output so far is written first at
// both ends.
void console_output_begin();
void console_output_end();

// The standard library's standard-output stream (the line editor's echo and
// control sequences). Text mode: a line feed is written as CR LF. The stream
// shares order with 02h output; stream_flush makes it visible.
void stream_putc(int ch);
void stream_write(std::string_view text);
void stream_flush();

// The standard error stream (option parser, start-up failures). Text mode,
// unbuffered: each call reaches handle 2 at once, after 02h output is flushed.
void error_write(std::string_view text);

// Host text of a system error number (the C library's strerror).
const char* system_error_text(int host_errno);

// ---- Test seams ---------------------------------------------------------
// Everything written to handle 1 (02h and the stream) is appended to *sink
// instead of reaching the host; nullptr ends the capture.
void capture_output(std::string* sink);
// Everything written to the standard error stream is appended to *sink.
void capture_error(std::string* sink);
// Later 07h/0Ch reads take their bytes from keys (copied), untranslated;
// running out of fed keys aborts the process, so a test never exits quietly.
// An empty view ends the feed.
void feed_input(std::string_view keys);
// Number of fed keys not yet read.
size_t fed_input_left();

} // namespace dos
