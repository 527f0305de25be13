// Date, time and version: the fixed test clock and the host clock.
#include <gtest/gtest.h>

#include <ctime>

#include "support/dos_clock.h"

namespace {

// Checks the date, time and version functions against known answers. fix_clock sets one time for
// the whole process, which get_date and get_time then report, and a null pointer returns them to
// the host clock. The fixture does that after each of its tests, passed or failed, so a fixed time
// does not reach the next one.
class Clock : public ::testing::Test {
  protected:
    void TearDown() override { dos::fix_clock(nullptr); }
};

TEST_F(Clock, FixedClockStandsStill) {
    ASSERT_EQ(dos::fix_clock("2024-02-29 13:45:07"), 0);
    for (int i = 0; i < 2; ++i) {
        dos::Date date = dos::get_date();
        EXPECT_EQ(date.year, 2024);
        EXPECT_EQ(date.month, 2);
        EXPECT_EQ(date.day, 29);
        EXPECT_EQ(date.weekday, 4) << "a Thursday";
        dos::Time time = dos::get_time();
        EXPECT_EQ(time.hour, 13);
        EXPECT_EQ(time.minute, 45);
        EXPECT_EQ(time.second, 7);
        EXPECT_EQ(time.hundredths, 0);
    }
}

TEST_F(Clock, WeekdaysOfFixedDates) {
    struct Case {
        const char* text;
        // Counted from Sunday as 0. The March dates test the century rule: 2000 has a 29 February
        // and 2100 has none, so counting one in 2100 would give 2 instead of 1.
        int weekday;
    } cases[] = {
        {"1980-01-01 00:00:00", 2}, {"1999-12-31 23:59:59", 5}, {"2000-03-01 12:00:00", 3},
        {"2026-12-20 03:44:24", 0}, {"2100-03-01 00:00:00", 1},
    };
    for (const Case& test : cases) {
        ASSERT_EQ(dos::fix_clock(test.text), 0) << test.text;
        EXPECT_EQ(dos::get_date().weekday, test.weekday) << test.text;
    }
}

TEST_F(Clock, MalformedTextLeavesTheHostClock) {
    const char* bad[] = {
        "2023-02-29 00:00:00", "2024-1-01 00:00:00",   "2024-01-01 24:00:00", "2024-01-01 00:00",
        "1979-12-31 00:00:00", "2024-01-01 00:00:00x", "2024-13-01 00:00:00", ""};
    for (const char* text : bad) {
        // A valid time is fixed first, so the refusal has something to undo: if the bad text left
        // the earlier clock running, the year would read 2001.
        dos::fix_clock("2001-01-01 00:00:00");
        EXPECT_EQ(dos::fix_clock(text), -1) << text;
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        EXPECT_EQ(dos::get_date().year, local.tm_year + 1900) << text;
    }
}

TEST_F(Clock, HostClockIsLocalTime) {
    std::time_t before = std::time(nullptr);
    dos::Date date = dos::get_date();
    dos::Time time = dos::get_time();
    std::tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(date.year, local.tm_year + 1900);
    EXPECT_EQ(date.weekday, local.tm_wday);
    EXPECT_EQ(time.hour, local.tm_hour); // could only differ across an hour's turn
    EXPECT_GE(time.hundredths, 0);
    EXPECT_LE(time.hundredths, 99);
}

TEST(Version, IsDos330) {
    // Major version in the low byte, minor in the high byte: 1E03h is 3 and 30.
    EXPECT_EQ(dos::get_version() & 0xFF, 3);
    EXPECT_EQ(dos::get_version() >> 8, 30);
}

} // namespace
