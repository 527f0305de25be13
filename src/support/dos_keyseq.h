// The key sequences of today's terminals that the layer hands on as the bytes
// of the key the shell knows (the VT220 sequence, or 0 and the PC scan code).
#pragma once

#include <cstddef>
#include <string_view>

namespace dos {

enum class SequenceMatch {
    Whole,  // the bytes are one of the sequences: *key holds its bytes
    Prefix, // the bytes begin one of the sequences: more may follow
    None,   // no sequence begins so: the bytes pass unchanged
};

// Matches bytes (an ESC and what followed it) against the sequence table.
SequenceMatch match_key_sequence(std::string_view bytes, std::string_view* key);

// The longest sequence of the table, in bytes.
constexpr size_t longest_key_sequence = 5;

} // namespace dos
