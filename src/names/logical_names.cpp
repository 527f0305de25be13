// Logical names: one packed table of entries "name NUL value NUL", back to
// back from lname_base to lname_end, in the order of definition. Names and
// values are kept exactly as `set` wrote them and compared case-sensitively.
// A name holding "!" is a wildcard: the part before its "!" matches the start
// of a word, and the rest of the word goes where the value has its "!".
//
// Expansion works in static stores only: a word of 65 characters, a line of
// 133 and a wildcard result of 81. A longer word passes through whole and
// unexpanded; a line or wildcard result that would not fit is refused (the
// line is emptied and an error raised) rather than cut, so that no command
// runs with a mangled tail. Passes are bounded, so a name that expands to
// itself cannot hang the shell.
#include "names/logical_names.h"

#include <cstring>

#include "console/con_output.h"
#include "names/lname_index.h"
#include "shell/keyword.h"
#include "shell/status.h"
#include "support/dos_memory.h"

namespace names {
namespace {

// Characters that end a word in expansion; every other one belongs to it.
constexpr char delimiters[] = " \t/\\<>|-+";
static_assert(sizeof delimiters - 1 == 9);

constexpr size_t word_size = 66;     // a word of 65 characters
static_assert(word_size - 1 == lname_index::max_word);
constexpr size_t wildcard_size = 82; // a wildcard result of 81
// Passes of one expansion; a chain of up to 15 names still resolves, since
// the last pass must find nothing to change.
constexpr int max_passes = 16;

constexpr int code_loop = 1016;
constexpr int code_too_long = 1017;

char* lname_base = nullptr;
char* lname_end = nullptr;
uint16_t lname_size = 0;
const char* lname_cursor = nullptr;

char wildcard_store[wildcard_size];
char output_store[shell::line_size];
char original_line[shell::line_size];

const char* value_of(const char* entry) {
    return entry + std::strlen(entry) + 1;
}

size_t entry_size(const char* entry) {
    const char* value = value_of(entry);
    return static_cast<size_t>(value - entry) + std::strlen(value) + 1;
}

// Appends length characters of text to a store of size bytes that holds used
// of them, as many as fit; false when some were left out.
bool append(char* store, size_t size, size_t& used, const char* text, size_t length) {
    size_t room = size - 1 - used;
    size_t n = length < room ? length : room;
    std::memcpy(store + used, text, n);
    used += n;
    store[used] = 0;
    return n == length;
}

// The value with its first "!" replaced by tail, in the wildcard store; cut
// to the store, and cut set, when it does not fit.
const char* wildcard_result(const char* value, const char* tail, bool& cut) {
    size_t used = 0;
    wildcard_store[0] = 0;
    const char* bang = std::strchr(value, '!');
    size_t head = bang ? static_cast<size_t>(bang - value) : std::strlen(value);
    bool fits = append(wildcard_store, wildcard_size, used, value, head);
    if (bang != nullptr) {
        fits = append(wildcard_store, wildcard_size, used, tail, std::strlen(tail)) && fits;
        fits = append(wildcard_store, wildcard_size, used, bang + 1, std::strlen(bang + 1)) && fits;
    }
    if (!fits) cut = true;
    return wildcard_store;
}

// Delimiters as a table, for the scans of every line.
constexpr auto delimiter_table = [] {
    struct Table {
        bool is[256] = {};
    } table;
    for (const char* p = delimiters; *p != 0; ++p) table.is[static_cast<unsigned char>(*p)] = true;
    return table;
}();

inline bool is_delimiter(char c) {
    return delimiter_table.is[static_cast<unsigned char>(c)];
}

// The table walked in its order: the first entry that matches the first
// length characters of word.
lname_index::Match walk(const char* word, size_t length) {
    lname_index::Match match;
    for (const char* entry = lname_base; entry < lname_end; entry += entry_size(entry)) {
        size_t i = 0;
        while (entry[i] != 0 && i < length && entry[i] == word[i]) ++i;
        if (entry[i] == 0 && i == length) {
            match.entry = entry;
            return match;
        }
        if (entry[i] == '!') {
            match.entry = entry;
            match.tail = i;
            match.wildcard = true;
            return match;
        }
    }
    return match;
}

lname_index::Match match_of(const char* word, size_t length) {
    if (lname_base == lname_end) return {};
    if (lname_index::ready() && length <= lname_index::max_word) {
        return lname_index::lookup(lname_base, word, length);
    }
    return walk(word, length);
}

// The replacement of the first length characters of word, or null when no
// entry matches; cut is set when a wildcard result did not fit its store.
const char* replacement_of(const char* word, size_t length, bool& cut) {
    lname_index::Match match = match_of(word, length);
    if (match.entry == nullptr) return nullptr;
    if (!match.wildcard) return value_of(match.entry);
    char tail[shell::line_size];
    size_t n = length - match.tail;
    if (n > sizeof tail - 1) n = sizeof tail - 1;
    std::memcpy(tail, word + match.tail, n);
    tail[n] = 0;
    return wildcard_result(value_of(match.entry), tail, cut);
}

// True when some word of line (not longer than a word store) names an
// entry: most lines have none, and need no rewriting.
bool any_match(const char* line) {
    const char* p = line;
    while (*p != 0) {
        const char* start = p;
        while (*p != 0 && !is_delimiter(*p)) ++p;
        size_t length = static_cast<size_t>(p - start);
        if (length > 0 && length < word_size && match_of(start, length).entry != nullptr) {
            return true;
        }
        if (*p != 0) ++p;
    }
    return false;
}

// Rewrites line into the output store once. Returns 1 when some word matched,
// 0 when none did, -1 when the result would not fit.
int expand_pass(const char* line) {
    size_t used = 0;
    output_store[0] = 0;
    bool changed = false;
    const char* p = line;
    while (*p != 0) {
        const char* start = p;
        while (*p != 0 && !is_delimiter(*p)) ++p;
        size_t length = static_cast<size_t>(p - start);
        const char* replacement = nullptr;
        bool cut = false;
        // A word too long to be a name stays as it is, whole.
        if (length > 0 && length < word_size) replacement = replacement_of(start, length, cut);
        if (cut) return -1;
        if (replacement != nullptr) {
            changed = true;
            if (!append(output_store, sizeof output_store, used, replacement,
                        std::strlen(replacement))) {
                return -1;
            }
        } else if (!append(output_store, sizeof output_store, used, start, length)) {
            return -1;
        }
        if (*p != 0) {
            if (!append(output_store, sizeof output_store, used, p, 1)) return -1;
            ++p;
        }
    }
    return changed ? 1 : 0;
}

// Empties line after an expansion that cannot finish; the message shows the
// line as it was given.
void refuse(char* line, const char* message, int code) {
    console::con_printf(message, original_line);
    shell::raise_status(code);
    line[0] = 0;
}

} // namespace

int lname_init(uint16_t size) {
    if (lname_base != nullptr) return 2;
    auto* block = static_cast<char*>(dos::heap_alloc(size));
    if (block == nullptr) return 1;
    lname_base = block;
    lname_end = block;
    lname_size = size;
    lname_index::rebuild(lname_base, lname_end);
    return 0;
}

const char* lname_find(const char* name) {
    if (lname_base == lname_end) return nullptr;
    if (lname_index::ready()) return lname_index::find(lname_base, name, std::strlen(name));
    for (const char* entry = lname_base; entry < lname_end; entry += entry_size(entry)) {
        if (std::strcmp(entry, name) == 0) return entry;
    }
    return nullptr;
}

// name and value must not lie in the table itself.
int lname_define(const char* name, const char* value) {
    if (const char* found = lname_find(name)) {
        char* start = lname_base + (found - lname_base);
        size_t size = entry_size(found);
        dos::move_bytes(start + size, start, static_cast<size_t>(lname_end - start) - size);
        lname_end -= size;
        lname_index::rebuild(lname_base, lname_end); // the entries behind it moved
    }
    if (value == nullptr) return 0;
    size_t used = lname_base ? static_cast<size_t>(lname_end - lname_base) : 0;
    size_t room = lname_size - used;
    size_t name_length = std::strlen(name);
    size_t value_length = std::strlen(value);
    if (lname_base == nullptr || room < name_length + value_length + 2) return 1;
    char* entry = lname_end;
    std::memcpy(lname_end, name, name_length + 1);
    lname_end += name_length + 1;
    std::memcpy(lname_end, value, value_length + 1);
    lname_end += value_length + 1;
    lname_index::add(lname_base, lname_end, entry);
    return 0;
}

const char* lname_lookup(const char* word) {
    lname_index::Match match = match_of(word, std::strlen(word));
    if (match.entry == nullptr) return word;
    if (!match.wildcard) return value_of(match.entry);
    bool cut = false;
    return wildcard_result(value_of(match.entry), word + match.tail, cut);
}

char* lname_expand(char* line) {
    if (lname_base == lname_end) return line; // no names: nothing to rewrite
    // Most lines name no entry at all: they are left as they are.
    if (!any_match(line)) return line;
    shell::copy_bounded(original_line, sizeof original_line, line);
    for (int pass = 1;; ++pass) {
        int result = expand_pass(line);
        if (result < 0) {
            refuse(line, "HOB Error:  line too long after logical names in '%s'\n", code_too_long);
            return line;
        }
        // The output store is a line store, so the copy always fits.
        std::memcpy(line, output_store, std::strlen(output_store) + 1);
        if (result == 0) return line;
        if (pass == max_passes) {
            refuse(line, "HOB Error:  logical names loop in '%s'\n", code_loop);
            return line;
        }
    }
}

const char* lname_next(int flag) {
    if (flag == 0) {
        lname_cursor = lname_base;
        return nullptr;
    }
    if (lname_cursor == nullptr || lname_cursor >= lname_end) return nullptr;
    const char* entry = lname_cursor;
    lname_cursor += entry_size(entry);
    return entry;
}

void lname_reset() {
    dos::heap_free(lname_base);
    lname_base = nullptr;
    lname_end = nullptr;
    lname_size = 0;
    lname_index::clear();
    lname_cursor = nullptr;
}

} // namespace names
