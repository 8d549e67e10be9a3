// The zone a TZ text names, and the local date in a zone. The one place
// that knows whether this build reads zone names and POSIX rule strings.
#pragma once

#include <datelib/datelib.hpp>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace datelib::front {

struct zone_choice {
    zone classic{};       // of the classic rules
    zone_rules real{};    // not empty: a zone of real rules, in place of `classic`
    std::string problem;  // not empty: the text names no zone, and why; `classic` is the default zone
};

// The zone `text` names, as datelib-tz's choose_zone reads it, or, built
// without it, as parse_tz does.
zone_choice zone_named(std::string_view text, rule_set rules);

// The local date of time value t (seconds since 1970) in the zone of c;
// beyond the span of time values in a classic zone, the UTC date: today,
// for a past or future window without one given.
std::chrono::sys_days local_date(int64_t t, const conversion& c) noexcept;

}  // namespace datelib::front
