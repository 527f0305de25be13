// Console output and the formatter: the exact bytes each conversion, flag
// and width writes, the fill rules, and formats that end early.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "console/con_output.h"
#include "support/dos_break.h"
#include "support/dos_console.h"
#include "test_support.h"

using console::FmtArg;

namespace {

using test_support::Capture;

// Checks the exact bytes that the console writers and the formatter send, and the digits that the
// number converters produce. Most formatter cases go through format(), which passes an argument
// array to con_vprintf under a capture; the other tests call the writers directly and take the
// bytes after each step. The control-C test raises a real signal and relies on a handler that
// counts its calls and prints a letter, so it must install that handler before each signal. The
// converters are tested without the console, on a buffer filled with guard characters.
std::string format(const char* fmt, const std::vector<FmtArg>& args) {
    Capture capture;
    console::con_vprintf(fmt, args.data(), args.size());
    return capture.take();
}

struct FormatCase {
    const char* fmt;
    std::vector<FmtArg> args;
    std::string expected;
};

// Apart from %U, the number conversions use the low 16 bits: 0x12345 is cut to 0x2345 and prints
// as 9029, and 0xFFFF is -1 under %d. %a takes two arguments, and its width covers the whole pair,
// so "F000:FFFF" gets three blanks in a field of 12.
TEST(ConPrintf, ConversionsFlagsAndFill) {
    // Zero fill goes in front of the sign, giving "00-42", and is ignored when left-aligned. The
    // minus must come before the zero: in "%0-5d" it is taken as an unknown conversion. Such a
    // character prints as itself and uses up no argument, so "%q%d" still gives the 7 to %d.
    // Missing arguments read as 0 or as empty text, and a number given to %s prints as empty text.
    const FormatCase cases[] = {
        {"%5d", {42}, "   42"},
        {"%-5d", {42}, "42   "},
        {"%05d", {42}, "00042"},
        {"%05d", {-42}, "00-42"},
        {"%-05d", {42}, "42   "},
        {"%d", {-32768}, "-32768"},
        {"%d", {0xFFFF}, "-1"},
        {"%d", {0x12345}, "9029"},
        {"%d", {32767}, "32767"},
        {"%u", {0}, "0"},
        {"%u", {65535}, "65535"},
        {"%u", {0x10001}, "1"},
        {"%04X", {0x2F}, "002F"},
        {"%x", {171}, "AB"},
        {"%X", {0xBEEF}, "BEEF"},
        {"%b", {5}, "101"},
        {"%b", {0xFFFF}, "1111111111111111"},
        {"%20b", {0x8000}, "    1000000000000000"},
        {"%o", {8}, "10"},
        {"%o", {0xFFFF}, "177777"},
        {"%U", {100000u}, "100000"},
        {"%U", {0xFFFFFFFFu}, "4294967295"},
        {"%a", {0x1234, 0x10}, "1234:10"},
        {"%a", {0, 0}, "0:0"},
        {"%12a", {0xF000, 0xFFFF}, "   F000:FFFF"},
        {"%c", {'A'}, "A"},
        {"%c", {0x141}, "A"},
        {"%3c", {0}, "   "},
        {"%-3c", {'z'}, "z  "},
        {"%s", {"text"}, "text"},
        {"%-3s", {"ab"}, "ab "},
        {"%2s", {"abcd"}, "abcd"},
        {"%s", {"50%d"}, "50%d"},
        {"%4s", {7}, "    "},
        {"[%s]", {}, "[]"},
        {"[%d]", {}, "[0]"},
        {"%%", {}, "%"},
        {"%3%", {}, "  %"},
        {"%q%d", {7}, "q7"},
        {"%ld", {5}, "ld"},
        {"%ld%d", {5}, "ld5"},
        {"%+d", {5}, "+d"},
        {"%0-5d", {5}, "-5d"},
        {"%--5d", {5}, "-5d"},
        {"%d %u %X %s", {-1, 2, 255, "end"}, "-1 2 FF end"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format(c.fmt, c.args), c.expected) << "format " << c.fmt;
    }
}

// The expansion happens as characters are written, so a line feed gets its carriage return whether
// it stands in the format, in a %s text or in a %c argument.
TEST(ConPrintf, NewlinesBecomeCrLfInFormatAndArguments) {
    EXPECT_EQ(format("a\nb", {}), "a\r\nb");
    EXPECT_EQ(format("%s|", {"x\ny"}), "x\r\ny|");
    EXPECT_EQ(format("%c", {'\n'}), "\r\n");
    EXPECT_EQ(format("\xE9\x80", {}), "\xE9\x80"); // bytes above 127 pass unchanged
}

// A conversion cut off by the end of the format prints as it was written, flags and width
// included, and the argument stays unused.
TEST(ConPrintf, FormatEndingInsideAConversionStopsAtItsEnd) {
    const FormatCase cases[] = {
        {"ab%", {1}, "ab%"},
        {"ab%-", {1}, "ab%-"},
        {"ab%07", {1}, "ab%07"},
        {"ab%-12", {1}, "ab%-12"},
    };
    for (const auto& c : cases) {
        // The format sits at the very end of its own allocation, so reading
        // past the terminator is caught by the sanitizer build.
        std::vector<char> exact(c.fmt, c.fmt + std::strlen(c.fmt) + 1);
        EXPECT_EQ(format(exact.data(), c.args), c.expected) << "format " << c.fmt;
    }
}

// The width has twenty digits, more than a 64-bit integer can hold. It is limited to 32767, so the
// output is 32766 blanks and the digit.
TEST(ConPrintf, HugeWidthIsBoundedAndStillFills) {
    std::string out = format("%99999999999999999999d", {1});
    ASSERT_EQ(out.size(), 32767u);
    EXPECT_EQ(out.back(), '1');
    EXPECT_EQ(out.find_first_not_of(' '), out.size() - 1);
}

TEST(ConPrintf, VariadicFormTakesMixedArguments) {
    Capture capture;
    const char* name = "hob";
    // A writable array, so that a plain char pointer is accepted as text just like the const one.
    char buffer[] = "buf";
    console::con_printf("%s %s %d %c", name, buffer, -3, 'x');
    console::con_printf("plain\n");
    EXPECT_EQ(capture.take(), "hob buf -3 xplain\r\n");
}

// The return value is the argument unchanged, even where less is written: 0x141 comes back whole
// although only its low byte, 0x41 or 'A', goes out. Zero writes nothing at all.
TEST(ConPutc, NewlineZeroAndLowByte) {
    Capture capture;
    EXPECT_EQ(console::con_putc('\n'), '\n');
    EXPECT_EQ(capture.take(), "\r\n");
    EXPECT_EQ(console::con_putc(0), 0);
    EXPECT_EQ(capture.take(), "");
    EXPECT_EQ(console::con_putc(0x141), 0x141);
    EXPECT_EQ(capture.take(), "A");
    EXPECT_EQ(console::con_putc('\r'), '\r');
    EXPECT_EQ(capture.take(), "\r");
}

TEST(ConPuts, EndsInCrLf) {
    Capture capture;
    // The line end is added even to an empty text, and the result is the line feed that was
    // written last.
    EXPECT_EQ(console::con_puts(""), '\n');
    EXPECT_EQ(capture.take(), "\r\n");
    console::con_puts("two\nlines");
    EXPECT_EQ(capture.take(), "two\r\nlines\r\n");
}

// A run goes out in as few calls as its line feeds allow; what reaches the
// console is what con_putc writes character by character, also past the
// layer's buffer and past what one call takes.
TEST(ConWrite, WritesWhatConPutcWritesCharacterByCharacter) {
    std::string long_text;
    // The lines grow from 0 to 149 letters and then start again, which mixes empty, short and long
    // runs until the text passes 70000 bytes, more than a 16-bit count can express.
    for (int i = 0; long_text.size() < 70000; ++i) {
        long_text += std::string(static_cast<size_t>(i % 150), char('a' + i % 26));
        long_text += '\n';
    }
    // The "\r\n" entry checks that a carriage return already present is kept: both ways must give
    // "\r\r\n".
    const std::string texts[] = {"", "plain", "a\nb\n", "\n\n", "\r\n", "\xE9\x80\x1b[1m",
                                 std::string(9000, 'x'), long_text};
    Capture capture;
    for (const std::string& text : texts) {
        // The cast keeps bytes such as 0xE9 from arriving as negative numbers where char is
        // signed.
        for (char ch : text) console::con_putc(static_cast<unsigned char>(ch));
        std::string expected = capture.take();
        EXPECT_EQ(console::con_write(text.data(), text.size()), text.size());
        EXPECT_EQ(capture.take(), expected) << text.substr(0, 40);
    }
}

// Kept outside the tests because the handler takes no argument through which it could report.
int break_calls = 0;
// The printed letter marks in the captured output where the break was delivered. Returning 0 lets
// the program go on.
int print_break() {
    ++break_calls;
    dos::display_output('H');
    return 0;
}

// A control-C pending when a run starts is delivered there, before its
// first character, which still goes out (as from the 02h call it came in);
// the run stops after it, so that a caller that stops on a break stops
// there. A line feed goes out whole as CR LF. The formatter never stops.
TEST(ConWrite, AControlCStopsTheRunAfterTheCharacterItCameIn) {
    struct Case {
        const char* text;
        size_t taken;
        const char* out;
    };
    // For "\nabc" the handler prints H, the line feed goes out as two bytes, and the count is 1,
    // since it counts characters of the text and not bytes written.
    const Case cases[] = {
        {"abc", 1, "Ha"},
        {"\nabc", 1, "H\r\n"},
        {"x", 1, "Hx"},
    };
    Capture capture;
    for (const Case& c : cases) {
        break_calls = 0;
        // Delivery puts the default vector back, so the handler has to be installed for each
        // round; otherwise the next signal would end the program.
        ASSERT_EQ(dos::set_break_trap(print_break), 0);
        std::raise(SIGINT);
        EXPECT_EQ(console::con_write(c.text, std::strlen(c.text)), c.taken) << c.text;
        EXPECT_EQ(break_calls, 1) << c.text;
        EXPECT_EQ(capture.take(), c.out) << c.text;
        // The mark was used up by the first call, so the same text now goes out whole.
        EXPECT_EQ(console::con_write(c.text, std::strlen(c.text)), std::strlen(c.text))
            << "no break pending: all of " << c.text;
        capture.take();
    }
    ASSERT_EQ(dos::set_break_trap(print_break), 0);
    std::raise(SIGINT);
    console::con_printf("%s and %5d\n", "abc", 42);
    EXPECT_EQ(capture.take(), "Habc and    42\r\n");
    dos::set_break_vector(dos::default_break);
}

TEST(NumText, DigitsEndJustBeforeEndAndNothingAfterIsTouched) {
    struct Case {
        uint32_t value;
        int base;
        bool wide;
        const char* expected;
    };
    // num_text takes a 16-bit value and lnum_text a 32-bit one. The base need not be a power of
    // two or ten: 100 in base 7 is 2*49 + 0*7 + 2, or "202".
    const Case cases[] = {
        {0, 10, false, "0"},
        {0, 2, false, "0"},
        {65535, 10, false, "65535"},
        {0xFFFF, 2, false, "1111111111111111"},
        {0xABCD, 16, false, "ABCD"},
        {0777, 8, false, "777"},
        {100, 7, false, "202"},
        {0, 16, true, "0"},
        {0xFFFFFFFF, 16, true, "FFFFFFFF"},
        {4000000000u, 10, true, "4000000000"},
        {0xFFFFFFFF, 2, true, "11111111111111111111111111111111"},
    };
    for (const auto& c : cases) {
        char buffer[40];
        std::memset(buffer, '#', sizeof buffer);
        // Leaves four guard bytes behind the digits and 36 places before them, enough for the 32
        // digits of the longest case.
        char* end = buffer + 36;
        char* first = c.wide ? console::lnum_text(c.value, c.base, end)
                             : console::num_text(static_cast<uint16_t>(c.value), c.base, end);
        EXPECT_EQ(std::string(first, end), c.expected) << c.value << " base " << c.base;
        // No terminator is written, so a caller must use the end it passed in to know where the
        // digits stop.
        EXPECT_EQ(end[0], '#');
        // The byte before the first digit may be read only while it still lies inside the buffer.
        if (first > buffer) {
            EXPECT_EQ(first[-1], '#');
        }
    }
}

} // namespace
