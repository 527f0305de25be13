// The shell's own "<", ">" and ">>" redirection, kept by execution level.
#pragma once

namespace shell {

// Performs and removes the redirections of line; 0, or non-zero when an
// open failed (message and code 1010 or 1011 already given). host_line:
// the line goes to the command processor, which takes its own 2> and >&.
int redirect_line(char* line, bool host_line);
// Gives handles 1 and 0 back to the console when this level or an inner one
// redirected them.
void restore_console();
// Undoes every redirection, whatever level made it (the program is about to
// end), with the notice of output that could not all be written.
void restore_console_all();
// 1 while standard output is redirected by the shell.
int output_redirected();
void redirection_reset();

} // namespace shell
