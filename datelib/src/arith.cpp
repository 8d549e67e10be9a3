#include "civil.h"
#include "local_time.h"
#include "operations.h"

namespace datelib {

int32_t diff_days(int32_t a, int32_t b) noexcept
{
    if (a == no_time_value || b == no_time_value)
        return 0;
    // Both are local midnights, whose offsets from UTC differ by at most the
    // daylight-saving hour, so rounding to the nearest day gives the
    // calendar count. |b - a| < 2^31 keeps the result in 32 bits.
    return static_cast<int32_t>(civil::floor_div(int64_t{b} - int64_t{a} + 43200, 86400));
}

int32_t shift_days(int32_t t, int32_t days, const zone& z, rule_set rules) noexcept
{
    const std::optional<int64_t> day = local_day(t, z);
    if (!day)
        return no_time_value;
    return local_midnight(*day + days, z, rules);
}

int32_t date_diff_days(const char* first, const char* second, const char* picture, rule_set rules) noexcept
{
    // Both reads always happen, so an invalid picture is reported twice.
    const int32_t a = date_to_time(first, picture, rules);
    const int32_t b = date_to_time(second, picture, rules);
    return diff_days(a, b);
}

int16_t date_add_days(char* out, const char* text, const char* picture, int32_t days, rule_set rules) noexcept
{
    const int32_t start = date_to_time(text, picture, rules);
    if (start == no_time_value)
        // Nothing to shift; the writer still runs, so that an invalid
        // picture is reported by it as well, and fails.
        return time_to_date(out, no_time_value, picture, rules);
    const int32_t target = shift_days(start, days, current_zone(rules), rules);
    if (target == no_time_value)
        return 1;
    return time_to_date(out, target, picture, rules);
}

int16_t is_leap_year(int16_t year) noexcept { return civil::is_leap(year) ? 1 : 0; }

}  // namespace datelib
