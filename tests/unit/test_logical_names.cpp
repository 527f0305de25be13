// Logical names: lookup (exact, wildcard, first match), expansion (delimiters,
// passes, the loop bound, the line and word bounds), definition (removal,
// order, a full table, no table) and the set and showl commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "names/logical_names.h"
#include "names/names_commands.h"
#include "shell/status.h"
#include "shell/words.h"
#include "support/dos_console.h"
#include "support/dos_memory.h"
#include "test_support.h"

namespace {

using Defs = std::vector<std::pair<std::string, std::string>>;

// A line store with a guard behind it.
struct GuardedLine {
    char line[134];
    char guard[8];
    explicit GuardedLine(const std::string& text) {
        std::memset(this, '#', sizeof *this);
        std::strcpy(line, text.c_str());
    }
    bool intact() const { return std::string(guard, sizeof guard) == std::string(8, '#'); }
};

class LogicalNames : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::reset_all();
        ASSERT_EQ(names::lname_init(2048), 0);
        dos::capture_output(&out);
    }
    void TearDown() override {
        dos::capture_output(nullptr);
        test_support::reset_all();
    }

    void define(const Defs& defs) {
        for (const auto& [name, value] : defs) {
            ASSERT_EQ(names::lname_define(name.c_str(), value.c_str()), 0) << name;
        }
    }
    std::string output() {
        dos::flush_output();
        std::string text = out;
        out.clear();
        return text;
    }
    std::string expand(const std::string& text) {
        GuardedLine store(text);
        EXPECT_EQ(names::lname_expand(store.line), store.line);
        EXPECT_TRUE(store.intact()) << "past the line's end";
        return store.line;
    }
    // Runs a set or showl line as the pipeline does: split, then the handler.
    void command(void (*handler)(int, char**), const std::string& text) {
        char line[134];
        std::strcpy(line, text.c_str());
        char* words[shell::word_slots];
        int count = shell::split_words(line, words, shell::word_slots);
        handler(count, words);
    }
    std::string value_of(const char* name) {
        const char* entry = names::lname_find(name);
        return entry ? std::string(entry + std::strlen(entry) + 1) : "<undefined>";
    }

    std::string out;
};

TEST_F(LogicalNames, LookupExactWildcardAndFirstMatch) {
    define({{"ls", "dir /w"},
            {"cc!", "copy !.c a:"},
            {"d!", "DEE"},
            {"dir", "never reached"},
            {"ab!", "AB[!]"},
            {"x!y", "X"},
            {"LS", "upper"},
            {"w!", "has!two!"},
            {"e", ""}});
    struct Case {
        const char* word;
        const char* expected; // nullptr: no match, the word itself comes back
    } cases[] = {
        {"ls", "dir /w"},
        {"Ls", nullptr},              // case-sensitive
        {"LS", "upper"},              //
        {"ccmain", "copy main.c a:"}, // the tail goes where the value has "!"
        {"cc", "copy .c a:"},         // empty tail
        {"cc!", "copy !.c a:"},       // the whole name: exact, value unchanged
        {"c", nullptr},               // shorter than the prefix
        {"dir", "DEE"},               // the earlier wildcard wins
        {"dxyz", "DEE"},              // no "!" in the value: the tail is dropped
        {"ab", "AB[]"},               // 'ab!' matches 'ab'
        {"ab!", "AB[!]"},             // exact
        {"abc", "AB[c]"},             //
        {"xzz", "X"},                 // what follows the name's "!" is not compared
        {"w12", "has12two!"},         // only the value's first "!" takes the tail
        {"e", ""},                    // an empty value
        {"q", nullptr},
    };
    for (const Case& c : cases) {
        const char* r = names::lname_lookup(c.word);
        if (c.expected == nullptr) {
            EXPECT_EQ(r, c.word) << c.word;
        } else {
            EXPECT_NE(r, c.word) << c.word;
            EXPECT_STREQ(r, c.expected) << c.word;
        }
    }
}

// The lookup passes over words no name can begin like; a name that begins
// with "!" matches every word, and a removed name is forgotten there too.
TEST_F(LogicalNames, EveryKindOfNameStartIsStillFoundAndRemovalsAreForgotten) {
    define({{"a", "one letter"}, {"b!", "B!"}, {"cd", "two"}});
    EXPECT_STREQ(names::lname_lookup("a"), "one letter");
    EXPECT_STREQ(names::lname_lookup("bee"), "Bee");
    EXPECT_STREQ(names::lname_lookup("cd"), "two");
    const char* word = "ab";
    EXPECT_EQ(names::lname_lookup(word), word);
    ASSERT_EQ(names::lname_define("a", nullptr), 0);
    word = "a";
    EXPECT_EQ(names::lname_lookup(word), word) << "removed";
    EXPECT_STREQ(names::lname_lookup("cd"), "two") << "the others stay";
    define({{"!", "any"}});
    EXPECT_STREQ(names::lname_lookup("zz"), "any");
    ASSERT_EQ(names::lname_define("!", nullptr), 0);
    word = "zz";
    EXPECT_EQ(names::lname_lookup(word), word);
}

// What a walk of the table in its order gives for a word: the value of the
// first entry matching it exactly or as a wildcard (with the tail put in at
// the value's first "!"), or nothing. The walk goes through lname_next, so
// it knows nothing of how lookups find their entry.
std::string walked(const std::string& word) {
    names::lname_next(0);
    while (const char* entry = names::lname_next(1)) {
        std::string value = entry + std::strlen(entry) + 1;
        size_t i = 0;
        while (entry[i] != 0 && i < word.size() && entry[i] == word[i]) ++i;
        if (entry[i] == 0 && i == word.size()) return "=" + value;
        if (entry[i] == '!') {
            size_t bang = value.find('!');
            if (bang != std::string::npos) value.replace(bang, 1, word.substr(i));
            return "=" + value.substr(0, 81);
        }
    }
    return "<none>";
}

std::string looked_up(const std::string& word) {
    const char* r = names::lname_lookup(word.c_str());
    return r == word.c_str() ? "<none>" : "=" + std::string(r);
}

// A table of names made of few letters, so that they share their starts
// with each other and with the words, with wildcards at every place (some
// with two "!"), filled to 64 KB, then names removed and made again (which
// moves them to the end): every word gets what a walk of the table gives,
// and every name is found by its whole text.
TEST_F(LogicalNames, LookupsAgreeWithAWalkOfTheTable) {
    names::lname_reset();
    ASSERT_EQ(names::lname_init(65535), 0);
    const char letters[] = "ab!c";
    std::vector<std::string> words, made;
    // Every word of up to five of the letters.
    std::vector<std::string> frontier = {""};
    for (int length = 1; length <= 5; ++length) {
        std::vector<std::string> next;
        for (const std::string& w : frontier) {
            for (int i = 0; i < 4; ++i) next.push_back(w + letters[i]);
        }
        words.insert(words.end(), next.begin(), next.end());
        frontier = std::move(next);
    }
    // Words near the longest the index takes, and past it.
    for (size_t length : {64, 65, 66, 70}) {
        words.push_back(std::string(length - 1, 'a') + "b");
        words.push_back("ab" + std::string(length - 2, 'c'));
    }
    // Names: a deterministic shuffle of the words of 1 to 5 letters, each
    // with a value that shows where the tail goes; then longer names until
    // the table is full.
    uint32_t seed = 12345;
    auto random = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    std::vector<std::string> names_ = words;
    names_.resize(4 * 4 * 4 * 4 * 4 + 4 * 4 * 4 * 4 + 4 * 4 * 4 + 4 * 4 + 4);
    for (size_t i = names_.size(); i > 1; --i) std::swap(names_[i - 1], names_[random() % i]);
    for (size_t i = 0;; ++i) {
        size_t round = i / names_.size();
        std::string name = names_[i % names_.size()];
        if (round > 0) name += "c!" + std::to_string(round);
        if (names::lname_find(name.c_str()) != nullptr) continue;
        std::string value = "v" + std::to_string(i) + (i % 3 ? "[!]" : "");
        if (names::lname_define(name.c_str(), value.c_str()) != 0) break;
        made.push_back(name);
    }
    ASSERT_GT(made.size(), 1000u);
    auto check = [&](const char* when) {
        for (const std::string& word : words) {
            ASSERT_EQ(looked_up(word), walked(word)) << when << ": '" << word << "'";
        }
        for (const std::string& name : made) {
            const char* entry = names::lname_find(name.c_str());
            ASSERT_NE(entry, nullptr) << when << ": " << name;
            ASSERT_EQ(std::string(entry), name) << when;
        }
    };
    check("full table");
    // Removed, and made again at the end: the first match moves.
    for (int round = 0; round < 40; ++round) {
        std::string name = made[random() % made.size()];
        ASSERT_EQ(names::lname_define(name.c_str(), nullptr), 0);
        ASSERT_EQ(names::lname_find(name.c_str()), nullptr);
        if (round % 2 == 0) {
            ASSERT_EQ(names::lname_define(name.c_str(), "again!"), 0);
        } else {
            made.erase(std::find(made.begin(), made.end(), name));
        }
        if (round % 8 == 7) check("after removals");
    }
    check("after removals");
    EXPECT_EQ(output(), "");
}

TEST_F(LogicalNames, WildcardResultIsCutToItsStore) {
    define({{"w!", std::string(80, 'v') + "!"}});
    EXPECT_EQ(std::string(names::lname_lookup("wxyz")), std::string(80, 'v') + "x");
    define({{"z!", "a!" + std::string(100, 'b')}});
    EXPECT_EQ(std::string(names::lname_lookup("z")), "a" + std::string(80, 'b'));
}

TEST_F(LogicalNames, ExpandRewritesWordsAndKeepsDelimiters) {
    struct Case {
        Defs defs;
        const char* line;
        const char* expected;
    } cases[] = {
        {{{"ls", "dir /w"}}, "ls a:", "dir /w a:"},
        {{{"cc!", "copy !.c a:"}}, "ccmain", "copy main.c a:"},
        {{{"x", ""}}, "echo x on", "echo  on"},
        {{{"l", "L"}}, "l/l\tl-l+l|l<l>l\\l", "L/L\tL-L+L|L<L>L\\L"},
        {{{"l", "L"}}, "  l  --  l \t", "  L  --  L \t"},
        {{{"a", "A"}}, "a.b a: a% 'a' a!", "a.b a: a% 'a' a!"},
        {{{"a", "A"}}, "x-a+a", "x-A+A"},
        {{{"a", "b"}, {"b", "c"}}, "a b", "c c"}, // a second pass
        {{{"ls", "dir"}, {"dir", "x"}}, "ls", "x"},
        {{{"LS", "dir"}}, "ls", "ls"},
        {{{"a", "A"}}, "", ""},
        {{{"x", "y"}}, "xx yy", "xx yy"},
    };
    for (const Case& c : cases) {
        names::lname_reset();
        ASSERT_EQ(names::lname_init(2048), 0);
        define(c.defs);
        EXPECT_EQ(expand(c.line), c.expected) << c.line;
        EXPECT_EQ(shell::status_word(), 0) << c.line;
    }
    EXPECT_EQ(output(), "");
}

TEST_F(LogicalNames, LongWordPassesThroughWhole) {
    std::string word65(65, 'n'), word66(66, 'n');
    define({{word65, "short"}, {word66, "never"}, {"n!", "W"}});
    EXPECT_EQ(expand(word65 + " " + word66), "short " + word66);
    EXPECT_EQ(expand("nx"), "W");
    EXPECT_EQ(shell::status_word(), 0);
}

TEST_F(LogicalNames, ChainOfFifteenResolvesSixteenIsALoop) {
    // n0 -> n1 -> ... ; the last name of the chain is left undefined.
    for (int i = 0; i < 16; ++i) {
        define({{"n" + std::to_string(i), "n" + std::to_string(i + 1)}});
    }
    EXPECT_EQ(expand("n1"), "n16"); // fifteen replacements
    EXPECT_EQ(shell::status_word(), 0);
    EXPECT_EQ(expand("x n0"), ""); // sixteen: refused
    EXPECT_EQ(output(), "HOB Error:  logical names loop in 'x n0'\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
}

TEST_F(LogicalNames, SelfMatchingDefinitionsEndWithTheLoopError) {
    struct Case {
        Defs defs;
        const char* line;
    } cases[] = {
        {{{"a", "a"}}, "echo a"},        // a name defined as itself
        {{{"a", "b"}, {"b", "a"}}, "a"}, // two names defined as each other
        {{{"x!", "xy!"}}, "xa"},         // a wildcard whose value keeps its prefix
        {{{"ls", "ls -l"}}, "ls"},       // growing, but within the line
    };
    for (const Case& c : cases) {
        names::lname_reset();
        ASSERT_EQ(names::lname_init(2048), 0);
        shell::status_reset();
        shell::set_echo(true);
        define(c.defs);
        EXPECT_EQ(expand(c.line), "") << c.line;
        EXPECT_EQ(output(),
                  std::string("HOB Error:  logical names loop in '") + c.line + "'\r\n[1016:1]")
            << c.line;
        EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    }
}

TEST_F(LogicalNames, RewrittenLineLongerThanTheStoreIsRefused) {
    define({{"a", std::string(60, 'v')}, {"w!", std::string(81, 'w') + "!"}});
    // 60 + 1 + 60 + 1 + 11 = 133: fits exactly.
    EXPECT_EQ(expand("a a " + std::string(11, 'z')),
              std::string(60, 'v') + " " + std::string(60, 'v') + " " + std::string(11, 'z'));
    EXPECT_EQ(shell::status_word(), 0);

    std::string line = "a a " + std::string(12, 'z'); // one more
    EXPECT_EQ(expand(line), "");
    EXPECT_EQ(output(), "HOB Error:  line too long after logical names in '" + line + "'\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);

    shell::status_reset();
    EXPECT_EQ(expand("echo wx"), ""); // the wildcard result would be 82 characters
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    EXPECT_EQ(output(), "HOB Error:  line too long after logical names in 'echo wx'\r\n");
}

TEST_F(LogicalNames, DefineRemovesAndAppends) {
    define({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    EXPECT_EQ(names::lname_define("a", "4"), 0); // a redefinition goes to the end
    EXPECT_EQ(names::lname_define("b", nullptr), 0);
    EXPECT_EQ(names::lname_define("nosuch", nullptr), 0);
    std::vector<std::string> walk;
    EXPECT_EQ(names::lname_next(0), nullptr);
    while (const char* entry = names::lname_next(1)) {
        walk.push_back(std::string(entry) + "=" + (entry + std::strlen(entry) + 1));
    }
    EXPECT_EQ(walk, (std::vector<std::string>{"c=3", "a=4"}));
    EXPECT_EQ(names::lname_next(1), nullptr);
    EXPECT_EQ(names::lname_find("b"), nullptr);
    const char* word = "b";
    EXPECT_EQ(names::lname_lookup(word), word);
}

TEST_F(LogicalNames, FullTableLosesTheDefinition) {
    names::lname_reset();
    ASSERT_EQ(names::lname_init(16), 0);
    EXPECT_EQ(names::lname_define("ab", "0123456789ab"), 0); // 16 bytes: exactly full
    EXPECT_EQ(names::lname_define("c", ""), 1);
    EXPECT_EQ(names::lname_define("ab", "0123456789abc"), 1); // the old one is gone too
    EXPECT_EQ(value_of("ab"), "<undefined>");
    EXPECT_EQ(names::lname_define("ab", "x"), 0);
    EXPECT_EQ(names::lname_define("cd", "0123456"), 0); // 5 + 10 = 15
    EXPECT_EQ(names::lname_define("e", ""), 1);         // needs 3, 1 left
    EXPECT_EQ(value_of("ab"), "x");
    EXPECT_EQ(value_of("cd"), "0123456");
}

TEST_F(LogicalNames, InitOnceAndAfterTheHeapRefused) {
    EXPECT_EQ(names::lname_init(100), 2);
    names::lname_reset();
    dos::fail_nth(dos::Fault::HeapAlloc, 1);
    EXPECT_EQ(names::lname_init(2048), 1);
    EXPECT_EQ(names::lname_init(1024), 0);
}

TEST_F(LogicalNames, NoTableFindsNothingAndLosesEverything) {
    names::lname_reset();
    EXPECT_EQ(names::lname_define("a", "b"), 1);
    EXPECT_EQ(names::lname_define("a", nullptr), 0);
    EXPECT_EQ(names::lname_find("a"), nullptr);
    const char* word = "a";
    EXPECT_EQ(names::lname_lookup(word), word);
    EXPECT_EQ(expand("a b"), "a b");
    command(names::set_cmd, "set a b");
    command(names::showl_cmd, "showl");
    command(names::showl_cmd, "showl a");
    EXPECT_EQ(output(), "logical names:\r\n\r\nhob:  undefined logical 'a'\r\n");
    EXPECT_EQ(shell::status_word(), 0);
}

TEST_F(LogicalNames, SetDefinesDeletesAndJoins) {
    command(names::set_cmd, "set ls   dir\t/w  ");
    EXPECT_EQ(value_of("ls"), "dir /w");
    command(names::set_cmd, "set x '");
    EXPECT_EQ(value_of("x"), "");
    command(names::set_cmd, "set y 'abc def");
    EXPECT_EQ(value_of("y"), "");
    command(names::set_cmd, "set ls");
    EXPECT_EQ(value_of("ls"), "<undefined>");
    command(names::set_cmd, "set ls");         // deleting an undefined name says nothing
    command(names::set_cmd, "set p %1 %% x'"); // words are taken as they are
    EXPECT_EQ(value_of("p"), "%1 %% x'");
    // Nineteen words after the keyword: every one joins the value.
    command(names::set_cmd, "set m 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19");
    EXPECT_EQ(value_of("m"), "2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19");
    EXPECT_EQ(output(), "");
    EXPECT_EQ(shell::status_word(), 0);
}

TEST_F(LogicalNames, SetWithoutANameComplains) {
    shell::set_echo(true);
    command(names::set_cmd, "set");
    EXPECT_EQ(output(), "[3001:1]I beg your pardon.\r\n");
    shell::status_reset();
    command(names::set_cmd, "set e$$ What?");
    command(names::set_cmd, "SET");
    EXPECT_EQ(output(), "What?\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
}

TEST_F(LogicalNames, SetValueLongerThanItsStoreIsRefused) {
    command(names::set_cmd, "set v old");
    std::string fits = std::string(40, 'a') + " " + std::string(40, 'b'); // 81
    command(names::set_cmd, "set v " + fits);
    EXPECT_EQ(value_of("v"), fits);
    command(names::set_cmd, "set v " + fits + "c");
    EXPECT_EQ(value_of("v"), fits); // the old definition stays
    EXPECT_EQ(output(), "HOB Error:  value of logical 'v' longer than 81 characters\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
}

TEST_F(LogicalNames, SetIntoAFullTableSaysNothing) {
    names::lname_reset();
    ASSERT_EQ(names::lname_init(8), 0);
    command(names::set_cmd, "set a b");
    command(names::set_cmd, "set a bcdefgh");
    EXPECT_EQ(value_of("a"), "<undefined>");
    EXPECT_EQ(output(), "");
    EXPECT_EQ(shell::status_word(), 0);
}

TEST_F(LogicalNames, ShowlListsAndLooksUpExactly) {
    define({{"ls", "dir /w"}, {"d!", "x"}, {"e", ""}});
    command(names::showl_cmd, "showl");
    EXPECT_EQ(output(), "logical names:\r\n\r\n'ls' = 'dir /w'\r\n'd!' = 'x'\r\n'e' = ''\r\n");
    command(names::showl_cmd, "showl ls dir d! LS");
    EXPECT_EQ(output(), "'ls' = 'dir /w'\r\nhob:  undefined logical 'dir'\r\n'd!' = 'x'\r\n"
                        "hob:  undefined logical 'LS'\r\n");
    EXPECT_EQ(shell::status_word(), 0);
}

TEST_F(LogicalNames, ShowlStopsWhenTheStatusWordIsSet) {
    define({{"a", "1"}, {"b", "2"}});
    shell::set_status_word(shell::ST_BREAK);
    command(names::showl_cmd, "showl");
    command(names::showl_cmd, "showl a b");
    EXPECT_EQ(output(), "logical names:\r\n\r\n");
}

} // namespace
