// What the line editor may ask about the terminal: its size.
#pragma once

namespace dos {

// The terminal's size, rows and columns; 25 and 80 when it does not say
// (standard output is no terminal).
void terminal_size(int* rows, int* columns);

} // namespace dos
