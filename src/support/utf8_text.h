// Text on this host: UTF-8 when the locale says so, else one byte a
// character; and how many columns a character takes on a terminal.
#pragma once

#include <cstddef>

namespace support {

// True when the locale names UTF-8: the first of LC_ALL, LC_CTYPE and LANG
// that is set and not empty ends in "UTF-8" or "utf8" (any letter case),
// as in "en_US.UTF-8" or "C.utf8".
bool locale_is_utf8(const char* lc_all, const char* lc_ctype, const char* lang);

// Whether typed and shown text is UTF-8; set at start from the host's
// locale (off until then).
bool utf8_text();
void set_utf8_text(bool on);

// The valid UTF-8 sequence of two to four bytes that begins text (size
// bytes there): its length, with its code point in *code_point; 0 when no
// such sequence begins there (a single byte, an invalid or a cut sequence).
// Overlong forms, surrogates and code points past 10FFFFh are invalid.
size_t utf8_sequence(const char* text, size_t size, char32_t* code_point = nullptr);

// True when bytes (size of them, at least one) are the start, or all, of a
// valid sequence of two to four bytes.
bool utf8_prefix(const char* bytes, size_t size);

// How many bytes at the start of text (size bytes there) are printable
// ASCII, 20h to 7Eh: one character each in every locale.
size_t printable_ascii_run(const char* text, size_t size);

// Whether text holds a control byte (below 20h, or 7Fh): shown to a
// terminal it would move the cursor or command the terminal, and the
// editor takes it for a key.
bool holds_control_byte(const char* text, size_t size);

// The UTF-8 form of a code point (below 110000h) into out, which holds 4
// bytes; its length.
size_t utf8_encode(char32_t code_point, char* out);

// Columns a code point takes on a terminal: 0 for combining marks and
// format characters, 2 for East Asian wide and fullwidth characters and
// most emoji, 1 for every other one.
int code_point_columns(char32_t code_point);

// One character at text (size > 0 bytes there): how many bytes it is and
// how many columns it takes. With UTF-8 text a valid sequence is one
// character; every other byte is a character of its own. A control byte
// (below 20h, 7Fh) takes no column, every other single byte one.
struct TextChar {
    size_t size;
    int columns;
};
TextChar text_char(const char* text, size_t size);

// The longest beginning of text (size bytes) of at most length bytes that
// ends between two characters (as text_char finds them).
size_t character_boundary(const char* text, size_t size, size_t length);

} // namespace support
