// What a child started by 4B00h is given: its arguments, made from the
// command tail, and its environment, read from a DOS environment block.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// The tail's words: split at blanks and tabs; double quotes group blanks into
// a word and are removed ("" is an empty word); a backslash is an ordinary
// character (it separates DOS path names).
std::vector<std::string> split_command_tail(std::string_view text);

// argv[1..] of a child. When the child is the command processor and the text
// begins with "/C" (either case), the words are "-c" and the rest of the text
// as one argument: what every POSIX shell expects.
std::vector<std::string> tail_arguments(std::string_view text, bool command_processor);

// The text of a command tail at far address tail (count byte, text, CR):
// the bytes after the count byte up to the first CR or NUL, at most
// max_tail_text of them. The count byte holds only the low 8 bits of a
// longer text, so the end is found from the text itself.
constexpr size_t max_tail_text = 4096;
std::string read_command_tail(uint32_t tail);

// The NAME=VALUE entries of the environment block at segment, in order, up to
// the empty entry that ends the block. The walk stops at DOS's 32 KiB limit;
// an entry cut by that limit is left out.
constexpr size_t max_environment = 32768;
std::vector<std::string> read_environment(uint16_t segment);

} // namespace dos
