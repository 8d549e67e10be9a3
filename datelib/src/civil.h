// Civil-day arithmetic on the proleptic Gregorian calendar.
//
// Days are counted from 1970-01-01 (day 0). The conversions are Howard
// Hinnant's era-based algorithms: exact for every date whose day count fits
// in 64 bits, with no table and no loop. Ranges of the intermediates are on
// their lines.
#pragma once

#include <cstdint>

namespace datelib::civil {

struct date {
    int64_t year;
    int month;  // [1, 12]
    int day;    // [1, 31]
};

constexpr bool is_leap(int64_t year) noexcept { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

constexpr int days_in_month(int64_t year, int month) noexcept
{
    // Bit m-1 of 0xad5 is set for the months of 31 days (Jan, Mar, May, Jul,
    // Aug, Oct, Dec).
    return month == 2 ? 28 + (is_leap(year) ? 1 : 0) : 30 + ((0xad5 >> (month - 1)) & 1);
}

// Day count of year-month-day. month in [1, 12], day in [1, 31]; year within
// +-2^40 so that every product below fits in 64 bits.
constexpr int64_t days_from_civil(int64_t year, int month, int day) noexcept
{
    const int64_t y = year - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);                     // [0, 399]
    const auto mp = static_cast<unsigned>(month > 2 ? month - 3 : month + 9);  // [0, 11]
    const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(day) - 1;  // [0, 365]
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                // [0, 146096]
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The date of day count z, for any z within +-2^50.
constexpr date civil_from_days(int64_t z) noexcept
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);                    // [0, 146096]
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
    const unsigned mp = (5 * doy + 2) / 153;                                     // [0, 11]
    const auto day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);             // [1, 31]
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);               // [1, 12]
    const int64_t year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

// 0 for Sunday to 6 for Saturday; 1970-01-01 was a Thursday.
constexpr int weekday(int64_t z) noexcept
{
    const int64_t r = (z + 4) % 7;  // [-6, 6]
    return static_cast<int>(r < 0 ? r + 7 : r);
}

// Floor division and its remainder, for carrying seconds and months whose
// count may be negative.
constexpr int64_t floor_div(int64_t a, int64_t b) noexcept
{
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

constexpr int64_t floor_mod(int64_t a, int64_t b) noexcept { return a - floor_div(a, b) * b; }

}  // namespace datelib::civil
