// The video BIOS over ANSI: the sequences each service writes and the
// cursor model kept from the bytes that reach the terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "support/dos_internal.h"
#include "support/dos_video.h"
#include "support/utf8_text.h"

namespace {

// Runs the screen services and the cursor tracker against a string instead of a terminal, and
// compares the exact escape sequences and the resulting cursor position. The base fixture
// redirects output, fixes the screen at 25 by 80 and puts the model at the origin, so expected
// positions don't depend on the real terminal. Tests either call a service and look at the
// captured text, or feed raw bytes to the tracker and read the position back. The derived fixture
// adds two pipes that play the terminal's side of a cursor query. Positions count from zero in the
// calls and from one in the sequences.
class Video : public ::testing::Test {
  protected:
    std::string out;
    void SetUp() override {
        // The capture points at a member of the fixture, so TearDown has to detach it before the
        // string is destroyed.
        dos::capture_video(&out);
        dos::set_screen_size(25, 80);
        dos::set_cursor_model(0, 0);
    }
    void TearDown() override {
        dos::video_report_fds(-1, -1);
        dos::capture_video(nullptr);
        dos::set_screen_size(0, 0);
    }
    std::pair<int, int> cursor() {
        // No test expects a negative position, so a read that stores nothing shows up as a
        // mismatch.
        int row = -1, column = -1;
        dos::read_cursor(0, &row, &column);
        return {row, column};
    }
    void track(const std::string& bytes) {
        dos::internal::cursor_track(bytes.data(), bytes.size());
    }
};

TEST_F(Video, SetCursorWritesAPositionAndClamps) {
    EXPECT_EQ(dos::video_active_page(), 0);
    dos::set_cursor(0, 4, 9);
    // Row 4, column 9 becomes 5;10 because ANSI counts from one.
    EXPECT_EQ(out, "\x1b[5;10H");
    EXPECT_EQ(cursor(), std::make_pair(4, 9));
    out.clear();
    dos::set_cursor(0, 30, 100);
    EXPECT_EQ(out, "\x1b[25;80H");
    EXPECT_EQ(cursor(), std::make_pair(24, 79));
}

TEST_F(Video, BlankingWindowsLeavesTheCursor) {
    dos::set_cursor(0, 7, 3);
    // The literals are split after \x1b because a hex escape takes every hex digit that follows:
    // "\x1b7" would be one escape, not ESC and 7. A window ending at column 79 is erased with ESC
    // [ K; one ending at column 19 gets ten blanks per row, so the text to its right survives.
    struct Case {
        int lines, attribute, top, left, bottom, right;
        std::string expected;
    } cases[] = {
        {0, 0x07, 2, 10, 3, 19,
         "\x1b"
         "7\x1b[3;11H" +
             std::string(10, ' ') + "\x1b[4;11H" + std::string(10, ' ') +
             "\x1b"
             "8"},
        {0, 0x07, 5, 40, 5, 79,
         "\x1b"
         "7\x1b[6;41H\x1b[K\x1b"
         "8"},
        {0, 0x07, 0, 0, 24, 79,
         "\x1b"
         "7\x1b[2J\x1b"
         "8"},
        {0, 0x1E, 1, 0, 1, 79,
         "\x1b[0;33;44;1m\x1b"
         "7\x1b[2;1H\x1b[K\x1b"
         "8\x1b[0m"},
        {2, 0x07, 0, 0, 9, 79,
         "\x1b"
         "7\x1b[1;10r\x1b[10;1H\n\n\x1b[r\x1b"
         "8"},
        {3, 0x07, 4, 0, 5, 79, // more lines than the window has: blanked
         "\x1b"
         "7\x1b[5;1H\x1b[K\x1b[6;1H\x1b[K\x1b"
         "8"},
        {0, 0x07, 3, 10, 2, 20, ""}, // upside down: nothing
    };
    for (const Case& test : cases) {
        out.clear();
        dos::scroll_up(test.lines, test.attribute, test.top, test.left, test.bottom, test.right);
        EXPECT_EQ(out, test.expected) << test.top << "," << test.left;
        EXPECT_EQ(cursor(), std::make_pair(7, 3));
    }
}

TEST_F(Video, WindowsReachingThePcEdgeReachTheTerminalEdge) {
    dos::set_screen_size(50, 120);
    // Row 24 and column 79 are the last of a 25 by 80 screen, so this window counts as the whole
    // 50 by 120 terminal and is cleared with a single ESC [ 2 J.
    dos::scroll_up(0, 0x07, 0, 0, 24, 79);
    EXPECT_EQ(out, "\x1b"
                   "7\x1b[2J\x1b"
                   "8");
    out.clear();
    dos::scroll_up(0, 0x07, 30, 70, 30, 79);
    EXPECT_EQ(out, "\x1b"
                   "7\x1b[31;71H\x1b[K\x1b"
                   "8");
    // Clamping uses the size set above, so column 110 is kept here.
    dos::set_cursor(0, 40, 110);
    EXPECT_EQ(cursor(), std::make_pair(40, 110));
}

// With UTF-8 text a character takes its columns: one for a letter, none for
// a combining mark, two for a wide character, which goes to the next row
// whole when one column is left.
TEST_F(Video, CursorModelCountsTheColumnsOfUtf8Characters) {
    struct Case {
        int row, column;
        std::string bytes;
        int end_row, end_column;
    } cases[] = {
        {5, 5, "\xc3\xa9", 5, 6},
        {5, 5, "e\xcc\x81", 5, 6},
        {5, 5, "\xe4\xb8\xad\xe6\x96\x87", 5, 9},
        {5, 5, "\xf0\x9f\x98\x80", 5, 7},
        {5, 78, "\xe4\xb8\xad", 5, 79},
        {5, 79, "\xe4\xb8\xad", 6, 2},
        {5, 5, "\xc3x", 5, 7}, // a cut sequence: one column, then the x
    };
    // The switch outlives the fixture and TearDown doesn't touch it, so it is turned off below;
    // the next test expects two columns for the same two-byte letter.
    support::set_utf8_text(true);
    for (const Case& test : cases) {
        dos::set_cursor_model(test.row, test.column);
        track(test.bytes);
        EXPECT_EQ(cursor(), std::make_pair(test.end_row, test.end_column)) << test.bytes;
    }
    support::set_utf8_text(false);
}

TEST_F(Video, CursorModelFollowsTheBytes) {
    // A full row holds its wrap until another character arrives: 80 characters from column 0
    // report column 79, and a CR then stays on that row. From 24,70, fifteen characters put ten on
    // the last row and five on the next; the screen scrolls, so the row remains 24.
    struct Case {
        int row, column; // start
        std::string bytes;
        int end_row, end_column;
    } cases[] = {
        {0, 0, "abc", 0, 3},
        {3, 10, "abc\r", 3, 0},
        {20, 5, std::string(30, '\n'), 24, 5},
        {2, 0, "\b\b", 2, 0},
        {2, 4, "x\b", 2, 4},
        // The row wraps: the 81st character goes to the next row.
        {1, 0, std::string(100, 'x'), 2, 20},
        {1, 0, std::string(80, 'x'), 1, 79},
        {1, 0, std::string(80, 'x') + "\r", 1, 0},
        {24, 70, std::string(15, 'x'), 24, 5},
        {1, 1, "\x1b[5C", 1, 6},
        {1, 1, "\x1b[C", 1, 2},
        {1, 10, "\x1b[3D", 1, 7},
        {1, 2, "\x1b[9D", 1, 0},
        {5, 5, "\x1b[10;20H", 9, 19},
        {5, 5, "\x1b[H", 0, 0},
        {5, 5,
         "\x1b"
         "7abc\n\n\x1b"
         "8",
         5, 5},
        {5, 5, "\x1b[K\x1b[2J\x1b[?25l\x1b[0m", 5, 5},
        {5, 5, "\x1b)B", 5, 5},
        {5, 5, "\t", 5, 8},
        {5, 5, "\xc3\xa9", 5, 7}, // not UTF-8 text: every byte a column
        {5, 5, "\x1b[6n\a", 5, 5},
    };
    for (const Case& test : cases) {
        dos::set_cursor_model(test.row, test.column);
        track(test.bytes);
        EXPECT_EQ(cursor(), std::make_pair(test.end_row, test.end_column)) << test.bytes;
    }
}

TEST_F(Video, SequenceSplitAcrossWritesIsFollowed) {
    // The parser keeps its state between calls: the three pieces form ESC [ 12;3 H, which is 11,2
    // counted from zero.
    track("\x1b[");
    track("12;");
    track("3H");
    EXPECT_EQ(cursor(), std::make_pair(11, 2));
    track("\x1b");
    track("8");
    EXPECT_EQ(cursor(), std::make_pair(0, 0)) << "restores the saved start";
}

// The terminal is asked once the model is stale: ESC [ 6 n written, the
// report read back; keys typed around it are kept for 07h.
class Report : public Video {
  protected:
    // The request pipe carries the query to the test, the reply pipe carries the report back. With
    // -1 as the start value, TearDown closes no unrelated descriptor if a pipe could not be made.
    int request[2] = {-1, -1}, reply[2] = {-1, -1};
    void SetUp() override {
        Video::SetUp();
        ASSERT_EQ(pipe(request), 0);
        ASSERT_EQ(pipe(reply), 0);
        dos::video_report_fds(request[1], reply[0]);
    }
    void TearDown() override {
        for (int fd : {request[0], request[1], reply[0], reply[1]}) close(fd);
        Video::TearDown();
    }
    std::string drain(int fd) {
        // The write end is still open, so a blocking read on an empty pipe would hang;
        // non-blocking, it returns -1 and ends the loop.
        fcntl(fd, F_SETFL, O_NONBLOCK);
        std::string text;
        char buffer[64];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
        return text;
    }
};

TEST_F(Report, StaleModelAsksTheTerminal) {
    std::string answer = "\x1b[12;34Rzz";
    // The answer is queued before the question is asked; the pipe buffers it, so no second thread
    // is needed.
    ASSERT_EQ(write(reply[1], answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
    EXPECT_EQ(cursor(), std::make_pair(0, 0)) << "not stale: the model is used";
    EXPECT_EQ(drain(request[0]), "");
    dos::internal::cursor_stale();
    EXPECT_EQ(cursor(), std::make_pair(11, 33));
    EXPECT_EQ(drain(request[0]), "\x1b[6n");
    EXPECT_EQ(drain(reply[0]), "zz") << "bytes after the report stay unread";
    EXPECT_EQ(cursor(), std::make_pair(11, 33)) << "asked once";
}

TEST_F(Report, KeysTypedBeforeTheReportAreNotTakenForIt) {
    // The arrow key's ESC [ A starts just as a report does, so the search has to go on past it to
    // 2;3R, which gives 1,2.
    std::string answer = "ab\x1b[A\x1b[2;3R";
    ASSERT_EQ(write(reply[1], answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
    dos::internal::cursor_stale();
    EXPECT_EQ(cursor(), std::make_pair(1, 2));
}

TEST_F(Report, SilentTerminalKeepsTheModel) {
    dos::set_cursor_model(3, 4);
    // The reply pipe is open but empty, so the read sees neither data nor end of file, and the
    // query has to give up by itself and fall back on 3,4.
    dos::internal::cursor_stale();
    EXPECT_EQ(cursor(), std::make_pair(3, 4));
    EXPECT_EQ(drain(request[0]), "\x1b[6n");
}

} // namespace
