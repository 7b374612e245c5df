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
class LocalTimeOfMoment : public ::testing::TestWithParam<std::chrono::milliseconds> {};

TEST_P(LocalTimeOfMoment, MatchesTheLocalCalendar) {
    using namespace std::chrono;
    const system_clock::time_point moment{GetParam()};
    const LocalDateTime local = LocalDateTimeOf(moment);
    const std::time_t whole = system_clock::to_time_t(floor<seconds>(moment));
    const std::tm expected = *std::localtime(&whole);
    EXPECT_EQ(local.year, expected.tm_year + 1900);
    EXPECT_EQ(local.month, expected.tm_mon + 1);
    EXPECT_EQ(local.day, expected.tm_mday);
    EXPECT_EQ(local.hour, expected.tm_hour);
    EXPECT_EQ(local.minute, expected.tm_min);
    EXPECT_EQ(local.second, expected.tm_sec);
    const auto below = GetParam() - floor<seconds>(GetParam());
    EXPECT_EQ(local.millisecond, below.count());
    EXPECT_DOUBLE_EQ(LocalDayCount(moment), DayCountOf(local));
}

INSTANTIATE_TEST_SUITE_P(Moments, LocalTimeOfMoment,
                         ::testing::Values(std::chrono::milliseconds{1797055200000}, // 2026-12-12
                                           std::chrono::milliseconds{1797055200250},
                                           std::chrono::milliseconds{-250},
                                           std::chrono::milliseconds{0}));

} // namespace
} // namespace qv
