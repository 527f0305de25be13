// The line execution pipeline: one command line prepared, classified and
// dispatched; with no line, the interactive loop.
#pragma once

namespace shell {

// line is a writable 134-byte store, or nullptr for the interactive loop
// (which returns only when the command processor cannot be started).
void execute_line(char* line);

// The execution level: 1 for typed lines, one more for each macro level.
int exec_level();
void set_exec_level(int level);
// The execution level back to 1, as at start (for tests).
void execution_reset();

// lname_expand over line unless it is a `set` or `showl` line.
void subst_names(char* line);

// The output of `write` and `writeln`, with its backslash escapes.
void write_escaped(const char* text);

// The DOS internal command names handed to the command processor, and the
// statement names, by index from 0; nullptr past the last.
const char* dos_command_name(int index);
const char* statement_name(int index);

} // namespace shell
