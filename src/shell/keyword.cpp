// Word tables, keyword spans and blank skipping.
#include "shell/keyword.h"

#include <cstring>

namespace shell {

// Matches, copies and skips pieces of zero-terminated command lines, keeping no state between
// calls. A table lookup hands candidate entries to kwmatch, while the span and skip functions
// return the position where they stopped, so calls can be chained along one line, as take_goto
// does. Copies are cut to the given store and terminated.
int kwmatch(const char* text, const char* word) {
    size_t i = 0;
    for (; word[i] != 0; ++i) {
        // A text shorter than word fails here on its own terminator, so nothing past its end is
        // read.
        if (fold_lower(text[i]) != fold_lower(word[i])) return 0;
    }
    return (text[i] == 0 || text[i] == ' ') ? 1 : 0;
}

int kwlookup(const char* text, const char* const* table) {
    char first = fold_lower(text[0]);
    for (int i = 0; table[i][0] != 0; ++i) {
        // Comparing first letters spares most calls; empty text matches no entry and gives 0.
        if (fold_lower(table[i][0]) == first && kwmatch(text, table[i])) return i + 1;
    }
    return 0;
}

const char* span_copy(const char* src, char* dst, size_t dst_size, const char* delims) {
    const char* p = src + std::strcspn(src, delims);
    if (dst != nullptr && dst_size > 0) {
        size_t n = static_cast<size_t>(p - src);
        // The cut shortens only the copy; the returned position still lies past the whole span.
        if (n > dst_size - 1) n = dst_size - 1;
        std::memcpy(dst, src, n);
        dst[n] = 0;
    }
    return p;
}

char* span_copy(char* src, char* dst, size_t dst_size, const char* delims) {
    return const_cast<char*>(span_copy(static_cast<const char*>(src), dst, dst_size, delims));
}

namespace {

// The characters that end a keyword, the terminator among them, as a table.
constexpr auto keyword_ends = [] {
    struct Table {
        bool is[256] = {};
    } table;
    // With the terminator marked, the scans below need no separate end test.
    table.is[0] = true;
    for (const char* p = keyword_delims; *p != 0; ++p) table.is[static_cast<unsigned char>(*p)] = true;
    return table;
}();

} // namespace

char* keyword_span(char* src, char* dst, size_t dst_size) {
    char* p = src;
    if (dst == nullptr || dst_size == 0) {
        while (!keyword_ends.is[static_cast<unsigned char>(*p)]) ++p;
        return p;
    }
    // Copied as it is found; what does not fit the store is only passed.
    size_t n = 0;
    for (; !keyword_ends.is[static_cast<unsigned char>(*p)]; ++p) {
        if (n < dst_size - 1) dst[n++] = *p;
    }
    dst[n] = 0;
    return p;
}

const char* skip_blanks(const char* p) {
    while (is_white(*p)) ++p;
    return p;
}

char* skip_blanks(char* p) {
    while (is_white(*p)) ++p;
    return p;
}

int same_folded(const char* a, const char* b) {
    // With "ab" and "abc" the third step compares the terminator with "c" and returns 0.
    for (; *a != 0 || *b != 0; ++a, ++b) {
        if (fold_lower(*a) != fold_lower(*b)) return 0;
    }
    return 1;
}

int copy_bounded(char* dst, size_t dst_size, const char* src) {
    size_t n = std::strlen(src);
    int fits = 1;
    // dst_size must be at least 1, or the subtraction wraps. A store of 66 takes 65 characters
    // whole.
    if (n > dst_size - 1) {
        n = dst_size - 1;
        fits = 0;
    }
    // memmove lets src and dst overlap.
    std::memmove(dst, src, n);
    dst[n] = 0;
    return fits;
}

} // namespace shell
