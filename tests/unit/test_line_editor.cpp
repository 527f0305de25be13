// The line editor: editing keys, the history and its recall rules, F1
// replay, the 16-line limit, the save mode, and the bounds of the line and
// the reply. Keys are fed as raw bytes through the layer's input seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/line_editor.h"
#include "console/screen.h"
#include "support/dos_console.h"
#include "support/dos_files.h"
#include "support/dos_video.h"
#include "support/utf8_text.h"
#include "test_support.h"

namespace {

const std::string up = "\033[A", down = "\033[B", left = "\033[D", right = "\033[C";
const std::string page_up = "\033[5~", page_down = "\033[6~", del = "\033[3~";
const std::string end = "\033[4~", f1 = "\033[29~", home = std::string("\0G", 2);
const std::string enter = "\r", kill = "\x15", bs = "\x08", ins = "\x01";
const std::string word_left = std::string("\0s", 2), word_right = std::string("\0t", 2);

// The caller's 134 bytes with a guard behind them.
struct GuardedLine {
    char line[134];
    char guard[8];
    GuardedLine() { std::memset(this, '#', sizeof *this); }
    bool intact() const { return std::string(guard, sizeof guard) == std::string(8, '#'); }
};

class Editor : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::reset_all();
        dos::set_screen_size(25, 80); // whatever terminal runs the tests
        dos::capture_output(&out);
    }
    void TearDown() override {
        dos::capture_output(nullptr);
        test_support::reset_all();
    }

    // One call of edit_line with exactly these keys; returns the line and
    // leaves its output in last.
    std::string type(const std::string& keys) {
        out.clear();
        dos::feed_input(keys);
        GuardedLine buffer;
        console::edit_line(buffer.line);
        EXPECT_EQ(dos::fed_input_left(), 0u) << "keys left over";
        dos::flush_output();
        last = out;
        EXPECT_TRUE(buffer.intact()) << "past the line's end";
        return buffer.line;
    }
    void enter_lines(const std::vector<std::string>& lines) {
        for (const auto& l : lines) ASSERT_EQ(type(l + enter), l);
    }
    std::vector<std::string> slots() {
        std::vector<std::string> v;
        for (int i = 0; i < console::history_count(); ++i) v.push_back(console::history_slot(i));
        return v;
    }
    int bells() { return static_cast<int>(std::count(last.begin(), last.end(), '\a')); }

    std::string out;
    std::string last;
};

TEST_F(Editor, TypedLineGolden) {
    EXPECT_EQ(type("ab" + enter), "ab");
    EXPECT_EQ(last, "\033[K"
                    "\0337a\0338\033[1C"
                    "\0337b\0338\033[1C"
                    "\r\n");
    EXPECT_EQ(slots(), std::vector<std::string>{"ab"});
    EXPECT_EQ(console::history_index(), 1);
}

TEST_F(Editor, RecallGolden) {
    enter_lines({"dir"});
    EXPECT_EQ(type(up + "x" + enter), "dirx");
    EXPECT_EQ(last, "\033[K"
                    "\033[Kdir"
                    "\0337x\0338\033[1C"
                    "\r\n");
    // Moving back to the new line goes to the start first.
    EXPECT_EQ(type(up + down + enter), "");
    EXPECT_EQ(last, "\033[K\033[Kdirx\033[4D\033[K\r\n");
}

TEST_F(Editor, EditingKeys) {
    struct Case {
        std::string keys;
        std::string line;
        int bells;
    };
    const Case cases[] = {
        {"abc" + left + left + "X" + enter, "aXc", 0},
        {ins + "abc" + left + left + "X" + ins + enter, "aXbc", 0},
        {" dir" + enter, "dir", 0},
        {"ab" + left + left + " " + enter, "ab", 0},
        {"a b" + enter, "a b", 0},
        {"abc" + kill + "d" + enter, "d", 0},
        {"abc" + left + left + left + kill + "\x18" + enter, "abc", 0},
        {"abc" + bs + enter, "ab", 0},
        {"abc" + left + left + left + bs + enter, "abc", 1},
        {"abc" + left + left + del + enter, "ac", 0},
        {"abc" + del + enter, "abc", 0},
        {"abc\x7f\x7f\x7f\x7f" + enter, "", 1},
        {"ab" + right + left + left + left + enter, "ab", 2},
        {"ab" + home + enter, "ab", 1},
        {"a\tb\x03" + enter, "ab", 2},
        {"ab" + left + left + right + "X" + enter, "aX", 0},
        {std::string("x\0M", 3) + "y" + std::string("\0K", 2) + "z" + enter, "xz", 1},
        {"cd a\\b.c" + word_left + word_left + "X" + enter, "cd a\\X.c", 0},
        {"ab cd" + word_left + word_left + word_left + word_right + "X" + enter, "abXcd", 1},
        {"ab  cd" + left + left + left + left + left + word_right + word_right + word_right + "X" +
             enter,
         "ab  cdX", 1},
    };
    for (const auto& c : cases) {
        console::editor_reset();
        EXPECT_EQ(type(c.keys), c.line);
        EXPECT_EQ(bells(), c.bells) << c.line;
    }
}

TEST_F(Editor, InsertModeLastsFromCallToCall) {
    EXPECT_EQ(type(ins + "bc" + left + left + "a" + enter), "abc");
    EXPECT_EQ(type("yz" + left + left + "x" + enter), "xyz");
    EXPECT_EQ(type(std::string("\0R", 2) + "yz" + left + left + "x" + enter), "xz");
}

TEST_F(Editor, UpDownAndPagingAtTheEnds) {
    EXPECT_EQ(type(up + enter), "");
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(type(page_up + page_down + down + enter), "");
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(console::history_count(), 0);

    enter_lines({"one", "two", "three"});
    EXPECT_EQ(type(up + up + up + up + enter), "one");
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(slots(), (std::vector<std::string>{"two", "three", "one"}));
    EXPECT_EQ(type(page_up + enter), "two");
    EXPECT_EQ(type(page_up + page_down + "new" + enter), "new");
    EXPECT_EQ(slots(), (std::vector<std::string>{"three", "one", "two", "new"}));
}

TEST_F(Editor, MovingThroughHistoryDropsUnstoredEdits) {
    enter_lines({"one", "two"});
    EXPECT_EQ(type(up + "XX" + up + down + enter), "two");
    EXPECT_EQ(slots(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(type("typed" + up + down + enter), "");
    EXPECT_EQ(console::history_count(), 2);
}

TEST_F(Editor, EnterOnARecalledLineMakesItTheNewest) {
    enter_lines({"a", "b", "c", "d"});
    EXPECT_EQ(type(up + up + up + "X" + enter), "bX");
    EXPECT_EQ(slots(), (std::vector<std::string>{"a", "c", "d", "bX"}));
    EXPECT_EQ(console::history_index(), 4);
    // The newest line recalled and entered stays where it is.
    EXPECT_EQ(type(up + enter), "bX");
    EXPECT_EQ(slots(), (std::vector<std::string>{"a", "c", "d", "bX"}));
}

TEST_F(Editor, F1ReplaysARunOfHistoryLines) {
    enter_lines({"a", "b", "c", "d"});
    EXPECT_EQ(type(up + up + up + f1), "b");
    EXPECT_EQ(type(f1), "c");
    EXPECT_EQ(type(f1), "d");
    EXPECT_EQ(slots(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(console::history_index(), 4);
    // F1 stores an edit in place.
    EXPECT_EQ(type(page_up + "1" + f1), "a1");
    EXPECT_EQ(type(enter), "b");
    EXPECT_EQ(slots(), (std::vector<std::string>{"a1", "c", "d", "b"}));
}

TEST_F(Editor, SixteenLinesAtMost) {
    std::vector<std::string> lines;
    for (int i = 0; i < 17; ++i) lines.push_back("line" + std::to_string(i));
    enter_lines(std::vector<std::string>(lines.begin(), lines.begin() + 16));
    EXPECT_EQ(console::history_count(), 16);
    EXPECT_EQ(console::history_index(), 16);
    enter_lines({lines[16]});
    EXPECT_EQ(slots(), std::vector<std::string>(lines.begin() + 1, lines.end()));
    // The next call drops line1 first: up reaches 15 older lines, then bells.
    std::string keys;
    for (int i = 0; i < 16; ++i) keys += up;
    EXPECT_EQ(type(keys + enter), "line2");
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(console::history_count(), 15);
}

TEST_F(Editor, EmptyLineAdvancesNothing) {
    enter_lines({"a"});
    EXPECT_EQ(type(enter), "");
    EXPECT_EQ(type(enter), "");
    EXPECT_EQ(console::history_count(), 1);
    EXPECT_EQ(console::history_index(), 1);
}

TEST_F(Editor, LineNeverPassesItsBound) {
    std::string chars;
    for (int i = 0; i < 140; ++i) chars += static_cast<char>('a' + i % 26);
    std::string line = type(chars + enter);
    EXPECT_EQ(line, chars.substr(0, 132));
    EXPECT_EQ(bells(), 8);
    EXPECT_EQ(std::string(console::history_slot(0)), line);

    // Insert in the middle of a full line loses its last character.
    std::string keys = ins + up;
    for (int i = 0; i < 5; ++i) keys += left;
    std::string result = type(keys + "Z" + ins + enter);
    EXPECT_EQ(result, line.substr(0, 127) + "Z" + line.substr(127, 4));
    EXPECT_EQ(bells(), 0);
}

TEST_F(Editor, EndWithAnEmptyHistoryBells) {
    EXPECT_EQ(type(end + enter), "");
    EXPECT_EQ(bells(), 1);
}

TEST_F(Editor, SaveModeQuestionAndBlankReply) {
    enter_lines({"a", "b", "c"});
    // Newest line recalled, End, up twice, Enter: three lines asked for; a
    // reply of blanks saves nothing and the recalled line comes back.
    EXPECT_EQ(type(up + end + up + up + enter + "  " + enter + enter), "c");
    const std::string question = "Save 3 lines to file: ";
    EXPECT_NE(last.find(question), std::string::npos);
    EXPECT_NE(last.find(question + "  \033[24D\033[K"), std::string::npos);
}

TEST_F(Editor, SaveModeShowsTheMovingEndAndBellsAtTheEnds) {
    enter_lines({"a", "bb"});
    // From the newest line: down bells; up twice reaches the oldest, then
    // bells once more. Any other key leaves without a question.
    EXPECT_EQ(type(up + end + down + up + up + "q" + enter), "bb");
    EXPECT_EQ(bells(), 2);
    EXPECT_EQ(last.find("Save"), std::string::npos);
    EXPECT_EQ(last, "\033[K\033[Kbb"    // the new line, then the recalled one
                    "\033[2D"           // to the start
                    "\033[Kbb\033[2D\a" // shown; down bells at the newest line
                    "\033[Kbb\033[2D"   // shown; up
                    "\033[Ka\033[1D\a"  // shown; up bells at the oldest line
                    "\033[Ka\033[1D"    // shown; q leaves
                    "\033[Kbb"          // the line comes back
                    "\r\n");
}

TEST_F(Editor, SaveModeOnTheNewLineAsksForOne) {
    enter_lines({"a"});
    EXPECT_EQ(type(end + enter + " " + enter + enter), "");
    EXPECT_NE(last.find("Save 1 line to file: "), std::string::npos);
}

TEST_F(Editor, ReplyHoldsAtMost81Characters) {
    enter_lines({"a"});
    std::string reply(100, ' ');
    EXPECT_EQ(type(up + end + enter + reply + enter + enter), "a");
    EXPECT_EQ(bells(), 19);
    // Back over the reply (81) and the question (21), which took two rows
    // of the 80 columns, and erase them.
    EXPECT_NE(last.find("\033[1A\033[22D\0337\033[K\033[B\r\033[K\0338"), std::string::npos);
}

TEST_F(Editor, ReplyEditingTakesBackCharacters) {
    enter_lines({"a"});
    // Two characters, three take-backs (the third does nothing), a blank.
    std::string keys = up + end + enter + "xy" + bs + left + bs + " " + enter + enter;
    EXPECT_EQ(type(keys), "a");
    EXPECT_EQ(bells(), 0);
    EXPECT_NE(last.find("xy\033[1D \033[1D\033[1D \033[1D \033[22D\033[K"), std::string::npos);
}

// A reply naming a file that cannot be created shows ERROR until a key.
TEST_F(Editor, SaveToAFileThatCannotBeOpened) {
    enter_lines({"a"});
    std::string name = "/nonexistent-hob-dir/sub/out.txt";
    EXPECT_EQ(type(up + end + enter + name + enter + "k" + enter), "a");
    EXPECT_NE(last.find("ERROR\033[5D"), std::string::npos);
    size_t error = last.find("ERROR");
    EXPECT_NE(last.find("\033[K", error), std::string::npos);
}

class EditorFiles : public Editor {
  protected:
    void SetUp() override {
        Editor::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("hob-editor-" + std::to_string(std::random_device{}() % 1000000));
        std::filesystem::create_directories(dir);
        std::string probe = (dir / "probe").string();
        dos::TextFile* file = dos::text_open(probe.c_str(), true);
        ASSERT_NE(file, nullptr) << "the layer cannot open a text file for writing";
        dos::text_close(file);
        std::filesystem::remove(probe);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        Editor::TearDown();
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
};

TEST_F(EditorFiles, SavesTheRangeOldestFirstWithCrLf) {
    enter_lines({"a", "b", "c", "d"});
    std::string name = (dir / "three.txt").string();
    ASSERT_LT(name.size(), 81u);
    EXPECT_EQ(type(up + end + up + up + enter + name + enter + enter), "d");
    EXPECT_NE(last.find("Save 3 lines to file: "), std::string::npos);
    EXPECT_EQ(read("three.txt"), "b\r\nc\r\nd\r\n");
    EXPECT_EQ(last.find("ERROR"), std::string::npos);

    // The moving end may go below the anchor or above it; F1 also asks.
    std::string two = (dir / "two.txt").string();
    EXPECT_EQ(type(page_up + end + down + f1 + two + enter + enter), "a");
    EXPECT_EQ(read("two.txt"), "a\r\nb\r\n");
}

TEST_F(EditorFiles, SavesTheEmptyNewLineAndTruncates) {
    enter_lines({"a"});
    std::string name = (dir / "one.txt").string();
    { std::ofstream(dir / "one.txt") << "old contents that must go"; }
    EXPECT_EQ(type(end + enter + name + enter + enter), "");
    EXPECT_NE(last.find("Save 1 line to file: "), std::string::npos);
    EXPECT_EQ(read("one.txt"), "\r\n");
}

// With UTF-8 text a character typed is one character to the editor: stored
// as its bytes, and moved over, deleted, overwritten and inserted whole; a
// mark of no width goes with the character before it.
TEST_F(Editor, Utf8CharactersAreEditedWhole) {
    const std::string e_acute = "\xc3\xa9", a_macron = "\xc4\x81", zhong = "\xe4\xb8\xad",
                      wen = "\xe6\x96\x87", grin = "\xf0\x9f\x98\x80", acute = "\xcc\x81";
    struct Case {
        std::string keys;
        std::string line;
        int bells;
    };
    const Case cases[] = {
        {"writeln caf" + e_acute + bs + "e" + enter, "writeln cafe", 0},
        {a_macron + "bc" + enter, a_macron + "bc", 0},
        {zhong + wen + left + ins + "x" + ins + enter, zhong + "x" + wen, 0},
        {"ab" + left + left + zhong + enter, zhong + "b", 0},
        {zhong + grin + left + left + "a" + enter, "a" + grin, 0},
        {e_acute + "x" + left + left + del + enter, "x", 0},
        {"e" + acute + "x" + left + left + "X" + enter, "Xx", 0},
        {"e" + acute + bs + "z" + enter, "z", 0},
        {"a" + zhong + right + left + left + left + enter, "a" + zhong, 2},
        {"ab " + e_acute + "t" + e_acute + word_left + ins + "X" + ins + enter,
         "ab X" + e_acute + "t" + e_acute, 0},
    };
    support::set_utf8_text(true);
    for (const auto& c : cases) {
        console::editor_reset();
        EXPECT_EQ(type(c.keys), c.line);
        EXPECT_EQ(bells(), c.bells) << c.line;
    }
    // The history keeps the bytes.
    console::editor_reset();
    enter_lines({"writeln " + zhong + e_acute});
    EXPECT_EQ(type(up + enter), "writeln " + zhong + e_acute);
    support::set_utf8_text(false);
}

// The store holds 132 bytes: a character that does not fit is refused whole
// with the bell; a one-byte character inserted into a full line drops the
// last character, whole.
TEST_F(Editor, Utf8CharactersKeepTheLineWithin132Bytes) {
    const std::string e_acute = "\xc3\xa9";
    support::set_utf8_text(true);
    std::string a131(131, 'a'), a130(130, 'a');
    EXPECT_EQ(type(a131 + e_acute + enter), a131);
    EXPECT_EQ(bells(), 1);
    console::editor_reset();
    EXPECT_EQ(type(a130 + e_acute + "b" + enter), a130 + e_acute);
    EXPECT_EQ(bells(), 1);
    console::editor_reset();
    EXPECT_EQ(type(a130 + e_acute + left + ins + "X" + ins + enter), a130 + "X");
    EXPECT_EQ(bells(), 0);
    console::editor_reset();
    EXPECT_EQ(type(a130 + e_acute + left + ins + e_acute + ins + enter), a130 + e_acute);
    EXPECT_EQ(bells(), 1);
    console::editor_reset();
    // Overwriting a one-byte character with a longer one needs the room too.
    EXPECT_EQ(type(a131 + "z" + left + e_acute + enter), a131 + "z");
    EXPECT_EQ(bells(), 1);
    support::set_utf8_text(false);
}

// A mark of no width joins the character before it: with none there (the
// start of the line, the start of the save reply) it is refused with the
// bell, and so are bytes that would join into one at the start.
TEST_F(Editor, AMarkWithNothingToJoinIsRefused) {
    const std::string acute = "\xcc\x81", zero_width = "\xe2\x80\x8b";
    struct Case {
        std::string keys;
        std::string line;
        int bells;
    };
    const Case cases[] = {
        {acute + "writeln" + enter, "writeln", 1},
        {zero_width + "x" + enter, "x", 1},
        {"x" + left + acute + enter, "x", 1},
        {"x" + left + ins + acute + ins + enter, "x", 1},
        {"e" + acute + left + acute + enter, "e" + acute, 1},
        {"e" + acute + acute + enter, "e" + acute + acute, 0},
        {" " + acute + "a" + enter, "a", 1},
        // CC before AD would make the mark U+032D at the start; so would
        // deleting the Z between them.
        {"\xad" + left + ins + "\xcc" + ins + enter, "\xad", 1},
        {"\xccZ\xad" + left + left + del + enter, "\xccZ\xad", 1},
    };
    support::set_utf8_text(true);
    for (const auto& c : cases) {
        console::editor_reset();
        EXPECT_EQ(type(c.keys), c.line);
        EXPECT_EQ(bells(), c.bells) << c.line;
    }
    console::editor_reset();
    enter_lines({"a"});
    EXPECT_EQ(type(up + end + enter + acute + bs + enter + enter), "a");
    EXPECT_EQ(bells(), 1) << "a mark first in the save reply";
    support::set_utf8_text(false);
}

// A byte typed or deleted next to a lone lead or continuation byte can join
// them into one character: the cursor goes to that character's end (typed)
// or start (deleted), never into it, and the full line's bound holds.
TEST_F(Editor, BytesThatJoinIntoOneCharacterKeepTheCursorOnAPlace) {
    support::set_utf8_text(true);
    // Z between D9 and AD is deleted: D9 AD is one character; x goes before it.
    EXPECT_EQ(type("\xd9Z\xad" + left + left + del + ins + "x" + ins + enter), "x\xd9\xad");
    console::editor_reset();
    // D9 typed before AD joins it: y goes after the character.
    EXPECT_EQ(type("\xad" + left + ins + "\xd9y" + ins + enter), "\xd9\xady");
    console::editor_reset();
    // The same at the end of a full line, with insert mode dropping its end.
    std::string a128(128, 'a');
    std::string line = type(a128 + "\xd9Z\xad" + left + left + del + ins + "xyz" + ins + enter);
    EXPECT_LE(line.size(), 132u);
    EXPECT_EQ(line.substr(0, 131), a128 + "xyz");
    support::set_utf8_text(false);
}

// On one row a character is drawn as every character is, the cursor moving
// by the columns it takes: two for a wide one.
TEST_F(Editor, Utf8CharactersOnOneRowGolden) {
    support::set_utf8_text(true);
    EXPECT_EQ(type("\xc3\xa9\xe4\xb8\xad" + bs + left + enter), "\xc3\xa9");
    EXPECT_EQ(last, "\033[K"
                    "\0337\xc3\xa9\0338\033[1C"
                    "\0337\xe4\xb8\xad\0338\033[2C"
                    "\033[2D\0337  \0338"
                    "\033[1D"
                    "\r\n");
    support::set_utf8_text(false);
}

// A line that reaches the end of the row goes on in the next one; moves go
// across rows. The screen here is 10 columns wide and the line starts at
// its first column.
TEST_F(Editor, LongLineAcrossRowsGolden) {
    dos::set_screen_size(25, 10);
    EXPECT_EQ(type("abcdefghijk" + left + left + ins + "X" + ins + kill + enter), "");
    EXPECT_EQ(last, "\033[K"
                    "\0337a\0338\033[1C\0337b\0338\033[1C\0337c\0338\033[1C"
                    "\0337d\0338\033[1C\0337e\0338\033[1C\0337f\0338\033[1C"
                    "\0337g\0338\033[1C\0337h\0338\033[1C\0337i\0338\033[1C"
                    "j \r" // the row is full: the cursor to the next one
                    "k"
                    "\033[1D"        // left: to the j
                    "\033[1A\033[9C" // left: back to the first row, its last column
                    "Xjk\033[2D"     // insert: the rest again, the cursor after X
                    "\033[1A"        // kill: to the start, erase both rows
                    "\0337\033[K\033[B\r\033[K\0338"
                    "\r\n");
}

// Random bytes, every value 0 to 255, never write past any store; the line
// and the history stay within their bounds. The End key is left out so that
// no file is written.
TEST_F(Editor, RandomBytesStayInBounds) {
    std::mt19937 random(12345);
    std::string keys;
    while (keys.size() < 200000) {
        char byte = static_cast<char>(random() % 256);
        // Leave out the ways to End: 0 'O', ESC [ 4 ~ and the byte 138.
        if (byte == 'O' || byte == '4' || byte == '\x8a') continue;
        if (random() % 7 == 0) keys += random() % 2 ? up : ins;
        keys += byte;
    }
    for (int i = 0; i < 100; ++i) keys += "x\r";
    dos::feed_input(keys);
    int calls = 0;
    while (dos::fed_input_left() > 200) {
        GuardedLine buffer;
        console::edit_line(buffer.line);
        ASSERT_LE(std::strlen(buffer.line), 132u);
        ASSERT_TRUE(buffer.intact());
        ASSERT_LE(console::history_count(), 16);
        ASSERT_LE(console::history_index(), console::history_count());
        for (int s = 0; s < 16; ++s) ASSERT_LE(std::strlen(console::history_slot(s)), 132u);
        ++calls;
    }
    EXPECT_GT(calls, 100);
}

} // namespace
