// The video BIOS (interrupt 10h) on an ANSI terminal, and the cursor model.
//
//   0Fh video_active_page   03h read_cursor   02h set_cursor   06h scroll_up
//
// Sequences written (to the terminal the program started on, even when
// handle 1 is redirected):
//   ESC [ r ; c H      set the cursor (1-based)
//   ESC 7, ESC 8       save and restore the cursor around a blanked window
//   ESC [ K, ESC [ 2 J erase to the end of the row, erase the screen
//   ESC [ t ; b r      scroll region (scrolling a full-width window)
//   ESC [ ... m        colours of an attribute other than 07h, then ESC [ 0 m
//   ESC [ 6 n          device status report, read back as ESC [ r ; c R
//
// The cursor model follows every byte that reaches the terminal: printable
// characters (with UTF-8 text a character takes the columns of
// support::text_char, else every byte one), CR, LF, BS, TAB, ESC 7/8,
// ESC D/E/M, CSI A/B/C/D/G/H/d/f/s/u; other sequences leave it. It is kept
// within the screen (the terminal's own size when it reports one, else 25
// rows of 80 columns) and wraps as a terminal does: a character written in
// the last column leaves the cursor there until the next one, which goes to
// the start of the next row (the screen scrolls at the bottom); a wide
// character that does not fit in the row goes to the next one whole.
//
// The model also keeps the bytes written since the last CR or LF (the row
// of a prompt), for the line editor to measure and draw again; they are not
// known after a child has run, after a move to another row, or when there
// are too many of them.
//
// SIGWINCH writes one byte to a pipe of its own; 07h, waiting for a key,
// waits on that pipe too and then calls the resize handler.
//
// After a child has run the model may be stale;
// the next read then asks the terminal, waiting at most 100 ms, and keeps the
// keys that arrive meanwhile for 07h. A terminal that never answers is not
// asked again, and a pipe is never asked.
#include "support/dos_video.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include "support/dos_console.h"
#include "support/dos_host_io.h"
#include "support/dos_internal.h"
#include "support/dos_terminal.h"
#include "support/utf8_text.h"

namespace dos {
namespace {

constexpr int bios_rows = 25;
constexpr int bios_columns = 80;
constexpr int report_timeout_ms = 100;

// ---- The cursor model ----
enum class Parse { Text, Escape, EscapeArgument, Csi };

struct Model {
    int row = 0, column = 0;
    bool wrap_pending = false; // the last column was written: the next character wraps
    int saved_row = 0, saved_column = 0;
    Parse state = Parse::Text;
    char csi[16] = {};
    size_t csi_length = 0;
    char sequence[4] = {}; // a UTF-8 character not yet complete
    size_t sequence_length = 0;
};
Model model;
int rows = bios_rows;
int columns = bios_columns;

// The bytes since the last CR or LF.
constexpr size_t row_text_capacity = 512;
std::string row_text;
bool row_text_known = false;
bool geometry_asked = false;
int fixed_rows = 0, fixed_columns = 0; // test seam; 0: ask the terminal

bool stale = true; // at start the cursor is wherever the parent left it
int resize_pipe[2] = {-1, -1};
void (*resize_handler)() = nullptr;

void on_resize(int) {
    int saved_errno = errno;
    if (resize_pipe[1] >= 0) host::write(resize_pipe[1], "W", 1);
    errno = saved_errno;
}
bool silent_terminal = false;
std::string* video_sink = nullptr;
int report_out_fd = -1, report_in_fd = -1; // test seam; -1: the terminal

int clamp(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}

void place(int row, int column) {
    model.row = clamp(row, 0, rows - 1);
    model.column = clamp(column, 0, columns - 1);
    model.wrap_pending = false;
}

// A character of width columns written at the cursor.
void advance(int width) {
    if (width <= 0) return;
    if (model.wrap_pending || model.column + width > columns) place(model.row + 1, 0);
    int column = model.column + width;
    place(model.row, column);
    model.wrap_pending = column >= columns;
}

void forget_row_text() {
    row_text_known = false;
    row_text.clear();
}

int screen_fd() {
    return report_out_fd >= 0 ? report_out_fd : internal::original_handle(1);
}

void refresh_geometry() {
    geometry_asked = true;
    rows = bios_rows;
    columns = bios_columns;
    if (fixed_rows > 0 && fixed_columns > 0) {
        rows = fixed_rows;
        columns = fixed_columns;
    } else if (!video_sink) {
        struct winsize size {};
        if (::ioctl(screen_fd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
            rows = size.ws_row;
            columns = size.ws_col;
        }
    }
    place(model.row, model.column);
}

// Up to two numeric parameters of a control sequence; missing ones are 0.
void csi_parameters(int* first, int* second) {
    int values[2] = {0, 0};
    size_t index = 0;
    for (size_t i = 0; i < model.csi_length; ++i) {
        char ch = model.csi[i];
        if (ch == ';') {
            if (++index == 2) break;
        } else if (ch >= '0' && ch <= '9' && values[index] < 10000) {
            values[index] = values[index] * 10 + (ch - '0');
        }
    }
    *first = values[0];
    *second = values[1];
}

void apply_csi(char final) {
    // Private (ESC [ ? ...) and intermediate forms never move the cursor.
    for (size_t i = 0; i < model.csi_length; ++i) {
        char ch = model.csi[i];
        if ((ch >= '<' && ch <= '?') || (ch >= ' ' && ch <= '/')) return;
    }
    int first, second;
    csi_parameters(&first, &second);
    int count = first == 0 ? 1 : first;
    if (final == 'A' || final == 'B' || final == 'd' || final == 'H' || final == 'f' ||
        final == 'u')
        forget_row_text();
    switch (final) {
    case 'A':
        place(model.row - count, model.column);
        break;
    case 'B':
        place(model.row + count, model.column);
        break;
    case 'C':
        place(model.row, model.column + count);
        break;
    case 'D':
        place(model.row, model.column - count);
        break;
    case 'G':
        place(model.row, count - 1);
        break;
    case 'd':
        place(count - 1, model.column);
        break;
    case 'H':
    case 'f':
        place(count - 1, (second == 0 ? 1 : second) - 1);
        break;
    case 's':
        model.saved_row = model.row;
        model.saved_column = model.column;
        break;
    case 'u':
        place(model.saved_row, model.saved_column);
        break;
    default:
        break;
    }
}

void track_control(unsigned char ch) {
    switch (ch) {
    case '\r':
        place(model.row, 0);
        break;
    case '\n':
        place(model.row + 1, model.column);
        break;
    case '\b':
        place(model.row, model.column - 1);
        break;
    case '\t':
        if (!model.wrap_pending) place(model.row, (model.column / 8 + 1) * 8);
        break;
    default:
        break;
    }
}

void track_escape(unsigned char ch) {
    model.state = Parse::Text;
    switch (ch) {
    case '[':
        model.state = Parse::Csi;
        model.csi_length = 0;
        break;
    case '7':
        model.saved_row = model.row;
        model.saved_column = model.column;
        break;
    case '8':
        place(model.saved_row, model.saved_column);
        forget_row_text();
        break;
    case 'D':
        place(model.row + 1, model.column);
        forget_row_text();
        break;
    case 'E':
        place(model.row + 1, 0);
        forget_row_text();
        break;
    case 'M':
        place(model.row - 1, model.column);
        forget_row_text();
        break;
    case '(':
    case ')':
    case '*':
    case '+':
    case '#':
        model.state = Parse::EscapeArgument;
        break;
    case 0x1B:
        model.state = Parse::Escape;
        break;
    default:
        break;
    }
}

void track_byte(unsigned char ch) {
    switch (model.state) {
    case Parse::Escape:
        track_escape(ch);
        return;
    case Parse::EscapeArgument:
        model.state = Parse::Text;
        return;
    case Parse::Csi:
        if (ch >= 0x40 && ch <= 0x7E) {
            model.state = Parse::Text;
            apply_csi(static_cast<char>(ch));
        } else if (ch >= 0x20 && ch <= 0x3F) {
            if (model.csi_length < sizeof model.csi)
                model.csi[model.csi_length++] = static_cast<char>(ch);
        } else if (ch == 0x1B) {
            model.state = Parse::Escape;
        } else if (ch == 0x18 || ch == 0x1A) {
            model.state = Parse::Text; // CAN and SUB cancel a sequence
        } else {
            track_control(ch); // a control character inside a sequence still acts
        }
        return;
    case Parse::Text:
        break;
    }
    if (model.sequence_length > 0) {
        // A UTF-8 character under way: it ends, or its bytes so far take one
        // column (a terminal shows them as one replacement character).
        model.sequence[model.sequence_length++] = static_cast<char>(ch);
        if (support::utf8_prefix(model.sequence, model.sequence_length)) {
            support::TextChar c = support::text_char(model.sequence, model.sequence_length);
            if (c.size == model.sequence_length) {
                model.sequence_length = 0;
                advance(c.columns);
            }
            return;
        }
        model.sequence_length = 0;
        advance(1);
    }
    if (ch == 0x1B) {
        model.state = Parse::Escape;
    } else if (ch < 0x20) {
        track_control(ch);
    } else if (ch >= 0x80 && support::utf8_text()) {
        model.sequence[0] = static_cast<char>(ch);
        model.sequence_length = 1;
        if (!support::utf8_prefix(model.sequence, 1)) {
            model.sequence_length = 0;
            advance(1);
        }
    } else if (ch != 0x7F) {
        advance(1);
    }
}

// The byte as the row text sees it: a line end starts a new row.
void note_row_byte(unsigned char ch) {
    if (ch == '\r' || ch == '\n') {
        row_text.clear();
        row_text_known = true;
        return;
    }
    if (!row_text_known) return;
    if (row_text.size() == row_text_capacity) {
        forget_row_text();
        return;
    }
    row_text.push_back(static_cast<char>(ch));
}

void video_write(std::string_view bytes) {
    if (video_sink) {
        video_sink->append(bytes);
        internal::cursor_track(bytes.data(), bytes.size());
    } else {
        internal::screen_write(bytes.data(), bytes.size());
    }
}

std::string cursor_position(int row, int column) {
    char text[32];
    std::snprintf(text, sizeof text, "\x1b[%d;%dH", row + 1, column + 1);
    return text;
}

// SGR for a text attribute: colours in the PC's order (blue 1, green 2,
// red 4) become ANSI's (red 1, green 2, blue 4). Empty for 07h, the
// terminal's default, which the shell never changes.
std::string attribute_sgr(int attribute) {
    if ((attribute & 0xFF) == 0x07) return {};
    static constexpr int ansi_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    char text[40];
    std::snprintf(text, sizeof text, "\x1b[0;%d;%d%s%sm", 30 + ansi_colour[attribute & 7],
                  40 + ansi_colour[(attribute >> 4) & 7], attribute & 0x08 ? ";1" : "",
                  attribute & 0x80 ? ";5" : "");
    return text;
}

// ---- The cursor report ----
// Reads the answer to ESC [ 6 n, ESC [ row ; column R, within the timeout.
// Bytes that are not part of it are typed keys, handed back for 07h in the
// order they came.
struct ReportReader {
    char keys[256];
    size_t key_count = 0;
    char pending[16]; // a possible report, not yet complete
    size_t pending_length = 0;
    int values[2] = {0, 0};
    bool done = false;

    void keep_key(char ch) {
        if (key_count < sizeof keys) keys[key_count++] = ch;
    }
    void give_up_pending() {
        for (size_t i = 0; i < pending_length; ++i) keep_key(pending[i]);
        pending_length = 0;
    }
    bool accepts(char ch) const {
        size_t at = pending_length;
        if (at == 0) return ch == 0x1B;
        if (at == 1) return ch == '[';
        bool after_semicolon = std::string_view(pending, at).find(';') != std::string_view::npos;
        char last = pending[at - 1];
        bool last_digit = last >= '0' && last <= '9';
        if (ch >= '0' && ch <= '9') return at < sizeof pending - 1;
        if (ch == ';') return !after_semicolon && last_digit;
        if (ch == 'R') return after_semicolon && last_digit;
        return false;
    }
    void feed(char ch) {
        if (done) {
            keep_key(ch);
            return;
        }
        if (!accepts(ch)) {
            give_up_pending();
            if (!accepts(ch)) {
                keep_key(ch);
                return;
            }
        }
        pending[pending_length++] = ch;
        if (ch == 'R') finish();
    }
    void finish() {
        int index = 0;
        values[0] = values[1] = 0;
        for (size_t i = 2; i + 1 < pending_length; ++i) {
            if (pending[i] == ';') {
                index = 1;
            } else {
                values[index] = values[index] * 10 + (pending[i] - '0');
            }
        }
        pending_length = 0;
        done = true;
    }
};

long milliseconds_now() {
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Asks the terminal where the cursor is; true when it answered in time.
bool ask_terminal() {
    bool testing = report_out_fd >= 0 && report_in_fd >= 0;
    int out = testing ? report_out_fd : internal::original_handle(1);
    int in = testing ? report_in_fd : internal::original_handle(0);
    if (!testing && (!::isatty(out) || !::isatty(in))) return false;
    static constexpr char request[] = "\x1b[6n";
    if (testing) {
        if (::write(out, request, sizeof request - 1) < 0) return false;
    } else {
        internal::screen_write(request, sizeof request - 1);
    }
    ReportReader reader;
    long deadline = milliseconds_now() + report_timeout_ms;
    while (!reader.done && reader.key_count < sizeof reader.keys) {
        long left = deadline - milliseconds_now();
        if (left <= 0) break;
        struct pollfd wait {
            in, POLLIN, 0
        };
        int ready = host::poll(&wait, 1, static_cast<int>(left));
        if (ready <= 0 || !(wait.revents & POLLIN)) break;
        char byte;
        if (host::read(in, &byte, 1) != 1) break; // one byte at a time: the rest stays queued
        reader.feed(byte);
    }
    reader.give_up_pending();
    if (reader.key_count > 0) internal::push_input(reader.keys, reader.key_count);
    if (!reader.done) return false;
    place(reader.values[0] - 1, reader.values[1] - 1);
    return true;
}

} // namespace

int video_active_page() {
    return 0;
}

// Every service writes the output still held first, so that the cursor
// model has seen every byte before it answers or moves.
void read_cursor(int, int* row, int* column) {
    flush_output();
    refresh_geometry();
    if (stale && !silent_terminal) {
        if (!ask_terminal()) silent_terminal = report_out_fd < 0;
    }
    stale = false;
    if (row) *row = model.row;
    if (column) *column = model.column;
}

void set_cursor(int, int row, int column) {
    flush_output();
    refresh_geometry();
    row = clamp(row, 0, rows - 1);
    column = clamp(column, 0, columns - 1);
    video_write(cursor_position(row, column));
    place(row, column); // also when the bytes are not tracked: the position is exact
    stale = false;
}

// Blanks the window when lines is 0 (or covers it); otherwise scrolls a
// window of the full width up by lines with a scroll region. A narrower
// window cannot have its text moved on a terminal, so it is blanked.
// A window from row 0 to row 24 covers the terminal's whole height, and one
// reaching column 79 its whole width, so that clearing the PC's screen
// clears a larger terminal too.
void scroll_up(int lines, int attribute, int top, int left, int bottom, int right) {
    flush_output();
    refresh_geometry();
    if (top == 0 && bottom >= bios_rows - 1) bottom = rows - 1;
    if (right >= bios_columns - 1) right = columns - 1;
    top = clamp(top, 0, rows - 1);
    bottom = clamp(bottom, 0, rows - 1);
    left = clamp(left, 0, columns - 1);
    right = clamp(right, 0, columns - 1);
    if (top > bottom || left > right) return;
    std::string colours = attribute_sgr(attribute);
    std::string out = colours + "\x1b"
                                "7";
    bool full_width = left == 0 && right == columns - 1;
    if (lines > 0 && lines <= bottom - top && full_width) {
        char region[32];
        std::snprintf(region, sizeof region, "\x1b[%d;%dr", top + 1, bottom + 1);
        out += region + cursor_position(bottom, 0) + std::string(static_cast<size_t>(lines), '\n');
        out += "\x1b[r";
    } else if (full_width && top == 0 && bottom == rows - 1) {
        out += "\x1b[2J";
    } else {
        for (int row = top; row <= bottom; ++row) {
            out += cursor_position(row, left);
            if (right == columns - 1) {
                out += "\x1b[K";
            } else {
                out.append(static_cast<size_t>(right - left + 1), ' ');
            }
        }
    }
    out += "\x1b"
           "8";
    if (!colours.empty()) out += "\x1b[0m";
    video_write(out);
}

void capture_video(std::string* sink) {
    video_sink = sink;
    geometry_asked = false;
}

void set_screen_size(int screen_rows, int screen_columns) {
    fixed_rows = screen_rows;
    fixed_columns = screen_columns;
    refresh_geometry();
}

void set_cursor_model(int row, int column) {
    model = Model();
    place(row, column);
    model.saved_row = model.row;
    model.saved_column = model.column;
    stale = false;
    silent_terminal = false;
    // At the start of a row nothing stands before the cursor; anywhere else
    // what does is not known.
    forget_row_text();
    row_text_known = model.column == 0;
}

void video_report_fds(int out_fd, int in_fd) {
    report_out_fd = out_fd;
    report_in_fd = in_fd;
}

void text_end_position(std::string_view bytes, int screen_columns, int* row, int* column) {
    Model kept = model;
    int kept_rows = rows, kept_columns = columns;
    bool kept_known = row_text_known;
    std::string kept_text;
    kept_text.swap(row_text);
    model = Model();
    rows = 1 << 20;
    columns = screen_columns > 0 ? screen_columns : 1;
    for (char ch : bytes) track_byte(static_cast<unsigned char>(ch));
    *row = model.row;
    *column = model.wrap_pending ? columns : model.column;
    model = kept;
    rows = kept_rows;
    columns = kept_columns;
    row_text.swap(kept_text);
    row_text_known = kept_known;
}

void screen_size(int* screen_rows, int* screen_columns) {
    refresh_geometry();
    *screen_rows = rows;
    *screen_columns = columns;
}

bool screen_line_text(std::string* text) {
    flush_output();
    if (!row_text_known) return false;
    *text = row_text;
    return true;
}

void set_resize_handler(void (*handler)()) {
    resize_handler = handler;
}

namespace internal {

void cursor_track(const char* data, size_t size) {
    if (!geometry_asked) refresh_geometry();
    for (size_t i = 0; i < size; ++i) {
        unsigned char ch = static_cast<unsigned char>(data[i]);
        track_byte(ch);
        note_row_byte(ch);
    }
}

void cursor_stale() {
    stale = true;
    forget_row_text();
}

void watch_screen_size() {
    if (resize_pipe[0] >= 0 || term::ignored_at_start(SIGWINCH)) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    // Above the standard handles, which may be closed at start: the pipe must
    // never stand in for one of them.
    for (int i = 0; i < 2; ++i) {
        int moved = ::fcntl(fds[i], F_DUPFD_CLOEXEC, 10);
        ::close(fds[i]);
        fds[i] = moved;
    }
    if (fds[0] < 0 || fds[1] < 0) {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
        return;
    }
    for (int fd : fds) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    resize_pipe[0] = fds[0];
    resize_pipe[1] = fds[1];
    struct sigaction sa;
    sa.sa_handler = on_resize;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &sa, nullptr);
}

int screen_size_fd() {
    return resize_pipe[0];
}

void take_screen_resize() {
    if (resize_pipe[0] < 0) return;
    char bytes[64];
    bool resized = false;
    while (host::read(resize_pipe[0], bytes, sizeof bytes) > 0) resized = true;
    if (!resized) return;
    geometry_asked = false;
    stale = true; // the terminal may have moved its text about
    if (resize_handler) resize_handler();
}

} // namespace internal

} // namespace dos
