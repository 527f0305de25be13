// A macro name of up to 8 characters as one number: its bytes, first byte
// lowest, zero-padded, with the letters A-Z folded to a-z, so that names
// equal but for the case of those letters have the same key. A name holds
// no NUL, so the padding is no part of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace macro {

using NameKey = uint64_t;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a key holds its first byte lowest");

// The eight bytes of x with A-Z folded, all at once; upper (when given)
// gets a bit for each byte that was such a letter (bit i for byte i).
inline NameKey fold_key(uint64_t x, unsigned* upper = nullptr) {
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t high = 0x8080808080808080u;
    uint64_t low7 = x & ~high;
    uint64_t from_a = low7 + 0x3F * ones; // high bit: at least 'A'
    uint64_t past_z = low7 + 0x25 * ones; // high bit: above 'Z'
    uint64_t letters = from_a & ~past_z & ~x & high;
    if (upper != nullptr) {
        *upper = static_cast<unsigned>(((letters >> 7) * 0x0102040810204080u) >> 56);
    }
    return x | letters >> 2;
}

// The key of the first length (at most 8) characters of name.
inline NameKey name_key(const char* name, size_t length, unsigned* upper = nullptr) {
    uint64_t x = 0;
    for (size_t i = 0; i < length; ++i) x |= uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
    return fold_key(x, upper);
}

// A hash of a key, for a table of 2^bits slots.
inline size_t key_slot(NameKey key, unsigned bits) {
    return static_cast<size_t>(((key ^ (key >> 29)) * 0x9E3779B97F4A7C15u) >> (64 - bits));
}

} // namespace macro
