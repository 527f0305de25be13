// Word splitting and the two substitutions of "%" references.
#pragma once

#include <cstddef>

namespace shell {

constexpr int word_slots = 20;

// Cuts line into words (only blank and tab end a word; a terminator is
// written after each); slots past the last word point at the line's
// terminator. Returns the number of words, at most slots; words beyond the
// last slot stay joined to the last stored word.
int split_words(char* line, char** vector, int slots);

// Replaces %NAME% references of a typed line (134-byte store). A result that
// does not fit the store is refused: message, code 1014, and the line empty.
void subst_env(char* line);

// Replaces %0-%9, %*, %< (shift) and %NAME% in a macro body line, reading
// and possibly shifting vector (20 slots). Refused as subst_env when too
// long.
void subst_args(char* line, char** vector);

// The same into a store of dst_size bytes from template (used by `set` to
// join words); returns 1 when the result fitted, 0 when it was cut.
int subst_args_into(char* dst, size_t dst_size, const char* text, char** vector);

} // namespace shell
