// The start-up settings: the stores of the five command-line options, the
// macro file name among them, read by start-up, the environment, the
// pipeline and the commands.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shell {

// Reads the command line into the stores (the listing of legal options on
// an illegal letter shows the values in force).
void parse_settings(int argc, char** argv);

bool permanent_mode();
uint16_t lname_space();
void set_lname_space(uint16_t size);
bool ibm_option();
bool no_redirection();

// The macro file name store: at most 65 characters and a terminator; an
// empty name means that there is no macro file.
constexpr size_t macro_file_size = 66;
char* macro_file();

// Every store back to its default (for tests).
void settings_reset();

} // namespace shell
