/*
 * Converts between time values and local calendar records in 64-bit seconds. One way, tm_to_time
 * flattens a record to days and seconds and local_to_time chooses its standard or daylight
 * reading. The other way, time_to_tm asks in_dst, adds any shift and splits the sum into fields.
 */
#include "local_time_model.h"

#include "calendar/civil.h"
#include "zone/rule_sets.h"

namespace datelib {

namespace {

constexpr int64_t seconds_per_day = 86400;
constexpr int64_t dst_shift = 3600;

// Local standard seconds of t.
constexpr int64_t standard_seconds(int64_t t, const zone& z) noexcept { return t - z.west; }

// Local seconds since 1970-01-01 00:00 of t, daylight saving included.
constexpr int64_t local_seconds(int64_t t, const zone& z, bool dst) noexcept
{
    return standard_seconds(t, z) + (dst ? dst_shift : 0);
}

}  // namespace

bool in_dst(int64_t t, const zone& z) noexcept
{
    if (!z.has_dst)
        return false;
    // The window is tested on the standard clock, so the answer does not depend on already knowing
    // whether the shift applies.
    return in_dst_window(standard_seconds(t, z));
}

int32_t local_to_time(int64_t days, int64_t seconds, int is_dst, const zone& z, rule_set rules) noexcept
{
    // |days| < 2^40 and |seconds| < 2^45 keep every sum below in 64 bits;
    // anything that large is far outside the span anyway.
    constexpr int64_t limit = int64_t{1} << 40;
    if (days > limit || days < -limit || seconds > limit * 32 || seconds < -limit * 32)
        return no_time_value;

    const int64_t as_standard = days * seconds_per_day + seconds + z.west;
    if (!z.has_dst)
        return to_time_value(as_standard);
    if (traits_of(rules).dst_from_calendar)
        is_dst = -1;
    if (is_dst == 0)
        return to_time_value(as_standard);
    const int64_t as_daylight = as_standard - dst_shift;
    if (is_dst > 0)
        return to_time_value(as_daylight);
    // The daylight reading is kept only if daylight saving is in force at that moment. With west
    // at 18000, 02:30 in the skipped spring hour is 06:30 UTC as daylight, still 01:30 standard,
    // so 07:30 UTC is returned.
    return to_time_value(in_dst(as_daylight, z) ? as_daylight : as_standard);
}

int32_t tm_to_time(const std::tm& r, const zone& z, rule_set rules) noexcept
{
    const int64_t days = civil::days_from_carried(int64_t{r.tm_year} + 1900, r.tm_mon, r.tm_mday);
    // Widened before multiplying, as a large tm_hour times 3600 would overflow int.
    const int64_t seconds = int64_t{r.tm_hour} * 3600 + int64_t{r.tm_min} * 60 + int64_t{r.tm_sec};
    return local_to_time(days, seconds, r.tm_isdst, z, rules);
}

int32_t tm_to_time(const std::tm& record, rule_set rules) noexcept
{
    return tm_to_time(record, current_zone(rules), rules);
}

std::optional<std::tm> time_to_tm(int32_t t, const zone& z) noexcept
{
    if (t < 0)
        return std::nullopt;
    const bool dst = in_dst(t, z);
    const int64_t local = local_seconds(t, z, dst);
    // Local seconds can be negative: t = 0 with west at 18000 gives -18000, which floors to day -1
    // and second 68400, 19:00 on 1969-12-31.
    const int64_t days = civil::floor_div(local, seconds_per_day);
    const auto second_of_day = static_cast<int>(local - days * seconds_per_day);  // [0, 86399]
    const civil::date d = civil::civil_from_days(days);

    std::tm r{};
    r.tm_sec = second_of_day % 60;
    r.tm_min = second_of_day / 60 % 60;
    r.tm_hour = second_of_day / 3600;
    r.tm_mday = d.day;
    r.tm_mon = d.month - 1;
    r.tm_year = static_cast<int>(d.year - 1900);  // the span keeps the year in [1969, 2038]
    r.tm_wday = civil::weekday(days);
    r.tm_yday = static_cast<int>(days - civil::days_from_civil(d.year, 1, 1));
    r.tm_isdst = dst ? 1 : 0;
    return r;
}

std::optional<std::tm> time_to_tm(int32_t t, rule_set rules) noexcept { return time_to_tm(t, current_zone(rules)); }

}  // namespace datelib
