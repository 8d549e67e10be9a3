// Dates with a time of day: what a picture with HH, MI and SS reads and
// writes. read_date and write_date are these without the time (midnight).
#pragma once

#include <datelib/datelib.hpp>

#include <chrono>
#include <cstdint>
#include <string_view>

#include "picture/tokens.h"

namespace datelib {

// The UTC offset of a text that names one (TZH:TZM, OF, ...): seconds
// east of UTC, [-86340, 86340], and whether there is one.
struct utc_offset {
    int32_t east = 0;
    bool given = false;
};

// A date and the seconds of its day, as the strict reader gives them.
struct date_reading {
    std::chrono::year_month_day date;
    int32_t seconds = 0;  // of the day, [0, 86399]
};

// What a text gives besides: a fraction of a second and its own offset.
struct time_extras {
    int32_t nanos = 0;
    utc_offset offset{};
};

struct date_and_time {
    std::chrono::year_month_day date;
    int32_t seconds = 0;  // of the day, [0, 86399]; 0 for a picture without a time (but EXCEL's fraction)
    int32_t nanos = 0;    // of the second, [0, 999999999] (FF)
    utc_offset offset{};  // the text's own offset: the local time is then an exact instant
};

// read_date, with the time of day the text gives (EXCEL's and EXCEL1904's
// fraction of a day too); a time outside 00:00:00 to 23:59:59 fails with
// not_a_calendar_date.
result<date_and_time> read_date_time(std::string_view text, const date_picture& p, window w) noexcept;

// Whether a reading's time of day is a day number's fraction (EXCEL,
// EXCEL1904), which only a picture of day numbers gives without HH: more
// than a date alone holds.
inline bool is_fraction_of_day(int32_t seconds, const date_picture& p) noexcept
{
    return seconds != 0 && is_day_number(p);  // the common case, no time, decided first
}
inline bool is_fraction_of_day(const date_and_time& d, const date_picture& p) noexcept
{
    return is_fraction_of_day(d.seconds, p);
}

// write_date, the time of day `seconds` ([0, 86399]) in HH, MI and SS.
result<date_text> write_date_time(
    std::chrono::year_month_day date, int32_t seconds, const date_picture& p, window w) noexcept;
// The same with a fraction of a second (FF, truncated to the digits the
// picture writes) and the offset the picture's TZH, TZM or OF write
// (failing with invalid_argument where it has one and d.offset has none).
result<date_text> write_date_time(const date_and_time& d, const date_picture& p, window w) noexcept;

}  // namespace datelib
