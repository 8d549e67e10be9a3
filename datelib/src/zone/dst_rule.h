// The daylight-saving calendar rule: the change days of a year and the
// window they make, in line. The zone itself and its TZ grammar (tz.cpp) are
// declared in <datelib/datelib.hpp>.
#pragma once

#include <datelib/datelib.hpp>

#include <array>
#include <cstddef>
#include <cstdint>

#include "calendar/civil.h"

namespace datelib {

// The two Sundays of a year on which the clocks change, as day counts from
// 1970-01-01: daylight saving begins at 02:00 standard time on `spring`, the
// first Sunday in April (the last Sunday in April up to 1986), and ends at
// 02:00 daylight time, 01:00 standard, on `autumn`, the last Sunday in
// October.
struct change_days {
    int64_t spring;
    int64_t autumn;
};

constexpr change_days compute_change_days(int64_t year) noexcept
{
    int64_t spring;
    if (year <= 1986) {
        const int64_t april30 = civil::days_from_civil(year, 4, 30);
        spring = april30 - civil::weekday(april30);
    } else {
        const int64_t april1 = civil::days_from_civil(year, 4, 1);
        spring = april1 + (7 - civil::weekday(april1)) % 7;
    }
    const int64_t october31 = civil::days_from_civil(year, 10, 31);
    return {spring, october31 - civil::weekday(october31)};
}

// Every local year a time value can fall in, with a margin of one year each
// side, is looked up instead of computed.
inline constexpr int64_t first_tabled_year = 1968;
inline constexpr int64_t last_tabled_year = 2040;

// compute(year) for each tabled year.
template <class Compute> constexpr auto table_of_years(Compute compute) noexcept
{
    std::array<decltype(compute(first_tabled_year)), last_tabled_year - first_tabled_year + 1> table{};
    for (int64_t y = first_tabled_year; y <= last_tabled_year; ++y)
        table[static_cast<size_t>(y - first_tabled_year)] = compute(y);
    return table;
}

// table's entry for a tabled year, compute(year) for any other. compute is
// a lambda rather than a function pointer, so that the call is direct.
template <class Table, class Compute>
constexpr auto look_up_year(const Table& table, int64_t year, Compute compute) noexcept
{
    if (year >= first_tabled_year && year <= last_tabled_year)
        return table[static_cast<size_t>(year - first_tabled_year)];
    return compute(year);
}

inline constexpr auto change_day_table = table_of_years(compute_change_days);

constexpr change_days change_days_of(int64_t year) noexcept
{
    return look_up_year(change_day_table, year, [](int64_t y) { return compute_change_days(y); });
}

// Whether the local midnight that starts day `day` of `year` falls in
// daylight saving. The changes come at 02:00, so a midnight is daylight time
// from the day after the spring change to the autumn change day itself.
constexpr bool midnight_in_dst(int64_t day, int64_t year) noexcept
{
    const change_days c = change_days_of(year);
    return c.spring < day && day <= c.autumn;
}

// midnight_in_dst for every day of the tabled years, a bit a day (about
// 3 KB, made when compiled).
class dst_midnight_table {
public:
    static constexpr int64_t first_day = civil::days_from_civil(first_tabled_year, 1, 1);
    static constexpr int64_t days = civil::days_from_civil(last_tabled_year + 1, 1, 1) - first_day;

    // Year by year, the days from its spring change day to its autumn one
    // that midnight_in_dst(day, year) holds of.
    constexpr dst_midnight_table() noexcept
    {
        for (int64_t year = first_tabled_year; year <= last_tabled_year; ++year) {
            const change_days c = change_days_of(year);
            for (int64_t day = c.spring; day <= c.autumn; ++day)
                if (midnight_in_dst(day, year))
                    bits_[index(day) / 64] |= uint64_t{1} << (index(day) % 64);
        }
    }

    // False beyond the tabled years.
    [[nodiscard]] constexpr bool operator[](int64_t day) const noexcept
    {
        const uint64_t k = index(day);  // past the table when day is before it
        return k < static_cast<uint64_t>(days) && ((bits_[k / 64] >> (k % 64)) & 1) != 0;
    }

private:
    static constexpr uint64_t index(int64_t day) noexcept
    {
        return static_cast<uint64_t>(day) - static_cast<uint64_t>(first_day);  // modulo 2^64: no overflow
    }

    std::array<uint64_t, (days + 63) / 64> bits_{};
};

inline constexpr dst_midnight_table dst_midnights{};

// Whether the local midnight that starts day `day` falls in daylight
// saving, for any day count, without its year: from the table for the
// tabled years, and false beyond them, where no midnight lies within a day
// of the span of time values. One test and one load.
constexpr bool midnight_in_dst(int64_t day) noexcept { return dst_midnights[day]; }

static_assert(
    !midnight_in_dst(civil::days_from_civil(2000, 4, 2)) && midnight_in_dst(civil::days_from_civil(2000, 4, 3)));
static_assert(
    midnight_in_dst(civil::days_from_civil(2000, 10, 29)) && !midnight_in_dst(civil::days_from_civil(2000, 10, 30)));

// Daylight saving of one local year, as local standard seconds since
// 1970-01-01 00:00: it is in force on [begin, end).
struct dst_window {
    int64_t begin;
    int64_t end;
};

constexpr dst_window compute_window(int64_t year) noexcept
{
    constexpr int64_t day = 86400;
    constexpr int64_t hour = 3600;
    const change_days c = change_days_of(year);
    return {c.spring * day + 2 * hour, c.autumn * day + 1 * hour};
}

inline constexpr auto window_table = table_of_years(compute_window);

constexpr dst_window dst_window_of(int64_t year) noexcept
{
    return look_up_year(window_table, year, [](int64_t y) { return compute_window(y); });
}

// Whether local standard seconds s fall in the daylight-saving window of
// their year.
constexpr bool in_dst_window(int64_t s) noexcept
{
    // The year of s, estimated with the mean Gregorian year: the estimate is
    // off only within a few days of a new year, where no window lies, so the
    // window of the estimated year holds s exactly when s is in daylight
    // saving.
    constexpr int64_t mean_year = 31556952;  // 365.2425 days
    const dst_window w = dst_window_of(1970 + civil::floor_div(s, mean_year));
    return static_cast<uint64_t>(s - w.begin) < static_cast<uint64_t>(w.end - w.begin);
}

}  // namespace datelib
