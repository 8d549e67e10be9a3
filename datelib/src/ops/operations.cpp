// Whole calendar days between local midnights, and a shift by days.
#include "ops/operations.h"

#include "calendar/civil.h"

namespace datelib {

int32_t days_between(int32_t a, int32_t b) noexcept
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

}  // namespace datelib
