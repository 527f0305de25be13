// A small terminal model that turns the bytes a shell wrote into the screen a
// user would read, so that most cases need not spell out cursor bookkeeping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// A change of the terminal's size after the first `offset` bytes of output.
struct Resize {
    size_t offset = 0;
    int columns = 80;
    int rows = 25;
};

struct ScreenOptions {
    int columns = 80;
    int rows = 25;
    // Each row as the screen shows it (a case that sets its size), rather
    // than the rows a long line was wrapped into joined again.
    bool physical_rows = false;
    // The bytes are UTF-8 text (the case's locale names UTF-8).
    bool utf8 = false;
    std::vector<Resize> resizes; // in the order of their offsets
};

// Renders output on a terminal of the given width that wraps as terminals
// do (a character written in the last column leaves the cursor there, the
// next one goes to the start of the next row; a wide character that does
// not fit goes on whole) and has no scrolling limit: rows that leave the
// top of the screen stay above it.
//
// Printable bytes, bytes 128-255 (or, with UTF-8, the characters they make:
// a wide one takes two cells, a combining mark joins the cell before), a
// tab (one '\t' cell) and any other control byte not listed below are
// written at the cursor; CR goes to column 0, LF one row down in the same
// column, BS one column left, BEL is ignored; ESC 7 / ESC 8 save and restore
// the cursor, ESC [ n A, B, C and D move it up, down, right and left (n
// defaults to 1; up stops at the top of the screen, left and right at its
// edges), ESC [ K erases to the end of the row; with physical_rows also
// ESC [ r ; c H puts the cursor at row r, column c of the screen, and
// ESC [ 6 n and ESC [ ... m show nothing. Every other escape sequence is written into the row as
// its characters (the ESC byte itself takes one cell).
//
// A resize rewraps the rows a long line was wrapped into to the new width,
// as terminals do today, and keeps the cursor on its character.
//
// The result is the rows with trailing blanks removed and trailing empty
// rows dropped, joined by "\n"; unless physical_rows is set, the rows of
// one wrapped line are first joined into one.
std::string render_screen(std::string_view output, const ScreenOptions& options = {});

} // namespace e2e
