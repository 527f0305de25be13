// The readable form of a difference between what a case expected and what
// happened.
#pragma once

#include <string>
#include <string_view>

namespace e2e {

// The offset of the first byte at which a and b differ (the length of the
// shorter when one is a prefix of the other); npos when they are equal.
size_t first_difference(std::string_view a, std::string_view b);

// Numbered lines of text with escapes visible and a "^" under the byte at
// offset mark (none when mark is npos). With bytes_form the text is split
// after each line feed, which stays visible as \n; otherwise it is split at
// line feeds (rendered screens). Long texts are shown around the mark.
std::string show_lines(std::string_view text, bool bytes_form, size_t mark,
                       std::string_view indent);

// "expected:" and "actual:" listings, both marked at their first difference,
// with a heading naming the line and column where they part.
std::string describe_difference(std::string_view what, std::string_view expected,
                                std::string_view actual, bool bytes_form);

} // namespace e2e
