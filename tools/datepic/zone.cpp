// The zone of a run, and the local date in it.
#include "zone.h"

#ifdef DATELIB_HAS_TZ
#include <datelib/tz.hpp>
#endif

#include <climits>
#include <optional>

namespace datepic {

// A text that names no zone still yields a usable result: `classic` holds the rule set's default
// zone and `problem` says why, so callers must look at `problem` to notice.
local_zone zone_named(std::string_view text, datelib::rule_set rules)
{
    local_zone z;
#ifdef DATELIB_HAS_TZ
    const datelib::chosen_zone chosen = datelib::choose_zone(text, rules);
    z.classic = chosen.classic;
    z.real = chosen.rules;
    z.problem = chosen.problem;
#else
    const std::optional<datelib::zone> classic = datelib::parse_tz(text);
    z.classic = classic ? *classic : datelib::default_zone(rules);
    if (!classic)
        z.problem = "not of the classic form (this datepic is built without zone names and POSIX rule strings)";
#endif
    return z;
}

std::chrono::sys_days local_date(int64_t t, const local_zone& z)
{
    // Floor, not truncation, keeps times before 1970 on the right day: -1 gives 1969-12-31, where
    // division toward zero would give 1970-01-01.
    const auto day_of = [](int64_t seconds) {
        return std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
    };
    if (!z.real.empty())
        return day_of(z.real.local_of(t));
    // The range test comes before the cast, which would change a larger value: 2147483648 skips
    // the classic rules.
    if (t >= 0 && t <= INT32_MAX)
        if (const auto d = datelib::to_year_month_day(static_cast<int32_t>(t), z.classic))
            return std::chrono::sys_days(*d);
    // Beyond the span of time values: the UTC date.
    return day_of(t);
}

}  // namespace datepic
