// The macro file index: every answer is the plain reader's (header forms,
// CR LF, control-Z, the pieces of 999 characters, block boundaries, the body
// limit, the first of a name), and an edited file is read afresh at once,
// also when the edit keeps the size and the second of both times.
#include "macro_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "macro/macro_file.h"
#include "macro/macro_file_names.h"
#include "macro/macro_index.h"
#include "macro/macro_store.h"
#include "shell/status.h"
#include "support/dos_files.h"

namespace {

using macro_test::MacroTest;
using namespace std::string_literals;

// What one reading gave: the result, the body, what it printed, the status.
struct Answer {
    int result = 0;
    std::string body;
    std::string out;
    uint16_t status = 0;
    bool operator==(const Answer&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Answer& a) {
    return os << "{" << a.result << ", '" << a.body << "', '" << a.out << "', " << a.status << "}";
}

class MacroIndex : public MacroTest {
  protected:
    void SetUp() override {
        MacroTest::SetUp();
        // Times count as settled at once, so that the index is kept from the
        // first lookup on (the tests write their files just before).
        dos::set_settle_time_ms(0);
    }
    void TearDown() override {
        dos::set_settle_time_ms(-1);
        MacroTest::TearDown();
    }

    // name looked up in the file at path, through the index (indexed) or by
    // the plain reader from the file's start.
    Answer read(const std::string& path, const std::string& name, bool indexed) {
        shell::status_reset();
        output();
        Answer answer;
        dos::TextFile* file = dos::text_open(path.c_str(), false);
        EXPECT_NE(file, nullptr) << path;
        if (file == nullptr) return answer;
        char buffer[macro::buffer_size];
        macro::ReadPoll poll;
        answer.result = indexed ? macro::mfind(file, name.c_str(), buffer, sizeof buffer, poll)
                                : macro::mload(file, name.c_str(), buffer, sizeof buffer);
        dos::text_close(file);
        if (answer.result > 0) answer.body.assign(buffer, static_cast<size_t>(answer.result - 1));
        answer.out = output();
        answer.status = shell::status_word();
        shell::status_reset();
        return answer;
    }

    // Every name, in the order given and then backwards, gets the plain
    // reader's answer from the index.
    void expect_plain_answers(const std::string& what, const std::string& bytes,
                              const std::vector<std::string>& names) {
        macro::mindex_reset();
        std::string path = write_file("m.hob", bytes);
        std::vector<Answer> plain;
        for (const std::string& name : names) plain.push_back(read(path, name, false));
        for (int round = 0; round < 2; ++round) {
            for (size_t n = 0; n < names.size(); ++n) {
                size_t i = round == 0 ? n : names.size() - 1 - n;
                EXPECT_EQ(read(path, names[i], true), plain[i]) << what << ": '" << names[i] << "'";
            }
        }
        // Each name as the first lookup in a fresh index, which stops the
        // scan at its header, and then once more from the index so made.
        for (size_t i = 0; i < names.size(); ++i) {
            macro::mindex_reset();
            EXPECT_EQ(read(path, names[i], true), plain[i]) << what << ", first: '" << names[i] << "'";
            EXPECT_EQ(read(path, names[i], true), plain[i]) << what << ", second: '" << names[i] << "'";
        }
    }
};

TEST_F(MacroIndex, HeaderFormsLineEndsAndControlZ) {
    struct Case {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"both forms", "\001\nfoo\nwrite a\n\001bar\nwrite b\n"},
        {"CR LF", "\001foo\r\none\r\ntwo\r\n\001\r\nbar\r\nthree\r\n"},
        {"a lone CR", "\001foo\none\rtwo\n\001\rbar\nx\n\001bar\ny\n"},
        {"CR at the end", "\001foo\r"},
        {"control-Z in a body", "\001foo\nab\n\032\001bar\nzz\n"},
        {"headers behind control-Z", "\001foo\nab\n\032\n\001bar\nzz\n\001\nx\nx\n"},
        {"control-Z first", "\032\n\001foo\nab\n"},
        {"control-Z after a lone 01h", "\001\n\032foo\nx\n"},
        {"control-Z behind a CR", "\001foo\nab\r\032\001bar\n"},
        {"a name line that begins with 01h", "\001\n\001bar\nx\n\001bar\ny\n"},
        {"01h alone at the end", "\001foo\nx\n\001"},
        {"01h and LF at the end", "\001foo\nx\n\001\n"},
        {"a header without a line end", "\001foo"},
        {"lines before the first header", "write x\nfoo\n\001foo\nbody\n"},
        {"the first of a name wins", "\001Foo\nfirst\n\001FOO\nsecond\n\001\nfoo\nthird\n"},
        {"NUL bytes", "\001foo\0x\nab\n\001foo\nab\0cd\nef\n\001b\0\n\001b\nok\n"s},
        {"names too long to keep", "\001toolongname\nx\n\001abcdefgh\ny\n\001abcdefghi\nz\n"},
        {"blanks around names", "\001foo \nx\n\001 foo\ny\n\001foo\nz\n"},
        {"an empty name", "\001\n\nempty\n\001\001\n\001x\nx\n"},
        {"comments", "\001foo\necho hi { greeting\n{ note\nx\n\001bar\n{\n"},
        {"byte 255", "\001\xff\x80\n\xff\n\001foo\n\xff\x80z\n"},
    };
    const std::vector<std::string> names = {"foo", "FOO", "bar", "b", "x", "abcdefgh",
                                            "\xff\x80", "", "\rbar", "zz", "none"};
    for (const Case& c : cases) expect_plain_answers(c.what, c.file, names);
}

// While the reader searches, it reads lines in pieces of 999 characters: a
// piece that begins with 01h is a header wherever the line is cut, and an
// 01h at any other place is not.
TEST_F(MacroIndex, PiecesOf999Characters) {
    const std::string x998(998, 'x'), x999(999, 'x');
    struct Case {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"a header at the cut", x999 + "\001foo\nbody\n"},
        {"one short of the cut", x998 + "\001foo\nbody\n\001bar\nb\n"},
        {"the second cut", x999 + x999 + "\001foo\nbody\n"},
        {"past the second cut", x999 + x998 + "x\001foo\nbody\n"},
        {"the cut at a CR LF", x999 + "\r\n\001foo\nbody\n"},
        {"a CR LF just inside", x998 + "\r\n\001foo\nbody\n"},
        {"a CR at the cut", x998 + "\r\001foo\nbody\n"},
        {"a long header line", "\001" + x998 + "\001foo\nbody\n"},
        {"a long name line", "\001\n" + x999 + "\001foo\nbody\n\001bar\nb\n"},
        {"a long name line with CR LF", "\001\r\n" + x999 + "\r\n\001foo\r\nbody\r\n"},
        {"a body line past its piece", "\001bar\n" + x999 + "\001foo\nbody\n"},
        {"a line of 5000", std::string(5000, 'y') + "\n\001foo\nok\n"},
        {"01h bytes in long lines", std::string(3000, '\001') + "\nfoo\nz\n\001foo\nok\n"},
    };
    const std::vector<std::string> names = {"foo", "bar", "x", "none"};
    for (const Case& c : cases) expect_plain_answers(c.what, c.file, names);
}

// Header and name lines of every length around 16 bytes, the span a short
// line is taken in at once, with LF or CR LF, also where the text ends
// inside them or a NUL or CR stands in the name.
TEST_F(MacroIndex, HeaderLinesAroundSixteenBytes) {
    std::vector<std::string> names = {"none"};
    std::string file;
    for (size_t length = 0; length <= 18; ++length) {
        std::string name(length, static_cast<char>('a' + length));
        if (length <= 8) names.push_back(name);
        for (const char* end : {"\n", "\r\n", "\r\r\n"}) {
            file += "\001" + name + end + "body " + name + end;
            file += "\001"s + end + name + end + "own " + name + end;
        }
    }
    const std::string odd[] = {"\001ab\0cdef\r\n", "\001\r\nab\0c\n", "\001abc\rd\n",
                               "\001\r\r\n", "\001\n\r\n", "\001\n\r\r\n"};
    for (const std::string& header : odd) {
        expect_plain_answers("odd header", file + header + "x\n\001ab\nlast\n", names);
    }
    expect_plain_answers("all lengths", file, names);
    // The text ends inside a header line or its name line, at each place.
    std::string tail = "\001\r\nabcdefghijklmnop\r\n";
    for (size_t cut = 1; cut <= tail.size(); ++cut) {
        expect_plain_answers("ends at " + std::to_string(cut), "\001x\nx\n" + tail.substr(0, cut),
                             {"x", "abcdefgh", "", "none"});
        expect_plain_answers("ends at " + std::to_string(cut) + " of a header line",
                             "\001x\nx\n\001" + tail.substr(3, cut), {"x", "abcdefgh", "none"});
    }
}

// The body limit holds through the index as in the plain reader.
TEST_F(MacroIndex, BodyLimit) {
    std::string body;
    for (int i = 0; i < 9; ++i) body += std::string(99, 'a') + "\n";
    body += std::string(97, 'b') + "\n";
    ASSERT_EQ(body.size(), 998u);
    expect_plain_answers("998 and 999", "\001fits\n" + body + "\001over\n" + body + "c\n\001end\n",
                         {"fits", "over", "end"});
}

// A file of many blocks: headers, CR LF pairs and long lines across the
// block boundaries, at each place around them.
TEST_F(MacroIndex, HeadersAcrossBlocks) {
    std::string text;
    std::vector<std::string> names;
    for (int i = 0; text.size() < 300 * 1024; ++i) {
        std::string name = "m" + std::to_string(i);
        names.push_back(name);
        bool own_line = i % 3 == 0;
        text += own_line ? "\001\r\n" + name + "\r\n" : "\001" + name + "\n";
        text += "writeln " + std::to_string(i) + "\r\n";
        // Long lines now and then, with 01h at their cuts and beside them.
        if (i % 17 == 0) text += std::string(999 + i % 5, 'l') + "\001" + name + "x\n";
        if (i % 29 == 0) text += std::string(1500 + i % 700, 'k') + "\r\n";
    }
    names.push_back("none");
    std::vector<std::string> some = {"zz", "none", names[names.size() - 2]};
    for (size_t i = 0; i < names.size(); i += 23) some.push_back(names[i]);
    // Headers with their 01h at and beside offsets 64 KiB and 128 KiB.
    for (size_t boundary : {size_t{64 * 1024}, size_t{128 * 1024}}) {
        for (size_t shift = 0; shift < 6; ++shift) {
            std::string bytes = text;
            size_t at = bytes.rfind('\n', boundary - 3 - shift) + 1;
            bytes.insert(at, std::string(boundary - 3 - shift - at, 'p') + "\r\n\001\nzz\r\nzbody\r\n");
            expect_plain_answers("a header at block offset " + std::to_string(boundary) + "-" +
                                     std::to_string(shift),
                                 bytes, some);
        }
    }
    expect_plain_answers("names all over", text, some);
}

// An edited file is read afresh at the next lookup: another size, another
// file in its place, a macro taken out.
TEST_F(MacroIndex, EditedFileIsReadAfresh) {
    std::string path = write_file("m.hob", "\001foo\nold\n\001bar\nb\n");
    EXPECT_EQ(read(path, "foo", true).body, "old\n");
    EXPECT_EQ(read(path, "zzz", true).result, 0); // the whole file indexed
    write_file("m.hob", "\001foo\nnewer\n\001bar\nb\n\001zzz\nz\n");
    EXPECT_EQ(read(path, "foo", true).body, "newer\n");
    EXPECT_EQ(read(path, "zzz", true).body, "z\n");
    // Another file under the name.
    std::string other = write_file("other.hob", "\001zzz\nfrom the other\n");
    ASSERT_EQ(rename(other.c_str(), path.c_str()), 0);
    EXPECT_EQ(read(path, "zzz", true).body, "from the other\n");
    EXPECT_EQ(read(path, "foo", true).result, 0);
    // Through mopen: a macro deleted from memory comes from the file as it
    // is now.
    write_file("m.hob", "\001foo\nthird\n");
    EXPECT_EQ(body_of("foo", path.c_str()), "third\n");
    ASSERT_EQ(macro::mdelete(macro::macro_list()), 1);
    write_file("m.hob", "\001foo\nfourth one\n");
    EXPECT_EQ(body_of("foo", path.c_str()), "fourth one\n");
    EXPECT_EQ(output(), "");
}

// Edits that keep the size and move the macros, written back with the
// modification time the file had: only the nanoseconds of the change time
// tell them (when the second has not turned meanwhile); then one whose
// modification time differs only in its nanoseconds.
TEST_F(MacroIndex, SameSecondEditsAreCaught) {
    std::string path = write_file("m.hob", "\001foo\nab\n\001bar\nxyz\n");
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    EXPECT_EQ(read(path, "none", true).result, 0); // the whole file indexed
    EXPECT_EQ(read(path, "foo", true).body, "ab\n");

    write_file("m.hob", "\001bar\nxyz\n\001foo\nab\n");
    struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(read(path, "foo", true).body, "ab\n");

    write_file("m.hob", "\001baz\nxyz\n\001foo\nab\n");
    times[1].tv_nsec = (before.st_mtim.tv_nsec + 1) % 1000000000;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(read(path, "baz", true).body, "xyz\n");
    EXPECT_EQ(read(path, "bar", true).result, 0);
}

// Times count as settled only once they are old enough for a later change
// to be stamped otherwise; an index made before is not trusted.
TEST_F(MacroIndex, FreshTimesAreNotSettled) {
    std::string path = write_file("m.hob", "\001foo\nx\n");
    dos::TextFile* file = dos::text_open(path.c_str(), false);
    ASSERT_NE(file, nullptr);
    dos::FileStamp stamp;
    dos::set_settle_time_ms(60 * 60 * 1000);
    ASSERT_EQ(dos::text_stamp(file, &stamp), 0);
    EXPECT_FALSE(stamp.settled);
    EXPECT_TRUE(stamp.regular);
    dos::set_settle_time_ms(0);
    ASSERT_EQ(dos::text_stamp(file, &stamp), 0);
    EXPECT_TRUE(stamp.settled);
    dos::text_close(file);
}

// The names completion offers: each once as the file first writes it, in
// the order of the file, only those a command line can call.
TEST_F(MacroIndex, NamesOfTheFile) {
    std::string path = write_file("m.hob", "\001Foo\nx\n\001\nbar\n\001FOO\n\001a b\n\001x/y\n"
                                           "\001toolongname\n\001\001c\n\001\n\n\001zed\r\n");
    std::vector<std::string> names;
    macro::file_macro_names(path.c_str(), names);
    EXPECT_EQ(names, (std::vector<std::string>{"Foo", "bar", "zed"}));
    names.clear();
    macro::file_macro_names("/dev/null", names);
    macro::file_macro_names((dir_ + "/none.hob").c_str(), names);
    EXPECT_TRUE(names.empty());
}

} // namespace
