// Screen control: the control sequences of each operation, the redraw bytes
// of put_char_at and del_char with the line they leave, the line's bound,
// and the BIOS cursor rules of IBM mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "console/line_editor.h"
#include "console/screen.h"
#include "support/dos_console.h"
#include "support/dos_video.h"
#include "test_support.h"

namespace {

// The caller's 134 bytes with a guard behind them.
struct GuardedLine {
    char line[134];
    char guard[8];
    GuardedLine() { std::memset(this, '#', sizeof *this); }
    bool intact() const { return std::string(guard, sizeof guard) == std::string(8, '#'); }
};

class Screen : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::reset_all();
        dos::capture_output(&out);
    }
    void TearDown() override {
        dos::capture_output(nullptr);
        test_support::reset_all();
    }
    std::string take() {
        dos::flush_output();
        std::string text = out;
        out.clear();
        return text;
    }
    std::string out;
};

TEST_F(Screen, SequencesWithoutIbmMode) {
    struct Case {
        void (*op)();
        const char* expected;
    };
    const Case cases[] = {
        {console::con_bell, "\a"},
        {console::cur_save, "\0337"},
        {console::cur_restore, "\0338"},
        {console::erase_eol, "\033[K"},
        {[] { console::cur_left(3); }, "\033[3D"},
        {[] { console::cur_right(12); }, "\033[12C"},
        {[] { console::cur_left(132); }, "\033[132D"},
        {[] { console::cur_left(0); }, ""},
        {[] { console::cur_right(0); }, ""},
    };
    for (const auto& c : cases) {
        c.op();
        EXPECT_EQ(take(), c.expected);
    }
}

struct PutCase {
    const char* before;
    int pos;
    char ch;
    bool insert;
    const char* after;
    const char* redraw;
};

TEST_F(Screen, PutCharAtInsertsOrOverwritesAndRedraws) {
    const PutCase cases[] = {
        {"ab", 2, 'c', false, "abc", "\0337c\0338\033[1C"},
        {"ab", 2, 'c', true, "abc", "\0337c\0338\033[1C"},
        {"abc", 1, 'X', false, "aXc", "\0337Xc\0338\033[1C"},
        {"abc", 1, 'X', true, "aXbc", "\0337Xbc\0338\033[1C"},
        {"abc", 0, 'X', true, "Xabc", "\0337Xabc\0338\033[1C"},
        {"", 0, 'q', false, "q", "\0337q\0338\033[1C"},
    };
    for (const auto& c : cases) {
        GuardedLine buffer;
        char* line = buffer.line;
        std::strcpy(line, c.before);
        console::set_insert_mode(c.insert);
        EXPECT_EQ(console::put_char_at(c.ch, c.pos, line), 1);
        EXPECT_STREQ(line, c.after);
        EXPECT_EQ(take(), c.redraw) << c.before << " at " << c.pos;
    }
}

// A line of 132 characters: insert keeps its length and loses the last
// character; lengthening it is refused with the bell in both modes.
TEST_F(Screen, FullLineKeepsItsLength) {
    std::string full;
    for (int i = 0; i < console::max_line; ++i) full += static_cast<char>('a' + i % 26);
    for (bool insert : {false, true}) {
        console::set_insert_mode(insert);
        GuardedLine buffer;
        char* line = buffer.line;
        std::strcpy(line, full.c_str());
        EXPECT_EQ(console::put_char_at('Z', console::max_line, line), 0);
        EXPECT_EQ(take(), "\a");
        EXPECT_EQ(std::string(line), full);
        EXPECT_TRUE(buffer.intact());

        EXPECT_EQ(console::put_char_at('Z', 10, line), 1);
        std::string expected = insert ? full.substr(0, 10) + "Z" + full.substr(10, 121)
                                      : full.substr(0, 10) + "Z" + full.substr(11);
        ASSERT_EQ(std::strlen(line), 132u);
        EXPECT_EQ(std::string(line), expected);
        EXPECT_EQ(take(), "\0337" + expected.substr(10) + "\0338\033[1C");
        EXPECT_TRUE(buffer.intact());
    }
    // Inserting at the last place of a full line replaces the lost character.
    console::set_insert_mode(1);
    char line[134];
    std::strcpy(line, full.c_str());
    EXPECT_EQ(console::put_char_at('Z', 131, line), 1);
    EXPECT_EQ(std::string(line), full.substr(0, 131) + "Z");
}

TEST_F(Screen, DelCharRedrawsTheRestAndABlank) {
    struct Case {
        const char* before;
        int pos;
        const char* after;
        const char* redraw;
    };
    const Case cases[] = {
        {"abc", 2, "ab", "\0337 \0338"},
        {"abc", 0, "bc", "\0337bc \0338"},
        {"abc", 1, "ac", "\0337c \0338"},
        {"a", 0, "", "\0337 \0338"},
        {"abc", 3, "abc", ""}, // at the terminator: nothing
    };
    for (const auto& c : cases) {
        char line[134];
        std::strcpy(line, c.before);
        console::del_char(line + c.pos);
        EXPECT_STREQ(line, c.after);
        EXPECT_EQ(take(), c.redraw) << c.before << " at " << c.pos;
    }
}

TEST_F(Screen, InsertModeFlag) {
    EXPECT_EQ(console::insert_mode(), 0);
    console::set_insert_mode(1);
    EXPECT_EQ(console::insert_mode(), 1);
    console::set_insert_mode(0);
    EXPECT_EQ(console::insert_mode(), 0);
}

// IBM mode works on the layer's model of the video cursor.
class IbmScreen : public Screen {
  protected:
    void SetUp() override {
        Screen::SetUp();
        dos::set_screen_size(25, 80); // a PC's screen, whatever runs the tests
        int row = -1, column = -1;
        dos::set_cursor(dos::video_active_page(), 4, 7);
        dos::read_cursor(dos::video_active_page(), &row, &column);
        ASSERT_EQ(std::make_pair(row, column), std::make_pair(4, 7))
            << "the layer's video cursor is not where it was set";
        console::set_ibm_mode();
    }
    void at(int row, int column) { console::bios_set_cursor(row, column); }
    std::pair<int, int> cursor() {
        int row = -1, column = -1;
        console::bios_get_cursor(&row, &column);
        return {row, column};
    }
};

TEST_F(IbmScreen, RelativeMovesStayInTheRow) {
    struct Case {
        int column;
        int move; // negative: left
        int expected;
    };
    const Case cases[] = {
        {3, -5, 3},  {3, -3, 0},  {3, -2, 1},  {75, 10, 79},
        {75, 4, 79}, {10, 5, 15}, {79, 1, 79}, {10, 0, 10},
    };
    for (const auto& c : cases) {
        at(6, c.column);
        if (c.move < 0) {
            console::cur_left(-c.move);
        } else {
            console::cur_right(c.move);
        }
        EXPECT_EQ(cursor(), std::make_pair(6, c.expected)) << c.column << " by " << c.move;
    }
}

// On a terminal wider than the PC's 80 columns a long line goes on past
// column 79: a move right follows the text there and stops at the edge.
TEST_F(IbmScreen, MovesRightOnAWiderScreen) {
    dos::set_screen_size(25, 120);
    const std::pair<int, int> cases[][2] = {
        {{6, 86}, {1, 87}}, {{6, 75}, {10, 85}}, {{6, 110}, {30, 119}}, {{6, 3}, {100000, 119}}};
    for (const auto& c : cases) {
        at(c[0].first, c[0].second);
        console::cur_right(c[1].first);
        EXPECT_EQ(cursor(), std::make_pair(6, c[1].second)) << c[0].second << " by " << c[1].first;
    }
    dos::set_screen_size(25, 80);
    at(6, 3);
    console::cur_right(100000);
    EXPECT_EQ(cursor(), std::make_pair(6, 79));
}

TEST_F(IbmScreen, SaveRestoreEraseAndClear) {
    EXPECT_TRUE(console::ibm_mode());
    at(12, 30);
    console::cur_save();
    at(2, 5);
    console::erase_eol();
    EXPECT_EQ(cursor(), std::make_pair(2, 5));
    console::cur_restore();
    EXPECT_EQ(cursor(), std::make_pair(12, 30));
    console::bios_clear_screen();
    EXPECT_EQ(cursor(), std::make_pair(0, 0));
    // The BIOS path, not the control sequence, saves the cursor.
    take();
    console::cur_save();
    EXPECT_EQ(take().find("\0337"), std::string::npos);
}

} // namespace
