// Console output: con_putc, con_write, con_puts and the shell's own
// formatter con_printf. Every character goes to DOS (function 02h, or 40h on
// handle 1 for a run), so it follows redirection of handle 1 and gives DOS
// its chance to notice control-C.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace console {

// One argument of con_printf: a 16-bit word (or 32 bits for 'U'), or the
// address of a string.
struct FmtArg {
    uint32_t value = 0;
    const char* text = nullptr;

    template <class T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
    FmtArg(T v) : value(static_cast<uint32_t>(v)) {}
    FmtArg(const char* s) : text(s) {}
    FmtArg(char* s) : text(s) {}
};

// Writes ch (a newline as CR LF); 0 writes nothing. Returns ch.
int con_putc(int ch);
// Writes size characters of text (no NUL among them) as that many con_putc
// calls would. Returns the count written: size, or fewer when a control-C
// came meanwhile (the character during which it came is written), so that
// a caller that stops on a break can stop there.
size_t con_write(const char* text, size_t size);
// Writes the string, then CR LF. Returns the newline character.
int con_puts(const char* text);

// The formatter: %[-][0][width]conv with conversions d u x X o b c s U a and
// any other character written as itself. Missing arguments read as 0 or as
// the empty string.
void con_vprintf(const char* format, const FmtArg* args, size_t count);

template <class... A> void con_printf(const char* format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        con_vprintf(format, nullptr, 0);
    } else {
        const FmtArg list[] = {FmtArg(args)...};
        con_vprintf(format, list, sizeof...(A));
    }
}

// Digits of value in base, written backwards so that the last digit lies just
// before end; returns the first digit. At least one digit, no leading zeros.
char* num_text(uint16_t value, int base, char* end);
char* lnum_text(uint32_t value, int base, char* end);

} // namespace console
