// The names of the macros in a macro file, read the way the macro file
// reader finds them: the file in pieces of at most 999 bytes, each piece
// taken as a line, a piece beginning with 01h a header whose name stands on
// the rest of it or, when the 01h is alone, on the next piece.
#include "macro/macro_file_names.h"

#include <cstring>

#include "macro/macro_store.h"
#include "shell/keyword.h"
#include "support/dos_files.h"

namespace macro {
namespace {

constexpr char header_mark = 0x01;

// Next piece into buffer without its line feed; false at the end of the
// file. A piece that holds a NUL byte is given as empty (no name matches
// such a line).
bool read_piece(dos::TextFile* file, char* buffer, size_t size) {
    if (dos::text_gets(buffer, size, file) == nullptr) return false;
    size_t length = dos::text_last_length(file);
    if (length > size - 1) length = size - 1;
    buffer[length] = 0;
    if (std::strlen(buffer) != length) buffer[0] = 0;
    size_t end = std::strlen(buffer);
    if (end > 0 && buffer[end - 1] == '\n') buffer[end - 1] = 0;
    return true;
}

bool callable(const char* name) {
    size_t length = std::strlen(name);
    if (length == 0 || length > name_size - 1) return false;
    for (const char* p = name; *p != 0; ++p) {
        if (std::strchr(shell::keyword_delims, *p) != nullptr) return false;
        if (static_cast<unsigned char>(*p) < ' ') return false;
    }
    return true;
}

void add_once(std::vector<std::string>& names, const char* name) {
    for (const std::string& known : names)
        if (shell::same_folded(known.c_str(), name)) return;
    names.emplace_back(name);
}

} // namespace

void file_macro_names(const char* file, std::vector<std::string>& names) {
    if (file == nullptr || file[0] == 0) return;
    dos::TextFile* text = dos::text_open(file, false);
    if (text == nullptr) return;
    char piece[buffer_size];
    while (read_piece(text, piece, sizeof piece)) {
        if (piece[0] != header_mark) continue;
        if (piece[1] == 0) {
            // The name stands alone on the next line.
            if (!read_piece(text, piece, sizeof piece)) break;
            if (callable(piece)) add_once(names, piece);
        } else if (callable(piece + 1)) {
            add_once(names, piece + 1);
        }
    }
    dos::text_close(text);
}

} // namespace macro
