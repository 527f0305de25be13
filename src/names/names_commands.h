// The commands of the names module: the `eset` statement over the
// environment block, and the built-in commands `set` and `showl` over the
// logical-name table.
#pragma once

#include <cstddef>

namespace names {

constexpr size_t eset_name_size = 80; // names of up to 79 characters

// The `eset` statement with the text after its keyword: lists the block, or
// sets NAME=value (the name folded to upper case, a PATH value too). A name
// of more than 79 characters is refused (message, code 1015).
void eset(const char* text);

// The built-in commands. A `set` value longer than 81 characters is refused
// (message, code 3004) and the old definition kept.
void set_cmd(int count, char** words);
void showl_cmd(int count, char** words);

} // namespace names
