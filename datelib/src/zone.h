// The local time zone: which rule set is in force, the zone named by TZ, and
// the daylight-saving window of a year.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace datelib {

// The two sets of local-time rules the library is built with. They differ in
// the zone used when TZ names none, in how the reader takes a summer
// midnight (A: daylight time, decided from the calendar; B: standard time)
// and in the white space skipped before a number (A: the six C white-space
// characters; B: space and tab).
enum class rule_set : uint8_t { a, b };

struct zone {
    int32_t west = 0;      // seconds west of UTC, [-86400, 86400]
    bool has_dst = false;  // daylight saving observed

    friend constexpr bool operator==(const zone&, const zone&) = default;
};

constexpr zone default_zone(rule_set rules) noexcept
{
    return rules == rule_set::a ? zone{5 * 3600, true} : zone{8 * 3600, true};
}

// TZ grammar, the whole text and nothing else:
//   tz     = letter{3} [ offset [ letter{3} ] ]
//   offset = [ "+" | "-" ] digit [ digit ]      whole hours west, at most 24
// letter is an ASCII letter of either case. Three letters alone are 0 hours
// west; the daylight name turns daylight saving on. Gives nothing for a text
// of any other form.
std::optional<zone> parse_tz(std::string_view tz) noexcept;
std::optional<zone> parse_tz(const char* tz) noexcept;  // a terminated text

// The zone of a TZ value: parse_tz's, or the rule set's default zone when tz
// is null, empty or malformed.
zone zone_from_tz(const char* tz, rule_set rules) noexcept;

// The zone TZ names now; TZ is read on every call.
zone current_zone(rule_set rules) noexcept;

// Daylight saving of one local year, as local standard seconds since
// 1970-01-01 00:00: it is in force on [begin, end). It begins at 02:00
// standard time on the first Sunday in April (the last Sunday in April up to
// 1986) and ends at 02:00 daylight time, 01:00 standard, on the last Sunday in
// October.
struct dst_window {
    int64_t begin;
    int64_t end;
};

dst_window dst_window_of(int64_t year) noexcept;

// Whether local standard seconds s fall in the daylight-saving window of
// their year.
bool in_dst_window(int64_t s) noexcept;

}  // namespace datelib
