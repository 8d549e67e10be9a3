// The daylight-saving calendar rule: the window of each local year.
#include "dst_rule.h"

#include <array>

#include "civil.h"

namespace datelib {

namespace {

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
