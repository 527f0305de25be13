// The installed-name table: matching a line, the path storage reused in
// place, the 99-name bound, allocation failures that leave the table as it
// was, and the showi listings with the status word stopping them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "builtin/installed_names.h"
#include "names/logical_names.h"
#include "shell/keyword.h"
#include "shell/status.h"
#include "shell/words.h"
#include "support/dos_console.h"
#include "support/dos_memory.h"
#include "test_support.h"

namespace {

// Each test must start from an empty table, because the tests read positions as fixed numbers: the
// first install is 1, the next is 2. What the handlers print collects in captured_ until output()
// takes it.
class Installed : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::reset_all();
        dos::capture_output(&captured_);
    }
    void TearDown() override {
        dos::fail_nth(dos::Fault::HeapAlloc, 0);
        dos::flush_output();
        // The layer holds a pointer to captured_, which dies with the fixture, so it has to be
        // detached here. The flush comes first so that pending text still goes to the string.
        dos::capture_output(nullptr);
        test_support::reset_all();
    }
    // Runs a command line through install or showi as the pipeline does:
    // split into the word vector, then the handler.
    void run(void (*handler)(int, char**), const char* text) {
        // This buffer is gone when run returns, yet table() reads the names and paths later, so
        // install has to keep copies of its own.
        char line[shell::line_size];
        char* words[shell::word_slots];
        shell::copy_bounded(line, sizeof line, text);
        int count = shell::split_words(line, words, shell::word_slots);
        handler(count, words);
    }
    void install(const char* text) { run(builtin::install_cmd, text); }
    void showi(const char* text) { run(builtin::showi_cmd, text); }
    // Takes the text and clears it, so a check sees just what was printed since the previous call.
    std::string output() {
        dos::flush_output();
        std::string text = captured_;
        captured_.clear();
        return text;
    }
    // The listing of every binding, one "name=path;" each.
    static std::string table() {
        std::string text;
        // Positions start at 1 because a lookup answers 0 for no match. An empty name ends the
        // list early, and the slot bound ends it when the table is full.
        for (int k = 1; k < builtin::installed_slots; ++k) {
            const char* name = builtin::installed_name(k);
            if (name[0] == 0) break;
            text += std::string(name) + "=" + builtin::installed_path(k) + ";";
        }
        return text;
    }

  private:
    std::string captured_;
};

TEST_F(Installed, LookupMatchesTheStartOfTheLineUpToABlank) {
    install("install ed d:\\bin\\ed.com");
    install("install a-b p");
    struct Case {
        const char* line;
        int position;
    };
    // A blank or the end of the line must follow the name: "a-bc file" begins with "a-b" but goes
    // on with "c", so it gives 0. A tab does not end a name either.
    const Case cases[] = {
        {"ed notes.txt", 1}, {"ED notes.txt", 1}, {"ed", 1},        {"Ed  ", 1},
        {"ed\tnotes", 0},    {"edit", 0},         {"e", 0},         {"ed/x", 0},
        {"a-b file", 2},     {"A-B", 2},          {"a-bc file", 0}, {"a", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(builtin::installed_lookup(c.line), c.position) << c.line;
    EXPECT_EQ(output(), "");
}

TEST_F(Installed, APathThatFitsIsOverwrittenInPlaceAndTheFirstSpellingStays) {
    install("install x aaaa");
    const char* first = builtin::installed_path(1);
    install("install X bb");
    EXPECT_EQ(builtin::installed_path(1), first);
    install("install x q");
    EXPECT_EQ(builtin::installed_path(1), first);
    EXPECT_EQ(table(), "x=q;");
    install("install x longer-path");
    // Just the address is compared, as the old block may be freed by now. The addresses are sure
    // to differ only if the new copy is made while the old one is still held.
    EXPECT_NE(builtin::installed_path(1), first);
    EXPECT_EQ(table(), "x=longer-path;");
    EXPECT_EQ(output(), "");
    EXPECT_EQ(shell::status_word(), 0);
}

TEST_F(Installed, FewerThanTwoArgumentsComplainAndChangeNothing) {
    install("install x p");
    for (const char* text : {"install", "install y", "install x"}) {
        // Without this, the ST_ERROR of the previous round would satisfy the status check below.
        shell::status_reset();
        install(text);
        EXPECT_EQ(output(), "I beg your pardon.\r\n") << text;
        EXPECT_EQ(shell::status_word(), shell::ST_ERROR) << text;
        EXPECT_EQ(table(), "x=p;") << text;
    }
}

TEST_F(Installed, NinetyNineNamesFitAndTheHundredthIsRefused) {
    std::string expected;
    for (int i = 1; i <= 99; ++i) {
        std::string text = "install n" + std::to_string(i) + " p" + std::to_string(i);
        install(text.c_str());
        expected += "n" + std::to_string(i) + "=p" + std::to_string(i) + ";";
    }
    EXPECT_EQ(shell::status_word(), 0);
    EXPECT_EQ(output(), "");
    install("install n100 p100");
    EXPECT_EQ(output(), "HOB Error:  no room to install 'n100'\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    EXPECT_EQ(table(), expected);
    // "n100" begins with "n10", which is bound at position 10, but the next character is "0" and
    // not a blank, so nothing matches.
    EXPECT_EQ(builtin::installed_lookup("n100"), 0);
    EXPECT_EQ(builtin::installed_lookup("n99 x"), 99);

    // A name that is there can still be bound to another path.
    shell::status_reset();
    // The name has to be looked up before the room is checked, or a full table would refuse this
    // one too. N7 finds n7 by folding case.
    install("install N7 a-much-longer-path-than-before");
    EXPECT_EQ(output(), "");
    EXPECT_EQ(shell::status_word(), 0);
    EXPECT_STREQ(builtin::installed_path(7), "a-much-longer-path-than-before");
    EXPECT_STREQ(builtin::installed_name(7), "n7");
}

TEST_F(Installed, AnAllocationThatFailsLeavesTheTableAsItWas) {
    install("install keep kp");
    const char* kept = builtin::installed_path(1);
    // 1: the copy of a new name, 2: the copy of its path, then the new copy
    // of a longer path for a name already there.
    const char* lines[] = {"install zq p", "install zq p", "install keep longer"};
    for (int n : {1, 2}) {
        shell::status_reset();
        // The count starts here, so the allocations for "keep" are not in it. With n = 2 the name
        // is already copied when the path fails, and that half-made entry must not show up in the
        // table or in a lookup.
        dos::fail_nth(dos::Fault::HeapAlloc, n);
        install(lines[n - 1]);
        EXPECT_EQ(output(), "HOB Error:  no memory to install 'zq'\r\n") << n;
        EXPECT_EQ(shell::status_word(), shell::ST_ERROR) << n;
        EXPECT_EQ(table(), "keep=kp;") << n;
        EXPECT_EQ(builtin::installed_lookup("zq"), 0) << n;
    }
    shell::status_reset();
    // The name exists and needs no copy, so the first allocation is already the one for the longer
    // path. The old path may be given up only after that succeeds.
    dos::fail_nth(dos::Fault::HeapAlloc, 1);
    install(lines[2]);
    EXPECT_EQ(output(), "HOB Error:  no memory to install 'keep'\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    EXPECT_EQ(builtin::installed_path(1), kept);
    EXPECT_EQ(table(), "keep=kp;");

    // The table still takes new names after a failure.
    shell::status_reset();
    install("install zq p");
    EXPECT_EQ(table(), "keep=kp;zq=p;");
    // Position 2, right after "keep", shows that the failed installs used up no slot.
    EXPECT_EQ(builtin::installed_lookup("zq x"), 2);
}

TEST_F(Installed, ShowiListingsAndTheStatusWordStoppingThem) {
    showi("showi");
    EXPECT_EQ(output(), "installed names:\r\n\r\n");
    showi("showi zz");
    EXPECT_EQ(output(), "hob:  undefined name 'zz'\r\n\r\n");

    install("install Ed d:\\bin\\ed.com");
    install("install ls c:\\ls.exe");
    showi("showi");
    EXPECT_EQ(output(), "installed names:\r\n\r\n"
                        "'Ed' = 'd:\\bin\\ed.com'\r\n"
                        "'ls' = 'c:\\ls.exe'\r\n");
    // Names are listed in the order asked for, with their stored spelling. An undefined name must
    // leave the status word at 0, or "LS" after it would not be shown.
    showi("showi ED zz LS");
    EXPECT_EQ(output(), "'Ed' = 'd:\\bin\\ed.com'\r\n"
                        "hob:  undefined name 'zz'\r\n"
                        "'ls' = 'c:\\ls.exe'\r\n"
                        "\r\n");

    // A status word that is not 0 (a break) ends a listing early.
    shell::set_status_word(shell::ST_BREAK);
    showi("showi");
    EXPECT_EQ(output(), "installed names:\r\n\r\n");
    showi("showi ed ls");
    EXPECT_EQ(output(), "\r\n");
}

} // namespace
