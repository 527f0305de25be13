// Name completion: which candidates a word before the cursor has (command
// names of every kind, programs on PATH, file names in DOS and host form
// with the letter-case rule), what completing inserts (the longest common
// beginning, a blank or separator after one candidate, quotes around a
// name with blanks), the listing in columns, and Tab at the line editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "builtin/installed_names.h"
#include "console/completion.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "macro/macro_store.h"
#include "names/environment.h"
#include "shell/keyword.h"
#include "shell/settings.h"
#include "shell/status.h"
#include "shell/words.h"
#include "support/dos_console.h"
#include "support/dos_files.h"
#include "support/dos_video.h"
#include "support/utf8_text.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

class Completing : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("hob_complete_" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* dir : {"src", "docs", "My Documents", "bin/zqdir", "home", "DDrive",
                                "UPPER", "Abc", "docs/odd", "docs/intl"})
            fs::create_directories(root / dir);
        for (const char* file : {"src/main.c",
                                 "src/make.txt",
                                 "src/Readme",
                                 "my file.txt",
                                 "notes.TXT",
                                 ".hidden",
                                 "bin/zqtool",
                                 "bin/zqdata",
                                 "bin/zqlongprogram",
                                 "bin/zq-get",
                                 "home/profile.txt",
                                 "DDrive/report.doc",
                                 "UPPER/FILE.TXT",
                                 "aBc",
                                 "docs/odd/price$5.txt",
                                 "docs/odd/it's.txt",
                                 "docs/odd/a;b",
                                 "docs/odd/both'$",
                                 "docs/odd/note{1}",
                                 "home/spaced name.txt",
                                 "docs/intl/caf\xc3\xa9.txt",
                                 "docs/intl/caf\xc3\xa8.txt",
                                 "docs/intl/\xe6\x97\xa5\xe6\x9c\xac.txt",
                                 "docs/odd/bad\x1b[2Jname"})
            std::ofstream(root / file) << "x";
        for (const char* program : {"bin/zqtool", "bin/zqlongprogram", "bin/zq-get"})
            fs::permissions(root / program, fs::perms(0755));
        fs::permissions(root / "bin/zqdata", fs::perms(0644));
        std::ofstream(root / "tools.hob") << "\x01tidyup\nwriteln tidy\n\x01\nzsweep\ncls\n"
                                          << "\x01too long name\n\x01waytoolongname\n";
        start_dir = fs::current_path();
        std::string more = "D=" + (root / "DDrive").string();
        const char* home = std::getenv("HOME");
        saved_home = home != nullptr ? home : "";
        had_home = home != nullptr;
        setenv("HOME", (root / "home").c_str(), 1);
        dos::drives_reset(root.c_str(), more.c_str());
        test_support::reset_all();
        set("PATH", (root / "bin").string() + ":/nonexistent/dir");
        shell::set_macro_file("tools.hob");
        dos::capture_output(&out);
    }
    void TearDown() override {
        dos::feed_input("");
        dos::capture_output(nullptr);
        fs::current_path(start_dir);
        if (had_home)
            setenv("HOME", saved_home.c_str(), 1);
        else
            unsetenv("HOME");
        dos::drives_reset("/", nullptr);
        test_support::reset_all();
        fs::remove_all(root);
    }
    void set(const char* name, const std::string& value) {
        std::string copy = name;
        names::env_set(copy.data(), value.c_str());
    }
    void run_line(void (*handler)(int, char**), const char* text) {
        char line[shell::line_size];
        char* words[shell::word_slots];
        shell::copy_bounded(line, sizeof line, text);
        handler(shell::split_words(line, words, shell::word_slots), words);
    }

    static console::Completion
    at_end(const std::string& line, console::CompleteFor purpose = console::CompleteFor::Command) {
        return console::find_completions(line, line.size(), purpose);
    }
    // The candidates' texts, blank-separated.
    static std::string texts(const std::string& line,
                             console::CompleteFor purpose = console::CompleteFor::Command) {
        std::string joined;
        for (const console::Candidate& c : at_end(line, purpose).candidates) {
            if (!joined.empty()) joined += ' ';
            joined += c.text + (c.directory ? "(dir)" : "");
        }
        return joined;
    }
    // The line after one completion at its end.
    static std::string completed(const std::string& line,
                                 console::CompleteFor purpose = console::CompleteFor::Command) {
        console::Completion completion = at_end(line, purpose);
        console::Insertion insertion = console::completion_insertion(completion);
        std::string result = line;
        if (insertion.quote_at != std::string::npos)
            result.insert(insertion.quote_at, 1, insertion.quote);
        return result + insertion.text;
    }

    // The line after one completion at the cursor, which is the "_" in line
    // and in the result.
    static std::string completed_at_cursor(const std::string& marked) {
        size_t cursor = marked.find('_');
        std::string line = marked.substr(0, cursor) + marked.substr(cursor + 1);
        console::Completion completion =
            console::find_completions(line, cursor, console::CompleteFor::Command);
        console::Insertion insertion = console::completion_insertion(completion);
        std::string before = line.substr(0, cursor);
        if (insertion.quote_at != std::string::npos)
            before.insert(insertion.quote_at, 1, insertion.quote);
        return before + insertion.text + "_" + line.substr(cursor + insertion.replaced);
    }

    struct Case {
        const char* line;
        const char* expected;
    };
    void expect_completed(const std::vector<Case>& cases,
                          console::CompleteFor purpose = console::CompleteFor::Command) {
        for (const Case& c : cases) EXPECT_EQ(completed(c.line, purpose), c.expected) << c.line;
    }

    fs::path root, start_dir;
    std::string out;
    std::string saved_home;
    bool had_home = false;
};

TEST_F(Completing, FirstWordNamesEveryKindOfCommand) {
    ASSERT_NE(macro::mcreate("greet", 12, "writeln hi\n"), nullptr);
    run_line(builtin::install_cmd, "install zed /bin/ed");
    expect_completed({
        {"?ex", "?exist "},   // a computation
        {"?^is", "?^isdir "}, // a negated one
        {"ech", "echo "},     // a built-in command
        {"wr", "write"},      // statements write, writeln, writeni
        {"pw", "pwrite "},    // a statement
        {"gr", "greet "},     // a macro in memory
        {"tid", "tidyup "},   // a macro of the macro file, name on its header line
        {"zs", "zsweep "},    // ... and on the line after a bare header
        {"ze", "zed "},       // an installed name
        {"ren", "ren "},      // a DOS command name
        {"zqt", "zqtool "},   // a program on PATH
        {"EX", "EXIT "},      // shell names complete in the capitals typed
        {"Gre", "Greet "},
        {".gr", ".gr"}, // a "." line skips the macros in memory
        {".tid", ".tidyup "},
        {"ti", "ti"},                          // tidyup and the DOS command time
        {"dir | zql", "dir | zqlongprogram "}, // after a pipe: a command again
        {"com zql", "com zqlongprogram "},     // after com: a program
    });
    EXPECT_EQ(texts("wr"), "write writeln writeni");
    // Not the data file nor the directory; not a name whose keyword would be
    // longer than 8 characters (a keyword ends at "-").
    EXPECT_EQ(texts("zq"), "zq-get zqtool");
    EXPECT_EQ(texts("ZQ"), "") << "programs are host names: their case is theirs";
    EXPECT_EQ(texts("too"), "") << "names a line cannot call are not offered";
    EXPECT_EQ(texts("way"), "");
}

TEST_F(Completing, FileNamesInDosAndHostForm) {
    expect_completed({
        {"type src\\mai", "type src\\main.c "},
        {"type src\\ma", "type src\\ma"}, // main.c, make.txt
        {"type src/Re", "type src/Readme "},
        {"cd do", "cd docs/"}, // a directory: its separator, no blank
        {"cd src\\..\\do", "cd src\\..\\docs\\"},
        {"type d:rep", "type d:report.doc "}, // a drive's current directory
        {"type D:\\r", "type D:\\report.doc "},
        {"cd d:", "cd d:report.doc "},
        {"type ~/pro", "type ~/profile.txt "},
        {"cd ~", "cd ~/"},
        {"type .h", "type .hidden "},
        {"echo x >no", "echo x >notes.TXT "}, // a redirection's file
        {"echo x > no", "echo x > notes.TXT "},
        {"dir src\\m", "dir src\\ma"},
        {"zqtool src\\", "zqtool src\\"}, // three names, nothing in common
    });
    EXPECT_EQ(texts("cd "), "Abc(dir) DDrive(dir) My Documents(dir) UPPER(dir) aBc bin(dir) "
                            "docs(dir) home(dir) my file.txt notes.TXT src(dir) tools.hob")
        << "no hidden names, no . or ..";
    EXPECT_EQ(texts("cd .."), "..(dir)");
    std::string host = (root / "sr").string();
    EXPECT_EQ(completed("type " + host), "type " + host + "c/");
}

TEST_F(Completing, LetterCaseFollowsThePathTranslation) {
    expect_completed({
        {"type src\\RE", "type src\\README "},  // no exact match: the typed capitals go on
        {"type src\\re", "type src\\readme "},  // small letters likewise
        {"type src\\rE", "type src\\rEadme "},  // mixed: the rest as the name has it
        {"type SRC\\MAI", "type SRC\\MAIN.C "}, // the directory found by letter case too
        {"type upper\\fi", "type upper\\file.txt "},
        {"echo x >NO", "echo x >NOTES.TXT "},
        {"cd ab", "cd abc/"},     // "Abc" is what "abc" finds; "aBc" needs its own case
        {"type aB", "type aBc "}, // an exact beginning wins
        {"type My", "type \"My Documents/"},
        {"type my", "type \"my file.txt\" "},
    });
}

TEST_F(Completing, BlanksAreQuoted) {
    expect_completed({
        {"type my", "type \"my file.txt\" "},     // quoted, the quote closed after a file
        {"cd My", "cd \"My Documents/"},          // and left open after a directory
        {"type \"my f", "type \"my file.txt\" "}, // a quote the user opened
        {"type \"src\\ma", "type \"src\\ma"},
        {"type \"src\\mai", "type \"src\\main.c\" "},
        {"cd \"My Documents/", "cd \"My Documents/"}, // an empty directory: nothing
    });
    EXPECT_EQ(at_end("type \"my f").quote, '"');
}

// In the middle of a line, what ends the completed word (a blank, a closing
// quote, a directory's separator) is not doubled where the line holds it
// already after the cursor: the cursor goes past it.
TEST_F(Completing, InTheMiddleOfALineTheEndingIsNotDoubled) {
    for (const Case& c : std::vector<Case>{
             {"type src\\mai_ rest", "type src\\main.c _rest"},
             {"type src\\main.c_ rest", "type src\\main.c _rest"}, // the word was whole
             {"type src\\mai_rest", "type src\\main.c _rest"},     // no blank there: one added
             {"type src\\mai_  rest", "type src\\main.c _ rest"},  // only one is passed
             {"cd .\\sr_\\x", "cd .\\src\\_x"},
             {"cd .\\sr_ x", "cd .\\src\\_ x"},
             {"type my_ rest", "type \"my file.txt\" _rest"},
             {"type \"my f_\" rest", "type \"my file.txt\" _rest"},
             {"type \"my f_\"", "type \"my file.txt\" _"},
             {"type src\\ma_ rest", "type src\\ma_ rest"}, // two candidates: nothing
         })
        EXPECT_EQ(completed_at_cursor(c.line), c.expected) << c.line;
}

// A name that the command line or the host shell would take apart, or
// expand, is quoted so that it stays the one word it is.
TEST_F(Completing, NamesTheShellWouldTakeApartAreQuoted) {
    expect_completed({
        {"type docs\\odd\\pr", "type 'docs\\odd\\price$5.txt' "}, // $ would be expanded in "
        {"type docs\\odd\\it", "type \"docs\\odd\\it's.txt\" "},
        {"type docs\\odd\\a", "type \"docs\\odd\\a;b\" "},
        {"type docs\\odd\\no", "type \"docs\\odd\\note{1}\" "}, // { begins a comment
        {"type 'docs\\odd\\pr", "type 'docs\\odd\\price$5.txt' "},
        {"type ~/sp", "type ~/\"spaced name.txt\" "}, // ~/ outside, where the shell expands it
    });
    EXPECT_EQ(texts("type docs\\odd\\bo"), "") << "' and $ together cannot be quoted";
    EXPECT_EQ(texts("type \"docs\\odd\\pr"), "") << "a double quote would let $ be expanded";
    EXPECT_EQ(completed("type 'my f"), "type 'my file.txt' ") << "the quote that opened it";
}

// UTF-8 names: a common beginning never ends inside a character, and the
// listing's columns count the columns a character takes.
TEST_F(Completing, Utf8NamesAreWholeCharacters) {
    support::set_utf8_text(true);
    EXPECT_EQ(completed("type docs/intl/ca"), "type docs/intl/caf")
        << "caf\\xc3 would cut the two names' first differing character";
    EXPECT_EQ(
        console::completion_rows(at_end("type docs/intl/"), 80),
        std::vector<std::string>{"caf\xc3\xa8.txt  caf\xc3\xa9.txt  \xe6\x97\xa5\xe6\x9c\xac.txt"})
        << "each name padded to 8 columns and two blanks, whatever its bytes";
    support::set_utf8_text(false);
    EXPECT_EQ(completed("type docs/intl/ca"), "type docs/intl/caf\xc3")
        << "one byte a character in other locales";
}

TEST_F(Completing, NothingFoundOrUnreadable) {
    EXPECT_EQ(texts("type docs\\odd\\bad"), "") << "a name with a control byte is not offered";
    EXPECT_EQ(texts("type zz"), "");
    EXPECT_FALSE(at_end("type zz").unreadable);
    EXPECT_TRUE(at_end("type nosuch\\x").unreadable);
    EXPECT_TRUE(at_end("type notes.TXT\\x").unreadable) << "a file is no directory";
    EXPECT_TRUE(at_end("type /nonexistent/x").unreadable);
    EXPECT_EQ(completed("type zz"), "type zz");
}

TEST_F(Completing, InputValuesCompleteFileNames) {
    expect_completed({{"sr", "src/"}, {"src\\mai", "src\\main.c "}, {"?ex", "?ex"}},
                     console::CompleteFor::Files);
}

TEST_F(Completing, ListingInColumnsDownward) {
    console::Completion completion = at_end("cd ");
    // 12 names, the widest "My Documents/" (13): columns of 15, five of them
    // on 80 columns, so three rows (of four columns) hold them.
    EXPECT_EQ(console::completion_rows(completion, 80),
              (std::vector<std::string>{"Abc/           UPPER/         docs/          notes.TXT",
                                        "DDrive/        aBc            home/          src/",
                                        "My Documents/  bin/           my file.txt    tools.hob"}));
    // Three columns would fill 45 exactly: two.
    EXPECT_EQ(console::completion_rows(completion, 45).size(), 6u);
    EXPECT_EQ(console::completion_rows(completion, 10).size(), 12u) << "one column at least";
    EXPECT_EQ(console::completion_rows(completion, 10)[0], "Abc/");
}

// Tab at the editor: the line as completed, and what a full line does.
TEST_F(Completing, TabAtTheEditor) {
    char line[134];
    dos::feed_input("type src\\mai\tx\r");
    console::edit_line(line);
    EXPECT_STREQ(line, "type src\\main.c x");

    out.clear();
    std::string full(121, 'a');
    dos::feed_input(full + " src\\mai\t\r");
    console::edit_line(line);
    EXPECT_EQ(std::string(line), full + " src\\mai") << "a completion that does not fit is refused";
    dos::flush_output();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 1);

    // A Tab in the middle of the line completes the word before the cursor
    // and goes past the blank after it; the x typed then (in overwrite mode)
    // takes the place of the r.
    dos::feed_input("type src\\mai rest\033[D\033[D\033[D\033[D\033[D\tx\r");
    console::edit_line(line);
    EXPECT_STREQ(line, "type src\\main.c xest");
}

// The listing asks first when its rows would fill the screen: "cd " has 12
// candidates, two columns of six rows on 40 columns.
TEST_F(Completing, ListingAsksWhenItWouldFillTheScreen) {
    char line[134];
    struct Case {
        int rows;
        std::string keys;
        bool asked, listed;
    };
    for (const Case& c :
         std::vector<Case>{{6, "n", true, false}, {6, "y", true, true}, {7, "", false, true}}) {
        dos::set_screen_size(c.rows, 40);
        out.clear();
        dos::feed_input("cd \t\t" + c.keys + "\r");
        console::edit_line(line);
        dos::flush_output();
        EXPECT_EQ(out.find("Display all 12 possibilities? (y or n)") != std::string::npos, c.asked)
            << c.rows << " rows";
        EXPECT_EQ(out.find("My Documents/  my file.txt\r\n") != std::string::npos, c.listed)
            << c.rows << " rows, " << c.keys;
        EXPECT_STREQ(line, "cd ") << "the answer is no text of the line";
    }
}

} // namespace
