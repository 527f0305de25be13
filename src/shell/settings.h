// The start-up settings: the stores of the five command-line options, the
// macro file name among them, read by start-up, the environment, the
// pipeline and the commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace shell {

// Reads the command line into the stores (the listing of legal options on
// an illegal letter shows the values in force).
void parse_settings(int argc, char** argv);

bool permanent_mode();
uint16_t lname_space();
void set_lname_space(uint16_t size);
bool ibm_option();
bool no_redirection();

// The macro file name as it was given (at most 65 characters), which mfile
// and the messages show; empty when there is no macro file.
constexpr size_t macro_file_size = 66;
const char* macro_file();
// The file that name is opened as: the name fixed to the directory that was
// current when it was set, so that changing directory never changes which
// file is read. Empty when there is no macro file.
const char* macro_file_path();
// Sets the macro file: name as given, path as it is to be opened. False
// (nothing changed) when name does not fit in 65 characters.
bool set_macro_file(const char* name, const std::string& path);
// The same with name fixed to the directory current now.
bool set_macro_file(const char* name);
// name fixed to the current drive and directory (see dos::full_name); name
// itself when it names no file (a drive that is not mapped).
std::string fixed_file_name(const char* name);

// Every store back to its default (for tests).
void settings_reset();

} // namespace shell
