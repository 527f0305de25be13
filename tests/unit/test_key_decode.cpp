// Key decoding: single bytes, the IBM PC's two-byte codes, the VT escape
// sequences, and the bells of refused bytes, fed through the layer's input
// seam and read back through its output seam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_decode.h"
#include "support/dos_console.h"
#include "support/utf8_text.h"

namespace {

struct Decoded {
    std::vector<int> keys;
    std::string out; // bells
};

// Feeds bytes and reads keys until every fed byte is consumed.
Decoded decode(const std::string& bytes) {
    Decoded result;
    dos::capture_output(&result.out);
    dos::feed_input(bytes);
    while (dos::fed_input_left() > 0 || console::keys_held())
        result.keys.push_back(console::get_key());
    dos::feed_input("");
    dos::capture_output(nullptr);
    return result;
}

using namespace std::string_literals;

struct KeyCase {
    std::string bytes;
    std::vector<int> keys;
    int bells;
};

TEST(GetKey, SequencesAndRefusals) {
    const KeyCase cases[] = {
        {"\x01", {1}, 0},
        {"\r", {13}, 0},
        {"\x15", {21}, 0},
        {"\x18", {21}, 0},
        {"\x08", {127}, 0},
        {"\x7f", {127}, 0},
        {"\t\nA", {'A'}, 2},
        {"\x03q", {'q'}, 1},
        {"\033[A\033[B\033[C\033[D", {131, 132, 134, 133}, 0},
        {"\033[3~\033[4~\033[5~\033[6~\033[29~", {130, 138, 135, 136, 129}, 0},
        {"\x00;\x00G\x00H\x00I\x00K\x00M"s, {129, 137, 131, 135, 133, 134}, 0},
        {"\x00O\x00P\x00Q\x00R\x00S"s, {138, 132, 136, 1, 130}, 0},
        // Control-left and control-right of the PC keyboard.
        {"\x00s\x00t"s, {console::KeyWordLeft, console::KeyWordRight}, 0},
        // ESC and a wrong key: one bell, both consumed.
        {"\033xA", {'A'}, 1},
        // The '1' is refused inside the sequence; the '~' comes through.
        {"\033[1~", {'~'}, 1},
        {"\033[3x!", {'!'}, 1},
        {"\033[2x!", {'!'}, 1},
        {"\033[29x!", {'!'}, 1},
        // A refused byte inside a sequence sounds the bell and the next key
        // takes its place.
        {"\033[\x09"
         "A",
         {131},
         1},
        // Shift-Tab: the 15 is refused, the next byte is the scan code.
        {"\x00\x0f\x48"s, {131}, 1},
        {"\x00\x3c"
         "z"s,
         {'z'},
         1},
        // ESC inside ESC: the inner sequence's key is no '[' for the outer.
        {"\033\033[A!", {'!'}, 1},
        // Bytes 128 and 139-255 are characters; 129-138 read as their keys.
        {"\x80\x8b\xff\x81", {128, 139, 255, 129}, 0},
    };
    for (const auto& c : cases) {
        Decoded d = decode(c.bytes);
        EXPECT_EQ(d.keys, c.keys) << "bytes of size " << c.bytes.size();
        EXPECT_EQ(d.out, std::string(c.bells, '\a')) << "bytes of size " << c.bytes.size();
    }
}

// Every single byte other than the two prefixes: the byte, its key, or a bell.
TEST(GetKey, EverySingleByte) {
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == 27) continue;
        Decoded d = decode(std::string(1, static_cast<char>(byte)) + "Z");
        int expected = byte == 24 ? 21 : byte == 8 ? 127 : byte;
        bool refused =
            byte < 32 && byte != 1 && byte != 13 && byte != 21 && byte != 24 && byte != 8;
        if (refused) {
            EXPECT_EQ(d.keys, std::vector<int>{'Z'}) << byte;
            EXPECT_EQ(d.out, "\a") << byte;
        } else {
            EXPECT_EQ(d.keys, (std::vector<int>{expected, 'Z'})) << byte;
            EXPECT_EQ(d.out, "") << byte;
        }
    }
}

// With UTF-8 text a valid sequence is one character key, whatever its bytes
// (C4 81 is a letter, not F1 after a character); a byte outside a valid
// sequence is read as in every other locale, and the bytes after it that
// did not complete the sequence are keys of their own.
TEST(GetKey, Utf8CharactersAreOneKey) {
    const int text = console::KeyText;
    const KeyCase cases[] = {
        {"\xc4\x81"
         "bc",
         {text + 0x101, 'b', 'c'},
         0},
        {"\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80", {text + 0xE9, text + 0x4E2D, text + 0x1F600}, 0},
        {"e\xcc\x81", {'e', text + 0x301}, 0},
        // Cut short: the lead byte is a character, the next byte its own key.
        {"\xc4z", {0xC4, 'z'}, 0},
        {"\xe4\xb8\r", {0xE4, 0xB8, '\r'}, 0},
        {"\xe4\x81\x1b[A", {0xE4, console::KeyF1, console::KeyUp}, 0},
        // Overlong forms and surrogates are no characters: their bytes are read
        // one by one (82h is the delete key).
        {"\xc0\x80", {0xC0, 0x80}, 0},
        {"\xe0\x82\xa9", {0xE0, console::KeyDelete, 0xA9}, 0},
        {"\xed\xa0\x80", {0xED, 0xA0, 0x80}, 0},
        // A C1 control character is refused.
        {"\xc2\x85x", {'x'}, 1},
        // After ESC a character is no key of a sequence: one bell, both taken.
        {"\x1b\xc3\xa9x", {'x'}, 1},
    };
    support::set_utf8_text(true);
    for (const auto& c : cases) {
        Decoded d = decode(c.bytes);
        EXPECT_EQ(d.keys, c.keys) << "bytes of size " << c.bytes.size();
        EXPECT_EQ(d.out, std::string(c.bells, '\a')) << "bytes of size " << c.bytes.size();
    }
    support::set_utf8_text(false);
    // In other locales every byte is a key of its own: C4 81 is a character
    // and F1.
    Decoded d = decode("\xc4\x81");
    EXPECT_EQ(d.keys, (std::vector<int>{0xC4, console::KeyF1}));
}

// A long run of prefix bytes nests only a few decoders deep; the rest are
// refused, so no input exhausts the stack, and reading goes on afterwards.
TEST(GetKey, LongRunsOfPrefixesStayBounded) {
    for (char prefix : {'\x00', '\033'}) {
        std::string bytes(1000000, prefix);
        bytes += std::string(40, 'x');
        Decoded d = decode(bytes);
        ASSERT_FALSE(d.keys.empty());
        EXPECT_EQ(d.keys.back(), 'x');
        for (int key : d.keys) EXPECT_NE(key, 0);
        EXPECT_GT(d.out.size(), 999000u);
    }
}

} // namespace
