// The command-line option parser: letters, values, the complaint and the
// listing of legal options, checked on the program's own five-row table and
// on a table that holds every value type.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/dos_console.h"
#include "support/options.h"

using support::option_word;
using support::OptionRow;

namespace {

// The program's five options with their defaults.
struct ProgramOptions {
    // The rows of Options::table point straight at these fields, so a parse writes here. The
    // defaults are also what the listing tests expect, such as "2048 " and "macros.hob".
    uint16_t permanent_mode = 0;
    uint16_t lname_space = 2048;
    uint16_t ibm_option = 0;
    char macro_file[66] = "macros.hob";
    // Stands directly behind macro_file, so a copy that runs even one byte past the 66 lands here
    // and changes the text.
    char canary[8] = "canary!";
    uint16_t no_redirection = 0;
};

// Keeps the argument texts alive (text options point into them) and hands
// out a vector the parser may reorder.
struct Arguments {
    // The pointers are taken only after "hob" is in place, because an insert moves the strings and
    // would leave earlier pointers dangling. The closing null is in vector but not in count(), as
    // with a normal argv.
    explicit Arguments(std::vector<std::string> words) : texts(std::move(words)) {
        texts.insert(texts.begin(), "hob");
        for (auto& text : texts) vector.push_back(text.data());
        vector.push_back(nullptr);
    }
    int count() const { return static_cast<int>(texts.size()); }
    std::vector<std::string> texts;
    std::vector<char*> vector;
};

class Options : public ::testing::Test {
  protected:
    // The capture writes into a member of the fixture, so TearDown has to detach it before that
    // string is destroyed.
    void SetUp() override { dos::capture_error(&error); }
    void TearDown() override { dos::capture_error(nullptr); }

    int parse(std::vector<std::string> words) {
        // Replaces the texts of the parse before, so pointers into those no longer hold. The
        // option values in o are not reset: a second parse in one test starts from what the first
        // left.
        arguments = std::make_unique<Arguments>(std::move(words));
        return support::parse_options(arguments->count(), arguments->vector.data(), table, 5);
    }

    ProgramOptions o;
    // Row order is the order of the listing, and OnlyPlainLettersFold relies on 'l' being row 1.
    // Assigning a new ProgramOptions to o keeps these addresses valid, since the object stays
    // where it is.
    OptionRow table[5] = {
        {option_word('p', support::OptSwitch), &o.permanent_mode, "permanent mode", nullptr, 0},
        {option_word('l', support::OptNumber), &o.lname_space, "logical name space allocation",
         nullptr, 0},
        {option_word('i', support::OptSwitch), &o.ibm_option, "Use IBM keyboard and screen",
         nullptr, 0},
        {option_word('m', support::OptTextCopy), o.macro_file, "macro file name", nullptr,
         sizeof o.macro_file},
        {option_word('r', support::OptSwitch), &o.no_redirection,
         "disable internal i/o redirection", nullptr, 0},
    };
    std::unique_ptr<Arguments> arguments;
    std::string error;
};

// The listing of the program's table, with the values shown for p, l and m.
std::string listing(const char* l_value, const std::string& m_value,
                    const char* p_value = "OFF  ") {
    // Number and switch values must be passed already padded to five characters, such as "512  ".
    // The macro file name stands in angle brackets without padding. The i and r rows are fixed at
    // OFF, so this fits only tests that leave both switches off.
    return std::string("-p       permanent mode                           (value is ") + p_value +
           ")\r\n" + "-l<num>  logical name space allocation            (value is " + l_value +
           ")\r\n" + "-i       Use IBM keyboard and screen              (value is OFF  )\r\n" +
           "-m<str>  macro file name                          (value is <" + m_value + ">)\r\n" +
           "-r       disable internal i/o redirection         (value is OFF  )\r\n" + "\r\n";
}

std::string complaint(char letter) {
    return std::string("Illegal argument <") + letter + ">.\tLegal arguments are:\r\n\r\n";
}

TEST_F(Options, DefaultListingIsByteExact) {
    support::option_usage(table, 5);
    EXPECT_EQ(error, listing("2048 ", "macros.hob"));
    // Every line is 66 characters wide but the one of the macro file name.
    size_t start = 0;
    for (int line = 0; line < 5; ++line) {
        size_t end = error.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        // The other lines add up as 9 columns of option, 41 of description, 10 for "(value is ", 5
        // of value and the bracket: 66. With <macros.hob> the value takes 12 columns, which makes
        // 73.
        if (line != 3) {
            EXPECT_EQ(end - start, 66u) << "line " << line;
        }
        start = end + 2;
    }
}

TEST_F(Options, SwitchesShareAWordAndIgnoreCase) {
    // The result counts the words left over, program name included, so 1 means that every argument
    // was taken as an option.
    EXPECT_EQ(parse({"-pir"}), 1);
    EXPECT_EQ(o.permanent_mode, 1);
    EXPECT_EQ(o.ibm_option, 1);
    EXPECT_EQ(o.no_redirection, 1);
    ProgramOptions fresh;
    o = fresh;
    EXPECT_EQ(parse({"-P"}), 1);
    EXPECT_EQ(o.permanent_mode, 1);
    EXPECT_EQ(o.ibm_option, 0);
    EXPECT_EQ(error, "");
}

TEST_F(Options, NumberValues) {
    struct Case {
        const char* word;
        uint16_t lname_space;
        uint16_t permanent_mode;
    };
    // Letters go on where the digits end, so "-l4096p" also sets p, and "-lp" stores 0 before it
    // does. Values wrap at 16 bits: 99999 - 65536 is 34463, and -0x10 becomes 65520. A leading 0
    // means octal, so 04000 is 4 * 512 = 2048.
    const Case cases[] = {
        {"-l4096p", 4096, 1},  {"-l0x800", 2048, 0},  {"-l04000", 2048, 0}, {"-l0X1fP", 31, 1},
        {"-l-1", 65535, 0},    {"-l99999", 34463, 0}, {"-l", 0, 0},         {"-l0", 0, 0},
        {"-l-0x10", 65520, 0}, {"-lp", 0, 1},
    };
    for (const Case& c : cases) {
        o = ProgramOptions();
        EXPECT_EQ(parse({c.word}), 1) << c.word;
        EXPECT_EQ(o.lname_space, c.lname_space) << c.word;
        EXPECT_EQ(o.permanent_mode, c.permanent_mode) << c.word;
    }
    EXPECT_EQ(error, "");
}

TEST_F(Options, NumberInNextWordIsNotItsValue) {
    // A number has to follow its letter in the same word. Here "-l" stores 0, and "4096" stays
    // behind as an ordinary argument, which makes the count 2.
    EXPECT_EQ(parse({"-l", "4096"}), 2);
    EXPECT_EQ(o.lname_space, 0);
    EXPECT_STREQ(arguments->vector[1], "4096");
}

TEST_F(Options, BadLetterAfterNumberListsValuesInForce) {
    // The 0 is stored before x is looked up and refused, so the listing already shows it. The
    // parse ends there with 0, and "-p" is never reached.
    EXPECT_EQ(parse({"-lx", "-p"}), 0);
    EXPECT_EQ(o.lname_space, 0);
    EXPECT_EQ(o.permanent_mode, 0);
    EXPECT_EQ(error, complaint('x') + listing("0    ", "macros.hob"));
}

TEST_F(Options, OctalStopsAtEightAndNineIsComplainedAbout) {
    // The leading 0 selects octal and 8 is no octal digit, so the number ends after "0". The 8 is
    // then looked up as an option letter and refused.
    EXPECT_EQ(parse({"-l08"}), 0);
    EXPECT_EQ(o.lname_space, 0);
    EXPECT_EQ(error.substr(0, complaint('8').size()), complaint('8'));
}

TEST_F(Options, MacroFileCopy) {
    EXPECT_EQ(parse({"-mtools.hob"}), 1);
    EXPECT_STREQ(o.macro_file, "tools.hob");
    // Both words are applied in order: "-m" stores an empty name, then "-mi" replaces it.
    EXPECT_EQ(parse({"-m", "-mi"}), 1);
    EXPECT_STREQ(o.macro_file, "i"); // the rest of the word is the value, not letters
    EXPECT_EQ(o.ibm_option, 0);
    EXPECT_EQ(parse({"-m"}), 1);
    EXPECT_STREQ(o.macro_file, "");
}

TEST_F(Options, MacroFileLongerThanItsStoreIsCut) {
    std::string name(200, 'n');
    // Index 64 is the last character that fits, since 65 characters and the terminator fill the 66
    // bytes. Marking it shows that the cut falls neither early nor late.
    name[64] = 'L';
    EXPECT_EQ(parse({"-m" + name, "-p"}), 1);
    EXPECT_EQ(std::strlen(o.macro_file), 65u);
    EXPECT_EQ(o.macro_file[64], 'L');
    EXPECT_STREQ(o.canary, "canary!");
    EXPECT_EQ(o.permanent_mode, 1); // the next word is still parsed
    support::option_usage(table, 5);
    EXPECT_EQ(error, listing("2048 ", name.substr(0, 65), "ON   "));
}

TEST_F(Options, DashAloneAndDoubleDash) {
    // The dash alone is dropped without complaint, leaving "hob" and "x". In "--" the second dash
    // is looked up as a letter and refused.
    EXPECT_EQ(parse({"-", "x"}), 2);
    EXPECT_EQ(error, "");
    EXPECT_EQ(parse({"--"}), 0);
    EXPECT_EQ(error, complaint('-') + listing("2048 ", "macros.hob"));
}

TEST_F(Options, BadLetterStopsTheParse) {
    EXPECT_EQ(parse({"-p", "-x", "-i"}), 0);
    EXPECT_EQ(o.permanent_mode, 1);
    EXPECT_EQ(o.ibm_option, 0);
    EXPECT_EQ(error, complaint('x') + listing("2048 ", "macros.hob", "ON   "));
    // The letter is shown as typed; the options before it keep their values.
    error.clear();
    o = ProgramOptions();
    // The number ends at m, which takes the rest of the word, "new", as its value. Both are in
    // force when X is refused.
    EXPECT_EQ(parse({"-l512mnew", "-X"}), 0);
    EXPECT_EQ(error, complaint('X') + listing("512  ", "new"));
}

TEST_F(Options, BadLetterInsideAWord) {
    // Letters take effect one by one: p is already set when z is refused, and i is not reached.
    EXPECT_EQ(parse({"-pzi"}), 0);
    EXPECT_EQ(o.permanent_mode, 1);
    EXPECT_EQ(o.ibm_option, 0);
    EXPECT_EQ(error.substr(0, complaint('z').size()), complaint('z'));
}

TEST_F(Options, NonOptionsMoveToTheFront) {
    // An ordinary word does not end the option scan: "-p" after "a" still counts. The words left
    // are "hob", "a" and "b", in their old order.
    EXPECT_EQ(parse({"a", "-p", "b"}), 3);
    EXPECT_EQ(o.permanent_mode, 1);
    EXPECT_STREQ(arguments->vector[1], "a");
    EXPECT_STREQ(arguments->vector[2], "b");
    EXPECT_EQ(parse({}), 1);
}

TEST_F(Options, OnlyPlainLettersFold) {
    EXPECT_EQ(support::find_option('L', table, 5), &table[1]);
    EXPECT_EQ(support::find_option('l', table, 5), &table[1]);
    EXPECT_EQ(support::find_option('i' | 0x80, table, 5), nullptr);
    // '[' is the character right after 'Z', so it catches a folding range that is one too long.
    EXPECT_EQ(support::find_option('[', table, 5), nullptr);
    EXPECT_EQ(support::find_option('q', table, 5), nullptr);
    EXPECT_EQ(parse({"-\xE9"}), 0); // a byte whose low 7 bits are 'i'
    EXPECT_EQ(o.ibm_option, 0);
}

TEST(ScanNumber, ReadsAndStopsWhereDigitsEnd) {
    // The field taken is how far the scan moves the pointer, counting skipped blanks, sign and
    // prefix.
    struct Case {
        const char* text;
        int16_t value;
        size_t taken;
    };
    // Some characters are consumed even when no digit follows: "0x" takes 2 and "-" takes 1, both
    // with value 0. In " \t12x" two blanks and two digits make 4. Results wrap into a signed
    // 16-bit value, so 32768 reads as -32768 and 65536 as 0, with all five digits taken.
    const Case cases[] = {
        {"123", 123, 3}, {" \t12x", 12, 4}, {"-0x10", -16, 5},    {"0xffFF", -1, 6}, {"0x", 0, 2},
        {"0xg", 0, 2},   {"017", 15, 3},    {"08", 0, 1},         {"0", 0, 1},       {"", 0, 0},
        {"-", 0, 1},     {"65536", 0, 5},   {"32768", -32768, 5}, {"12 34", 12, 2},  {"- 5", 0, 1},
    };
    for (const Case& c : cases) {
        const char* p = c.text;
        EXPECT_EQ(support::scan_number(&p), c.value) << '"' << c.text << '"';
        EXPECT_EQ(static_cast<size_t>(p - c.text), c.taken) << '"' << c.text << '"';
    }
}

// A table with every kind of row, including invalid types and procedures.
struct AllKinds {
    int16_t number = 7;
    uint16_t flag = 0;
    char character = 'k';
    const char* text = nullptr;
    const char* path = "start";
    // Grouped so that canary follows store directly and shows a copy that runs past the 8 bytes.
    struct {
        char store[8] = "abc";
        char canary[8] = "canary!";
    } copy;
    // Shared by the rows with invalid types. It has to keep its 42, which proves that such a row
    // stores nothing.
    uint16_t invalid = 42;
};

// Lives outside the fixture and so outlasts a test, which is why SetUp empties it. The order of
// the entries is the order of the calls.
std::vector<void*> procedure_calls;
void note_call(void* variable) {
    procedure_calls.push_back(variable);
}

class OptionKinds : public ::testing::Test {
  protected:
    void SetUp() override {
        dos::capture_error(&error);
        procedure_calls.clear();
    }
    void TearDown() override { dos::capture_error(nullptr); }

    int parse(std::vector<std::string> words) {
        arguments = std::make_unique<Arguments>(std::move(words));
        return support::parse_options(arguments->count(), arguments->vector.data(), table, 9);
    }

    AllKinds v;
    // Tests reach rows by position: 2 is the character row and 6 the copy row. The plain numbers
    // 4, 7 and 15 are types the parser must reject, and of these only the row with 4 has a
    // procedure.
    OptionRow table[9] = {
        {option_word('n', support::OptNumber), &v.number, "number", nullptr, 0},
        {option_word('f', support::OptSwitch), &v.flag, "flag", note_call, 0},
        {option_word('c', support::OptChar), &v.character, "character", nullptr, 0},
        {option_word('t', support::OptText), &v.text, "text", nullptr, 0},
        {option_word('d', support::OptPath), &v.path, "path", note_call, 0},
        {option_word('b', 4), &v.invalid, "bad four", note_call, 0},
        {option_word('s', support::OptTextCopy), v.copy.store, "copy", note_call,
         sizeof v.copy.store},
        {option_word('w', 7), &v.invalid, "bad seven", nullptr, 0},
        {option_word('z', 15), &v.invalid, "bad fifteen", nullptr, 0},
    };
    std::unique_ptr<Arguments> arguments;
    std::string error;
};

TEST_F(OptionKinds, CharacterTakesOneByteThenLettersGoOn) {
    // The x is consumed as the value, so it is not looked up as a letter, and f is then read as a
    // switch.
    EXPECT_EQ(parse({"-cxf"}), 1);
    EXPECT_EQ(v.character, 'x');
    EXPECT_EQ(v.flag, 1);
    EXPECT_EQ(parse({"-c"}), 1);
    EXPECT_EQ(v.character, '\0');
    EXPECT_EQ(error, "");
    // The stored terminator is listed as the byte it is.
    support::option_usage(&table[2], 1);
    // The zero byte is added as a char, because inside a literal it would end the text when the
    // string is built. Four blanks after it fill the value to five columns.
    EXPECT_EQ(error, std::string("-c<c>    character                                (value is ") +
                         '\0' + "    )\r\n\r\n");
}

TEST_F(OptionKinds, TextPointsIntoTheArgumentAndEndsTheWord) {
    EXPECT_EQ(parse({"-tfile", "-dc:\\x", "rest"}), 2);
    // Checks the address and not just the text: the value starts behind "-t" in the argument
    // itself, so it is valid only as long as the argument is.
    EXPECT_EQ(v.text, arguments->texts[1].data() + 2);
    EXPECT_STREQ(v.text, "file");
    EXPECT_STREQ(v.path, "c:\\x");
    // The f of "file" belongs to the value and must not set the flag.
    EXPECT_EQ(v.flag, 0);
    EXPECT_STREQ(arguments->vector[1], "rest");
}

TEST_F(OptionKinds, CopyIsCutToItsStore) {
    EXPECT_EQ(parse({"-s0123456789"}), 1);
    EXPECT_STREQ(v.copy.store, "0123456");
    EXPECT_STREQ(v.copy.canary, "canary!");
    // A store with no room at all is left alone.
    table[6].store_size = 0;
    // The value still uses up the word: were x looked up as a letter, no row would match and the
    // result would be 0.
    EXPECT_EQ(parse({"-sxyz"}), 1);
    EXPECT_STREQ(v.copy.store, "0123456");
}

TEST_F(OptionKinds, InvalidTypesComplainPerUseAndScanOn) {
    // The uses of b, b, w and z give one complaint each. Unlike an unknown letter, a bad type does
    // not stop the parse, so f is still set and the result is 1.
    EXPECT_EQ(parse({"-bbf", "-wz"}), 1);
    const std::string bad = "INTERNAL ERROR: BAD ARGUMENT TYPE\r\n";
    EXPECT_EQ(error, bad + bad + bad + bad);
    EXPECT_EQ(v.invalid, 42);
    EXPECT_EQ(v.flag, 1);
}

TEST_F(OptionKinds, ProceduresGetTheVariableAfterEachUse) {
    EXPECT_EQ(parse({"-fb", "-sq", "-dp", "-n3"}), 1);
    // The q and p are values of s and d, so they cause no calls. The row with the invalid type
    // still has its procedure called, while n has none. For the path the procedure gets the
    // address of the pointer, not the text.
    std::vector<void*> expected = {&v.flag, &v.invalid, v.copy.store, &v.path};
    EXPECT_EQ(procedure_calls, expected);
    EXPECT_EQ(v.number, 3);
}

TEST_F(OptionKinds, ListingShowsEveryValidKind) {
    // A value other than 1 shows that the listing prints ON for it too.
    v.flag = 2;
    v.number = -12;
    support::option_usage(table, 9);
    // The rows b, w and z are left out without complaint, and the null text pointer is listed as
    // <>.
    const std::string expected =
        "-n<num>  number                                   (value is -12  )\r\n"
        "-f       flag                                     (value is ON   )\r\n"
        "-c<c>    character                                (value is k    )\r\n"
        "-t<str>  text                                     (value is <>)\r\n"
        "-d<path> path                                     (value is <start>)\r\n"
        "-s<str>  copy                                     (value is <abc>)\r\n"
        "\r\n";
    EXPECT_EQ(error, expected);
}

} // namespace
