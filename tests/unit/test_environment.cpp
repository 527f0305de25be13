// The environment block: the copy of the parent's block and the fresh one,
// env_get's folding and exact match, env_set's append order and deletion,
// the eset statement (listing, PATH folding, names with blanks, complaints),
// the 2,001-byte room and the 79-character name bound, and the block as a
// child sees it through its segment.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "names/environment.h"
#include "names/names_commands.h"
#include "shell/settings.h"
#include "shell/status.h"
#include "support/dos_console.h"
#include "support/dos_internal.h"
#include "support/dos_memory.h"
#include "test_support.h"

using names::env_get;
using names::env_set;
using names::eset;

namespace {

// A segment in free conventional memory for the parent's block.
constexpr uint16_t parent_segment = 0x3000;

using test_support::Capture;

// Writes bytes as the parent's environment and points the program segment
// prefix at it (segment 0: no parent environment).
void set_parent(const std::string& bytes, uint16_t segment = parent_segment) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        dos::far_poke8(dos::make_far(static_cast<uint16_t>(i), segment),
                       static_cast<uint8_t>(bytes[i]));
    }
    dos::far_poke16(dos::make_far(0x2C, dos::psp_segment()), segment);
}

// The parent's block in DOS format: each entry and its NUL, one more NUL,
// then what DOS 3 stores behind it (a word and the program's path).
std::string dos_block(const std::vector<std::string>& entries) {
    std::string bytes;
    for (const std::string& e : entries) bytes += e + '\0';
    bytes += '\0';
    return bytes + std::string("\x01\x00", 2) + "C:\\HOB.EXE" + '\0';
}

// The entries of the shell's block, walked from its first entry.
std::vector<std::string> block_entries() {
    std::vector<std::string> out;
    const char* p = names::env_first();
    for (int guard = 0; *p != 0 && guard < 2100; ++guard) {
        out.push_back(p);
        p += std::strlen(p) + 1;
    }
    return out;
}

// The same with long entries shortened, for readable reports.
std::vector<std::string> short_entries() {
    std::vector<std::string> out = block_entries();
    for (std::string& e : out) {
        if (e.size() > 20) e = e.substr(0, 5) + "...(" + std::to_string(e.size()) + ")";
    }
    return out;
}

// What 'eset' alone lists.
std::string listing() {
    Capture capture;
    eset("");
    return capture.take();
}

std::string get(const char* name) {
    std::string copy = name;
    const char* value = env_get(copy.data());
    return value ? value : "<none>";
}

void set(const char* name, const char* value) {
    std::string copy = name;
    env_set(copy.data(), value);
}

class Environment : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::reset_all();
        dos::near_reset();
    }
    void TearDown() override { test_support::reset_all(); }
    void start_with(const std::vector<std::string>& entries) {
        set_parent(dos_block(entries));
        names::env_init();
    }
};

TEST_F(Environment, CopiesTheParentBlockUpToItsEnd) {
    start_with({"COMSPEC=/bin/sh", "Path=x", "lower=1", "HOME=/home/me"});
    EXPECT_EQ(block_entries(),
              (std::vector<std::string>{"COMSPEC=/bin/sh", "Path=x", "lower=1", "HOME=/home/me"}));
    EXPECT_EQ(listing(), "COMSPEC=/bin/sh\r\nPath=x\r\nlower=1\r\nHOME=/home/me\r\n");
}

TEST_F(Environment, EmptyParentBlock) {
    set_parent(std::string("\0\0", 2));
    names::env_init();
    EXPECT_EQ(listing(), "");
    set("A", "1");
    EXPECT_EQ(listing(), "A=1\r\n");
}

TEST_F(Environment, FreshBlockWithoutAParent) {
    set_parent(dos_block({"COMSPEC=/bin/sh"}), 0);
    names::env_init();
    EXPECT_EQ(listing(), "MFILE=macros.hob\r\n");

    // The fresh block names the macro file of the moment.
    std::string saved = shell::macro_file();
    shell::set_macro_file("c:\\tools\\m.hob");
    dos::near_reset();
    names::env_init();
    shell::set_macro_file(saved.c_str());
    EXPECT_EQ(listing(), "MFILE=c:\\tools\\m.hob\r\n");
}

TEST_F(Environment, GetFoldsTheNameAndMatchesExactly) {
    start_with({"COMSPEC=/bin/sh", "Path=x", "lower=1", "AB=2", "A B=3", "EMPTY="});
    char name[] = "comspec";
    const char* value = env_get(name);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "/bin/sh");
    EXPECT_STREQ(name, "COMSPEC"); // the caller sees the folded name

    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"COMSPEC", "/bin/sh"},
        {"ComSpec", "/bin/sh"},
        {"COMSPE", "<none>"}, // a prefix of a name
        {"COMSPECX", "<none>"},
        {"PATH", "<none>"}, // the parent's "Path" can never be found
        {"Path", "<none>"},
        {"lower", "<none>"},
        {"A", "<none>"}, // not the start of "AB" or "A B"
        {"AB", "2"},
        {"a b", "3"},
        {"B", "<none>"},
        {"EMPTY", ""},
        {"", "<none>"}, // an empty name matches nothing
        {"=", "<none>"},
        {"COMSPEC=/bin/sh", "<none>"},
    };
    for (const Case& c : cases) EXPECT_EQ(get(c.name), c.expected) << '"' << c.name << '"';

    EXPECT_STREQ(names::env_lookup("comspec"), "/bin/sh");
    EXPECT_EQ(names::env_lookup(std::string(200, 'A').c_str()), nullptr);
}

TEST_F(Environment, SetAppendsAndDeletes) {
    start_with({"COMSPEC=/bin/sh", "lower=1"});
    char a[] = "a";
    EXPECT_EQ(env_set(a, "1"), 0);
    EXPECT_STREQ(a, "A");
    set("B", "2");
    set("a", "3"); // set again: moves to the end
    EXPECT_EQ(listing(), "COMSPEC=/bin/sh\r\nlower=1\r\nB=2\r\nA=3\r\n");

    set("COMSPEC", "/bin/dash"); // a parent entry is replaced and moves too
    EXPECT_EQ(block_entries(),
              (std::vector<std::string>{"lower=1", "B=2", "A=3", "COMSPEC=/bin/dash"}));

    set("B", "");      // an empty value deletes
    set("A", nullptr); // so does none
    set("NOSUCH", ""); // deleting what is not set does nothing
    EXPECT_EQ(block_entries(), (std::vector<std::string>{"lower=1", "COMSPEC=/bin/dash"}));

    // A lower-case parent name can be neither replaced nor deleted by name.
    set("lower", "");
    set("lower", "2");
    EXPECT_EQ(block_entries(),
              (std::vector<std::string>{"lower=1", "COMSPEC=/bin/dash", "LOWER=2"}));

    set("COMSPEC", "");
    set("LOWER", "");
    EXPECT_EQ(block_entries(), (std::vector<std::string>{"lower=1"}));
    EXPECT_EQ(shell::status_word(), 0);
}

// What a walk of the block in its order finds for a folded name: the value
// of the first entry that begins with the name and "=".
std::string walked(const std::string& name) {
    if (name.empty()) return "<none>";
    for (const std::string& entry : block_entries()) {
        if (entry.compare(0, name.size(), name) == 0 && entry.size() > name.size() &&
            entry[name.size()] == '=') {
            return entry.substr(name.size() + 1);
        }
    }
    return "<none>";
}

// Lookups give what a walk of the block gives, through a long run of
// changes: names the parent has twice (the first found, the second once the
// first is gone), entries without "=", names that hold "=", values set again
// and deleted at the front, the middle and the end, far more changes than
// the block has entries.
TEST_F(Environment, LookupsAgreeWithAWalkOfTheBlock) {
    start_with({"COMSPEC=/bin/sh", "TWICE=first", "NOEQUALS", "A=1=2", "TWICE=second",
                "lower=1", "X=x"});
    const std::vector<std::string> names = {"COMSPEC", "TWICE", "NOEQUALS", "A", "A=1", "LOWER",
                                            "X", "N", "M", "LONGER_NAME_7", "Q", ""};
    auto check = [&](const std::string& when) {
        for (const std::string& name : names) {
            ASSERT_EQ(get(name.c_str()), walked(name)) << when << ": " << name;
        }
    };
    check("at start");
    set("TWICE", "third"); // the first goes, the parent's second is found
    check("after TWICE was set");
    EXPECT_EQ(get("TWICE"), "second");
    uint32_t seed = 7;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const std::string& name = names[(seed >> 8) % (names.size() - 1)];
        std::string value = (seed >> 4) % 5 == 0 ? "" : "v" + std::to_string(i);
        if (name.find('=') != std::string::npos) continue; // refused by env_set
        set(name.c_str(), value.c_str());
        if (i % 97 == 0) check("after " + std::to_string(i) + " changes");
    }
    check("at the end");
    EXPECT_EQ(shell::status_word(), 0);
}

TEST_F(Environment, EsetNamesAndValues) {
    start_with({"COMSPEC=/bin/sh"});
    eset("path=c:\\bin;c:\\dos");
    eset("lib=c:\\Lib");
    eset("  Prompt=$p$g");
    eset("A = b");       // the name is 'A ', the value ' b'
    eset("V= x = Y ");   // the value keeps blanks, case and "="
    eset("PATHX=mixed"); // only PATH itself has its value folded
    eset("PATH =mixed");
    eset("W=%1 \\t{"); // nothing in the value is special
    EXPECT_EQ(block_entries(),
              (std::vector<std::string>{"COMSPEC=/bin/sh", "PATH=C:\\BIN;C:\\DOS", "LIB=c:\\Lib",
                                        "PROMPT=$p$g", "A = b", "V= x = Y ", "PATHX=mixed",
                                        "PATH =mixed", "W=%1 \\t{"}));
    EXPECT_EQ(get("A"), "<none>");
    EXPECT_EQ(get("A "), " b");
    EXPECT_EQ(get("path"), "C:\\BIN;C:\\DOS");

    eset("Path=c:\\x");
    EXPECT_EQ(get("PATH"), "C:\\X");
    eset("lib=");
    EXPECT_EQ(get("LIB"), "<none>");
    EXPECT_EQ(shell::status_word(), 0);
}

TEST_F(Environment, EsetWithoutANameComplains) {
    start_with({"COMSPEC=/bin/sh", "A=1"});
    Capture capture;
    for (const char* text : {"A", "  A  ", "=x", " =x"}) {
        shell::status_reset();
        eset(text);
        EXPECT_EQ(capture.take(), "I beg your pardon.\r\n") << text;
        EXPECT_EQ(shell::status_word(), shell::ST_ERROR) << text;
        EXPECT_EQ(block_entries(), (std::vector<std::string>{"COMSPEC=/bin/sh", "A=1"})) << text;
    }
    shell::status_reset();
    shell::set_echo(true);
    eset("A");
    EXPECT_EQ(capture.take(), "[3001:1]I beg your pardon.\r\n");
}

TEST_F(Environment, ListingStopsWhenTheStatusWordIsSet) {
    start_with({"COMSPEC=/bin/sh", "A=1"});
    shell::set_status_word(shell::ST_BREAK);
    EXPECT_EQ(listing(), "");
    shell::set_status_word(0);
    Capture capture;
    eset(" \t ");
    EXPECT_EQ(capture.take(), "COMSPEC=/bin/sh\r\nA=1\r\n");
}

TEST_F(Environment, NamesOfUpToSeventyNineCharacters) {
    start_with({});
    Capture capture;
    std::string longest(79, 'n');
    eset((longest + "=ok").c_str());
    EXPECT_EQ(capture.take(), "");
    EXPECT_EQ(get(longest.c_str()), "ok");

    std::string too_long(80, 'm');
    shell::set_echo(true);
    eset((too_long + "=no").c_str());
    EXPECT_EQ(capture.take(), "[1015:1]HOB Error:  variable name longer than 79 characters\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    EXPECT_EQ(block_entries(), (std::vector<std::string>{std::string(79, 'N') + "=ok"}));
}

// Entry of exactly size bytes (its NUL included) named name.
std::string entry_value(const std::string& name, size_t size) {
    return std::string(size - name.size() - 2, 'v');
}

TEST_F(Environment, RoomOfTwoThousandAndOneBytes) {
    start_with({});
    // Entries VAA to VPP: fifteen of 125 bytes and the last of 124 (NULs
    // included), so that with the final NUL the block holds 2,000 bytes.
    for (int i = 0; i < 16; ++i) {
        char name[] = "Vxx";
        name[1] = name[2] = static_cast<char>('A' + i);
        std::string value = entry_value(name, i == 15 ? 124 : 125);
        ASSERT_EQ(env_set(name, value.c_str()), 0) << i;
    }
    std::vector<std::string> before = block_entries();
    ASSERT_EQ(before.size(), 16u);

    // "Y=1" needs 4 bytes, and only 1 is left: refused, block unchanged.
    Capture capture;
    shell::set_echo(true);
    char y[] = "y";
    EXPECT_EQ(env_set(y, "1"), 1);
    EXPECT_EQ(capture.take(), "[1012:1]HOB Error:  no room in the environment for 'Y'\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    EXPECT_EQ(block_entries(), before);
    shell::status_reset();

    // The room counts without the entry being replaced: VPP one byte longer
    // fills the block to exactly 2,001 bytes.
    EXPECT_EQ(env_set(std::string("VPP").data(), entry_value("VPP", 125).c_str()), 0);
    EXPECT_EQ(capture.take(), "");
    EXPECT_EQ(block_entries().back(), "VPP=" + entry_value("VPP", 125));

    // Full: a longer value is refused and the old one kept in its place.
    std::vector<std::string> full = block_entries();
    EXPECT_EQ(env_set(std::string("VAA").data(), entry_value("VAA", 126).c_str()), 1);
    EXPECT_EQ(capture.take(), "HOB Error:  no room in the environment for 'VAA'\r\n");
    EXPECT_EQ(block_entries(), full);
    shell::status_reset();
    eset("vab=1");
    EXPECT_EQ(capture.take(), "HOB Error:  no room in the environment for 'VAB'\r\n");
    EXPECT_EQ(block_entries(), full);
    shell::status_reset();

    // A value of the same size still fits; a shorter one too.
    EXPECT_EQ(env_set(std::string("VAA").data(), entry_value("VAA", 125).c_str()), 0);
    eset("vbb=x");
    EXPECT_EQ(capture.take(), "");
    EXPECT_EQ(get("VBB"), "x");
    EXPECT_EQ(block_entries().back(), "VBB=x");
    EXPECT_EQ(block_entries().size(), 16u);
}

// A parent's block is copied whole, with the room of a fresh block beyond
// its entries; eset refuses only when that room is used up.
TEST_F(Environment, RoomIsTheParentsEntriesAndTwoThousandAndOneBytes) {
    std::string big = "LS_COLORS=" + std::string(1753, 'c');
    std::vector<std::string> parent = {"COMSPEC=/bin/sh", big, "SSH_AUTH_SOCK=/run/a", "DISPLAY=:0",
                                       "XDG_RUNTIME_DIR=/run/user/1000"};
    size_t entries = 0;
    for (const std::string& e : parent) entries += e.size() + 1;
    start_with(parent);
    EXPECT_EQ(block_entries(), parent);
    EXPECT_EQ(names::env_capacity(), 2001 + entries);

    // 2,000 bytes of new entries fill the block to its last byte.
    for (int i = 0; i < 16; ++i) {
        char name[] = "Vxx";
        name[1] = name[2] = static_cast<char>('A' + i);
        ASSERT_EQ(env_set(name, entry_value(name, 125).c_str()), 0) << i;
    }
    Capture capture;
    char y[] = "y";
    EXPECT_EQ(env_set(y, "1"), 1);
    EXPECT_EQ(capture.take(), "HOB Error:  no room in the environment for 'Y'\r\n");
    shell::status_reset();
    EXPECT_EQ(block_entries().size(), parent.size() + 16);
    EXPECT_EQ(block_entries()[1], big);

    // Option -p makes a fresh block of 2,001 bytes whatever the parent holds.
    char program[] = "hob", permanent[] = "-p";
    char* argv[] = {program, permanent, nullptr};
    shell::parse_settings(2, argv);
    dos::near_reset();
    names::env_init();
    shell::settings_reset();
    EXPECT_EQ(names::env_capacity(), 2001u);
    EXPECT_EQ(block_entries().size(), 1u);
}

TEST_F(Environment, NoBlockIsLargerThanDosAllows) {
    // Entries of 31,000 bytes: the block is 32,768 bytes, not 33,001.
    std::vector<std::string> parent;
    for (int i = 0; i < 31; ++i)
        parent.push_back("V" + std::to_string(100 + i) + "=" + std::string(1000 - 6, 'v'));
    start_with(parent);
    EXPECT_EQ(block_entries(), parent);
    EXPECT_EQ(names::env_capacity(), 32768u);
    EXPECT_EQ(env_set(std::string("A").data(), std::string(1764, 'a').c_str()), 0);
    Capture capture;
    EXPECT_EQ(env_set(std::string("B").data(), "1"), 1) << "the 32,768th byte is the final NUL";
    shell::status_reset();
}

TEST_F(Environment, ParentBlockLongerThanDosAllowsIsCut) {
    // The second entry crosses the 32,768th byte: it keeps its beginning.
    std::string bytes = std::string("A=1") + '\0' + "B=" + std::string(40000, 'x') + '\0' + '\0';
    set_parent(bytes);
    names::env_init();
    std::vector<std::string> entries = block_entries();
    ASSERT_EQ(entries.size(), 2u) << ::testing::PrintToString(short_entries());
    EXPECT_EQ(entries[0], "A=1");
    EXPECT_GT(entries[1].size(), 32000u);
    EXPECT_LE(entries[1].size(), 32768u - 4);
    EXPECT_EQ(entries[1].substr(0, 2), "B=");
    EXPECT_EQ(entries[1].find_first_not_of('x', 2), std::string::npos);

    // The cut block is sound: its last entry can be deleted and others set.
    set("B", "");
    EXPECT_EQ(short_entries(), (std::vector<std::string>{"A=1"}));
    set("C", "2");
    EXPECT_EQ(short_entries(), (std::vector<std::string>{"A=1", "C=2"}));
    EXPECT_EQ(get("A"), "1");
}

TEST_F(Environment, SingleParentEntryLongerThanDosAllows) {
    set_parent("A=" + std::string(40000, 'y') + '\0' + '\0');
    names::env_init();
    std::vector<std::string> entries = block_entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].substr(0, 3), "A=y");
    EXPECT_LE(entries[0].size(), 32768u);
    set("A", "");
    EXPECT_EQ(short_entries(), std::vector<std::string>{});
    set("C", "2");
    EXPECT_EQ(short_entries(), (std::vector<std::string>{"C=2"}));
    EXPECT_EQ(listing(), "C=2\r\n");
}

// The host variables that did not fit in DOS's 32,768 bytes are named once,
// on the standard error stream, when the block is made.
TEST_F(Environment, WhatCannotFitIsNamedOnce) {
    std::vector<std::string> host = {"PATH=/bin"};
    for (int i = 0; i < 40; ++i)
        host.push_back("W" + std::to_string(i) + "=" + std::string(1000, 'w'));
    std::vector<char*> envp;
    for (std::string& e : host) envp.push_back(e.data());
    envp.push_back(nullptr);
    char program[] = "hob";
    char* argv[] = {program, nullptr};
    dos::internal::memory_init(1, argv, envp.data());

    std::string err;
    dos::capture_error(&err);
    names::env_init();
    dos::capture_error(nullptr);
    std::string named;
    for (int i = 32; i < 40; ++i) named += (i > 32 ? ", W" : "W") + std::to_string(i);
    EXPECT_EQ(err, "hob:  no room in the environment for " + named + "\r\n");
    EXPECT_EQ(block_entries().size(), 1u + 1u + 32u) << "COMSPEC, PATH and W0 to W31";
    EXPECT_EQ(get("W31"), std::string(1000, 'w'));

    // A fresh block says nothing: the host's variables are not wanted there.
    err.clear();
    dos::capture_error(&err);
    set_parent(dos_block({}), 0);
    dos::near_reset();
    names::env_init();
    dos::capture_error(nullptr);
    EXPECT_EQ(err, "");

    char* none[] = {nullptr};
    dos::internal::memory_init(1, argv, none);
}

TEST_F(Environment, ChildSeesTheBlockThroughItsSegment) {
    start_with({"COMSPEC=/bin/sh", "TERM=xterm"});
    eset("LIB=c:\\lib");
    eset("TERM=");
    std::string expected = std::string("COMSPEC=/bin/sh") + '\0' + "LIB=c:\\lib" + '\0' + '\0';
    std::string seen(expected.size(), '?');
    dos::far_copy_in(dos::make_far(0, names::env_segment()), seen.size(), seen.data());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(dos::near_offset(names::env_first()) % 16, 0);
    EXPECT_EQ(static_cast<uint32_t>(names::env_segment()) * 16,
              static_cast<uint32_t>(dos::data_segment()) * 16 +
                  dos::near_offset(names::env_first()));
}

} // namespace
