// The IBM PC video BIOS (interrupt 10h), emulated on the terminal with ANSI
// sequences. The layer keeps its own model of the cursor from the bytes it
// writes to the terminal (printable characters, CR, LF, BS and its own
// sequences); where the model may be stale (a child has written to the
// terminal) it may ask a real terminal for the position.
//
//   0Fh video_active_page   03h read_cursor   02h set_cursor   06h scroll_up
//
// Screen geometry: 80 columns (0-79), 25 rows (0-24).
#pragma once

namespace dos {

// 0Fh: BH, the active display page (always 0 here).
int video_active_page();
// 03h: the cursor's row and column on page.
void read_cursor(int page, int* row, int* column);
// 02h: moves the cursor on page.
void set_cursor(int page, int row, int column);
// 06h with AL = 0: blanks the window with attribute; the cursor does not move.
void scroll_up(int lines, int attribute, int top, int left, int bottom, int right);

} // namespace dos
