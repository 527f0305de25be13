// Keyboard decoding. Bytes come from DOS function 3Fh on handle 0: what
// 07h (no echo, no control-C check) would give, as many bytes as DOS holds
// already and a line at most (from the terminal one byte each time), kept
// here until they are read, so that a script's line costs one call.
//
// Key sequences understood:
//   IBM PC keyboard: 0 then a scan code
//     59 F1   71 Home   72 Up     73 PgUp   75 Left   77 Right
//     79 End  80 Down   81 PgDn   82 Ins    83 Del
//     115 Ctrl-Left     116 Ctrl-Right
//   VT100/VT220: the VT220 sequences of the layer's key list
//     (support/dos_keyseq.cpp): ESC [ A / B / C / D (cursor keys),
//     ESC [ 3 ~ (Remove), ESC [ 4 ~ (Select), ESC [ 5 ~ (Prev Screen),
//     ESC [ 6 ~ (Next Screen), ESC [ 2 9 ~ (Do)
// Single bytes: Ctrl-A toggles insert, Ctrl-U and Ctrl-X kill the line,
// Backspace and DEL delete left, CR is Enter, Tab is a key of the editing
// itself (get_edit_key) and refused elsewhere; every other control byte is
// refused with the bell.
// UTF-8 text (when the locale says so): a valid sequence of two to four
// bytes is one character, KeyText plus its code point, whatever its bytes
// (C4 81 is a letter, not the F1 code); a C1 control character (U+0080 to
// U+009F) is refused. A byte that is no part of a valid sequence is read
// as it is in every other locale: one key, 129 to 138 the editing keys,
// every other from 128 up a character of its own.
#include "console/key_decode.h"

#include <string_view>

#include "console/screen.h"
#include "support/dos_keyseq.h"
#include "support/dos_regs.h"
#include "support/utf8_text.h"

namespace console {
namespace {

// The bytes of the last 3Fh not yet read.
char taken[256];
size_t taken_next = 0;
size_t taken_used = 0;

// A byte that begins a UTF-8 sequence (with UTF-8 text).
bool leads_text(int byte) {
    return support::utf8_text() && byte >= 0xC2 && byte <= 0xF4;
}

// A byte read as a key of its own from 128 up: a character, but for the
// editing keys' codes.
bool high_character(unsigned char byte) {
    return byte >= 0x80 && (byte < KeyF1 || byte > KeyEnd);
}

// The next bytes from DOS into taken, once those taken before are read.
void take_from_dos() {
    dos::Regs r;
    r.fn = 0x3F;
    r.bx = 0;
    r.cx = sizeof taken;
    r.ds_dx = taken;
    dos::doscall(&r);
    taken_used = r.ax <= sizeof taken ? r.ax : 0;
    taken_next = 0;
    if (taken_used == 0) {
        r.fn = 0x07; // no run to be had: one byte as 07h gives it
        dos::doscall(&r);
        taken[0] = static_cast<char>(r.al);
        taken_used = 1;
    }
}

int console_byte() {
    if (taken_next == taken_used) take_from_dos();
    return static_cast<unsigned char>(taken[taken_next++]);
}

// The decoders read their further bytes through the key reader itself, so a
// run of ESC or 0 bytes nests one decoder in the next. Past this depth an ESC
// or a 0 is refused like any other control byte, so no input can exhaust the
// stack; a keyboard never sends more than one prefix in a row.
constexpr int max_nesting = 8;

// True while get_edit_key reads: a Tab of its own (not one inside a key
// sequence) is a key then.
bool tab_wanted = false;

// Bytes read after the start of a UTF-8 sequence that did not go on as one:
// each is read again as a key of its own, in order, before the next byte.
// A sequence takes back at most the three bytes after its lead, and it took
// them from here first when they were held, so a few places are enough.
unsigned char held[8];
size_t held_used = 0;

void hold(const char* bytes, size_t size) {
    if (held_used + size > sizeof held) held_used = sizeof held - size;
    for (size_t i = held_used; i-- > 0;) held[i + size] = held[i];
    for (size_t i = 0; i < size; ++i) held[i] = static_cast<unsigned char>(bytes[i]);
    held_used += size;
}

int next_byte() {
    if (held_used > 0) {
        int byte = held[0];
        --held_used;
        for (size_t i = 0; i < held_used; ++i) held[i] = held[i + 1];
        return byte;
    }
    return console_byte();
}

int read_key(int depth);
int translate(int byte, int depth);

// After a byte that can lead a UTF-8 sequence: the rest of the sequence and
// its character; else the byte's own key, and the bytes read after it are
// held to be read again.
int text_key(unsigned char lead, int depth) {
    char bytes[4] = {static_cast<char>(lead)};
    size_t used = 1;
    char32_t code_point;
    while (support::utf8_sequence(bytes, used, &code_point) == 0) {
        bytes[used++] = static_cast<char>(next_byte());
        if (!support::utf8_prefix(bytes, used)) {
            hold(bytes + 1, used - 1);
            return translate(lead, depth);
        }
    }
    if (code_point < 0xA0) return 0;
    return KeyText + static_cast<int>(code_point);
}

// The key of a PC scan code, 0 for a key the shell has no use for.
int key_of_scan(int code) {
    switch (code) {
    case dos::scan::f1:
        return KeyF1;
    case dos::scan::home:
        return KeyHome;
    case dos::scan::up:
        return KeyUp;
    case dos::scan::page_up:
        return KeyPageUp;
    case dos::scan::left:
        return KeyLeft;
    case dos::scan::right:
        return KeyRight;
    case dos::scan::end:
        return KeyEnd;
    case dos::scan::down:
        return KeyDown;
    case dos::scan::page_down:
        return KeyPageDown;
    case dos::scan::insert:
        return KeyInsertToggle;
    case dos::scan::del:
        return KeyDelete;
    case dos::scan::control_left:
        return KeyWordLeft;
    case dos::scan::control_right:
        return KeyWordRight;
    default:
        return 0;
    }
}

// After ESC: the rest of one of the VT220 sequences of the key list, read
// key by key; the first key that no sequence continues with gives 0, and
// the keys read up to it are consumed.
int escape_key(int depth) {
    char bytes[dos::longest_key_sequence] = {'\x1b'};
    size_t used = 1;
    while (used < sizeof bytes) {
        int key = read_key(depth);
        if (key > 0xFF) return 0;
        bytes[used++] = static_cast<char>(key);
        std::string_view read(bytes, used);
        bool continued = false;
        for (const dos::KeySequence& s : dos::key_sequences()) {
            if (!s.vt220 || s.sent.substr(0, used) != read) continue;
            if (s.sent.size() == used) return key_of_scan(s.scan);
            continued = true;
        }
        if (!continued) return 0;
    }
    return 0;
}

// After a 0 byte: the scan code of an IBM PC key, else 0.
int extended_key(int depth) {
    int code = read_key(depth);
    return code <= 0xFF ? key_of_scan(code) : 0;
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
        int byte = next_byte();
        bool leads = leads_text(byte);
        int key =
            leads ? text_key(static_cast<unsigned char>(byte), depth) : translate(byte, depth);
        if (key != 0) return key;
        con_bell();
    }
}

} // namespace

int get_key() {
    return read_key(0);
}

size_t key_text(int key, char* out) {
    if (key >= KeyText) return support::utf8_encode(static_cast<char32_t>(key - KeyText), out);
    out[0] = static_cast<char>(key);
    return 1;
}

size_t text_key_size(unsigned char lead) {
    if (!leads_text(lead)) return 1;
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

const char* text_run(size_t* size) {
    // Nothing held: the bytes the next key would be read from are taken.
    if (held_used == 0 && taken_next == taken_used) take_from_dos();
    const char* run = taken + taken_next;
    size_t used = 0;
    size_t held_size = held_used == 0 ? taken_used - taken_next : 0;
    while (used < held_size) {
        unsigned char byte = static_cast<unsigned char>(run[used]);
        if (byte >= 0x20 && byte < 0x7F) {
            used += support::printable_ascii_run(run + used, held_size - used);
        } else if (leads_text(byte)) {
            char32_t code_point = 0;
            size_t n = support::utf8_sequence(run + used, held_size - used, &code_point);
            if (n == 0 || code_point < 0xA0) break;
            used += n;
        } else if (high_character(byte)) {
            ++used;
        } else {
            break;
        }
    }
    *size = used;
    return run;
}

void take_text_run(size_t size) {
    taken_next += size;
}

bool keys_held() {
    return held_used > 0 || taken_next < taken_used;
}

void keys_reset() {
    held_used = 0;
    taken_next = taken_used = 0;
    tab_wanted = false;
}

int get_edit_key() {
    tab_wanted = true;
    int key = read_key(0);
    tab_wanted = false;
    return key;
}

} // namespace console
