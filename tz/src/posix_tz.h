// POSIX TZ rule strings: their grammar, and the changes of offset they make
// over the years of time values.
#pragma once

#include <datelib/datelib.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace datelib::tz {

// The day a rule names within a year, and the local time of day of the
// change.
struct posix_rule {
    enum class form : uint8_t { julian, zero_based, month_week_day };
    form how = form::month_week_day;
    int day = 0;              // julian: 1-365, February 29 never counted; zero_based: 0-365
    int month = 0;            // month_week_day: 1-12
    int week = 0;             // 1-5, 5 the last of the month
    int weekday = 0;          // 0-6, 0 Sunday
    int32_t time = 2 * 3600;  // seconds, [-167, 167] hours
};

struct posix_tz {
    std::string standard_name;
    std::string daylight_name;  // empty: no daylight saving
    int32_t standard_west = 0;  // seconds west of UTC, [-24:59:59, 24:59:59]
    int32_t daylight_west = 0;
    posix_rule start;  // of daylight saving, in standard time
    posix_rule end;    // in daylight time
};

// The text's rules, or why it is none (`problem`, in words a warning can
// quote).
struct posix_reading {
    posix_tz tz;
    std::string problem;  // empty when read
};
posix_reading read_posix_tz(std::string_view text);

// The rules of a read string as a table over the span of time values, as
// glibc applies them: in each year, counted in UTC, daylight saving runs
// from the start to the end change of that year (or, where the end comes
// first, outside them).
zone_rules rules_of(const posix_tz& tz) noexcept;

}  // namespace datelib::tz
