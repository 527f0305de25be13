// Screen control for the line editor: ANSI sequences on the standard-output
// stream, or the video BIOS when IBM mode is on.
//
// Sequences written without IBM mode:
//   ESC 7 (save cursor)  ESC 8 (restore cursor)  ESC [ n D (left)
//   ESC [ n C (right)    ESC [ K (erase to end of line)
//   ESC [ n A (up)       ESC [ n B (down)
#pragma once

namespace console {

// Screen geometry of IBM mode.
constexpr int screen_rows = 25;
constexpr int screen_columns = 80;

void con_bell();
// The bells asked for since start, the silent ones too (for tests).
long bells_rung();
// While on, the bell is not sounded: the line editor is silent when standard
// input is not a terminal.
void set_silent(bool on);
void cur_save();
void cur_restore();
void cur_left(int n);
void cur_right(int n);
void erase_eol();
// Across the rows of a long line: up or down n rows (the column stays), and
// erase from the cursor to the end of its row and the next `below` rows
// whole; the cursor stays.
void cur_up(int n);
void cur_down(int n);
void erase_rows(int below);

// Insert (1) or overwrite (0) mode of the line editor; 0 at start.
int insert_mode();
void set_insert_mode(int on);

// Puts ch at index pos of line (inserting or overwriting) and redraws from
// pos. The line is kept to at most 132 characters: a character that would
// lengthen a full line is refused with the bell. Returns 1 when ch was
// placed, 0 when it was refused.
int put_char_at(int ch, int pos, char* line);
// Removes the character at p from its line and redraws the rest. At the
// line's terminator it does nothing.
void del_char(char* p);

void set_ibm_mode();
int ibm_mode();

void bios_get_cursor(int* row, int* column);
void bios_set_cursor(int row, int column);
void bios_clear_window(int top, int left, int bottom, int right);
void bios_clear_screen();

// IBM mode off, overwrite mode, saved cursor at the origin (for tests).
void screen_reset();

} // namespace console
