// The line editor with its 16-line history and the save mode.
#pragma once

namespace console {

// Longest line the editor keeps (a history slot holds it and a terminator).
constexpr int max_line = 132;

// Reads one line with editing and history into line (at least 134 bytes).
// On return line holds the text without a line end, and a newline has been
// written to the standard-output stream.
void edit_line(char* line);

// Empties the history and resets the editor's state (for tests).
void editor_reset();

} // namespace console
