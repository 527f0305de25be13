// Start-up: banner, control-C trap, options, environment, IBM mode, logical
// names, the macro file report, "hobinit", then the interactive loop.
#pragma once

namespace shell {

// Runs the shell; returns only when the command processor cannot be started.
int start(int argc, char** argv);

// The control-C trap.
void install_break_trap();
int on_break();

} // namespace shell
