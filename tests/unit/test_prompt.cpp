// The prompt: the default, the "$" codes of date, time and version with
// their zero fill, and a status word that is already set, which cuts the
// expansion but not the line end before it.
#include <gtest/gtest.h>

#include <string>

#include "console/prompt.h"
#include "names/environment.h"
#include "shell/status.h"
#include "support/dos_clock.h"
#include "support/dos_console.h"
#include "support/dos_memory.h"
#include "test_support.h"

namespace {

using test_support::Capture;

// Runs the prompt code against captured console output and compares the exact bytes. The fixture
// resets the shell's state on both sides of each test, so a PROMPT value, a fixed clock or a
// status word set in one cannot leak into the next. Template codes are mostly tested through
// expand, which returns what a single prompt_expand call wrote. Tests of show_prompt hold one
// Capture and empty it with take after each call, so each comparison sees only the latest prompt.
class Prompt : public ::testing::Test {
  protected:
    void SetUp() override { test_support::reset_all(); }
    void TearDown() override { test_support::reset_all(); }
    static void set_prompt(const char* value) {
        char name[] = "PROMPT";
        names::env_set(name, value);
    }
    static std::string expand(const char* text) {
        Capture capture;
        console::prompt_expand(text);
        return capture.take();
    }
};

TEST_F(Prompt, DefaultAndTemplate) {
    Capture capture;
    console::show_prompt();
    EXPECT_EQ(capture.take(), "\r\nhob>");
    set_prompt("[$$]$s");
    console::show_prompt();
    EXPECT_EQ(capture.take(), "\r\n[$] ");
    // An empty value brings the default back, just as when PROMPT was not set.
    set_prompt("");
    console::show_prompt();
    EXPECT_EQ(capture.take(), "\r\nhob>");
}

TEST_F(Prompt, DateTimeAndVersionAreZeroFilled) {
    ASSERT_EQ(dos::fix_clock("2026-03-07 09:05:03"), 0);
    EXPECT_EQ(expand("$d|$t"), "03-07-2026|09:05:03");
    ASSERT_EQ(dos::fix_clock("1999-12-25 23:59:58"), 0);
    EXPECT_EQ(expand("$d|$t"), "12-25-1999|23:59:58");
    ASSERT_EQ(dos::fix_clock("2000-01-01 00:00:00"), 0);
    EXPECT_EQ(expand("$d|$t"), "01-01-2000|00:00:00");
    EXPECT_EQ(expand("$v"), "Ver. 3.30");
}

TEST_F(Prompt, CodesAndOtherCharacters) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A character that is no code stands for itself, and case counts: "$g" gives ">", but "$G"
    // gives "G". A "$" with nothing after it writes nothing, so "a$$$" gives "a$".
    const Case cases[] = {
        {"$_$b$e$g$h$l$s", "\r\n|\x1b>\b< "},
        {"$$", "$"},
        {"$q$Q$G$1$ $%", "qQG1 %"},
        {"end$", "end"},
        {"$", ""},
        {"", ""},
        {"a$$$", "a$"},
        {"plain text", "plain text"},
    };
    for (const Case& c : cases) EXPECT_EQ(expand(c.text), c.expected) << c.text;
}

TEST_F(Prompt, StatusWordSetWritesNothingButTheLineEnd) {
    shell::set_status_word(shell::ST_BREAK);
    // Even the plain text before the first code is dropped.
    EXPECT_EQ(expand("abc$t"), "");
    Capture capture;
    console::show_prompt(); // the default is written whole
    EXPECT_EQ(capture.take(), "\r\nhob>");
    set_prompt("abc$g");
    console::show_prompt();
    EXPECT_EQ(capture.take(), "\r\n");
}

TEST(FillZeros, EveryBlankBecomesZero) {
    // Blanks at the end are filled too, so the length stays at 12 characters.
    char text[] = " 3- 7-1986  ";
    console::fill_zeros(text);
    EXPECT_STREQ(text, "03-07-198600");
    char none[] = "12:34";
    console::fill_zeros(none);
    EXPECT_STREQ(none, "12:34");
}

} // namespace
