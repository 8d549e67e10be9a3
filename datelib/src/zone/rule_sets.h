// What sets the two rule sets apart, in one table: the zone when TZ names
// none, the white space skipped before a number, and how a local time is
// read when the caller does not say whether daylight saving is in force.
#pragma once

#include <datelib/datelib.hpp>

#include <array>
#include <cstddef>

namespace datelib {

struct rule_traits {
    zone default_zone;       // when TZ is unset, empty or malformed
    bool line_space;         // LF, VT, FF and CR are white space too, besides space and tab
    bool dst_from_calendar;  // daylight or standard time is decided from the calendar,
                             // whatever the caller says (a summer midnight is daylight time)
};

// The rule sets, in the order of the enumerators; the public
// default_zone gives each its zone.
inline constexpr std::array<rule_traits, 2> rule_table{{
    {default_zone(rule_set::a), true, true},
    {default_zone(rule_set::b), false, false},
}};

// Chosen rather than indexed, so that a compiler folds a trait read on a
// hot path into a test of the rule set itself.
constexpr const rule_traits& traits_of(rule_set rules) noexcept
{
    return rules == rule_set::a ? rule_table[0] : rule_table[1];
}

}  // namespace datelib
