// Difference listings for failing cases.
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "text_escape.h"

namespace e2e {

namespace {

// Lines shown before and after the marked one when a text is long.
constexpr size_t context_before = 30;
constexpr size_t context_after = 10;
constexpr size_t max_width = 400; // characters of one line shown

// start is the line's offset in the whole text, so a mark given as an offset can be turned into a
// column; text is a view into the caller's text and copies nothing.
struct Line {
    size_t start;
    std::string_view text;
};

// Returns at least one line, so the index from line_of can be used at once. Split at feeds, "a\n"
// gives "a" at 0 and an empty line at 2, where a mark at the very end can stand; in bytes form it
// gives the single line "a\n".
std::vector<Line> split(std::string_view text, bool bytes_form) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t feed = text.find('\n', start);
        size_t end = feed == std::string_view::npos ? text.size() : feed;
        size_t next = feed == std::string_view::npos ? text.size() : feed + 1;
        lines.push_back(Line{start, text.substr(start, (bytes_form ? next : end) - start)});
        start = next;
        if (!bytes_form && feed != std::string_view::npos && start == text.size())
            lines.push_back(Line{start, {}});
    }
    if (lines.empty()) lines.push_back(Line{0, {}});
    return lines;
}

// The line holding offset (the last line for an offset at the very end).
size_t line_of(const std::vector<Line>& lines, size_t offset) {
    size_t found = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].start <= offset) found = i;
    return found;
}

std::string number(size_t n, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%*zu", width, n);
    return text;
}

} // namespace

size_t first_difference(std::string_view a, std::string_view b) {
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i)
        if (a[i] != b[i]) return i;
    return a.size() == b.size() ? std::string_view::npos : common;
}

std::string show_lines(std::string_view text, bool bytes_form, size_t mark,
                       std::string_view indent) {
    std::vector<Line> lines = split(text, bytes_form);
    // lines.size() stands for "no mark": no index of the loop below equals it, so no caret is
    // drawn, and the listing starts at the first line.
    size_t marked = mark == std::string_view::npos ? lines.size() : line_of(lines, mark);
    size_t first = 0, last = lines.size();
    if (marked < lines.size()) {
        first = marked > context_before ? marked - context_before : 0;
        last = std::min(lines.size(), marked + context_after + 1);
    } else if (lines.size() > context_before + context_after) {
        last = context_before + context_after;
    }
    std::string out;
    std::string pad(indent);
    if (first > 0) out += pad + "  ... (" + std::to_string(first) + " lines above)\n";
    for (size_t i = first; i < last; ++i) {
        std::string shown = visible(lines[i].text);
        // The column is counted in the escaped form, because one byte may show as several
        // characters: a \r before the mark moves the caret two places, not one.
        size_t column =
            i == marked ? visible(text.substr(lines[i].start, mark - lines[i].start)).size() : 0;
        // A very long line is shown as a window around the mark.
        size_t from = column > max_width / 2 ? column - max_width / 2 : 0;
        // The dots in front shift the shown text, so the caret must be shifted by them too. With
        // column 5000, from is 4800 and the caret is padded by 5000 - 4800 + 3 = 203 spaces.
        std::string head = from > 0 ? "..." : "";
        std::string tail = shown.size() > from + max_width ? "..." : "";
        shown = head + shown.substr(from, max_width) + tail;
        out += pad + number(i + 1, 4) + " |" + shown + "\n";
        if (i == marked)
            out += pad + "     |" + std::string(column - from + head.size(), ' ') + "^\n";
    }
    if (last < lines.size())
        out += pad + "  ... (" + std::to_string(lines.size() - last) + " lines below)\n";
    return out;
}

std::string describe_difference(std::string_view what, std::string_view expected,
                                std::string_view actual, bool bytes_form) {
    size_t mark = first_difference(expected, actual);
    std::vector<Line> lines = split(expected, bytes_form);
    size_t line = line_of(lines, mark == std::string_view::npos ? 0 : mark);
    // The heading counts raw bytes from the start of the line, unlike the caret. If "fake shell\n$
    // abd" meets "$ abc" in its second line, mark is 15 and that line starts at 11, which is
    // reported as column 5.
    size_t column = mark == std::string_view::npos ? 0 : mark - lines[line].start;
    std::string out = "  " + std::string(what) + " differs";
    if (bytes_form) out += " at byte " + std::to_string(mark);
    out += " (line " + std::to_string(line + 1) + ", column " + std::to_string(column + 1) + ")\n";
    out += "    expected:\n" + show_lines(expected, bytes_form, mark, "    ");
    out += "    actual:\n" + show_lines(actual, bytes_form, mark, "    ");
    return out;
}

} // namespace e2e
