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
// entry matches.
const char* lname_lookup(const char* word);
// Rewrites the line (134-byte store) in place and returns it.
char* lname_expand(char* line);
// flag 0: restart the walk, nullptr; otherwise the next entry or nullptr.
const char* lname_next(int flag);

void set_cmd(int count, char** words);
void showl_cmd(int count, char** words);

// Frees the table (for tests).
void lname_reset();

} // namespace names
