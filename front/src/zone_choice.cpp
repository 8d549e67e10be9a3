/*
 * Turns a TZ text into a zone, and a time value into the day it falls on in a conversion's zone.
 * The build flag decides which parser reads the text. Either way the caller gets a zone_choice,
 * whose `problem` must be looked at before its zones are trusted to match the text.
 */
#include "zone_choice.h"

#include <datelib/front.hpp>

#ifdef DATELIB_HAS_TZ
#include <datelib/tz.hpp>
#endif

#include <climits>
#include <optional>

namespace datelib::front {

#ifdef DATELIB_HAS_TZ
const bool real_zones = true;
#else
const bool real_zones = false;
#endif

zone_choice zone_named(std::string_view text, rule_set rules)
{
    zone_choice z;
#ifdef DATELIB_HAS_TZ
    const chosen_zone chosen = choose_zone(text, rules);
    z.classic = chosen.classic;
    z.real = chosen.rules;
    z.problem = chosen.problem;
#else
    const std::optional<zone> classic = parse_tz(text);
    z.classic = classic ? *classic : default_zone(rules);
    if (!classic)
        z.problem = "not of the classic form (this datelib is built without zone names and POSIX rule strings)";
#endif
    return z;
}

std::chrono::sys_days local_date(int64_t t, const conversion& c) noexcept
{
    // Floors, so -1 second falls on 1969-12-31; rounding toward zero would give 1970-01-01.
    const auto day_of = [](int64_t seconds) {
        return std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
    };
    if (!c.real_zone.empty())
        return day_of(
            c.real_zone.local_of(std::chrono::sys_seconds(std::chrono::seconds(t))).time_since_epoch().count());
    // The range is checked before the cast, which would otherwise change larger values.
    if (t >= 0 && t <= INT32_MAX)
        if (const auto d = to_year_month_day(static_cast<int32_t>(t), c.classic_zone))
            return std::chrono::sys_days(*d);
    return day_of(t);
}

}  // namespace datelib::front
