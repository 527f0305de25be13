// The line editor with its 16-line history and the save mode.
#pragma once

#include <string>
#include <vector>

#include "console/completion.h"

namespace console {

// Longest line the editor keeps (a history slot holds it and a terminator).
constexpr int max_line = 132;
// Lines the history keeps.
constexpr int history_slots = 16;

// Reads one line with editing and history into line (at least 134 bytes).
// On return line holds the text without a line end, and a newline has been
// written to the standard-output stream.
// purpose tells what Tab completes: a command line, or file names (?input).
void edit_line(char* line, CompleteFor purpose = CompleteFor::Command);

// True when the editor shows what is typed: the shell's standard input is a
// terminal. Otherwise (a script from a pipe or a file) it writes nothing, no
// echo, no cursor control, no bell, and no prompt is shown.
bool editor_shows_input();

// Puts lines (oldest first) in the history as if each had been accepted
// with Enter: at most the last 16, each cut to 132 characters; empty ones
// are left out.
void history_load(const std::vector<std::string>& lines);

// Empties the history and resets the editor's state (for tests).
void editor_reset();

// Read access to the history (for tests): the text of slot 0 (oldest) to 15,
// the number of slots in use, and the slot the next line starts on.
const char* history_slot(int slot);
int history_count();
int history_index();

} // namespace console
