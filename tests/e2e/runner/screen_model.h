// A small terminal model that turns the bytes a shell wrote into the screen a
// user would read, so that most cases need not spell out cursor bookkeeping.
#pragma once

#include <string>
#include <string_view>

namespace e2e {

// Renders output on a terminal without line wrap and without a scrolling
// limit. Printable bytes, bytes 128-255, a tab (one '\t' cell) and any other
// control byte not listed below are written at the cursor; CR goes to column
// 0, LF one row down in the same column, BS one column left, BEL is ignored;
// ESC 7 / ESC 8 save and restore the cursor, ESC [ n C and ESC [ n D move it
// (n defaults to 1), ESC [ K erases to the end of the row. Every other escape
// sequence is written into the row as its characters (the ESC byte itself
// takes one cell). The result is the rows with trailing blanks removed and
// trailing empty rows dropped, joined by "\n".
std::string render_screen(std::string_view output);

} // namespace e2e
