// Date, time and version.
//
//   2Ah get_date   2Ch get_time   30h get_version
//
// The host's local date and time (the C library's localtime, so the host's
// TZ applies). The test seam HOB_TEST_CLOCK="YYYY-MM-DD hh:mm:ss", read once
// at start, fixes both for the whole run: the clock then stands still.
#include "support/dos_clock.h"

#include <ctime>
#include <sys/time.h>

namespace dos {
namespace {

bool clock_fixed = false;
Date fixed_date{};
Time fixed_time{};

// Day of the week, 0 = Sunday (Sakamoto's method).
int weekday_of(int year, int month, int day) {
    static constexpr int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

bool is_leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

// Reads exactly width digits at text; false when one is not a digit.
bool read_digits(const char*& text, int width, int& value) {
    value = 0;
    for (int i = 0; i < width; ++i, ++text) {
        if (*text < '0' || *text > '9') return false;
        value = value * 10 + (*text - '0');
    }
    return true;
}

bool expect(const char*& text, char ch) {
    return *text++ == ch;
}

// The host's clock now, local time with hundredths.
void host_now(Date* date, Time* time) {
    struct timeval now;
    ::gettimeofday(&now, nullptr);
    std::time_t seconds = now.tv_sec;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    if (date) *date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
    if (time) {
        *time = {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_usec / 10000)};
    }
}

} // namespace

int fix_clock(const char* text) {
    clock_fixed = false;
    if (!text) return 0;
    int year, month, day, hour, minute, second;
    const char* p = text;
    bool good = read_digits(p, 4, year) && expect(p, '-') && read_digits(p, 2, month) &&
                expect(p, '-') && read_digits(p, 2, day) && expect(p, ' ') &&
                read_digits(p, 2, hour) && expect(p, ':') && read_digits(p, 2, minute) &&
                expect(p, ':') && read_digits(p, 2, second) && *p == '\0';
    good = good && year >= 1980 && month >= 1 && month <= 12 && day >= 1 &&
           day <= days_in(year, month) && hour <= 23 && minute <= 59 && second <= 59;
    if (!good) return -1;
    fixed_date = {year, month, day, weekday_of(year, month, day)};
    fixed_time = {hour, minute, second, 0};
    clock_fixed = true;
    return 0;
}

Date get_date() {
    if (clock_fixed) return fixed_date;
    Date date;
    host_now(&date, nullptr);
    return date;
}

Time get_time() {
    if (clock_fixed) return fixed_time;
    Time time;
    host_now(nullptr, &time);
    return time;
}

int get_version() {
    return dos_version_major | dos_version_minor << 8;
}

} // namespace dos
