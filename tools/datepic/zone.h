// The zone datepic converts in: --tz's text, else the TZ variable's, else
// the rule set's default zone. With datelib-tz a text may also be a POSIX
// rule string or a zone name; without it, the classic grammar alone.
#pragma once

#include <datelib/datelib.hpp>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace datepic {

struct local_zone {
    datelib::zone classic{};     // of the classic rules
    datelib::zone_rules real{};  // not empty: a zone of real rules, in place of `classic`
    std::string problem;         // not empty: the text named no zone, and why
};

// The zone a text names, as datelib-tz's choose_zone reads it (or, built
// without it, parse_tz).
local_zone zone_named(std::string_view text, datelib::rule_set rules);

// The local date of time value t (seconds since 1970) in the zone.
std::chrono::sys_days local_date(int64_t t, const local_zone& z);

}  // namespace datepic
