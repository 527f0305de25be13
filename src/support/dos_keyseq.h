// The key sequences terminals send, in one list: each with the PC scan code
// of the key it stands for. The layer hands a sequence of today's terminals
// on as the bytes of that key (0 and the scan code), a VT220 sequence as it
// came (the shell's key decoder reads those itself, from this same list),
// and the decoder turns a 0 and a scan code into the key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace dos {

// PC scan codes of the keys the shell knows.
namespace scan {
constexpr uint8_t f1 = 59;
constexpr uint8_t home = 71;
constexpr uint8_t up = 72;
constexpr uint8_t page_up = 73;
constexpr uint8_t left = 75;
constexpr uint8_t right = 77;
constexpr uint8_t end = 79;
constexpr uint8_t down = 80;
constexpr uint8_t page_down = 81;
constexpr uint8_t insert = 82;
constexpr uint8_t del = 83;
constexpr uint8_t control_left = 115;
constexpr uint8_t control_right = 116;
} // namespace scan

struct KeySequence {
    std::string_view sent; // what the terminal sends, ESC first
    uint8_t scan;          // the key it stands for
    bool vt220;            // the decoder reads it itself: it passes as sent
};

// Every sequence, the VT220 ones first.
std::span<const KeySequence> key_sequences();

enum class SequenceMatch {
    Whole,  // the bytes are one of the sequences: *key holds its bytes
    Prefix, // the bytes begin one of the sequences: more may follow
    None,   // no sequence begins so: the bytes pass unchanged
};

// Matches bytes (an ESC and what followed it) against the list; *key gets
// the bytes the shell is handed for a whole sequence.
SequenceMatch match_key_sequence(std::string_view bytes, std::string_view* key);

// The longest sequence of the list, in bytes.
constexpr size_t longest_key_sequence = 6;

} // namespace dos
