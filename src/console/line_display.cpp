// The edited line on the screen.
//
// Positions are cells (a row counted from the row where the line starts, a
// column); the text's characters are laid out from the start column as the
// terminal lays them out: a character that does not fit in what is left of
// a row goes to the start of the next one. Two places matter for a byte
// position: where printing from it begins (after the character before it;
// the start of the next row when that filled its row) and where the cursor
// stands on it (on the character there, which may itself have gone on to
// the next row because it is wide).
//
// A text that fits on its first row is drawn with the row operations of the
// screen (cur_save, the text, cur_restore, cur_left and cur_right, erase_eol)
// exactly as the editor always drew. Otherwise:
//   - the cursor moves by rows (ESC [ n A, ESC [ n B) and columns, or through
//     the BIOS in IBM mode;
//   - the text is printed from the first changed character and the terminal
//     wraps it; before a wide character that would not fit, a blank fills the
//     row's last column;
//   - printing that ends in the row's last column is followed by a blank and
//     a CR, so that the cursor stands at the start of the next row and not in
//     the terminal's "next character wraps" state;
//   - what is left of a longer old text is erased with erase_eol or, when it
//     reached further rows, erase_rows.
//
// On a change of the terminal's width, terminals today rewrap the row of the
// prompt and the line as they rewrap any long row; the cursor's row in that
// rewrapped text is found, the cursor goes to its start, and the prompt's
// row and the line are drawn again below. In that text a blank written to
// fill a row's end stays a cell (tmux and VTE keep every cell written), while
// a column the terminal left empty itself, before a wide character of the
// prompt, is dropped.
#include "console/line_display.h"

#include <cstring>
#include <string>

#include "console/con_output.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "support/dos_console.h"
#include "support/dos_video.h"
#include "support/utf8_text.h"

namespace console {
namespace {

constexpr int text_capacity = 256;

struct Cell {
    int row = 0;
    int col = 0;
};

bool drawing = true; // standard input is a terminal: the line is shown
bool active = false; // a line is being edited
int width = 80;
int start_col = 0;
std::string prompt_row; // what stood before the line on its row
bool prompt_known = false;

char shown[text_capacity];
int shown_size = 0;
int cursor = 0;

support::TextChar char_at(const char* text, int size, int pos) {
    return support::text_char(text + pos, static_cast<size_t>(size - pos));
}

// Where printing text[pos..] begins: after the characters before pos.
Cell print_start(const char* text, int size, int pos) {
    Cell at{0, start_col};
    for (int i = 0; i < pos;) {
        support::TextChar c = char_at(text, size, i);
        if (c.columns > 0 && at.col + c.columns > width) at = {at.row + 1, 0};
        at.col += c.columns;
        i += static_cast<int>(c.size);
    }
    if (at.col >= width) at = {at.row + 1, 0};
    return at;
}

// Where the cursor stands on byte pos: on the character there.
Cell cursor_cell(const char* text, int size, int pos) {
    Cell at = print_start(text, size, pos);
    if (pos < size) {
        support::TextChar c = char_at(text, size, pos);
        if (c.columns > 0 && at.col + c.columns > width) at = {at.row + 1, 0};
    }
    return at;
}

// The start of the last character of text (a mark of no width included in
// the one before it).
int previous_char(const char* text, int size) {
    int last = 0;
    for (int i = 0; i < size;) {
        support::TextChar c = char_at(text, size, i);
        if (c.columns > 0 || i == 0) last = i;
        i += static_cast<int>(c.size);
    }
    return last;
}

bool one_row(const char* text, int size) {
    return print_start(text, size, size).row == 0;
}

void move(Cell from, Cell to) {
    if (from.row == to.row && from.col == to.col) return;
    if (ibm_mode()) {
        int row = 0, col = 0;
        bios_get_cursor(&row, &col);
        bios_set_cursor(row + to.row - from.row, to.col);
        return;
    }
    if (to.row < from.row) cur_up(from.row - to.row);
    if (to.row > from.row) cur_down(to.row - from.row);
    if (to.col < from.col) cur_left(from.col - to.col);
    if (to.col > from.col) cur_right(to.col - from.col);
}

// The bytes that draw text[from..end) from print_start(from): the text,
// and before a wide character that does not fit in what is left of its row
// the blanks that fill the row (the one before the character at end
// included). *at is where the cursor stands after them, before the step to
// the next row when the last column was written.
std::string drawn(const char* text, int size, int from, int end, Cell* at) {
    std::string out;
    *at = Cell{0, start_col};
    for (int i = 0; i < size;) {
        support::TextChar c = char_at(text, size, i);
        if (c.columns > 0 && at->col + c.columns > width) {
            if (i >= from && at->col < width) out.append(static_cast<size_t>(width - at->col), ' ');
            *at = {at->row + 1, 0};
        }
        if (i >= end) break;
        if (i >= from) out.append(text + i, c.size);
        at->col += c.columns;
        i += static_cast<int>(c.size);
    }
    return out;
}

// Prints text[from..], the cursor standing at print_start(from), and leaves
// the cursor at print_start(size): a row filled to its end is followed by a
// blank and a CR.
void print_rest(const char* text, int size, int from) {
    Cell at;
    std::string out = drawn(text, size, from, size, &at);
    if (at.col >= width && size > from) out += " \r";
    if (!out.empty()) con_printf("%s", out.c_str());
}

void keep(const char* text, int size, int pos) {
    std::memcpy(shown, text, static_cast<size_t>(size));
    shown[size] = '\0';
    shown_size = size;
    cursor = pos;
}

// The first byte from which the two texts may be drawn differently: the
// last place at or before from where both have a character boundary (a
// change can join or part the bytes of a character before it).
int common_start(const char* text, int size, int from) {
    int best = 0;
    for (int a = 0, b = 0; a <= from && b <= from;) {
        if (a == b) {
            best = a;
            if (a >= shown_size || b >= size) break;
            a += static_cast<int>(char_at(shown, shown_size, a).size);
            b += static_cast<int>(char_at(text, size, b).size);
        } else if (a < b) {
            if (a >= shown_size) break;
            a += static_cast<int>(char_at(shown, shown_size, a).size);
        } else {
            if (b >= size) break;
            b += static_cast<int>(char_at(text, size, b).size);
        }
    }
    return best;
}

// Across rows: from s on the text is printed again, the rest of the old one
// erased, and the cursor put at pos.
void redraw_rows(const char* text, int size, int pos, int s) {
    Cell old_end = print_start(shown, shown_size, shown_size);
    move(cursor_cell(shown, shown_size, cursor), print_start(text, size, s));
    print_rest(text, size, s);
    Cell end = print_start(text, size, size);
    if (old_end.row > end.row) {
        erase_rows(old_end.row - end.row);
    } else if (old_end.row == end.row && old_end.col > end.col) {
        erase_eol();
    }
    move(end, cursor_cell(text, size, pos));
}

void edit(const char* text, int size, int pos, int from) {
    int s = common_start(text, size, from);
    if (!one_row(shown, shown_size) || !one_row(text, size)) {
        redraw_rows(text, size, pos, s);
        return;
    }
    Cell at = print_start(text, size, s);
    move(cursor_cell(shown, shown_size, cursor), at);
    int blanks = print_start(shown, shown_size, shown_size).col - print_start(text, size, size).col;
    cur_save();
    con_printf("%s", text + s);
    for (; blanks > 0; --blanks) con_printf(" ");
    cur_restore();
    move(at, cursor_cell(text, size, pos));
}

void show(const char* text, int size) {
    Cell from = cursor_cell(shown, shown_size, cursor);
    if (one_row(shown, shown_size) && one_row(text, size)) {
        move(from, Cell{0, start_col});
        erase_eol();
        con_printf("%s", text);
        return;
    }
    Cell start = print_start(text, size, 0);
    move(from, start);
    erase_rows(print_start(shown, shown_size, shown_size).row - start.row);
    print_rest(text, size, 0);
}

// At the end of the text: one character more, or the last one taken back.
void echo(const char* text, int size) {
    if (size > shown_size) {
        print_rest(text, size, shown_size);
        return;
    }
    Cell end = print_start(shown, shown_size, shown_size);
    if (one_row(shown, shown_size)) {
        int columns = end.col - print_start(text, size, size).col;
        cur_left(columns);
        for (int i = 0; i < columns; ++i) dos::stream_putc(' ');
        cur_left(columns);
        return;
    }
    Cell removed = cursor_cell(shown, shown_size, size);
    move(end, removed);
    erase_rows(end.row - removed.row);
    move(removed, print_start(text, size, size));
}

// The prompt's row and the text from the start of an empty row; the cursor
// ends at its place in the text.
void draw_all() {
    start_col = 0;
    if (prompt_known) {
        dos::stream_write(prompt_row);
        int row = 0;
        dos::text_end_position(prompt_row, width, &row, &start_col);
        if (start_col >= width) {
            dos::stream_write(" \r");
            start_col = 0;
        }
    }
    print_rest(shown, shown_size, 0);
    move(print_start(shown, shown_size, shown_size), cursor_cell(shown, shown_size, cursor));
}

// The terminal has a new width: it has rewrapped the prompt's row and the
// line, and the cursor is on the row where its character went.
void resized() {
    int rows = 0, columns = 0;
    dos::screen_size(&rows, &columns);
    if (!active || columns == width || columns <= 0) return;
    // The blanks that filled a row's end before a wide character are cells
    // of the row like the text (a column the terminal left empty itself it
    // drops when it rewraps, as in the prompt): they count.
    std::string before =
        prompt_known ? prompt_row : std::string(static_cast<size_t>(start_col), ' ');
    Cell at;
    std::string all = before + drawn(shown, shown_size, 0, shown_size, &at);
    before += drawn(shown, shown_size, 0, cursor, &at);
    int row = 0, col = 0, last_row = 0;
    dos::text_end_position(before, columns, &row, &col);
    // The cursor's character goes on to the next row when the last column
    // was written or when it is wide and does not fit in what is left.
    int needs = cursor < shown_size ? char_at(shown, shown_size, cursor).columns : 0;
    if (col >= columns || col + needs > columns) ++row;
    dos::text_end_position(all, columns, &last_row, &col);
    width = columns;
    if (ibm_mode()) {
        int now_row = 0, now_col = 0;
        bios_get_cursor(&now_row, &now_col);
        bios_set_cursor(now_row - row, 0);
    } else {
        dos::stream_putc('\r');
        if (row > 0) cur_up(row);
    }
    erase_rows(last_row + 1);
    if (!prompt_known && start_col > 0) {
        start_col = start_col < width ? start_col : width - 1;
        cur_right(start_col);
        print_rest(shown, shown_size, 0);
        move(print_start(shown, shown_size, shown_size), cursor_cell(shown, shown_size, cursor));
    } else {
        draw_all();
    }
    dos::stream_flush();
}

// Before the newline that ends the line (or starts a listing): the cursor
// goes to the line's last row. When the text filled that row to its end,
// the cursor stood at the start of the next one: it goes back, and the last
// character is written again after an erase, so that the row does not go
// on into the next one (terminals join such rows when they copy or rewrap
// them).
void leave_line() {
    if (one_row(shown, shown_size)) return;
    Cell at = cursor_cell(shown, shown_size, cursor);
    Cell end = print_start(shown, shown_size, shown_size);
    if (end.col != 0 || shown_size == 0) {
        move(at, Cell{end.row, at.col});
        return;
    }
    int last = previous_char(shown, shown_size);
    Cell last_cell = cursor_cell(shown, shown_size, last);
    move(at, last_cell);
    erase_eol();
    con_printf("%s", shown + last);
}

} // namespace

void display_begin() {
    drawing = editor_shows_input();
    set_silent(!drawing);
    if (!drawing) {
        // Nothing is drawn: neither the screen's width nor its row matters.
        keep("", 0, 0);
        active = true;
        dos::set_resize_handler(nullptr);
        return;
    }
    int rows = 0;
    dos::screen_size(&rows, &width);
    if (width < 1) width = 1;
    prompt_known = dos::screen_line_text(&prompt_row);
    start_col = 0;
    if (prompt_known) {
        int row = 0;
        dos::text_end_position(prompt_row, width, &row, &start_col);
    }
    if (start_col >= width) {
        // The prompt filled its row: the line starts on the next one.
        if (drawing) dos::stream_write(" \r");
        start_col = 0;
    }
    keep("", 0, 0);
    active = true;
    dos::set_resize_handler(drawing ? resized : nullptr);
}

void display_end() {
    active = false;
    set_silent(false);
    dos::set_resize_handler(nullptr);
    if (drawing) leave_line();
}

void display_text(const char* text, int pos, Redraw how, int from) {
    int size = static_cast<int>(std::strlen(text));
    if (size >= text_capacity) size = text_capacity - 1;
    if (pos > size) pos = size;
    if (drawing) {
        switch (how) {
        case Redraw::Edit:
            edit(text, size, pos, from);
            break;
        case Redraw::Show:
            show(text, size);
            pos = size;
            break;
        case Redraw::Echo:
            echo(text, size);
            pos = size;
            break;
        }
    }
    keep(text, size, pos);
}

void display_move(int pos) {
    if (pos < 0) pos = 0;
    if (pos > shown_size) pos = shown_size;
    if (drawing) move(cursor_cell(shown, shown_size, cursor), cursor_cell(shown, shown_size, pos));
    cursor = pos;
}

// Below the line the cursor is no longer the line's: a resize until the
// line is drawn again changes nothing but the width it is drawn at.
void display_move_below() {
    if (!drawing) return;
    leave_line();
    dos::stream_putc('\n');
    active = false;
}

void display_redraw() {
    if (!drawing) return;
    int rows = 0;
    dos::screen_size(&rows, &width);
    if (width < 1) width = 1;
    draw_all();
    active = true;
}

int display_columns() {
    return width;
}

int text_columns(const char* text, int size) {
    int columns = 0;
    for (int i = 0; i < size && text[i] != '\0';) {
        support::TextChar c = char_at(text, size, i);
        columns += c.columns;
        i += static_cast<int>(c.size);
    }
    return columns;
}

} // namespace console
