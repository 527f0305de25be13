// The macro line runner, driven through execute_line as a macro's caller
// would: labels and goto, return, abort, nesting, the line cut and the
// argument words.
#include "macro_fixture.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "macro/macro_store.h"
#include "names/environment.h"
#include "shell/execute_line.h"
#include "shell/keyword.h"
#include "shell/status.h"
#include "support/dos_break.h"
#include "support/dos_memory.h"

namespace {

using macro_test::MacroTest;

class MacroRunner : public MacroTest {
  protected:
    void SetUp() override {
        MacroTest::SetUp();
        shell::set_exec_level(1);
        shell::set_macro_file("");
    }
    // Runs one line as a caller does and returns what it printed.
    std::string run(const char* text) {
        char line[shell::line_size];
        shell::copy_bounded(line, sizeof line, text);
        shell::execute_line(line);
        return output();
    }
};

TEST_F(MacroRunner, GotoSkipsToTheLabelAndRunsTheRestOfItsLine) {
    define("m", "writeln one\n:top writeln two\ngoto end\nwriteln three\n:end writeln four\n");
    EXPECT_EQ(run("m"), "one\r\ntwo\r\nfour\r\n");
    EXPECT_EQ(shell::status_word(), 0);
    EXPECT_EQ(shell::exec_level(), 1);
    EXPECT_EQ(macro::macro_depth(), 0);
    EXPECT_TRUE(shell::in_macro());
}

TEST_F(MacroRunner, GotoLabelsAndTheirFaults) {
    struct Case {
        const char* what;
        const char* body;
        const char* out;
        uint16_t status;
    };
    const Case cases[] = {
        {"the rest of the line is the label", "goto end now\nwriteln x\n:end writeln y\n",
         "\r\nHOB Error:  Label 'end now' not found\r\n", shell::ST_ERROR},
        {"labels keep their case", "goto END\n:end writeln y\n",
         "\r\nHOB Error:  Label 'END' not found\r\n", shell::ST_ERROR},
        {"blanks after the label are no part of it", "goto end   \nwriteln x\n:end writeln y\n",
         "y\r\n", 0},
        {"a label line alone runs nothing", ":a\nwriteln x\n:b\n", "x\r\n", 0},
        {"a backward goto", "goto b\n:a writeln a\ngoto c\n:b writeln b\ngoto a\n:c\n",
         "b\r\na\r\n", 0},
        {"empty lines are skipped", "\n\n  \twriteln x\n\n", "x\r\n", 0},
    };
    for (const Case& c : cases) {
        macro::macro_reset();
        shell::status_reset();
        define("m", c.body);
        EXPECT_EQ(run("m"), c.out) << c.what;
        EXPECT_EQ(shell::status_word(), c.status) << c.what;
        EXPECT_EQ(macro::macro_depth(), 0) << c.what;
    }
}

int break_to_status() {
    shell::raise_status(shell::ST_BREAK);
    return 0;
}

// The output of write stops at a control-C: the character during which it
// came is the last one written, in plain text as after an escape; the line
// end of writeln still follows.
TEST_F(MacroRunner, AControlCStopsWriteAfterTheCharacterItCameIn) {
    struct Case {
        const char* line;
        const char* out;
    };
    const Case cases[] = {
        {"write abc\\ndef", "a"},
        {"writeln abc", "a\r\n"},
        {"write \\tabc", "\t"},
        {"write \\101bc", "e"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(dos::set_break_trap(break_to_status), 0);
        std::raise(SIGINT);
        EXPECT_EQ(run(c.line), c.out) << c.line;
        EXPECT_EQ(shell::status_word(), shell::ST_BREAK) << c.line;
        shell::set_status_word(0);
    }
    dos::set_break_vector(dos::default_break);
    EXPECT_EQ(run("write abc\\ndef"), "abc\r\ndef") << "no break: all of it";
}

TEST_F(MacroRunner, ReturnEndsOnlyTheInnerMacro) {
    define("inner", "writeln b\nreturn\nwriteln x\n");
    define("outer", "writeln a\ninner\nwriteln c\n");
    EXPECT_EQ(run("outer"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(shell::status_word(), 0);
}

TEST_F(MacroRunner, AbortEndsEveryLevelAndIsTracedWithEchoOn) {
    define("inner", "abort\nwriteln x\n");
    define("outer", "inner\nwriteln c\n");
    shell::set_echo(true);
    EXPECT_EQ(run("outer"), "\r\n<M>outer\r\n\r\n<M>inner\r\n\r\n<M>abort\r\n[1001:1]");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    EXPECT_EQ(macro::macro_depth(), 0);
    EXPECT_EQ(shell::exec_level(), 1);
}

// Each level reads its body from the top and goes on where it stopped once
// the inner level is closed.
TEST_F(MacroRunner, AMacroCallingItselfThreeDeep) {
    define("r", "writeln enter %1\ngoto l%1\n:l3 r 2\ngoto done\n:l2 r 1\ngoto done\n"
                ":l1 writeln bottom\n:done writeln leave %1\n");
    EXPECT_EQ(run("r 3"),
              "enter 3\r\nenter 2\r\nenter 1\r\nbottom\r\nleave 1\r\nleave 2\r\nleave 3\r\n");
    EXPECT_EQ(macro::macro_depth(), 0);
}

// With ten opens active every keyword lookup is refused, so the tenth level
// stops at its first line: nine x, one message, and every level ends.
TEST_F(MacroRunner, TheEleventhOpenIsRefused) {
    define("d", "write x\nd\nwriteln never\n");
    EXPECT_EQ(run("d"), "xxxxxxxxx\r\nHOB Error:  too many nested macros\r\n");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    EXPECT_EQ(macro::macro_depth(), 0);
    EXPECT_EQ(shell::exec_level(), 1);
}

// A body line longer than 132 characters runs cut at 132; the rest of that
// line is dropped and the next line runs next.
TEST_F(MacroRunner, LongBodyLineRunsCutAt132) {
    std::string text(200, 'a');
    define("m", "write " + text + "\nwriteln .\n");
    EXPECT_EQ(run("m"), std::string(126, 'a') + ".\r\n");
}

TEST_F(MacroRunner, ArgumentsAndTheirShift) {
    define("m", "writeln %0:%1:%2:%*\nwriteln %1 %<\nwriteln %1-%2-%9.\n");
    EXPECT_EQ(run("M a b c"), "M:a:b:a b c\r\na \r\nb-c-.\r\n");
}

int breaks_delivered = 0;

int count_break() {
    ++breaks_delivered;
    return 0;
}

// A macro of n gotos, each to the line after it, and one of n esets: lines
// that print nothing, so that only the break poll can deliver a control-C.
std::string gotos(int n) {
    std::string body;
    for (int i = 0; i < n; ++i)
        body += "goto l" + std::to_string(i) + "\n:l" + std::to_string(i) + "\n";
    return body;
}

std::string esets(int n) {
    std::string body;
    for (int i = 0; i < n; ++i) body += "eset A=" + std::to_string(i) + "\n";
    return body;
}

// A control-C typed during a macro that loops on goto or eset is seen on the
// twentieth of these statements, counted together, and on every twentieth
// after it; nothing else in such a macro looks at the keyboard.
TEST_F(MacroRunner, TheBreakPollComesOnEveryTwentiethGotoAndEset) {
    dos::near_reset();
    names::env_init();
    define("g19", gotos(19));
    define("g10", gotos(10));
    define("g1", gotos(1));
    define("e19", esets(19));
    define("e9", esets(9));
    define("e1", esets(1));
    breaks_delivered = 0;
    struct Step {
        const char* line;
        int delivered; // breaks delivered once the line has run
    };
    const Step steps[] = {
        {"g19", 0}, {"g1", 1},             // the 20th goto
        {"e19", 1}, {"e1", 2},             // the 20th eset after it
        {"g10", 2}, {"e9", 2},  {"e1", 3}, // ten gotos and ten esets
        {"g1", 3},  {"e19", 4},            // a goto and nineteen esets
    };
    for (const Step& step : steps) {
        // A control-C is pending while the line runs: it is seen if the line
        // polls.
        ASSERT_EQ(dos::set_break_trap(count_break), 0);
        raise(SIGINT);
        run(step.line);
        EXPECT_EQ(breaks_delivered, step.delivered) << "after " << step.line;
        EXPECT_EQ(shell::status_word(), 0) << step.line;
        dos::clear_pending_break();
    }
    dos::set_break_vector(dos::default_break);
    EXPECT_EQ(output(), "");
}

} // namespace

namespace {

// The sample macro file of the source tree, in the DOS format: CR LF line
// ends, a control-A before each name, a control-Z at the end.
class SampleMacroFile : public MacroRunner {
  protected:
    static std::string path() {
        std::string here = __FILE__;
        return here.substr(0, here.rfind("/tests/unit/")) + "/examples/macros.hob";
    }
    static std::string bytes() {
        std::string text;
        if (std::FILE* file = std::fopen(path().c_str(), "rb")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
                text.append(buffer, n);
            }
            std::fclose(file);
        }
        return text;
    }
};

TEST_F(SampleMacroFile, IsInTheDosFormatAndEveryMacroLoads) {
    std::string text = bytes();
    ASSERT_FALSE(text.empty()) << path();
    EXPECT_EQ(text.back(), '\x1a');
    std::vector<std::string> names;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        EXPECT_TRUE(end > start && text[end - 1] == '\r') << "line end at " << end;
        EXPECT_LE(end - start - 1, 132u) << "line at " << start;
        if (text[start] == '\x01') names.push_back(text.substr(start + 1, end - start - 2));
    }
    EXPECT_EQ(text.substr(start), "\x1a");
    ASSERT_GE(names.size(), 6u);
    for (const std::string& name : names) {
        EXPECT_NE(body_of(name.c_str(), path().c_str()), "<none>") << name;
        EXPECT_EQ(shell::status_word(), 0) << name;
    }
    EXPECT_EQ(output(), "");
}

TEST_F(SampleMacroFile, MacrosRun) {
    shell::set_macro_file(path().c_str());
    EXPECT_EQ(run("greet"), "Hello, whoever you are.\r\n");
    EXPECT_EQ(run("greet Ann and Bob"), "Hello, Ann and Bob!\r\n");
    // What the user typed is shown as typed: no write escapes in c:\temp.
    EXPECT_EQ(run("greet c:\\temp\\new"), "Hello, c:\\temp\\new!\r\n");
    EXPECT_EQ(run("each a b"), "- a \r\n- b \r\n");
    std::string file = write_file("f.txt", "x");
    std::string there = "there " + dir_ + " " + file + " " + dir_ + "/none";
    EXPECT_EQ(run(there.c_str()), dir_ + " is a directory\r\n" + file + " is a file\r\n" + dir_ +
                                      "/none is not there\r\n");
    EXPECT_EQ(run("colors"), "\x1b[1mbold\x1b[0m \x1b[4munderlined\x1b[0m \x1b[7mreverse\x1b[0m\r\n"
                             "\x1b[31mred\x1b[0m \x1b[32mgreen\x1b[0m \x1b[34mblue\x1b[0m\r\n"
                             "a\ttab, A in octal, B in decimal, \\ a backslash\r\n"
                             "and a second line\r\n");
    EXPECT_EQ(shell::status_word(), 0);
    EXPECT_EQ(macro::macro_depth(), 0);
}

} // namespace
