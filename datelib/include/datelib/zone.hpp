// Local time: the two rule sets, a zone of the classic rules (whole hours
// west, daylight saving or not) as TZ names it, and a zone of real rules
// (zone_rules: its offset at every instant, as a table of changes).
#pragma once

#if __cplusplus < 202002L
#error "datelib's C++ headers need C++20 (-std=c++20); C programs use <datelib/datelib.h>"
#endif

#include <datelib/export.h>
#include <datelib/result.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace datelib {

// The two sets of local-time rules. They differ in the zone used when TZ
// names none (A: 5 hours west, B: 8 hours west, both with daylight saving),
// in how a summer midnight is read (A: daylight time, decided from the
// calendar; B: standard time) and in the white space skipped before a
// number (A: space, tab, LF, VT, FF, CR; B: space and tab).
enum class rule_set : uint8_t { a, b };

// A local time zone: whole hours west of UTC, and whether daylight saving
// (one hour, first Sunday in April to last Sunday in October; last Sunday in
// April up to 1986) is observed.
// A zone with `west` outside [-86400, 86400] is not valid(): every function
// given one fails (an empty result), as for a date without a time value.
struct zone {
    int32_t west = 0;      // seconds west of UTC, [-86400, 86400]
    bool has_dst = false;  // daylight saving observed

    [[nodiscard]] constexpr bool valid() const noexcept { return west >= -86400 && west <= 86400; }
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
// of any other form, and for a null pointer.
DATELIB_API std::optional<zone> parse_tz(std::string_view tz) noexcept;
DATELIB_API std::optional<zone> parse_tz(const char* tz) noexcept;  // a terminated text, or null

// The zone of a TZ value: parse_tz's, or the rule set's default zone when tz
// is null, empty or malformed.
DATELIB_API zone zone_from_tz(const char* tz, rule_set rules) noexcept;

// The zone TZ names now, read from the environment as getenv("TZ") reads it.
DATELIB_API zone current_zone(rule_set rules) noexcept;

// A zone of real rules: its offset from UTC, in seconds east, at every
// instant, as a table of its changes: `initial` until the first change, and
// from changes[k].at on, up to the next, changes[k].offset. datelib-tz
// (<datelib/tz.hpp>) makes one from a zone name or a POSIX TZ rule string;
// any caller may make one of its own. Instants are std::chrono::sys_seconds
// (UTC, seconds since 1970-01-01 00:00), times on the zone's clock
// std::chrono::local_seconds, so that the two cannot be mixed up.
struct zone_change {
    std::chrono::sys_seconds at;  // the first instant of the new offset
    int32_t offset;               // seconds east of UTC, at most zone_rules::widest_offset either way
};

// It is a value that owns its table (some 5 KB), so a conversion that holds
// one needs nothing else kept alive; copying one copies the table.
class zone_rules {
public:
    // Room for every change a real zone makes from 1969 to 2038 (the most
    // of tzdata's 600 zones make 138; a POSIX rule string at most 140) and
    // a margin.
    static constexpr size_t most_changes = 320;
    // A POSIX offset is at most 24:59:59 either way, and its daylight time
    // an hour more.
    static constexpr int32_t widest_offset = 26 * 3600;
    // The changes a table needs: from this instant (2^25 seconds before
    // 1970, in 1968) to past 2038, where time values end; earlier ones
    // change no time value's local date.
    static constexpr std::chrono::sys_seconds needed_from{std::chrono::seconds{-(int64_t{1} << 25)}};

    // What a local time is in the zone: on the clock once, twice (a change
    // turned it back) or never (a change skipped it).
    enum class local_kind : uint8_t { unique, repeated, skipped };
    struct local_instant {
        std::chrono::sys_seconds at;  // unique: its instant; repeated: the earlier; skipped: the change that skips it
        std::chrono::sys_seconds later;  // repeated: the later instant; otherwise `at`
        local_kind what;
    };

    // No rules: empty().
    constexpr zone_rules() noexcept = default;
    // The rules of `initial` and `changes`; fails with invalid_argument for
    // an offset wider than widest_offset, changes out of order (each after
    // the one before), beyond 2^62 seconds either way, or more than
    // most_changes.
    [[nodiscard]] DATELIB_API static result<zone_rules> make(
        int32_t initial, std::span<const zone_change> changes) noexcept;

    [[nodiscard]] constexpr bool empty() const noexcept { return !made_; }
    [[nodiscard]] constexpr int32_t initial() const noexcept { return initial_; }
    [[nodiscard]] std::span<const zone_change> changes() const noexcept { return {changes_, count_}; }

    // The offset in force at instant t, in seconds east.
    [[nodiscard]] DATELIB_API int32_t offset_at(std::chrono::sys_seconds t) const noexcept;
    // The local time of instant t: t + offset_at(t).
    [[nodiscard]] std::chrono::local_seconds local_of(std::chrono::sys_seconds t) const noexcept
    {
        return std::chrono::local_seconds((t + std::chrono::seconds(offset_at(t))).time_since_epoch());
    }
    // The instant of local time `local`, with its kind; beyond 2^62 seconds
    // either way, that of 2^62.
    [[nodiscard]] DATELIB_API local_instant instant_of(std::chrono::local_seconds local) const noexcept;
    // The first instant of local day `day` (|day| below 2^40 days from
    // 1970-01-01): its midnight, the earlier where a change repeats it, or
    // the change itself where a change skips it.
    [[nodiscard]] std::chrono::sys_seconds first_instant_of(std::chrono::local_days day) const noexcept
    {
        return instant_of(std::chrono::local_seconds(day)).at;
    }

    friend bool operator==(const zone_rules& a, const zone_rules& b) noexcept
    {
        if (a.made_ != b.made_ || a.initial_ != b.initial_ || a.count_ != b.count_)
            return false;
        for (size_t k = 0; k < a.count_; ++k)
            if (a.changes_[k].at != b.changes_[k].at || a.changes_[k].offset != b.changes_[k].offset)
                return false;
        return true;
    }

private:
    // The index: buckets of 2^25 seconds (388 days) from needed_from to
    // past 2038, each holding how many changes come before its first instant.
    static constexpr int bucket_bits = 25;
    static constexpr size_t buckets = 66;

    // The first change after t (seconds since 1970), by the index and a
    // short scan.
    [[nodiscard]] size_t next_change(int64_t t) const noexcept;

    zone_change changes_[most_changes] = {};
    uint16_t before_[buckets] = {};
    uint16_t count_ = 0;
    int32_t initial_ = 0;
    int32_t widest_ = 0;  // the widest offset of this zone, either way
    bool made_ = false;
};

}  // namespace datelib
