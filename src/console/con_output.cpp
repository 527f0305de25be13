// Console output and the shell's own formatter.
//
// Every character goes out through DOS function 02h (DL = the character), one
// call per character, through a register block owned by con_putc. Nothing is
// buffered here, so this output stays in order with the line editor's flushed
// stream output.
#include "console/con_output.h"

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

void put_fill(int count, char fill) {
    for (int i = 0; i < count; ++i) con_putc(fill);
}

void put_text(const char* text) {
    while (*text) con_putc(static_cast<unsigned char>(*text++));
}

int text_length(const char* text) {
    int n = 0;
    while (text[n]) ++n;
    return n;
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
            con_putc(static_cast<unsigned char>(*f++));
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
            while (start < f) con_putc(static_cast<unsigned char>(*start++));
            return;
        }
        const char* text = conversion_text(*f++, reader);
        int fill = width - text_length(text);
        if (!left && fill > 0) put_fill(fill, zero ? '0' : ' ');
        put_text(text);
        if (left && fill > 0) put_fill(fill, ' ');
    }
}

} // namespace console
