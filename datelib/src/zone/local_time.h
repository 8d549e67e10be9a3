// The library's own local time, in place of the C library's: the local
// midnight that starts a day, and the local day of a time value, under the
// rules of the two rule sets. (The same rules for any time of day, in the
// C library's std::tm shape, are the tests' model in tests/support.)
// Nothing is kept between calls, so every function may be called from
// several threads at once.
//
// Time values span 0 to 2147483647 (1970-01-01 00:00:00 UTC to 2038-01-19
// 03:14:07 UTC) under both rule sets. -1 is outside the span and so always
// means failure.
#pragma once

#include <cstdint>
#include <optional>

#include "calendar/civil.h"
#include "zone/dst_rule.h"
#include "zone/rule_sets.h"

namespace datelib {

inline constexpr int64_t first_time_value = 0;
inline constexpr int64_t last_time_value = INT32_MAX;
inline constexpr int32_t no_time_value = -1;

// The time value of a moment given in seconds since 1970, or -1 outside the
// span.
constexpr int32_t to_time_value(int64_t seconds) noexcept
{
    return seconds >= first_time_value && seconds <= last_time_value ? static_cast<int32_t>(seconds) : no_time_value;
}

// The time value of the start of local day `days`, as the reader takes it: a
// summer midnight is daylight time under rule set A and standard time under
// rule set B. -1 outside the span. The full local time of the tests'
// model at 00:00 with is_dst 0, in fewer steps: the changes come at 02:00, so a midnight is never skipped or
// repeated, and whether it is daylight time depends on its day alone.
//
// |days| must be below 2^40, which keeps the product in 64 bits: a day
// count from a date text is far within.
inline int32_t local_midnight_of(int64_t days, const zone& z, rule_set rules) noexcept
{
    int64_t t = days * 86400 + z.west;
    if (z.has_dst && traits_of(rules).dst_from_calendar && midnight_in_dst(days))
        t -= 3600;
    return to_time_value(t);
}

// The time value of the local time `seconds` ([0, 86399]) after the
// midnight of day `days` (|days| below 2^40), as a date with a time of day
// is read: under rule set A daylight or standard time is decided from the
// calendar, a time in the hour the spring change skips is no local time
// (`skipped`), and one in the hour the autumn change repeats is the earlier,
// daylight time (or with `later` the later, standard one); under rule set B it is standard time, as a midnight is
// read there. t is -1 outside the span (and when skipped).
struct local_reading {
    int32_t t;
    bool skipped;
};
inline local_reading local_time_of(
    int64_t days, int32_t seconds, const zone& z, rule_set rules, bool later = false) noexcept
{
    const int64_t wall = days * 86400 + seconds;  // local seconds as the clock shows them
    int64_t standard = wall;
    if (z.has_dst && traits_of(rules).dst_from_calendar) {
        // Daylight time is standard time and an hour: a wall time an hour
        // ahead of a standard time in the window. In the hour the autumn
        // change repeats, both readings hold: the earlier is the daylight
        // one, the later the standard one.
        if (in_dst_window(wall - 3600))
            standard = later && !in_dst_window(wall) ? wall : wall - 3600;
        else if (in_dst_window(wall))
            return {no_time_value, true};  // between 02:00 and 03:00 on the spring change day
    }
    return {to_time_value(standard + z.west), false};
}

// The local date and time of time value t of the span: the day count and
// the seconds of the day, [0, 86399], daylight saving applied.
struct local_moment {
    int64_t day;
    int32_t seconds;
};
inline local_moment local_moment_of(int32_t t, const zone& z) noexcept
{
    const int64_t standard = int64_t{t} - z.west;  // [-86400, 2^31 + 86400]
    const int64_t wall = z.has_dst && in_dst_window(standard) ? standard + 3600 : standard;
    const int64_t day = civil::floor_div(wall, 86400);
    return {day, static_cast<int32_t>(wall - day * 86400)};
}

// Every day whose midnight may lie within the span, with west in [-86400,
// 86400] and an hour of daylight saving, lies in the table of midnights.
static_assert(dst_midnight_table::first_day <= (first_time_value - 86400) / 86400 - 1);
static_assert(dst_midnight_table::first_day + dst_midnight_table::days > (last_time_value + 86400 + 3600) / 86400);

// The same for any day count and any zone: beyond 2^40 days, and in a zone
// that is not valid(), there is no time value.
inline int32_t local_midnight(int64_t days, const zone& z, rule_set rules) noexcept
{
    constexpr int64_t limit = int64_t{1} << 40;
    if (days > limit || days < -limit || !z.valid())
        return no_time_value;
    return local_midnight_of(days, z, rules);
}

// Whether local day `days` has a midnight within the span, as
// local_midnight(days, z, rules) != -1 says, without its daylight-saving
// test: the span's ends fall in January, where no daylight saving is, so
// the hour it shifts by never moves a midnight into or out of the span.
// |days| must be below 2^40, as every day count a date text gives (below
// 2^31) and its sum with an int32_t count of days are.
constexpr bool midnight_in_span(int64_t days, const zone& z) noexcept
{
    const int64_t t = days * 86400 + z.west;
    return t >= first_time_value && t <= last_time_value;
}

// Whether the midnights of days a and b both lie within the span, as two
// calls of midnight_in_span say, in one test: the span is [0, 2^31), and
// two numbers lie in it exactly when their bitwise or does.
constexpr bool midnights_in_span(int64_t a, int64_t b, const zone& z) noexcept
{
    static_assert(first_time_value == 0 && last_time_value == (int64_t{1} << 31) - 1);
    const int64_t ta = a * 86400 + z.west;
    const int64_t tb = b * 86400 + z.west;
    return static_cast<uint64_t>(ta | tb) <= static_cast<uint64_t>(last_time_value);
}

// The days whose midnight can lie within an hour of either end of the span.
static_assert(!midnight_in_dst(-1, 1969) && !midnight_in_dst(0, 1970) && !midnight_in_dst(1, 1970));
static_assert(!midnight_in_dst(24854, 2038) && !midnight_in_dst(24855, 2038) && !midnight_in_dst(24856, 2038));

// The local date of a time value t of the span (t >= 0) as a day count,
// without the rest of the record: the full local time's date, in fewer steps.
// Daylight saving moves the date only in the last standard hour of a day,
// so only there is it looked up.
inline int64_t local_day_of(int32_t t, const zone& z) noexcept
{
    const int64_t local = int64_t{t} - z.west;  // standard seconds, [-86400, 2^31 + 86400]
    // Floor division of a count that is at least -86400, in unsigned
    // arithmetic.
    const int64_t day = static_cast<int64_t>(static_cast<uint64_t>(local + 86400) / 86400) - 1;
    const int64_t second = local - day * 86400;  // [0, 86399]
    if (second >= 86400 - 3600 && z.has_dst && in_dst_window(local))
        return day + 1;
    return day;
}

// Every local day of the span, with west in [-86400, 86400] and an hour of
// daylight saving, lies in the century civil_from_days_1968 serves.
static_assert(civil::first_day_1968 <= (first_time_value - 86400) / 86400 - 1);
static_assert(civil::last_day_1968 >= (last_time_value + 86400 + 3600) / 86400);

// The same for any t; nothing outside the span.
inline std::optional<int64_t> local_day(int32_t t, const zone& z) noexcept
{
    if (t < 0)
        return std::nullopt;
    return local_day_of(t, z);
}

}  // namespace datelib
