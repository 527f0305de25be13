// Word tables and keyword spans: kwmatch's folding and its blank-only end,
// kwlookup's first match and 1-based positions, span_copy's stop and its
// bounded copy, and the white space skip_blanks steps over.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/keyword.h"

using shell::kwlookup;
using shell::kwmatch;
using shell::skip_blanks;
using shell::span_copy;

namespace {

constexpr char keyword_delims[] = " \t-+/><|";

// The DOS internal commands, in the shell's order, as a word table.
const char* const dos_table[] = {
    "break", "chdir", "copy", "ctty", "date", "del", "dir",    "mkdir", "md",
    "ren",   "rmdir", "rd",   "time", "type", "ver", "verify", "vol",   "",
};

TEST(Kwmatch, FoldsLettersAndEndsOnlyAtBlankOrEnd) {
    struct Case {
        const char* text;
        const char* word;
        int expected;
    };
    const Case cases[] = {
        {"dir", "dir", 1},
        {"dir /w", "dir", 1},
        {"DIR", "dir", 1},
        {"Dir a:", "dIR", 1},
        {"dir  ", "dir", 1},
        {"dir/w", "dir", 0},  // "/" is not a blank
        {"dir\tx", "dir", 0}, // a tab does not end a table word
        {"dir\n", "dir", 0},  // nor does other white space
        {"dirx", "dir", 0},
        {"di", "dir", 0}, // text shorter than the word
        {"", "dir", 0},
        {" dir", "dir", 0}, // no blanks are skipped first
        {"echo on", "echo", 1},
        {"e$$", "e$$", 1},
        // Only A-Z fold: these pairs also differ by 32 but are not letters.
        {"[", "{", 0},
        {"@", "`", 0},
        {"\xC0", "\xE0", 0},
        {"\xE0", "\xE0", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kwmatch(c.text, c.word), c.expected) << '"' << c.text << "\" / " << c.word;
    }
}

TEST(Kwlookup, FirstMatchCountedFromOne) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"break", 1}, {"copy a b", 3}, {"dir", 7},     {"mkdir x", 8}, {"md x", 9},
        {"RD x", 12}, {"ver", 15},     {"verify", 16}, {"vol", 17},    {"dir/w", 0},
        {"dirs", 0},  {"cd x", 0},     {"", 0},        {"v", 0},       {"vers", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(kwlookup(c.text, dos_table), c.expected) << c.text;

    const char* const twice[] = {"a", "b", "A", ""};
    EXPECT_EQ(kwlookup("A x", twice), 1);
    EXPECT_EQ(kwlookup("b", twice), 2);
    const char* const empty[] = {""};
    EXPECT_EQ(kwlookup("anything", empty), 0);
    EXPECT_EQ(kwlookup("", empty), 0);
}

TEST(SpanCopy, StopsAtTheFirstDelimiterOrTheEnd) {
    struct Case {
        const char* src;
        size_t stop;
        const char* copied;
    };
    const Case cases[] = {
        {"dir/w", 3, "dir"},
        {"copy a b", 4, "copy"},
        {"echo\ton", 4, "echo"},
        {"a-b file", 1, "a"},
        {"x+y", 1, "x"},
        {"m>log", 1, "m"},
        {"m<in", 1, "m"},
        {"a|b", 1, "a"},
        {"readme.txt", 10, "readme.txt"},
        {"/x", 0, ""},
        {"", 0, ""},
        {"-", 0, ""},
        {"?exist a", 6, "?exist"},
        {"a:", 2, "a:"},
    };
    for (const Case& c : cases) {
        char dst[40];
        std::memset(dst, 'X', sizeof dst);
        const char* p = span_copy(c.src, dst, sizeof dst, keyword_delims);
        EXPECT_EQ(p, c.src + c.stop) << c.src;
        EXPECT_STREQ(dst, c.copied) << c.src;
    }
    // Without a store only the position is given.
    const char* text = "eset A=1";
    EXPECT_EQ(span_copy(text, nullptr, 0, keyword_delims), text + 4);
}

TEST(SpanCopy, CopyIsCutToTheStoreAndThePositionIsNot) {
    struct Guarded {
        char store[8];
        char canary[8];
    } g;
    std::memcpy(g.canary, "canary!", 8);
    const char* text = "averyverylongkeyword rest";
    const char* p = span_copy(text, g.store, sizeof g.store, keyword_delims);
    EXPECT_EQ(p, text + 20);
    EXPECT_STREQ(g.store, "averyve");
    EXPECT_EQ(std::memcmp(g.canary, "canary!", 8), 0);

    // A writable line gives a writable position.
    char line[] = "cd sub";
    char* rest = span_copy(line, nullptr, 0, keyword_delims);
    EXPECT_EQ(rest, line + 2);
}

TEST(SkipBlanks, StepsOverEveryWhiteSpaceCharacter) {
    const char* text = " \t\n\v\f\rword";
    EXPECT_EQ(skip_blanks(text), text + 6);
    const char* none = "word ";
    EXPECT_EQ(skip_blanks(none), none);
    const char* empty = "";
    EXPECT_EQ(skip_blanks(empty), empty);
    const char* blanks = "   ";
    EXPECT_EQ(skip_blanks(blanks), blanks + 3);
    // Neither ESC, a non-breaking 0xA0 nor a NUL inside counts as white.
    const char* esc = "\x1bx";
    EXPECT_EQ(skip_blanks(esc), esc);
    const char* nbsp = "\xA0x";
    EXPECT_EQ(skip_blanks(nbsp), nbsp);
    char writable[] = "  x";
    EXPECT_EQ(skip_blanks(writable), writable + 2);
}

TEST(CopyBounded, CutsToTheStoreAndSaysSo) {
    char store[6];
    EXPECT_EQ(shell::copy_bounded(store, sizeof store, "hello"), 1);
    EXPECT_STREQ(store, "hello");
    EXPECT_EQ(shell::copy_bounded(store, sizeof store, "hello!"), 0);
    EXPECT_STREQ(store, "hello");
    EXPECT_EQ(shell::copy_bounded(store, sizeof store, ""), 1);
    EXPECT_STREQ(store, "");
}

} // namespace
