// The places, words and bounded changes of an edited line.
#include "console/line_text.h"

#include <cstring>

#include "console/line_editor.h"
#include "support/utf8_text.h"

namespace console {
namespace {

int length(const char* line) {
    return static_cast<int>(std::strlen(line));
}

support::TextChar char_at(const char* line, int size, int pos) {
    return support::text_char(line + pos, static_cast<size_t>(size - pos));
}

// A mark of no width: a character of more than one byte that takes no
// column (a control byte is a character of its own, like every byte).
bool is_mark(support::TextChar c) {
    return c.columns == 0 && c.size > 1;
}

// A mark at the start of a line has no character to join: it would join
// whatever stands before the line on the screen.
bool starts_with_mark(const char* line) {
    return line[0] != '\0' && is_mark(char_at(line, length(line), 0));
}

bool word_place(const char* line, int pos) {
    unsigned char c = static_cast<unsigned char>(line[pos]);
    return c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

int next_place(const char* line, int pos) {
    int size = length(line);
    if (pos >= size) return size;
    pos += static_cast<int>(char_at(line, size, pos).size);
    while (pos < size) {
        support::TextChar c = char_at(line, size, pos);
        if (!is_mark(c)) break;
        pos += static_cast<int>(c.size);
    }
    return pos;
}

bool joins_before(const char* bytes, int size) {
    return size > 0 && is_mark(support::text_char(bytes, static_cast<size_t>(size)));
}

int place_start(const char* line, int pos) {
    int start = 0;
    for (int at = 0; at <= pos && line[at] != '\0';) {
        start = at;
        at = next_place(line, at);
    }
    return pos < static_cast<int>(std::strlen(line)) ? start : pos;
}

int place_end(const char* line, int pos) {
    int start = place_start(line, pos);
    return start == pos ? pos : next_place(line, start);
}

int previous_place(const char* line, int pos) {
    int start = 0;
    for (int at = 0; at < pos;) {
        start = at;
        at = next_place(line, at);
    }
    return start;
}

int word_left(const char* line, int pos) {
    while (pos > 0 && !word_place(line, previous_place(line, pos))) pos = previous_place(line, pos);
    while (pos > 0 && word_place(line, previous_place(line, pos))) pos = previous_place(line, pos);
    return pos;
}

int word_right(const char* line, int pos) {
    while (line[pos] != '\0' && !word_place(line, pos)) pos = next_place(line, pos);
    while (line[pos] != '\0' && word_place(line, pos)) pos = next_place(line, pos);
    return pos;
}

namespace {

// put_text without the rule for marks at the start: insert (or a mark)
// puts the bytes in, else they replace the place at pos.
int change_text(char* line, int pos, const char* bytes, int size, bool insert) {
    int len = length(line);
    bool mark = is_mark(support::text_char(bytes, static_cast<size_t>(size)));
    if (insert || pos == len) {
        if (len + size > max_line) {
            // A full line keeps its length: its last place is lost.
            if (size != 1 || pos == len || !insert || mark) return 0;
            while (len + size > max_line && len > pos) {
                len = previous_place(line, len);
                line[len] = '\0';
            }
            if (len < pos || len + size > max_line) return 0;
        }
        std::memmove(line + pos + size, line + pos, static_cast<size_t>(len - pos + 1));
    } else {
        int end = next_place(line, pos);
        if (len - (end - pos) + size > max_line) return 0;
        std::memmove(line + pos + size, line + end, static_cast<size_t>(len - end + 1));
    }
    std::memcpy(line + pos, bytes, static_cast<size_t>(size));
    return 1;
}

} // namespace

int put_text(char* line, int pos, const char* bytes, int size, bool insert) {
    int len = length(line);
    if (pos < 0 || pos > len || size <= 0 || len > max_line) return 0;
    bool mark = is_mark(support::text_char(bytes, static_cast<size_t>(size)));
    if (mark && pos == 0) return 0;
    // Bytes can join those beside them into a mark at the start: then the
    // line stays as it was.
    char before[max_line + 2];
    std::memcpy(before, line, static_cast<size_t>(len + 1));
    if (!change_text(line, pos, bytes, size, insert || mark)) return 0;
    if (!starts_with_mark(line)) return 1;
    std::memcpy(line, before, static_cast<size_t>(len + 1));
    return 0;
}

int cut_text(char* line, int from, int to) {
    int len = length(line);
    if (from < 0 || to > len || from >= to || len > max_line) return 0;
    char before[max_line + 2];
    std::memcpy(before, line, static_cast<size_t>(len + 1));
    std::memmove(line + from, line + to, static_cast<size_t>(len - to + 1));
    if (!starts_with_mark(line)) return 1;
    std::memcpy(line, before, static_cast<size_t>(len + 1));
    return 0;
}

} // namespace console
