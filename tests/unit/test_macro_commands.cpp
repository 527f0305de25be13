// The macro commands def, redef, undef, loadm, showm and mfile, called as
// the built-in table calls them.
#include "macro_fixture.h"

#include <string>

#include "macro/macro_commands.h"
#include "macro/macro_store.h"
#include "shell/settings.h"
#include "shell/status.h"

namespace {

using macro_test::MacroTest;
using macro_test::Words;

// Calls the macro command handlers directly with a word count and a word vector, so no command
// line is executed on the way. Each test feeds text through run, then compares what was printed,
// the status word and the macros left in the store. The store, the echo setting, the status word
// and the macro file name are shared state that carries over from one step of a test to the next,
// so steps reset what they must not inherit.
class MacroCommands : public MacroTest {
  protected:
    using Handler = void (*)(int, char**);
    // The Words object lives until the handler has returned, so the vector stays valid for the
    // whole call.
    static void run(Handler handler, const char* line) {
        Words w(line);
        handler(w.count, w.words);
    }
    // Stores the name as given, without going through mfile, so a directory stays unresolved until
    // mfile itself runs.
    void use_file(const std::string& path) {
        shell::set_macro_file(path.c_str());
    }
};

TEST_F(MacroCommands, DefJoinsWordsWithSingleBlanks) {
    shell::set_echo(true);
    run(macro::def_cmd, "def greet echo   hello \t  world");
    EXPECT_EQ(output(), "macro greet defined\r\n");
    EXPECT_EQ(body_of("greet"), "echo hello world");
    // The text has 16 characters (4 + 1 + 5 + 1 + 5); size counts one more.
    EXPECT_EQ(macro::macro_list()->size, 17);
    run(macro::def_cmd, "def x y");
    EXPECT_EQ(body_of("x"), "y");
}

TEST_F(MacroCommands, TooFewArgumentsComplain) {
    const struct {
        Handler handler;
        const char* line;
    } cases[] = {
        {macro::def_cmd, "def x"},   {macro::def_cmd, "def"},     {macro::redef_cmd, "redef x"},
        {macro::undef_cmd, "undef"}, {macro::loadm_cmd, "loadm"},
    };
    for (const auto& c : cases) {
        // Without the reset, an error left by one case would satisfy the status check of the next.
        shell::status_reset();
        run(c.handler, c.line);
        EXPECT_EQ(output(), "I beg your pardon.\r\n") << c.line;
        EXPECT_EQ(shell::status_word(), shell::ST_ERROR) << c.line;
    }
    EXPECT_EQ(records(), 0);
}

TEST_F(MacroCommands, DefRefusesANameLongerThanEight) {
    shell::set_echo(true);
    run(macro::def_cmd, "def abcdefghi write x");
    // With echo on, the raised code is traced, and its place shows that it is raised before the
    // message is printed.
    EXPECT_EQ(output(), "[2002:1]\r\nHOB Error:  macro name too long 'abcdefghi'\r\n");
    EXPECT_EQ(records(), 0);
    shell::status_reset();
    shell::set_echo(true);
    // Eight characters is the longest name accepted; the one refused above has nine.
    run(macro::def_cmd, "def abcdefgh write x");
    EXPECT_EQ(output(), "macro abcdefgh defined\r\n");
}

// A text longer than a command line could hold (a handler called with a
// vector of long words) is refused whole, never cut.
TEST_F(MacroCommands, DefRefusesATextLongerThanItsBuffer) {
    std::string word(10, 'w');
    char name[] = "m";
    char def[] = "def";
    char* words[20] = {def, name};
    // All 18 text words point to the same storage, so a handler that changed one would change them
    // all.
    for (int i = 2; i < 20; ++i) words[i] = word.data();
    // 12 words of 10 with 11 blanks: 131 characters; 13 would be 142.
    macro::def_cmd(14, words);
    EXPECT_EQ(body_of("m").size(), 131u);
    macro::macro_reset();
    // A count of 15 is def, the name and 13 words, one more than the call that fitted.
    macro::def_cmd(15, words);
    EXPECT_EQ(output(), "\r\nHOB Error: macro 'm' too long\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    EXPECT_EQ(records(), 0);
}

TEST_F(MacroCommands, DefWithoutMemoryMakesNothingAndSaysNothing) {
    dos::fail_nth(dos::Fault::HeapAlloc, 1);
    run(macro::def_cmd, "def m write x");
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(output(), "");
    // A failed allocation leaves no trace in the status word either; only the missing record shows
    // it.
    EXPECT_EQ(shell::status_word(), 0);
}

TEST_F(MacroCommands, UndefDeletesTheNewestOfEachName) {
    run(macro::def_cmd, "def m old");
    run(macro::def_cmd, "def m new");
    run(macro::def_cmd, "def n text");
    // Echo comes on only after the definitions, as their "defined" lines would otherwise join the
    // output compared below.
    shell::set_echo(true);
    run(macro::undef_cmd, "undef M nosuch n");
    // Names match in any case but are printed as typed, and an unknown name is passed over without
    // a message.
    EXPECT_EQ(output(), "macro M deleted\r\nmacro n deleted\r\n");
    EXPECT_EQ(body_of("m"), "old");
    EXPECT_EQ(records(), 1);
}

// redef of a running macro: the deletion is refused (2004), the new text is
// made all the same and hides the running one.
TEST_F(MacroCommands, RedefOfAnOpenMacro) {
    run(macro::def_cmd, "def m old");
    auto* running = macro::mopen("m", nullptr);
    run(macro::redef_cmd, "redef m new text");
    EXPECT_EQ(output(), "hob:  can't undef an open macro\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    // The macro must be closed before the second redef, which would otherwise be refused its
    // deletion again.
    macro::mclose(running);
    EXPECT_EQ(records(), 2);
    EXPECT_EQ(body_of("m"), "new text");
    shell::status_reset();
    run(macro::redef_cmd, "redef m newer");
    EXPECT_EQ(body_of("m"), "newer");
    // This time redef deletes "new text" and adds "newer", so the count stays at two, with "old"
    // still underneath.
    EXPECT_EQ(records(), 2);
}

TEST_F(MacroCommands, ShowmListsEightNamesToALine) {
    for (int i = 1; i <= 9; ++i) {
        std::string line = "def m" + std::to_string(i) + " x";
        run(macro::def_cmd, line.c_str());
    }
    run(macro::showm_cmd, "showm");
    // The newest comes first. A tab follows each name but the eighth, which gets the line end
    // instead, so m1 keeps its tab.
    EXPECT_EQ(output(), "loaded macros:\r\n\r\nm9\tm8\tm7\tm6\tm5\tm4\tm3\tm2\r\nm1\t\r\n\r\n");
    macro::mdelete(macro::macro_list());
    run(macro::showm_cmd, "showm");
    // Exactly eight names fill the line, and no empty second row is begun.
    EXPECT_EQ(output(), "loaded macros:\r\n\r\nm8\tm7\tm6\tm5\tm4\tm3\tm2\tm1\r\n\r\n");
    macro::macro_reset();
    run(macro::showm_cmd, "showm");
    EXPECT_EQ(output(), "loaded macros:\r\n\r\n\r\n");
}

TEST_F(MacroCommands, ShowmPrintsTextsAndLoadsFromTheFile) {
    use_file(write_file("m.hob", "\001filed\nwrite a\nwrite b\n"));
    run(macro::def_cmd, "def mem write m");
    run(macro::showm_cmd, "showm MEM nosuch FILED");
    // The heading bears the name as typed. The text from the file ends in its own line feed, so
    // the closing line end shows as a blank line, which "write m" does not get.
    EXPECT_EQ(output(), "macro:\tMEM\r\nwrite m\r\nhob:  undefined macro "
                        "'nosuch'\r\n\r\nmacro:\tFILED\r\nwrite a\r\nwrite b\r\n\r\n");
    EXPECT_EQ(records(), 2); // the file's macro stays loaded
    EXPECT_EQ(macro::macro_depth(), 0);
}

// showm of a macro that is running prints its text without disturbing the
// running open.
TEST_F(MacroCommands, ShowmOfARunningMacro) {
    run(macro::def_cmd, "def m write x");
    auto* running = macro::mopen("m", nullptr);
    EXPECT_EQ(macro::mgetc(running), 'w');
    run(macro::showm_cmd, "showm m");
    EXPECT_EQ(output(), "macro:\tm\r\nwrite x\r\n");
    // The running open had read one character, and its position is still the second.
    EXPECT_EQ(macro::mgetc(running), 'r');
    macro::mclose(running);
}

TEST_F(MacroCommands, LoadmLoadsAndStopsAfterARefusal) {
    use_file(write_file("m.hob", "\001a\nwrite a\n\001b\nwrite b\n"));
    run(macro::loadm_cmd, "loadm a nosuch b");
    EXPECT_EQ(output(), "hob:  undefined macro 'nosuch'\r\n");
    // An unknown name only prints its message, so b after it is still loaded.
    EXPECT_EQ(records(), 2);
    EXPECT_EQ(macro::macro_depth(), 0);
    // A refused name sets the status word: the names after it are skipped.
    macro::macro_reset();
    run(macro::loadm_cmd, "loadm toolongname b");
    EXPECT_EQ(output(), "\r\nHOB Error:  macro name too long 'toolongname'\r\nhob:  undefined "
                        "macro 'toolongname'\r\n");
    EXPECT_EQ(records(), 0);
    // Likewise an unreadable macro file.
    shell::status_reset();
    use_file(dir_ + "/none.hob");
    run(macro::loadm_cmd, "loadm a b");
    // Only a is reported: the open error stops the command before b is tried.
    EXPECT_EQ(output(), "\r\nHOB Error: can't open macro file " + dir_ +
                            "/none.hob\r\nhob:  undefined macro 'a'\r\n");
}

TEST_F(MacroCommands, MfileShowsSetsAndResolvesDirectories) {
    use_file("macros.hob");
    run(macro::mfile_cmd, "mfile");
    EXPECT_EQ(output(), "macro file is macros.hob\r\n");
    run(macro::mfile_cmd, "mfile other.hob extra words");
    // Setting a name prints nothing, and words after the first are ignored.
    EXPECT_EQ(output(), "");
    EXPECT_STREQ(shell::macro_file(), "other.hob");
    run(macro::mfile_cmd, "mfile NOTHING");
    // The word NOTHING clears the name instead of being stored.
    EXPECT_STREQ(shell::macro_file(), "");
    run(macro::mfile_cmd, "mfile");
    EXPECT_EQ(output(), "macro file is \r\n");

    const std::string with_slash = dir_ + "\\";
    for (const std::string& name : {dir_, with_slash}) {
        run(macro::mfile_cmd, ("mfile " + name).c_str());
        // With or without a trailing backslash, the directory and macros.hob are joined by just
        // one.
        EXPECT_EQ(shell::macro_file(), dir_ + "\\macros.hob") << name;
    }
    // The count-1 form (start-up) resolves a directory too.
    use_file(dir_);
    run(macro::mfile_cmd, "mfile");
    // The message still shows the bare directory; the resolved name is in the store afterwards.
    EXPECT_EQ(output(), "macro file is " + dir_ + "\r\n");
    EXPECT_EQ(shell::macro_file(), dir_ + "\\macros.hob");
    EXPECT_EQ(shell::status_word(), 0);
}

// The store holds 65 characters: a longer name, typed or built from a
// directory, is refused and the old name kept.
TEST_F(MacroCommands, MfileRefusesANameThatDoesNotFit) {
    use_file("keep.hob");
    std::string name(66, 'n');
    run(macro::mfile_cmd, ("mfile " + name).c_str());
    EXPECT_EQ(output(), "\r\nHOB Error:  macro file name too long '" + name + "'\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    EXPECT_STREQ(shell::macro_file(), "keep.hob");

    shell::status_reset();
    run(macro::mfile_cmd, ("mfile " + std::string(65, 'n')).c_str());
    EXPECT_EQ(shell::macro_file(), std::string(65, 'n'));

    // A directory whose macros.hob would not fit.
    shell::status_reset();
    use_file("keep.hob");
    // The path is 61 characters long and would fit by itself; "\macros.hob" adds 11, making 72,
    // over the 65 allowed. dir_ must be shorter than 60 characters, as the unsigned subtraction
    // would wrap.
    std::string deep = dir_ + "/" + std::string(60 - dir_.size(), 'd');
    // The directory has to exist, or the path would be taken as a plain file name, which fits.
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    run(macro::mfile_cmd, ("mfile " + deep).c_str());
    EXPECT_EQ(output(), "\r\nHOB Error:  macro file name too long '" + deep + "'\r\n");
    EXPECT_STREQ(shell::macro_file(), "keep.hob");
}

} // namespace
