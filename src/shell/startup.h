// Start-up: banner, control-C trap, options, environment, IBM mode, logical
// names, the macro file report, "hobinit", then the interactive loop.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shell {

// Runs the shell; returns only when the command processor cannot be started.
int start(int argc, char** argv);

// The start-up settings of the five options.
bool permanent_mode();
uint16_t lname_space();
void set_lname_space(uint16_t size);
bool ibm_option();
bool no_redirection();

// The macro file name store: at most 65 characters and a terminator; an
// empty name means that there is no macro file.
constexpr size_t macro_file_size = 66;
char* macro_file();

// The control-C trap.
void install_break_trap();
int on_break();

} // namespace shell
