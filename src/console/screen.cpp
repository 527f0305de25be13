// Screen control. Without IBM mode every operation writes its control
// sequence to the standard-output stream and flushes it:
//   ESC 7        save cursor
//   ESC 8        restore cursor
//   ESC [ n D    cursor left n columns (ESC on the stream, the rest by 02h)
//   ESC [ n C    cursor right n columns (likewise)
//   ESC [ K      erase from the cursor to the end of the line
//   ESC [ n A    cursor up n rows, ESC [ n B down n rows (the line editor's
//                moves across the rows of a long line); rows below the
//                cursor are erased as ESC 7, ESC [ K, then ESC [ B, CR and
//                ESC [ K for each row, ESC 8
//   BEL          the bell (not while the line editor is silent: standard
//                input is then no terminal)
// With IBM mode the video BIOS does the cursor work: 0Fh (active page),
// 03h (read cursor), 02h (set cursor), 06h (blank a window, attribute 07h).
#include "console/screen.h"

#include <cstring>

#include "console/con_output.h"
#include "console/line_editor.h"
#include "support/dos_console.h"
#include "support/dos_video.h"

namespace console {
namespace {

constexpr char esc = 27;
constexpr int blank_attribute = 0x07;
constexpr int last_column = screen_columns - 1;
constexpr int last_row = screen_rows - 1;
// Wider than any terminal: a longer move ends at the screen's edge anyway.
constexpr int max_move = 4096;

int ibm_flag = 0;
int insert_flag = 0;
bool silent = false;
long bell_count = 0;

// IBM mode: the position cur_save remembered, and the working position of
// the relative moves.
int saved_row = 0;
int saved_column = 0;
int work_row = 0;
int work_column = 0;

void put_sequence(char final_byte) {
    dos::stream_putc(esc);
    dos::stream_putc(final_byte);
    dos::stream_flush();
}

// The stream's bytes reach the screen before the BIOS acts on the cursor.
void sync_screen() {
    dos::stream_flush();
}

} // namespace

void con_bell() {
    ++bell_count;
    if (silent) return;
    dos::stream_putc(7);
    dos::stream_flush();
}

void cur_save() {
    if (ibm_flag) {
        bios_get_cursor(&saved_row, &saved_column);
    } else {
        put_sequence('7');
    }
}

void cur_restore() {
    if (ibm_flag) {
        bios_set_cursor(saved_row, saved_column);
    } else {
        put_sequence('8');
    }
}

// Moves stay within the row: a move past column 0 leaves the cursor where it
// is, a move past the last column stops there. The layer's set cursor keeps
// the column on the screen, so the last column is 79 on a PC's screen and
// the terminal's own on a wider one, where the text of a long line (a long
// prompt) goes on past column 79 and the cursor must follow it.
void cur_left(int n) {
    if (n <= 0) return;
    if (ibm_flag) {
        bios_get_cursor(&work_row, &work_column);
        if (n <= work_column) work_column -= n;
        bios_set_cursor(work_row, work_column);
        return;
    }
    dos::stream_putc(esc);
    con_printf("[%dD", n);
    dos::stream_flush();
}

void cur_right(int n) {
    if (n <= 0) return;
    if (ibm_flag) {
        bios_get_cursor(&work_row, &work_column);
        work_column += n < max_move ? n : max_move;
        bios_set_cursor(work_row, work_column);
        return;
    }
    dos::stream_putc(esc);
    con_printf("[%dC", n);
    dos::stream_flush();
}

namespace {

// Rows up (negative) or down: in IBM mode the BIOS cursor, kept on the
// screen; else ESC [ n A or ESC [ n B.
void cur_rows(int rows) {
    if (rows == 0) return;
    if (ibm_flag) {
        bios_get_cursor(&work_row, &work_column);
        bios_set_cursor(work_row + rows, work_column);
        return;
    }
    dos::stream_putc(esc);
    con_printf("[%d%c", rows < 0 ? -rows : rows, rows < 0 ? 'A' : 'B');
    dos::stream_flush();
}

} // namespace

void cur_up(int n) {
    if (n > 0) cur_rows(-n);
}

void cur_down(int n) {
    if (n > 0) cur_rows(n);
}

void erase_rows(int below) {
    if (below < 0) below = 0;
    if (ibm_flag) {
        bios_get_cursor(&work_row, &work_column);
        bios_clear_window(work_row, work_column, work_row, last_column);
        if (below > 0) bios_clear_window(work_row + 1, 0, work_row + below, last_column);
        return;
    }
    put_sequence('7');
    dos::stream_putc(esc);
    dos::stream_putc('[');
    dos::stream_putc('K');
    for (int i = 0; i < below; ++i) {
        dos::stream_putc(esc);
        dos::stream_putc('[');
        dos::stream_putc('B');
        dos::stream_putc('\r');
        dos::stream_putc(esc);
        dos::stream_putc('[');
        dos::stream_putc('K');
    }
    put_sequence('8');
}

void erase_eol() {
    if (ibm_flag) {
        bios_get_cursor(&work_row, &work_column);
        bios_clear_window(work_row, work_column, work_row, last_column);
        return;
    }
    dos::stream_putc(esc);
    dos::stream_putc('[');
    dos::stream_putc('K');
    dos::stream_flush();
}

long bells_rung() {
    return bell_count;
}

void set_silent(bool on) {
    silent = on;
}

int insert_mode() {
    return insert_flag;
}
void set_insert_mode(int on) {
    insert_flag = on ? 1 : 0;
}

int put_char_at(int ch, int pos, char* line) {
    int len = static_cast<int>(std::strlen(line));
    if (pos < 0 || pos > len || ch == 0) return 0;
    if (pos == len && len >= max_line) {
        con_bell(); // the line is full: nothing may lengthen it
        return 0;
    }
    line[len + 1] = '\0';
    if (insert_flag && pos < len) {
        // A full line keeps its length: its last character is lost.
        int last = len >= max_line ? max_line - 1 : len;
        std::memmove(line + pos + 1, line + pos, static_cast<size_t>(last - pos));
        if (len >= max_line) line[max_line] = '\0';
    }
    line[pos] = static_cast<char>(ch);
    cur_save();
    con_printf("%s", line + pos);
    cur_restore();
    cur_right(1);
    return 1;
}

void del_char(char* p) {
    if (*p == '\0') return;
    std::memmove(p, p + 1, std::strlen(p + 1) + 1);
    cur_save();
    con_printf("%s ", p);
    cur_restore();
}

void set_ibm_mode() {
    ibm_flag = 1;
}
int ibm_mode() {
    return ibm_flag;
}

void bios_get_cursor(int* row, int* column) {
    sync_screen();
    int page = dos::video_active_page();
    dos::read_cursor(page, row, column);
}

void bios_set_cursor(int row, int column) {
    sync_screen();
    int page = dos::video_active_page();
    dos::set_cursor(page, row, column);
}

void bios_clear_window(int top, int left, int bottom, int right) {
    sync_screen();
    dos::scroll_up(0, blank_attribute, top, left, bottom, right);
}

void bios_clear_screen() {
    bios_set_cursor(0, 0);
    bios_clear_window(0, 0, last_row, last_column);
}

void screen_reset() {
    ibm_flag = 0;
    insert_flag = 0;
    silent = false;
    saved_row = saved_column = 0;
    work_row = work_column = 0;
}

} // namespace console
