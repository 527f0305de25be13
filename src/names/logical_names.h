// Logical names: the user's word substitutions, with "!" wildcards, in one
// packed table (name NUL value NUL ...) allocated once at start-up.
#pragma once

#include <cstdint>

namespace names {

// 0 allocated, 1 no memory, 2 a table exists already.
int lname_init(uint16_t size);
// The entry (its name; the value follows the name's NUL) or nullptr.
const char* lname_find(const char* name);
// Removes name and, when value is given, appends it; 1 when it did not fit.
int lname_define(const char* name, const char* value);
// The replacement of one word, or word itself (the same pointer) when no
// entry matches. A wildcard result lives in a static store of 81 characters
// and is cut to it.
const char* lname_lookup(const char* word);
// Rewrites the line (134-byte store) in place and returns it. A word of more
// than 65 characters stays as it is. A rewritten line that would exceed 133
// characters (or a cut wildcard result), and an expansion still changing
// after 16 passes (a name defined as itself), are refused: a message, code
// 1017 or 1016, and the line left empty.
char* lname_expand(char* line);
// flag 0: restart the walk, nullptr; otherwise the next entry or nullptr.
const char* lname_next(int flag);

// Frees the table (for tests).
void lname_reset();

} // namespace names
