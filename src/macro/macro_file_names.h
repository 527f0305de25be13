// The names of the macros a macro file holds, for name completion.
#pragma once

#include <string>
#include <vector>

namespace macro {

// Appends the name of every macro in file that a command line can call:
// 1 to 8 characters, none of them a blank or a character that ends a
// keyword. The file is only read; a file that cannot be opened, a pipe and
// a device add nothing. Names are given as the file first writes them, each
// once (letter case aside), in the order of the file.
void file_macro_names(const char* file, std::vector<std::string>& names);

} // namespace macro
