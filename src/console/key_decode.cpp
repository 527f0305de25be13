// Keyboard decoding. Bytes come from DOS function 07h (no echo, no control-C
// check) through a register block owned by the key reader.
//
// Key sequences understood:
//   IBM PC keyboard: 0 then a scan code
//     59 F1   71 Home   72 Up     73 PgUp   75 Left   77 Right
//     79 End  80 Down   81 PgDn   82 Ins    83 Del
//   VT100/VT220: ESC [ A / B / C / D (cursor keys),
//     ESC [ 3 ~ (Remove), ESC [ 4 ~ (Select), ESC [ 5 ~ (Prev Screen),
//     ESC [ 6 ~ (Next Screen), ESC [ 2 9 ~ (Do)
// Single bytes: Ctrl-A toggles insert, Ctrl-U and Ctrl-X kill the line,
// Backspace and DEL delete left, CR is Enter, Tab is a key of the editing
// itself (get_edit_key) and refused elsewhere; every other control byte is
// refused with the bell.
#include "console/key_decode.h"

#include "console/screen.h"
#include "support/dos_regs.h"

namespace console {
namespace {

dos::Regs key_regs = [] {
    dos::Regs r;
    r.fn = 0x07;
    return r;
}();

// The decoders read their further bytes through the key reader itself, so a
// run of ESC or 0 bytes nests one decoder in the next. Past this depth an ESC
// or a 0 is refused like any other control byte, so no input can exhaust the
// stack; a keyboard never sends more than one prefix in a row.
constexpr int max_nesting = 8;

// True while get_edit_key reads: a Tab of its own (not one inside a key
// sequence) is a key then.
bool tab_wanted = false;

int read_key(int depth);

// After ESC: '[' and then the rest of one of the VT sequences, else 0.
int escape_key(int depth) {
    if (read_key(depth) != '[') return 0;
    switch (read_key(depth)) {
    case 'A':
        return KeyUp;
    case 'B':
        return KeyDown;
    case 'C':
        return KeyRight;
    case 'D':
        return KeyLeft;
    case '3':
        return read_key(depth) == '~' ? KeyDelete : 0;
    case '4':
        return read_key(depth) == '~' ? KeyEnd : 0;
    case '5':
        return read_key(depth) == '~' ? KeyPageUp : 0;
    case '6':
        return read_key(depth) == '~' ? KeyPageDown : 0;
    case '2':
        if (read_key(depth) != '9') return 0;
        return read_key(depth) == '~' ? KeyF1 : 0;
    default:
        return 0;
    }
}

// After a 0 byte: the scan code of an IBM PC key, else 0.
int extended_key(int depth) {
    switch (read_key(depth)) {
    case 59:
        return KeyF1;
    case 71:
        return KeyHome;
    case 72:
        return KeyUp;
    case 73:
        return KeyPageUp;
    case 75:
        return KeyLeft;
    case 77:
        return KeyRight;
    case 79:
        return KeyEnd;
    case 80:
        return KeyDown;
    case 81:
        return KeyPageDown;
    case 82:
        return KeyInsertToggle;
    case 83:
        return KeyDelete;
    default:
        return 0;
    }
}

// One byte's key code, 0 for a refused byte.
int translate(int byte, int depth) {
    switch (byte) {
    case 24:
        return KeyKill;
    case 8:
        return KeyDeleteLeft;
    case 27:
        return depth < max_nesting ? escape_key(depth + 1) : 0;
    case 0:
        return depth < max_nesting ? extended_key(depth + 1) : 0;
    case 1:
    case 13:
    case 21:
        return byte;
    case 9:
        return tab_wanted && depth == 0 ? KeyTab : 0;
    default:
        return byte < 32 ? 0 : byte;
    }
}

int read_key(int depth) {
    for (;;) {
        dos::doscall(&key_regs);
        int key = translate(key_regs.al, depth);
        if (key != 0) return key;
        con_bell();
    }
}

} // namespace

int get_key() {
    return read_key(0);
}

int get_edit_key() {
    tab_wanted = true;
    int key = read_key(0);
    tab_wanted = false;
    return key;
}

} // namespace console
