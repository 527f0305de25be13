// The host command-line rule: which "{", "|", ">" and "<" are the shell's
// (quote pairs that open at the start of a word and close at the end of
// one; an apostrophe inside a word; the command processor's 2>, >&, &> on
// a line for it), and cd's one quoted name rebuilt from the split words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/host_syntax.h"
#include "shell/keyword.h"
#include "shell/words.h"

namespace {

struct Case {
    const char* line;
    char c;
    int expected; // offset of the character found, -1 for none
};

int offset(char* line, const char* found) {
    return found == nullptr ? -1 : int(found - line);
}

TEST(HostSyntax, QuotePairsMakeCharactersPlain) {
    const Case cases[] = {
        {"a {b", '{', 2},
        {"a '{b}'", '{', -1},
        {"awk '{print $1}' f {c", '{', 19},    // the comment after the pair
        {"writeln it's {x}'", '{', 13},        // an apostrophe inside a word opens nothing
        {"writeln 'never closed {x", '{', 22}, // a quote without its pair is a character
        {"a\"{b\"", '{', 2},                   // opens inside a word: no pair
        {"x='{' y {", '{', 8},                 // right after = a pair opens
        {"printf 'a|b' \"c|d\"", '|', -1},
        {"ls | wc", '|', 3},
        {"'a|b'|wc", '|', 5}, // the pair ends where the host ends a word
        {"\"it's\" {c", '{', 7},
    };
    for (const Case& c : cases) {
        std::string text = c.line;
        EXPECT_EQ(offset(text.data(), shell::find_plain(text.data(), c.c)), c.expected) << c.line;
    }
}

TEST(HostSyntax, RedirectionsOfTheCommandProcessorAreSkippedOnItsLines) {
    struct RouteCase {
        const char* line;
        char c;
        int host; // the offset found on a line for the command processor
        int own;  // on a line the shell runs itself
    };
    const RouteCase cases[] = {
        {"dir >x", '>', 4, 4},
        {"ls 2>/dev/null", '>', -1, 4},
        {"ls 2>/dev/null >x", '>', 15, 4},
        {"ls 2>>err >>out", '>', 10, 4},
        {"sh x >log 2>&1", '>', 5, 5},
        {"sh x 2>&1", '>', -1, 6},
        {"sh x >&2", '>', -1, 5},
        {"sh x &>log", '>', -1, 6},
        {"write a2>x", '>', 8, 8}, // digits that are no word of their own
        {"write 10>5", '>', -1, 8},
        {"grep \"a>b\" f", '>', -1, -1}, // quote pairs hold on every line
        {"grep a\"b>c\" f", '>', 8, 8},  // a quote inside a word is no pair
        {"echo 'a >b", '>', 8, 8},
        {"echo \"a\" >b\"", '>', 9, 9},
        {"'{x}'>out", '>', 5, 5},
        {"write a%>b", '>', 8, 8}, // the escape is the redirection step's
        {"sort 0<in", '<', -1, 6},
        {"sort <&3", '<', -1, 5},
        {"sort \"<\" <in", '<', 9, 9},
    };
    for (const RouteCase& c : cases) {
        std::string text = c.line;
        EXPECT_EQ(offset(text.data(), shell::find_redirection(text.data(), c.c, true)), c.host)
            << c.line;
        EXPECT_EQ(offset(text.data(), shell::find_redirection(text.data(), c.c, false)), c.own)
            << c.line;
        // Only where the first of them differs does the route decide.
        bool differs = shell::find_redirection(text.data(), '>', true) !=
                           shell::find_redirection(text.data(), '>', false) ||
                       shell::find_redirection(text.data(), '<', true) !=
                           shell::find_redirection(text.data(), '<', false);
        EXPECT_EQ(shell::redirection_needs_route(c.line), differs) << c.line;
    }
}

TEST(HostSyntax, QuotedNameIsRebuiltFromTheWords) {
    struct NameCase {
        const char* line;
        const char* expected; // nullptr: no quoted name
    };
    const NameCase cases[] = {
        {"cd \"my dir\"", "my dir"},
        {"cd 'two  blanks'", "two  blanks"},
        {"cd \"/tmp/x\"", "/tmp/x"},
        {"cd \"\"", ""},
        {"cd \"a\" \"b\"", nullptr},
        {"cd \"a b\" c", nullptr},
        {"cd \"a\"b c", nullptr},
        // A quote left open, as Tab leaves it, runs to the end of the line.
        {"cd \"dir one/", "dir one/"},
        {"cd 'two  blanks", "two  blanks"},
        {"cd \"open", "open"},
        {"cd \"", ""},
        {"cd ~/\"My Documents/\"", "~/My Documents/"},
        {"cd ~/'My Documents/", "~/My Documents/"},
        {"cd ~/plain", nullptr},
        {"cd ~\"x\"", nullptr},
        {"cd x\"", nullptr},
        {"cd plain", nullptr},
        {"cd", nullptr},
    };
    for (const NameCase& c : cases) {
        char line[shell::line_size];
        shell::copy_bounded(line, sizeof line, c.line);
        char* words[shell::word_slots];
        int count = shell::split_words(line, words, shell::word_slots);
        char name[shell::line_size] = "unchanged";
        bool found = shell::quoted_name(words, 1, count, name, sizeof name);
        EXPECT_EQ(found, c.expected != nullptr) << c.line;
        if (found && c.expected) {
            EXPECT_STREQ(name, c.expected) << c.line;
        }
    }
}

TEST(HostSyntax, QuotedNameTooLongForItsStoreIsRefused) {
    char line[shell::line_size] = "cd \"abcdefgh\"";
    char* words[shell::word_slots];
    int count = shell::split_words(line, words, shell::word_slots);
    char name[8];
    EXPECT_FALSE(shell::quoted_name(words, 1, count, name, sizeof name));
}

} // namespace
