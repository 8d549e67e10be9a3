#include "zone.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "civil.h"

namespace datelib {

namespace {

constexpr bool is_ascii_letter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Three ASCII letters at the front of s, consumed on success.
constexpr bool take_name(std::string_view& s) noexcept
{
    if (s.size() < 3 || !is_ascii_letter(s[0]) || !is_ascii_letter(s[1]) || !is_ascii_letter(s[2]))
        return false;
    s.remove_prefix(3);
    return true;
}

constexpr dst_window compute_window(int64_t year) noexcept
{
    int64_t first;
    if (year <= 1986) {
        const int64_t april30 = civil::days_from_civil(year, 4, 30);
        first = april30 - civil::weekday(april30);
    } else {
        const int64_t april1 = civil::days_from_civil(year, 4, 1);
        first = april1 + (7 - civil::weekday(april1)) % 7;
    }
    const int64_t october31 = civil::days_from_civil(year, 10, 31);
    const int64_t last = october31 - civil::weekday(october31);
    constexpr int64_t day = 86400;
    constexpr int64_t hour = 3600;
    return {first * day + 2 * hour, last * day + 1 * hour};
}

// Every local year a time value can fall in, with a margin of one year each
// side, is looked up instead of computed.
constexpr int64_t first_tabled_year = 1968;
constexpr int64_t last_tabled_year = 2040;

constexpr auto window_table = [] {
    std::array<dst_window, last_tabled_year - first_tabled_year + 1> table{};
    for (int64_t y = first_tabled_year; y <= last_tabled_year; ++y)
        table[static_cast<size_t>(y - first_tabled_year)] = compute_window(y);
    return table;
}();

}  // namespace

std::optional<zone> parse_tz(std::string_view tz) noexcept
{
    std::string_view s = tz;
    if (!take_name(s))
        return std::nullopt;
    if (s.empty())
        return zone{0, false};

    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !is_digit(s[0]))
        return std::nullopt;
    int hours = s[0] - '0';
    s.remove_prefix(1);
    if (!s.empty() && is_digit(s[0])) {
        hours = hours * 10 + (s[0] - '0');  // [0, 99]
        s.remove_prefix(1);
    }
    if (hours > 24)
        return std::nullopt;

    bool has_dst = false;
    if (!s.empty()) {
        if (!take_name(s) || !s.empty())
            return std::nullopt;
        has_dst = true;
    }
    return zone{(negative ? -hours : hours) * 3600, has_dst};
}

zone zone_from_tz(const char* tz, rule_set rules) noexcept
{
    if (tz == nullptr)
        return default_zone(rules);
    // The longest well-formed TZ is 9 characters; reading one more is enough
    // to reject anything longer without scanning it to its end.
    const std::optional<zone> parsed = parse_tz(std::string_view(tz, strnlen(tz, 10)));
    return parsed ? *parsed : default_zone(rules);
}

zone current_zone(rule_set rules) noexcept { return zone_from_tz(std::getenv("TZ"), rules); }

dst_window dst_window_of(int64_t year) noexcept
{
    if (year >= first_tabled_year && year <= last_tabled_year)
        return window_table[static_cast<size_t>(year - first_tabled_year)];
    return compute_window(year);
}

}  // namespace datelib
