// The day count of local dates and times.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "profiles/DayCount.h"

namespace qv {
namespace {

struct DayCase {
    LocalDateTime moment;
    double days;
};

class DayCountOfDate : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayCountOfDate, CountsFromTheEndOf1899) {
    EXPECT_DOUBLE_EQ(DayCountOf(GetParam().moment), GetParam().days);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DayCountOfDate,
    ::testing::Values(DayCase{{1899, 12, 30, 0, 0, 0, 0}, 0.0},
                      DayCase{{1900, 1, 1, 12, 0, 0, 0}, 2.5},
                      DayCase{{1970, 1, 1, 0, 0, 0, 0}, 25569.0},
                      DayCase{{2000, 2, 29, 18, 0, 0, 0}, 36585.75},
                      DayCase{{2026, 12, 12, 6, 0, 0, 0}, 46368.25},
                      DayCase{{2026, 12, 12, 6, 0, 0, 500}, 46368.25 + 0.5 / 86400},
                      DayCase{{2026, 12, 31, 23, 59, 59, 999}, 46388.0 - 0.001 / 86400},
                      // before the epoch the time of day still counts forward
                      DayCase{{1899, 12, 29, 6, 0, 0, 0}, -1.25}));

// The broken-down time is the C library's local time of the whole second,
// with the milliseconds below it; before 1970 the second is rounded down.
// Where the C library has no local time for a moment (Windows refuses every
// moment before 1970), the moment is taken as universal time.
struct MomentCase {
    std::chrono::milliseconds sinceEpoch;
    LocalDateTime universal;
};

class LocalTimeOfMoment : public ::testing::TestWithParam<MomentCase> {};

TEST_P(LocalTimeOfMoment, MatchesTheLocalCalendar) {
    using namespace std::chrono;
    const system_clock::time_point moment{GetParam().sinceEpoch};
    const LocalDateTime local = LocalDateTimeOf(moment);
    LocalDateTime expected = GetParam().universal;
    const std::time_t whole = system_clock::to_time_t(floor<seconds>(moment));
    if (const std::tm* calendar = std::localtime(&whole)) {
        expected = {calendar->tm_year + 1900, calendar->tm_mon + 1, calendar->tm_mday,
                    calendar->tm_hour,        calendar->tm_min,     calendar->tm_sec,
                    expected.millisecond};
    }
    EXPECT_EQ(local.year, expected.year);
    EXPECT_EQ(local.month, expected.month);
    EXPECT_EQ(local.day, expected.day);
    EXPECT_EQ(local.hour, expected.hour);
    EXPECT_EQ(local.minute, expected.minute);
    EXPECT_EQ(local.second, expected.second);
    EXPECT_EQ(local.millisecond, expected.millisecond);
    EXPECT_DOUBLE_EQ(LocalDayCount(moment), DayCountOf(local));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LocalTimeOfMoment,
    ::testing::Values(
        MomentCase{std::chrono::milliseconds{1797055200000}, {2026, 12, 12, 6, 0, 0, 0}},
        MomentCase{std::chrono::milliseconds{1797055200250}, {2026, 12, 12, 6, 0, 0, 250}},
        MomentCase{std::chrono::milliseconds{-250}, {1969, 12, 31, 23, 59, 59, 750}},
        MomentCase{std::chrono::milliseconds{0}, {1970, 1, 1, 0, 0, 0, 0}}));

} // namespace
} // namespace qv
