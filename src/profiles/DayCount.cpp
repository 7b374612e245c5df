/*
 * Turns a moment into a day count since 1899-12-30. LocalDateTimeOf breaks the moment into local
 * fields, and falls back to universal time when the C library gives no local time. DaysFromCivil
 * turns the date into days since 1970-01-01. DayCountOf then moves that origin back 25569 days and
 * adds the time of day as a fraction of 86,400,000 ms. LocalDayCount simply chains the two steps.
 */
#include "profiles/DayCount.h"

#include <cstdint>
#include <ctime>

namespace qv {
namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's
// days_from_civil), valid for every year an int holds.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Counting the year from March puts the leap day last, so January and February belong to the
    // year before: 2024-02-10 becomes year 2023 with month index mp 11.
    y -= m <= 2 ? 1 : 0;
    // Flooring division into 400-year eras; subtracting 399 first makes a negative year round
    // down, so y = -1 falls in era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = m > 2 ? m - 3 : m + 9;
    const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Traced for 1970-01-01: era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 =
    // 719468, so the result is 0.
    return era * 146097 + doe - 719468;
}

// 1970-01-01 00:00 therefore gives 25569.0.
constexpr std::int64_t kDaysFrom1899To1970 = 25569;
constexpr double kMillisecondsPerDay = 86400000.0;

} // namespace

double DayCountOf(const LocalDateTime& moment) {
    const std::int64_t days =
        DaysFromCivil(moment.year, moment.month, moment.day) + kDaysFrom1899To1970;
    const double milliseconds =
        ((moment.hour * 60.0 + moment.minute) * 60.0 + moment.second) * 1000.0 + moment.millisecond;
    const double fraction = milliseconds / kMillisecondsPerDay;
    const auto whole = static_cast<double>(days);
    // Day 0 (1899-12-30) takes the first branch, so noon that day gives 0.5.
    return days >= 0 ? whole + fraction : whole - fraction;
}

LocalDateTime LocalDateTimeOf(std::chrono::system_clock::time_point moment) {
    using namespace std::chrono;
    // floor, not truncation, so a moment before 1970 still leaves a millisecond in 0..999.
    const auto seconds = floor<std::chrono::seconds>(moment);
    const auto millisecond =
        static_cast<int>(duration_cast<milliseconds>(moment - seconds).count());
    const std::time_t t = system_clock::to_time_t(seconds);
    if (const std::tm* local = std::localtime(&t)) {
        return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour,
                local->tm_min,         local->tm_sec,     millisecond};
    }
    // A moment the C library cannot convert: take it as universal time.
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss time{seconds - day};
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count()),
            millisecond};
}

double LocalDayCount(std::chrono::system_clock::time_point moment) {
    return DayCountOf(LocalDateTimeOf(moment));
}

} // namespace qv
