#include "zone.h"

#include <array>
#include <cstdlib>

#include "civil.h"

namespace datelib {

namespace {

// ASCII letters of either case: setting bit 5 folds upper case onto lower.
constexpr bool is_ascii_letter(char c) noexcept { return static_cast<unsigned>((c | 0x20) - 'a') < 26; }

constexpr bool is_digit(char c) noexcept { return static_cast<unsigned>(c - '0') < 10; }

// Three ASCII letters at p; each test fails at a terminator, so p is read
// no further than the first character that does not fit.
constexpr bool is_name(const char* p) noexcept
{
    return is_ascii_letter(p[0]) && is_ascii_letter(p[1]) && is_ascii_letter(p[2]);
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

std::optional<zone> parse_tz(const char* tz) noexcept
{
    const char* p = tz;
    if (!is_name(p))
        return std::nullopt;
    p += 3;
    if (*p == '\0')
        return zone{0, false};

    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    if (!is_digit(*p))
        return std::nullopt;
    int hours = *p++ - '0';
    if (is_digit(*p))
        hours = hours * 10 + (*p++ - '0');  // [0, 99]
    if (hours > 24)
        return std::nullopt;

    bool has_dst = false;
    if (*p != '\0') {
        if (!is_name(p) || p[3] != '\0')
            return std::nullopt;
        has_dst = true;
    }
    return zone{(negative ? -hours : hours) * 3600, has_dst};
}

std::optional<zone> parse_tz(std::string_view tz) noexcept
{
    // The longest well-formed text has 9 characters. A terminated copy lets
    // the character-by-character parser serve; an embedded terminator then
    // ends the copy early and so fails to match.
    constexpr size_t longest = 9;
    if (tz.size() > longest)
        return std::nullopt;
    char text[longest + 1] = {};
    for (size_t i = 0; i < tz.size(); ++i) {
        if (tz[i] == '\0')
            return std::nullopt;
        text[i] = tz[i];
    }
    return parse_tz(static_cast<const char*>(text));
}

zone zone_from_tz(const char* tz, rule_set rules) noexcept
{
    if (tz == nullptr)
        return default_zone(rules);
    const std::optional<zone> parsed = parse_tz(tz);
    return parsed ? *parsed : default_zone(rules);
}

zone current_zone(rule_set rules) noexcept { return zone_from_tz(std::getenv("TZ"), rules); }

bool in_dst_window(int64_t s) noexcept
{
    // The year of s, estimated with the mean Gregorian year: the estimate is
    // off only within a few days of a new year, where no window lies, so the
    // window of the estimated year holds s exactly when s is in daylight
    // saving.
    constexpr int64_t mean_year = 31556952;  // 365.2425 days
    const int64_t year = 1970 + civil::floor_div(s, mean_year);
    const dst_window w = dst_window_of(year);
    return s >= w.begin && s < w.end;
}

dst_window dst_window_of(int64_t year) noexcept
{
    if (year >= first_tabled_year && year <= last_tabled_year)
        return window_table[static_cast<size_t>(year - first_tabled_year)];
    return compute_window(year);
}

}  // namespace datelib
