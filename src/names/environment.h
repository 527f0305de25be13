// The shell's own environment block (DOS format: NAME=VALUE strings each
// ended by NUL, then one more NUL), handed to every child by segment.
#pragma once

#include <cstddef>
#include <cstdint>

namespace names {

// The room of a fresh block, and what a copy of the parent's gets beyond
// the parent's entries; no block is larger than DOS allows an environment.
constexpr size_t env_room = 2001;
constexpr size_t env_room_max = 32768;

// Builds the block: a copy of the parent's with 2,001 bytes of room beyond
// its entries (up to 32,768 bytes in all), or a fresh one of 2,001 bytes
// holding MFILE=<macro file> (option -p, or no parent environment). The host
// variables that did not fit in the parent's block are named once on the
// standard error stream.
void env_init();
// The room of the block, its final NUL included.
size_t env_capacity();

// The value of name (folded to upper case in place), or nullptr. Points into
// the block until the next env_set.
char* env_get(char* name);
// The same for a name that must not change (copied and folded).
const char* env_lookup(const char* name);
// The same for the length characters at name (a name in a line); nullptr
// for a name of a line's length or more.
const char* env_find(const char* name, size_t length);

// Removes name and, unless value is null or empty, appends NAME=value.
// Returns 0, or 1 when the entry does not fit the block (code 1012) or the
// name holds "=" (code 1018): then a message is printed and the block is
// unchanged (the old entry kept).
int env_set(char* name, const char* value);

uint16_t env_segment();
// The first entry of the block (entries follow each other to the empty one).
const char* env_first();

} // namespace names
