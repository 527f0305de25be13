// UTF-8 text: the locale's word on it, valid and invalid sequences, and the
// columns characters take on a terminal.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/utf8_text.h"

namespace {

TEST(Utf8Text, LocaleNamesUtf8) {
    struct Case {
        const char *lc_all, *lc_ctype, *lang;
        bool utf8;
    };
    const Case cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", true},
        {nullptr, nullptr, "C.utf8", true},
        {nullptr, nullptr, "de_DE.Utf-8", true},
        {nullptr, nullptr, "C", false},
        {nullptr, nullptr, "en_US.ISO-8859-1", false},
        {nullptr, nullptr, nullptr, false},
        {"C", nullptr, "en_US.UTF-8", false}, // LC_ALL first
        {"", nullptr, "en_US.UTF-8", true},   // an empty one counts as unset
        {nullptr, "C.UTF-8", "POSIX", true},  // then LC_CTYPE
        {nullptr, "POSIX", "C.UTF-8", false},
        {"en_GB.UTF-8", "C", "C", true},
        {nullptr, nullptr, "UTF-8x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(support::locale_is_utf8(c.lc_all, c.lc_ctype, c.lang), c.utf8)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(Utf8Text, SequencesValidAndInvalid) {
    struct Case {
        std::string bytes;
        size_t length; // 0: no valid sequence begins there
        char32_t code_point;
    };
    const Case cases[] = {
        {"\xc3\xa9", 2, 0xE9},
        {"\xc4\x81xyz", 2, 0x101},
        {"\xe4\xb8\xad", 3, 0x4E2D},
        {"\xf0\x9f\x98\x80", 4, 0x1F600},
        {"\xf4\x8f\xbf\xbf", 4, 0x10FFFF},
        {"a", 0, 0},
        {"\x81", 0, 0}, // a continuation byte alone
        {"\xc4", 0, 0}, // cut short
        {"\xc4z", 0, 0},
        {"\xe4\xb8", 0, 0},
        {"\xc0\x80", 0, 0},         // overlong
        {"\xe0\x80\x80", 0, 0},     // overlong
        {"\xf0\x80\x80\x80", 0, 0}, // overlong
        {"\xed\xa0\x80", 0, 0},     // a surrogate
        {"\xf4\x90\x80\x80", 0, 0}, // past 10FFFFh
        {"\xf5\x80\x80\x80", 0, 0},
    };
    for (const Case& c : cases) {
        char32_t cp = 0;
        EXPECT_EQ(support::utf8_sequence(c.bytes.data(), c.bytes.size(), &cp), c.length) << c.bytes;
        if (c.length == 0) continue;
        EXPECT_EQ(static_cast<uint32_t>(cp), static_cast<uint32_t>(c.code_point)) << c.bytes;
        char encoded[4];
        {
            ASSERT_EQ(support::utf8_encode(cp, encoded), c.length);
            EXPECT_EQ(std::string(encoded, c.length), c.bytes.substr(0, c.length));
        }
    }
    EXPECT_TRUE(support::utf8_prefix("\xe4", 1));
    EXPECT_TRUE(support::utf8_prefix("\xe4\xb8", 2));
    EXPECT_TRUE(support::utf8_prefix("\xe4\xb8\xad", 3));
    EXPECT_FALSE(support::utf8_prefix("\xe4\xb8\xad\x80", 4));
    EXPECT_FALSE(support::utf8_prefix("\xe0\x80", 2));
    EXPECT_FALSE(support::utf8_prefix("\x81", 1));
    EXPECT_FALSE(support::utf8_prefix("a", 1));
}

TEST(Utf8Text, ColumnsOfCharacters) {
    const std::pair<char32_t, int> cases[] = {
        {'a', 1},     {0xE9, 1},    {0xAD, 1},   {0x0301, 0}, {0x200D, 0}, {0xFE0F, 0},
        {0x1160, 0},  {0x1100, 2},  {0x4E2D, 2}, {0x3042, 2}, {0xAC00, 2}, {0xFF21, 2},
        {0x1F600, 2}, {0x1F680, 2}, {0x2764, 1}, {0x0410, 1}, {0x05D0, 1}, {0x0E01, 1},
        {0x20000, 2}, {0x3FFFD, 2}, {0x9FFF, 2}, {0x0085, 0}, {0x7F, 0},   {0x10FFFD, 1},
    };
    for (const auto& [cp, columns] : cases)
        EXPECT_EQ(support::code_point_columns(cp), columns) << std::hex << uint32_t(cp);
}

// With UTF-8 text a valid sequence is one character; every other byte, and
// every byte in other locales, one of its own.
TEST(Utf8Text, CharactersOfText) {
    struct Case {
        bool utf8;
        std::string bytes;
        size_t size;
        int columns;
    };
    const Case cases[] = {
        {true, "\xc3\xa9!", 2, 1}, {true, "\xe4\xb8\xad", 3, 2},  {true, "\xcc\x81", 2, 0},
        {true, "\xc3z", 1, 1},     {true, "\x81", 1, 1},          {true, "a", 1, 1},
        {false, "\xc3\xa9", 1, 1}, {false, "\xe4\xb8\xad", 1, 1}, {true, "\x07", 1, 0},
    };
    for (const Case& c : cases) {
        support::set_utf8_text(c.utf8);
        support::TextChar t = support::text_char(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(t.size, c.size) << c.bytes;
        EXPECT_EQ(t.columns, c.columns) << c.bytes;
    }
    support::set_utf8_text(false);
}

// Every byte value in every place of a text longer than a word: the run of
// printable ASCII ends exactly before the first byte outside 20h to 7Eh.
TEST(Utf8Text, PrintableAsciiRunEndsAtTheFirstOtherByte) {
    for (int value = 0; value < 256; ++value) {
        for (size_t at = 0; at < 20; ++at) {
            std::string text(20, 'a');
            text[at] = static_cast<char>(value);
            size_t expected = value >= 0x20 && value <= 0x7E ? 20 : at;
            EXPECT_EQ(support::printable_ascii_run(text.data(), text.size()), expected)
                << "byte " << value << " at " << at;
            EXPECT_EQ(support::printable_ascii_run(text.data(), at), at) << "a run cut short";
        }
    }
}

} // namespace
