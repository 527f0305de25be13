// The index of the logical-name table: what a walk of the table in its order
// would find for a word, found by hashing instead.
//
// An entry can match a word in two ways: exactly (the word is its whole
// name), or as a wildcard at a "!" of its name (the word begins with the
// name's text before that "!", and the word's character there is not a "!"
// too). The index keeps each whole name, and each text in front of a "!" of
// a name; for every such text, the first entry in table order that has it.
// A lookup tries the word whole and each start of it that some wildcard has,
// and takes the candidate that stands first in the table.
//
// The table's one writer rebuilds the index when an entry is removed (the
// entries behind it move) and adds to it when an entry is appended.
#pragma once

#include <cstddef>

namespace names::lname_index {

// Longest word a lookup through the index takes; a longer one is the
// caller's to walk for.
constexpr size_t max_word = 65;

// Indexes the entries from base to end afresh. Without the memory for it,
// the index is off until the next rebuild (ready() is false).
void rebuild(const char* base, const char* end);
// Adds the entry at entry, the last of the table from base (grows or
// rebuilds as needed).
void add(const char* base, const char* end, const char* entry);
// Empties the index and frees it.
void clear();
// True when the index holds the whole table and lookups may trust it.
bool ready();

struct Match {
    const char* entry = nullptr; // the matching entry, or null
    size_t tail = 0;             // for a wildcard, where the tail starts in the word
    bool wildcard = false;
};
// The first entry in table order that matches the first length characters
// of word (at most max_word; not terminated there), as a walk would find it.
Match lookup(const char* base, const char* word, size_t length);
// The entry whose whole name is name, or null.
const char* find(const char* base, const char* name, size_t length);

} // namespace names::lname_index
