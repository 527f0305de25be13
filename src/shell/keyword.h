// Small text operations on command lines: word tables, keyword spans and
// blank skipping.
#pragma once

#include <cstddef>

namespace shell {

// Size of every working copy of a command line, terminator included.
constexpr size_t line_size = 134;
// Longest command line text.
constexpr size_t line_max = line_size - 1;

// The characters that end a keyword. A "." is not one of them.
constexpr char keyword_delims[] = " \t-+/><|";

// 1 when text begins with word (letters A-Z folded) and then ends or goes on
// with a blank. A tab does not end a table word.
int kwmatch(const char* text, const char* word);

// 1-based position of the first entry of table (ended by an empty word) that
// kwmatch accepts for text, or 0.
int kwlookup(const char* text, const char* const* table);

// Position in src of the first character that is in delims, or of the
// terminator. When dst is given, at most dst_size - 1 of the characters
// before that position are copied into it and terminated.
const char* span_copy(const char* src, char* dst, size_t dst_size, const char* delims);
char* span_copy(char* src, char* dst, size_t dst_size, const char* delims);
// span_copy with keyword_delims, the span every line's keyword takes.
char* keyword_span(char* src, char* dst, size_t dst_size);

// 1 for blank, tab, line feed, vertical tab, form feed and carriage return.
inline bool is_white(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
// First position at or after p that is not white space.
const char* skip_blanks(const char* p);
char* skip_blanks(char* p);

// Letters A-Z folded to a-z (only those).
inline char fold_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
inline char fold_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
// 1 when a and b are equal with A-Z folded.
int same_folded(const char* a, const char* b);

// Copies src into a store of dst_size bytes, cut to fit; returns 1 when src
// fitted whole.
int copy_bounded(char* dst, size_t dst_size, const char* src);

} // namespace shell
