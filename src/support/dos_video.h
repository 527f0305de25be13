// The IBM PC video BIOS (interrupt 10h), emulated on the terminal with ANSI
// sequences. The layer keeps its own model of the cursor from the bytes it
// writes to the terminal (printable characters, CR, LF, BS and its own
// sequences); where the model may be stale (a child has written to the
// terminal) it may ask a real terminal for the position.
//
//   0Fh video_active_page   03h read_cursor   02h set_cursor   06h scroll_up
//
// Screen geometry: 80 columns (0-79), 25 rows (0-24); on a terminal that
// reports a larger size the cursor may go beyond, and a window from row 0 to
// row 24, or reaching column 79, extends to the terminal's edge.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// 0Fh: BH, the active display page (always 0 here).
int video_active_page();
// 03h: the cursor's row and column on page.
void read_cursor(int page, int* row, int* column);
// 02h: moves the cursor on page.
void set_cursor(int page, int row, int column);
// 06h with AL = 0: blanks the window with attribute; the cursor does not move.
// lines > 0 scrolls a full-width window up by that many rows instead.
void scroll_up(int lines, int attribute, int top, int left, int bottom, int right);

// ---- The line editor's view of the terminal ------------------------------
// The screen's size: the terminal's own, asked now (25 x 80 when it does
// not say, or while video output is captured; the test seam's size when
// one is set).
void screen_size(int* rows, int* columns);
// The bytes written to the terminal since the last CR or LF (the prompt's
// row, as far as it goes): false when they are not known (a child has run
// since, the cursor was moved to another row, more than 512 of them).
bool screen_line_text(std::string* text);
// Where bytes written from the start of a row of a terminal screen_columns
// wide leave the cursor: the rows it went down (wrapping as the terminal
// does) and its column, which is screen_columns when the row is full and
// the next character goes to the next row.
void text_end_position(std::string_view bytes, int screen_columns, int* row, int* column);
// Called, in the program's own flow, when the terminal's size has changed
// (SIGWINCH) while 07h waits for a key on it; nullptr for none.
void set_resize_handler(void (*handler)());

// ---- Test seams ---------------------------------------------------------
// Video output is appended to *sink instead of reaching the terminal (and
// tracked by the cursor model as the terminal's bytes are); nullptr ends it.
void capture_video(std::string* sink);
// The screen's size for the model; 0, 0 asks the terminal again (25 x 80
// when it does not say, or while video output is captured).
void set_screen_size(int rows, int columns);
// Puts the model's cursor (and its saved position) at row, column: no longer
// stale, and the terminal may be asked again. The bytes of the cursor's row
// are none at column 0, else not known.
void set_cursor_model(int row, int column);
// The cursor report is asked on out_fd and read from in_fd (a test's pipes)
// instead of the terminal; -1, -1 returns to the terminal.
void video_report_fds(int out_fd, int in_fd);

} // namespace dos
