// Date, time and version.
//
//   2Ah get_date   2Ch get_time   30h get_version
//
// The date and time are the host's local ones; the test seam HOB_TEST_CLOCK
// ("YYYY-MM-DD hh:mm:ss") fixes them for a run.
#pragma once

namespace dos {

struct Date {
    int year;    // four digits
    int month;   // 1..12
    int day;     // 1..31
    int weekday; // 0 = Sunday
};
struct Time {
    int hour, minute, second, hundredths;
};

Date get_date();
Time get_time();

// The DOS version the layer reports: major in the low byte, minor in the high
// byte (AL, AH of 30h).
constexpr int dos_version_major = 3;
constexpr int dos_version_minor = 30;
int get_version();

// ---- Test seam ----------------------------------------------------------
// Fixes the date and time to text ("YYYY-MM-DD hh:mm:ss", a real date from
// 1980 on) for the rest of the run; the weekday follows from the date and
// the hundredths are 0. nullptr, or a malformed text (-1), returns to the
// host clock. Start-up calls it with HOB_TEST_CLOCK.
int fix_clock(const char* text);

} // namespace dos
