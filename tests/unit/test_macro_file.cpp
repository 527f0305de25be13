// The macro file reader, through mopen: header forms, names, comments, line
// ends, control-Z, the body limit, long lines, binary bytes, and files that
// cannot be read.
#include "macro_fixture.h"

#include <cstring>
#include <string>

#include "macro/macro_store.h"
#include "shell/status.h"

namespace {

using macro_test::MacroTest;
using namespace std::string_literals;

class MacroFile : public MacroTest {};

TEST_F(MacroFile, BodiesFoundInSmallFiles) {
    struct Case {
        const char* what;
        std::string file;
        const char* name;
        std::string body; // "<none>": not found
    };
    const Case cases[] = {
        {"name on the next line", "\001\nfoo\nwrite a\n\001bar\nwrite b\n", "FOO", "write a\n"},
        {"name on the header line", "\001\nfoo\nwrite a\n\001bar\nwrite b\n", "Bar", "write b\n"},
        {"CR LF line ends", "\001foo\r\none\r\ntwo\r\n", "foo", "one\ntwo\n"},
        {"a lone CR stays", "\001foo\none\rtwo\n", "foo", "one\rtwo\n"},
        {"comments", "\001foo\necho hi { greeting\n{ note\nx\n", "foo", "echo hi \n\nx\n"},
        {"lines before the first header", "write x\nfoo\n\001foo\nbody\n", "foo", "body\n"},
        {"control-Z ends the file", "\001foo\nab\n\032\001bar\nzz\n", "foo", "ab\n"},
        {"nothing after control-Z", "\001foo\nab\n\032\001bar\nzz\n", "bar", "<none>"},
        {"header then header", "\001foo\n\001bar\nx\n", "foo", ""},
        {"header at the end", "\001foo\n", "foo", ""},
        {"first of two of a name", "\001foo\nfirst\n\001FOO\nsecond\n", "foo", "first\n"},
        {"missing macro", "\001foo\nx\n", "bar", "<none>"},
        {"blank after the name", "\001foo \nx\n", "foo", "<none>"},
        {"blank before the name", "\001\n foo\nx\n", "foo", "<none>"},
        {"no line end at the end", "\001foo\nlast", "foo", "last"},
        {"header without a line end", "\001foo", "foo", ""},
        {"NUL ends its line", "\001foo\nab\0cd\nef\n"s, "foo", "ab\nef\n"},
        {"NUL in a name line", "\001foo\0x\nab\n"s, "foo", "<none>"},
        {"byte 255 is ordinary", "\001foo\n\xff\x80z\n", "foo", "\xff\x80z\n"},
        {"comment at the end without line end", "\001foo\nab{c", "foo", "ab\n"},
    };
    for (const Case& c : cases) {
        macro::macro_reset();
        std::string path = write_file("m.hob", c.file);
        EXPECT_EQ(body_of(c.name, path.c_str()), c.body) << c.what;
        EXPECT_EQ(output(), "") << c.what;
        EXPECT_EQ(shell::status_word(), 0) << c.what;
    }
}

TEST_F(MacroFile, RecordBearsTheNameAsTheCallerWroteIt) {
    std::string path = write_file("m.hob", "\001\nfoo\nwrite a\n");
    macro::MacroRecord* record = macro::mopen("FoO", path.c_str());
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->name, "FoO");
    EXPECT_EQ(record->size, 9);
    macro::mclose(record);
    // Found in memory from now on, whatever the file holds.
    write_file("m.hob", "");
    EXPECT_EQ(body_of("foo", path.c_str()), "write a\n");
    EXPECT_EQ(records(), 1);
}

// 998 characters of kept text, line feeds included, is the most a body holds.
TEST_F(MacroFile, BodyLimitIs998Characters) {
    std::string line(99, 'a');
    std::string body;
    for (int i = 0; i < 9; ++i) body += line + "\n";
    body += std::string(97, 'b') + "\n";
    ASSERT_EQ(body.size(), 998u);
    std::string path = write_file("m.hob", "\001foo\n" + body + "\001bar\nx\n");
    EXPECT_EQ(body_of("foo", path.c_str()), body);
    EXPECT_EQ(macro::macro_list()->size, 999);

    macro::macro_reset();
    shell::set_echo(true);
    path = write_file("m.hob", "\001foo\n" + body + "c\n");
    EXPECT_EQ(body_of("foo", path.c_str()), "<none>");
    // The message comes before the code's trace.
    EXPECT_EQ(output(), "\r\nHOB Error: macro 'foo' too long\r\n[2005:1]");
    EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    EXPECT_EQ(records(), 0);

    // What is kept counts: a comment-only line still keeps its line feed,
    // while a comment behind the last text costs nothing.
    shell::status_reset();
    shell::set_echo(false);
    path = write_file("m.hob", "\001foo\n" + body + "{ one too many\n");
    EXPECT_EQ(body_of("foo", path.c_str()), "<none>");
    shell::status_reset();
    output();
    path = write_file("m.hob", "\001foo\n" + body.substr(0, 997) + "{ a long comment here\n");
    EXPECT_EQ(body_of("foo", path.c_str()), body.substr(0, 997) + "\n");
    EXPECT_EQ(shell::status_word(), 0);
}

// Lines are read in pieces of 999 bytes: a longer line is several lines, and
// nothing is written past the reader's buffer.
TEST_F(MacroFile, LongLinesAreReadInPieces) {
    // The piece after the first 999 bytes begins with 01h: a header.
    std::string path = write_file("m.hob", std::string(999, 'x') + "\001foo\nbody\n");
    EXPECT_EQ(body_of("foo", path.c_str()), "body\n");

    // A 5,000-character line inside a body is too long for it.
    macro::macro_reset();
    path = write_file("m.hob", "\001foo\n" + std::string(5000, 'y') + "\n");
    EXPECT_EQ(body_of("foo", path.c_str()), "<none>");
    EXPECT_EQ(output(), "\r\nHOB Error: macro 'foo' too long\r\n");
    EXPECT_EQ(records(), 0);

    // A comment runs to the end of its line, however long: its tail is
    // never read as a line of its own.
    shell::status_reset();
    output();
    std::string lines;
    for (int i = 0; i < 9; ++i) lines += std::string(99, 'a') + "\n";
    path = write_file("m.hob", "\001foo\nx { " + std::string(1200, 'c') + "\n" + lines + "y { " +
                                   std::string(120, 'c') + "\nz\n");
    EXPECT_EQ(body_of("foo", path.c_str()), "x \n" + lines + "y \nz\n");
    EXPECT_EQ(shell::status_word(), 0);

    // A 5,000-character header line is no name; the search goes on.
    macro::macro_reset();
    path = write_file("m.hob", "\001" + std::string(5000, 'z') + "\n\001foo\nok\n");
    EXPECT_EQ(body_of("foo", path.c_str()), "ok\n");
    EXPECT_EQ(output(), "");
}

TEST_F(MacroFile, UnreadableFileIsReportedAndLeavesNoRecord) {
    std::string missing = dir_ + "/none.hob";
    std::string file = write_file("m.hob", "\001foo\nx\n");
    const std::string names[] = {missing, dir_};
    for (const std::string& name : names) {
        shell::status_reset();
        EXPECT_EQ(body_of("foo", name.c_str()), "<none>") << name;
        EXPECT_EQ(output(), "\r\nHOB Error: can't open macro file " + name + "\r\n");
        EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
    }
    // The open itself fails (the layer's fault seam).
    shell::status_reset();
    shell::set_echo(true);
    dos::fail_nth(dos::Fault::Open, 1);
    EXPECT_EQ(body_of("foo", file.c_str()), "<none>");
    // The code is raised before the message is printed.
    EXPECT_EQ(output(), "[2002:1]\r\nHOB Error: can't open macro file " + file + "\r\n");
    if (geteuid() != 0) {
        shell::status_reset();
        chmod(file.c_str(), 0);
        EXPECT_EQ(body_of("foo", file.c_str()), "<none>");
        EXPECT_EQ(shell::status_word(), shell::ST_ERROR);
        chmod(file.c_str(), 0644);
    }
    EXPECT_EQ(records(), 0);
    // Once readable the same name loads.
    shell::status_reset();
    EXPECT_EQ(body_of("foo", file.c_str()), "x\n");
}

// No memory for the record or for its body: nothing made, nothing said.
TEST_F(MacroFile, NoMemoryMakesNothing) {
    std::string path = write_file("m.hob", "\001foo\nx\n");
    for (int nth : {1, 2}) {
        dos::fail_nth(dos::Fault::HeapAlloc, nth);
        EXPECT_EQ(body_of("foo", path.c_str()), "<none>") << nth;
        EXPECT_EQ(output(), "");
        EXPECT_EQ(shell::status_word(), 0);
        EXPECT_EQ(records(), 0);
        EXPECT_EQ(macro::macro_depth(), 0);
    }
    dos::fail_nth(dos::Fault::HeapAlloc, 0);
    EXPECT_EQ(body_of("foo", path.c_str()), "x\n");
}

TEST_F(MacroFile, NoFileSearchesMemoryOnly) {
    std::string path = write_file("m.hob", "\001foo\nx\n");
    EXPECT_EQ(body_of("foo", nullptr), "<none>");
    EXPECT_EQ(body_of("foo", ""), "<none>");
    EXPECT_EQ(output(), "");
    EXPECT_EQ(body_of("foo", path.c_str()), "x\n");
}

// A deleted macro is read from the file again, as the file is now.
TEST_F(MacroFile, DeletedMacroIsReadAgain) {
    std::string path = write_file("m.hob", "\001foo\nold\n");
    EXPECT_EQ(body_of("foo", path.c_str()), "old\n");
    write_file("m.hob", "\001foo\nnew\n");
    ASSERT_EQ(macro::mdelete(macro::macro_list()), 1);
    EXPECT_EQ(body_of("foo", path.c_str()), "new\n");
}

} // namespace
