// The generic command-line option parser: "-" then option letters, a value
// written straight after its letter ("-l4096", "-mtools.hob"). A letter not
// in the table stops the parse with a complaint and the listing of every
// legal option with its current value, on the standard error stream.
#pragma once

#include <cstddef>
#include <cstdint>

namespace support {

// Value types of an option row (bits 7 to 10 of the row's first word), with
// the object the row's variable must point at. Types 4 and 7 to 15 are not
// valid: their use prints an internal error and they are left out of the
// listing.
enum OptionType : uint16_t {
    OptNumber = 0,   // int16_t (or uint16_t, which sees -1 as 65535)
    OptSwitch = 1,   // uint16_t (or int16_t), set to 1
    OptChar = 2,     // char
    OptText = 3,     // const char*, set to point into the argument
    OptPath = 5,     // const char*, as OptText
    OptTextCopy = 6, // char[store_size]; a longer value is cut to store_size - 1
};

constexpr uint16_t option_word(char letter, uint16_t type) {
    return static_cast<uint16_t>((letter & 0x7F) | (type << 7));
}

struct OptionRow {
    uint16_t letter_and_type;
    void* variable;
    const char* description;
    void (*after)(void* variable); // nullptr for none
    size_t store_size;             // room of an OptTextCopy store, terminator included
};

// Returns 1 plus the number of arguments that are not options (moved to
// positions 1, 2, ... of arguments), or 0 when a letter is not in the table.
int parse_options(int count, char** arguments, const OptionRow* table, size_t rows);

const OptionRow* find_option(int letter, const OptionRow* table, size_t rows);
// Applies the option whose letter is at position; returns where the scan of
// the argument goes on.
const char* apply_option(const OptionRow* row, const char* position);
// Reads a number (decimal, 0 octal, 0x hexadecimal, optional "-"), 16-bit
// wrapping; moves *position behind it.
int16_t scan_number(const char** position);
void option_usage(const OptionRow* table, size_t rows);

} // namespace support
