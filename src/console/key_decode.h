// Keyboard decoding: the bytes DOS function 07h delivers (the IBM PC's
// two-byte codes, VT100/VT220 escape sequences) become the line editor's key
// codes.
#pragma once

#include <cstddef>

namespace console {

enum Key : int {
    KeyInsertToggle = 1,
    KeyTab = 9,
    KeyEnter = 13,
    KeyKill = 21,
    KeyDeleteLeft = 127,
    KeyF1 = 129,
    KeyDelete = 130,
    KeyUp = 131,
    KeyDown = 132,
    KeyLeft = 133,
    KeyRight = 134,
    KeyPageUp = 135,
    KeyPageDown = 136,
    KeyHome = 137,
    KeyEnd = 138,
    // Keys beyond the byte codes: control-left and control-right.
    KeyWordLeft = 0x100 + 115,
    KeyWordRight = 0x100 + 116,
    // A character of UTF-8 text written in more than one byte: KeyText plus
    // its code point.
    KeyText = 0x1000000,
};

// The next key code, never 0; refused bytes sound the bell and are skipped.
int get_key();
// The same, but a Tab (byte 9) is a key too: KeyTab. Only the line editor's
// editing takes it; everywhere else it is refused as before.
int get_edit_key();

// The bytes of a key that is a character (a byte code from 32 up, or a
// KeyText) into out, which holds 4 bytes; their number.
size_t key_text(int key, char* out);

// The character keys held already (bytes taken from DOS with a line's
// others and not yet read), from the next one on as far as they go: each is
// printable ASCII, a whole UTF-8 character of U+00A0 or above (with UTF-8
// text), or another byte from 128 up that is a character key of its own.
// The run ends before the first byte that is or could begin any other key
// (a control byte, DEL, ESC, 0, an editing key's byte, a UTF-8 sequence not
// yet whole or not valid). Empty while bytes are held to be read again.
// With nothing held, it first takes from DOS what reading the next key
// would take (and may wait for it as that would).
// take_text_run(size) reads the first size bytes of it; text_key_size gives
// the size of the character that begins with a byte of the run.
const char* text_run(size_t* size);
void take_text_run(size_t size);
size_t text_key_size(unsigned char lead);

// True when bytes wait to be read as keys: taken from DOS with a line's
// others, or read after an incomplete UTF-8 sequence to be read again;
// keys_reset forgets them and the Tab mode (for tests).
bool keys_held();
void keys_reset();

} // namespace console
