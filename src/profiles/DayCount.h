// Local date and time as a day count: whole days since 1899-12-30 00:00, with
// the time of day as the fraction. Profiles carry it as the moment their
// factory values were made, and the mouse receives it on every apply.
#pragma once

#include <chrono>

namespace qv {

// A broken-down local date and time, with the usual ranges (month 1..12,
// day 1..31, hour 0..23, minute 0..59, second 0..59, millisecond 0..999).
struct LocalDateTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    int millisecond;
};

// The day count of a local date and time. Before 1899-12-30 the whole days are
// negative while the time of day still counts forward, so the fraction is
// taken away: 1899-12-29 06:00 gives -1.25.
double DayCountOf(const LocalDateTime& moment);

// The local date and time of `moment` in the local time zone; universal time
// where the C library has no local time for it (Windows has none before
// 1970), so that any moment gives a date and never an error. Uses the C
// library's shared local-time buffer, so call it from one thread only (the
// program calls it on the user-interface thread).
LocalDateTime LocalDateTimeOf(std::chrono::system_clock::time_point moment);

// DayCountOf(LocalDateTimeOf(moment)).
double LocalDayCount(std::chrono::system_clock::time_point moment);

} // namespace qv
