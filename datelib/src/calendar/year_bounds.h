// The ranges of years the library's readers and writers hold, as one type,
// with the day counts of their ends.
#pragma once

#include <cstdint>

#include "calendar/civil.h"

namespace datelib {

struct year_bounds {
    int64_t first;
    int64_t last;

    [[nodiscard]] constexpr bool holds(int64_t year) const noexcept { return year >= first && year <= last; }
    // The day counts (from 1970-01-01) of the first and the last day.
    [[nodiscard]] constexpr int64_t first_day() const noexcept { return civil::days_from_civil(first, 1, 1); }
    [[nodiscard]] constexpr int64_t last_day() const noexcept { return civil::days_from_civil(last, 12, 31); }
    [[nodiscard]] constexpr bool holds_day(int64_t day) const noexcept
    {
        return day >= first_day() && day <= last_day();
    }
};

// A date picture's years, read and written: the calendar's 1 to 9999.
inline constexpr year_bounds picture_years{1, 9999};
// The years four digits write, 0 included (the fixed writer's, and
// YYYYMMDD's in to_date).
inline constexpr year_bounds four_digit_years{0, 9999};
// The years of std::chrono::year.
inline constexpr year_bounds chrono_years{-32767, 32767};

}  // namespace datelib
