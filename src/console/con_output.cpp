// Console output and the shell's own formatter.
//
// A single character goes out through DOS function 02h (DL = the character),
// through a register block owned by con_putc; a run of characters (a text,
// the plain stretches of a format, a fill) goes out through function 40h on
// handle 1 (CX = the count, DS:DX = the text), one call for each stretch
// between line feeds and one for each line end (CR LF). DOS takes
// the run as 02h would take its characters one by one, and a control-C
// comes within it as it would within the 02h calls. Nothing is buffered
// here, so this output stays in order with the line editor's flushed stream
// output.
#include "console/con_output.h"

#include <cstring>

#include "support/dos_regs.h"

namespace console {
namespace {

// con_putc's register block: function 02h from load time; each call changes
// only dx, so a nested call from the break handler loses nothing.
dos::Regs out_regs = [] {
    dos::Regs r;
    r.fn = 0x02;
    return r;
}();

constexpr char digits[] = "0123456789ABCDEF";

// The text of one conversion is built backwards from the end of this buffer.
// The longest text is 16 base-2 digits; an address takes 4 + 1 + 4.
constexpr size_t conv_size = 17;
char conv_text[conv_size + 1];

// Widths past this are taken as this: no screen is wider, and the count stays
// within an int however many digits the format holds.
constexpr int max_width = 32767;

// The most 40h takes in one call (CX is 16 bits).
constexpr size_t max_run = 0xFFFF;

// 40h on handle 1 with size bytes of data; the count DOS took (all of them,
// or 1 when a control-C came, see con_write).
size_t write_run(const char* data, size_t size) {
    dos::Regs r;
    r.fn = 0x40;
    r.bx = 1;
    r.cx = static_cast<uint16_t>(size);
    r.ds_dx = data;
    dos::doscall(&r);
    return r.ax;
}

// A line end of a run, CR LF, in one call; the LF goes out too when a
// control-C came with the CR, as after con_putc's 02h of the CR. True when
// one came.
bool put_line_end() {
    bool broke = write_run("\r\n", 2) < 2;
    if (broke) write_run("\n", 1);
    return broke;
}

// All of text, whatever control-C does meanwhile. A single character takes
// 02h, which costs less than a run.
void put_all(const char* text, size_t size) {
    if (size == 1) {
        con_putc(static_cast<unsigned char>(*text));
        return;
    }
    while (size > 0) {
        size_t taken = con_write(text, size);
        if (taken == 0) return;
        text += taken;
        size -= taken;
    }
}

void put_fill(int count, char fill) {
    static constexpr char blanks[] = "                                ";
    static constexpr char zeros[] = "00000000000000000000000000000000";
    constexpr int chunk = sizeof blanks - 1;
    const char* run = fill == '0' ? zeros : blanks;
    for (; count > 0; count -= chunk) put_all(run, static_cast<size_t>(count < chunk ? count : chunk));
}

void put_text(const char* text) {
    put_all(text, std::strlen(text));
}

// The arguments in order; past the last one a number reads as 0 and a string
// as nothing.
struct ArgReader {
    const FmtArg* args;
    size_t count;
    size_t next = 0;

    FmtArg take() {
        if (args == nullptr || next >= count) return FmtArg(0);
        return args[next++];
    }
    uint16_t word() { return static_cast<uint16_t>(take().value & 0xFFFF); }
};

// Builds the text of conversion conv; returns it (possibly empty).
const char* conversion_text(char conv, ArgReader& args) {
    char* end = conv_text + conv_size;
    *end = '\0';
    switch (conv) {
    case 'd': {
        int16_t value = static_cast<int16_t>(args.word());
        uint16_t magnitude =
            static_cast<uint16_t>(value < 0 ? -static_cast<int32_t>(value) : value);
        char* p = num_text(magnitude, 10, end);
        if (value < 0) *--p = '-';
        return p;
    }
    case 'u':
        return num_text(args.word(), 10, end);
    case 'x':
    case 'X':
        return num_text(args.word(), 16, end);
    case 'o':
        return num_text(args.word(), 8, end);
    case 'b':
        return num_text(args.word(), 2, end);
    case 'c': {
        char ch = static_cast<char>(args.word() & 0xFF);
        if (ch == '\0') return end;
        end[-1] = ch;
        return end - 1;
    }
    case 's': {
        const char* text = args.take().text;
        return text ? text : end;
    }
    case 'U':
        return lnum_text(args.take().value, 10, end);
    case 'a': {
        uint16_t segment = args.word();
        uint16_t offset = args.word();
        char* p = num_text(offset, 16, end);
        *--p = ':';
        return num_text(segment, 16, p);
    }
    default:
        end[-1] = conv;
        return end - 1;
    }
}

} // namespace

int con_putc(int ch) {
    if (ch == '\n') {
        out_regs.dx = '\r';
        dos::doscall(&out_regs);
    }
    if (ch != 0) {
        out_regs.dx = static_cast<uint16_t>(ch & 0xFF);
        dos::doscall(&out_regs);
    }
    return ch;
}

size_t con_write(const char* text, size_t size) {
    size_t done = 0;
    while (done < size) {
        const char* start = text + done;
        const void* newline = std::memchr(start, '\n', size - done);
        size_t part = newline ? static_cast<size_t>(static_cast<const char*>(newline) - start)
                              : size - done;
        if (part == 0) {
            ++done;
            if (put_line_end()) return done;
            continue;
        }
        if (part > max_run) part = max_run;
        size_t taken = write_run(start, part);
        done += taken;
        if (taken < part) return done;
    }
    return done;
}

int con_puts(const char* text) {
    if (text) put_text(text);
    return con_putc('\n');
}

char* num_text(uint16_t value, int base, char* end) {
    char* p = end;
    int shift = base == 16 ? 4 : base == 8 ? 3 : base == 2 ? 1 : 0;
    if (shift == 0 && (base < 2 || base > 16)) base = 10; // no other base has digits here
    do {
        if (shift) {
            *--p = digits[value & (base - 1)];
            value = static_cast<uint16_t>(value >> shift);
        } else {
            *--p = digits[value % base];
            value = static_cast<uint16_t>(value / base);
        }
    } while (value != 0);
    return p;
}

char* lnum_text(uint32_t value, int base, char* end) {
    char* p = end;
    if (base < 2 || base > 16) base = 10;
    do {
        if (base == 16) {
            *--p = digits[value & 0xF];
            value >>= 4;
        } else {
            *--p = digits[value % static_cast<uint32_t>(base)];
            value /= static_cast<uint32_t>(base);
        }
    } while (value != 0);
    return p;
}

// %[-][digits]conv. A format that ends inside a conversion writes the part of
// the conversion it has read ('%', the flag, the digits) as plain text.
void con_vprintf(const char* format, const FmtArg* args, size_t count) {
    if (format == nullptr) return;
    ArgReader reader{args, count};
    const char* f = format;
    while (*f) {
        if (*f != '%') {
            // Formats are short: a loop costs less than a library call.
            const char* plain = f;
            while (*f != 0 && *f != '%') ++f;
            put_all(plain, static_cast<size_t>(f - plain));
            continue;
        }
        const char* start = f++;
        bool left = false;
        bool zero = false;
        int width = 0;
        if (*f == '-') {
            left = true;
            ++f;
        }
        if (*f >= '0' && *f <= '9') {
            zero = *f == '0';
            while (*f >= '0' && *f <= '9') {
                width = width * 10 + (*f - '0');
                if (width > max_width) width = max_width;
                ++f;
            }
        }
        if (*f == '\0') {
            put_all(start, static_cast<size_t>(f - start));
            return;
        }
        const char* text = conversion_text(*f++, reader);
        size_t length = std::strlen(text);
        int fill = length < static_cast<size_t>(width) ? width - static_cast<int>(length) : 0;
        if (!left && fill > 0) put_fill(fill, zero ? '0' : ' ');
        put_all(text, length);
        if (left && fill > 0) put_fill(fill, ' ');
    }
}

} // namespace console
