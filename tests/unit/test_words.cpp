// Word splitting and the two "%" substitutions: the separators, the empty
// slots, the 20-slot bound, the typed-line and macro-line rules for "%",
// the argument shift, undefined references, and the 133-character bound of
// the work store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "names/environment.h"
#include "shell/keyword.h"
#include "shell/status.h"
#include "shell/words.h"
#include "support/dos_console.h"
#include "support/dos_memory.h"
#include "test_support.h"

using shell::split_words;
using shell::subst_args;
using shell::subst_env;
using shell::word_slots;

namespace {

using test_support::Capture;

// A fresh environment block holding exactly the given variables, and a clear
// status word with echo off.
void use_environment(const std::vector<std::pair<std::string, std::string>>& vars) {
    shell::status_reset();
    dos::near_reset();
    dos::far_poke16(dos::make_far(0x2C, dos::psp_segment()), 0);
    names::env_init();
    char mfile[] = "MFILE";
    names::env_set(mfile, nullptr);
    for (const auto& [name, value] : vars) {
        std::string n = name;
        ASSERT_EQ(names::env_set(n.data(), value.c_str()), 0) << name;
    }
}

// A line store of the shell's size holding text, with a canary behind it.
struct LineStore {
    char line[shell::line_size];
    char canary[8];
    explicit LineStore(const std::string& text) {
        std::memset(line, 'Z', sizeof line);
        std::memcpy(canary, "canary!", 8);
        std::memcpy(line, text.c_str(), text.size() + 1);
    }
    bool canary_intact() const { return std::memcmp(canary, "canary!", 8) == 0; }
};

// The words split_words finds, after checking that every slot past them is
// the empty word at the line's terminator.
struct Split {
    int count = 0;
    std::vector<std::string> words;
};
Split split(const std::string& text) {
    LineStore store(text);
    char* vector[word_slots + 1];
    char sentinel[] = "sentinel";
    vector[word_slots] = sentinel;
    Split result;
    result.count = split_words(store.line, vector, word_slots);
    EXPECT_EQ(vector[word_slots], sentinel) << "slot past the vector written: " << text;
    EXPECT_TRUE(store.canary_intact()) << text;
    for (int i = 0; i < result.count && i < word_slots; ++i) result.words.push_back(vector[i]);
    for (int i = result.count; i < word_slots; ++i) {
        EXPECT_EQ(vector[i], store.line + text.size()) << "slot " << i << " of: " << text;
    }
    return result;
}

TEST(SplitWords, BlanksAndTabsSeparateWords) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {"  copy  a   b ", {"copy", "a", "b"}},
        {"", {}},
        {"   ", {}},
        {" \t \t", {}},
        {"dir", {"dir"}},
        {"a\tb", {"a", "b"}},
        {"a \t b\t", {"a", "b"}},
        // Other white space is skipped between words but stays inside one.
        {"\n\v\fa", {"a"}},
        {"a \r\n b", {"a", "b"}},
        {"a\nb c", {"a\nb", "c"}},
        {"a\rb", {"a\rb"}},
        // Quotes mean nothing.
        {"echo \"a b\"", {"echo", "\"a", "b\""}},
        {"x  'y z'", {"x", "'y", "z'"}},
    };
    for (const Case& c : cases) {
        Split s = split(c.text);
        EXPECT_EQ(s.count, static_cast<int>(c.words.size())) << c.text;
        EXPECT_EQ(s.words, c.words) << c.text;
    }
}

std::string numbered_words(int from, int to, const char* separator = " ") {
    std::string text;
    for (int i = from; i <= to; ++i) {
        if (i > from) text += separator;
        text += "w" + std::to_string(i);
    }
    return text;
}

TEST(SplitWords, NeverMoreThanTwentyWords) {
    // Exactly twenty: every slot is a word of its own.
    Split twenty = split(numbered_words(0, 19) + "  ");
    ASSERT_EQ(twenty.count, 20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(twenty.words[i], "w" + std::to_string(i));

    // More: the words past the twentieth stay joined to it, as they stood,
    // without the trailing blanks and tabs.
    Split more = split(numbered_words(0, 18) + " w19  w20\tw21 \t ");
    ASSERT_EQ(more.count, 20);
    EXPECT_EQ(more.words[18], "w18");
    EXPECT_EQ(more.words[19], "w19  w20\tw21");

    // A line of single-letter words as long as a line can be.
    std::string full;
    while (full.size() + 2 <= shell::line_max) full += "x ";
    Split many = split(full);
    ASSERT_EQ(many.count, 20);
    EXPECT_EQ(many.words[0], "x");
    EXPECT_EQ(many.words[19].substr(0, 3), "x x");
}

// ---- subst_env -----------------------------------------------------------

struct SubstCase {
    std::string text;
    std::string expected;
};

std::string run_subst_env(const std::string& text) {
    LineStore store(text);
    subst_env(store.line);
    EXPECT_TRUE(store.canary_intact()) << text;
    return store.line;
}

TEST(SubstEnv, TypedLineRules) {
    use_environment({{"X", "val"}, {"PATH", "C:\\BIN"}, {"Y", "a%X%b"}, {"A ", "spaced"}});
    const SubstCase cases[] = {
        {"write %X%", "write val"},
        {"write %x%", "write val"}, // the name is folded
        {"write %path%", "write C:\\BIN"},
        {"  \twrite %X%", "write val"}, // leading white space dropped
        {"x %NOSUCH% y", "x  y"},
        {"50% off", "50"}, // a reference named " off" to the end
        {"a%X b%c", "ac"}, // the name "X b" is not set
        {"%X", "val"},     // no closing "%": the name runs to the end
        {"%X%%X%", "valval"},
        {"%X%%", "val"}, // the closing "%" taken, then a final "%"
        {"100%%", "100%"},
        {"%%X%%", "%X%"},
        {"%%%", "%"},
        {"5%", "5"},
        {"%", ""},
        {"def m write %1", "def m write %1"},
        {"%0%1%9 %* %<x %>y", "%0%1%9 %* %<x %>y"},
        {"a%>b", "a%>b"},
        {"[%Y%]", "[a%X%b]"}, // a value is not scanned again
        {"[%A %]", "[spaced]"},
        {"[%A%]", "[]"},
        {"[%=%]", "[]"},
        {"[% %]", "[]"},
        {"[%%]", "[%]"},
        {"no references", "no references"},
        {"", ""},
    };
    for (const SubstCase& c : cases) EXPECT_EQ(run_subst_env(c.text), c.expected) << c.text;
    EXPECT_EQ(shell::status_word(), 0);
}

// ---- subst_args ----------------------------------------------------------

// A macro's split call line and its word vector.
struct MacroCall {
    char line[shell::line_size];
    char* vector[word_slots];
    explicit MacroCall(const char* call) {
        std::strcpy(line, call);
        split_words(line, vector, word_slots);
    }
    std::string subst(const std::string& text) {
        LineStore store(text);
        subst_args(store.line, vector);
        EXPECT_TRUE(store.canary_intact()) << text;
        return store.line;
    }
    std::vector<std::string> args() const {
        std::vector<std::string> out;
        for (int i = 1; i < word_slots; ++i) out.push_back(vector[i]);
        while (!out.empty() && out.back().empty()) out.pop_back();
        return out;
    }
};

using Args = std::vector<std::string>;

TEST(SubstArgs, ArgumentsStarAndReferences) {
    use_environment({{"X", "val"}});
    const SubstCase cases[] = {
        {"write %1", "write a"},
        {"%0", "m"},
        {"%1%2%3", "abc"},
        {"[%4] [%9]", "[] []"}, // arguments not given are empty
        {"write %*", "write a b c"},
        {"  write %X%", "write val"}, // environment references too
        {"%x", "val"},
        {"a %>b% c", "a  c"}, // "%>" starts a reference here
        {"%%>x %%<y", "%>x %<y"},
        {"100%%", "100%"},
        {"end%", "end"},
        {"50% off", "50"},
        {"%1%", "a"},
    };
    for (const SubstCase& c : cases) {
        MacroCall call("m a b c");
        EXPECT_EQ(call.subst(c.text), c.expected) << c.text;
        EXPECT_EQ(call.args(), (Args{"a", "b", "c"})) << "changed by: " << c.text;
    }
    MacroCall none("m");
    EXPECT_EQ(none.subst("[%*]"), "[]");
    EXPECT_EQ(none.subst("[%1]"), "[]");
}

TEST(SubstArgs, ShiftDropsTheArgumentsConsumedSoFar) {
    use_environment({});
    {
        MacroCall call("m a b c");
        EXPECT_EQ(call.subst("write %1 %<"), "write a ");
        EXPECT_EQ(call.args(), (Args{"b", "c"}));
        // The shift lasts for the rest of the macro; the next line counts
        // its references afresh.
        EXPECT_EQ(call.subst("write %1 %2 [%3]"), "write b c []");
        EXPECT_EQ(call.subst("write %<"), "write ");
        EXPECT_EQ(call.args(), (Args{"b", "c"}));
    }
    {
        MacroCall call("m a b c");
        EXPECT_EQ(call.subst("write %<"), "write ");
        EXPECT_EQ(call.args(), (Args{"a", "b", "c"}));
    }
    {
        MacroCall call("m a b c");
        EXPECT_EQ(call.subst("write %2 %< %< x"), "write b   x");
        EXPECT_EQ(call.args(), Args{});
    }
    {
        // Only the highest reference before the shift counts.
        MacroCall call("m a b c d e");
        EXPECT_EQ(call.subst("%3%1%<[%1]"), "ca[d]");
        EXPECT_EQ(call.args(), (Args{"d", "e"}));
    }
    {
        // "%*" and "%0" consume nothing.
        MacroCall call("m a b c");
        EXPECT_EQ(call.subst("%*%0%<[%1]"), "a b cm[a]");
        EXPECT_EQ(call.args(), (Args{"a", "b", "c"}));
    }
    {
        // A shift after "%9" moves the tenth argument and later ones down.
        MacroCall call("m 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19");
        EXPECT_EQ(call.subst("%9%<%1 %*"), "910 10 11 12 13 14 15 16 17 18 19");
        EXPECT_EQ(call.args(), (Args{"10", "11", "12", "13", "14", "15", "16", "17", "18", "19"}));
    }
}

TEST(SubstArgs, StarJoinsAllNineteenArguments) {
    use_environment({});
    MacroCall call("m 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21");
    EXPECT_EQ(call.subst("%*"), "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21");
}

// ---- The 133-character bound --------------------------------------------

TEST(Substitution, ResultLongerThanTheStoreIsRefused) {
    use_environment({{"V", std::string(60, 'v')}, {"W", std::string(67, 'w')}});
    Capture capture;

    // 60 + 67 + 6 = 133 characters: fits exactly.
    std::string fits = run_subst_env("%V%%W%123456");
    EXPECT_EQ(fits, std::string(60, 'v') + std::string(67, 'w') + "123456");
    EXPECT_EQ(capture.take(), "");
    EXPECT_EQ(shell::status_word(), 0);

    // One more: refused, the line left empty, the store not overrun.
    EXPECT_EQ(run_subst_env("%V%%W%1234567"), "");
    EXPECT_EQ(capture.take(), "HOB Error:  line too long after substitution\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);

    // With echo on the code shows, before the message.
    shell::status_reset();
    shell::set_echo(true);
    EXPECT_EQ(run_subst_env("%V%%V%%V%"), "");
    EXPECT_EQ(capture.take(), "[1014:1]HOB Error:  line too long after substitution\r\n");
    shell::status_reset();

    // Macro lines: arguments that do not fit are refused the same way.
    std::string call_line = "m";
    for (int i = 0; i < 10; ++i) call_line += " " + std::string(11, static_cast<char>('a' + i));
    MacroCall call(call_line.c_str());
    EXPECT_EQ(call.subst("%*%*"), "");
    EXPECT_EQ(capture.take(), "HOB Error:  line too long after substitution\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    shell::status_reset();
    std::string star = call.subst("%*");
    EXPECT_EQ(star.size(), 119u);
    EXPECT_EQ(shell::status_word(), 0);
}

TEST(SubstArgsInto, CutsToTheStoreAndSaysSo) {
    use_environment({});
    MacroCall call("name alpha beta gamma");
    struct Guarded {
        char store[11];
        char canary[8];
    } g;
    std::memcpy(g.canary, "canary!", 8);
    EXPECT_EQ(shell::subst_args_into(g.store, sizeof g.store, "%*", call.vector), 0);
    EXPECT_STREQ(g.store, "alpha beta");
    EXPECT_EQ(std::memcmp(g.canary, "canary!", 8), 0);
    char big[82];
    EXPECT_EQ(shell::subst_args_into(big, sizeof big, "%*", call.vector), 1);
    EXPECT_STREQ(big, "alpha beta gamma");
}

} // namespace
