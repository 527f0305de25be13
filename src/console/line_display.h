// The line being edited on the screen. It starts where the prompt (or
// whatever else was written on its row) left the cursor and goes on across
// as many rows as it needs, at the width the terminal has now; with UTF-8
// text a character takes the columns it takes on the terminal.
//
// While the text fits on the row of its start, every change is drawn with
// the editor's own row operations (save, the rest, restore, a step), byte
// for byte; a text that reaches the row's end is drawn with moves across
// rows. When standard input is not a terminal nothing is drawn at all.
#pragma once

namespace console {

// How the screen follows a change of the text shown.
enum class Redraw {
    Edit, // the text changed from a place on: the rest drawn, the cursor moved
    Show, // a new text: to the start, erase, the whole text, the cursor at its end
    Echo, // a character added at the end, or the last one taken back
};

// Starts a line at the cursor: nothing is shown yet. Also follows the
// terminal when it changes its size while a key is awaited.
void display_begin();
// Ends the line: the cursor goes below it, where the newline that follows
// leaves the line whole on the screen; resizes are no longer followed.
void display_end();

// Brings the screen from the text shown to text (terminated, at most 255
// bytes), with the cursor at byte pos. For Edit, from is the byte where the
// change begins (the text before it is the same).
void display_text(const char* text, int pos, Redraw how, int from = 0);
// Moves the cursor to byte pos of the text shown.
void display_move(int pos);

// Puts the cursor at the start of the row below the text shown, for a
// listing; display_redraw then draws the line again below it.
void display_move_below();
// Draws the prompt's row (as it was when the line began) and the text shown
// again from the cursor, which stands at the start of an empty row, with the
// cursor back at its place in the text.
void display_redraw();
// The width of the screen in columns.
int display_columns();
// Columns the text takes (at most size bytes of it).
int text_columns(const char* text, int size);

} // namespace console
