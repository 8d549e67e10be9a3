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

// The Gregorian rule: divisible by 4, except centuries not divisible by
// 400. (The public datelib::is_leap is the same rule; cpp_api.cpp checks
// that they agree.)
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
    if (y >= 0 && y < 4000000) {
        // The same steps in unsigned arithmetic, whose divisions by
        // constants are cheaper; every year a date text can give is here.
        const auto uy = static_cast<uint64_t>(y);
        const uint64_t uera = uy / 400;
        const uint64_t uyoe = uy - uera * 400;                                       // [0, 399]
        const auto ump = static_cast<uint64_t>(month > 2 ? month - 3 : month + 9);   // [0, 11]
        const uint64_t udoy = (153 * ump + 2) / 5 + static_cast<uint64_t>(day) - 1;  // [0, 365]
        const uint64_t udoe = uyoe * 365 + uyoe / 4 - uyoe / 100 + udoy;             // [0, 146096]
        return static_cast<int64_t>(uera * 146097 + udoe) - 719468;
    }
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);                     // [0, 399]
    const auto mp = static_cast<unsigned>(month > 2 ? month - 3 : month + 9);  // [0, 11]
    const unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(day) - 1;  // [0, 365]
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                // [0, 146096]
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Day count of the day-th day of the month-th month (0-based) of year, each
// carried into the next larger unit as far as it goes: day 0 is the last day
// of the month before, month 12 is January of the year after, month -1
// December of the year before. Any int fields keep the sums within 64 bits.
constexpr int64_t days_from_carried(int64_t year, int64_t month0, int64_t day) noexcept;

// civil_from_days for a shifted day count uz = z + 719468 (days from
// 0000-03-01) in the unsigned type U, whose divisions by constants are
// cheaper than signed ones. U must hold uz * 5 + 2.
template <class U> constexpr date civil_from_shifted_days(U uz) noexcept
{
    const U uera = uz / 146097;
    const U udoe = uz - uera * 146097;                                         // [0, 146096]
    const U uyoe = (udoe - udoe / 1460 + udoe / 36524 - udoe / 146096) / 365;  // [0, 399]
    const U udoy = udoe - (365 * uyoe + uyoe / 4 - uyoe / 100);                // [0, 365]
    const U ump = (5 * udoy + 2) / 153;                                        // [0, 11]
    const auto uday = static_cast<int>(udoy - (153 * ump + 2) / 5 + 1);        // [1, 31]
    const int umonth = static_cast<int>(ump < 10 ? ump + 3 : ump - 9);         // [1, 12]
    return {static_cast<int64_t>(uyoe) + static_cast<int64_t>(uera) * 400 + (umonth <= 2 ? 1 : 0), umonth, uday};
}

// The date of day count z, for any z within +-2^50.
constexpr date civil_from_days(int64_t z) noexcept
{
    z += 719468;
    // Every day from 0000-03-01 on takes an unsigned path: 32 bits to the
    // year 5.8 million, 64 bits beyond.
    if (z >= 0 && z < (int64_t{1} << 31))
        return civil_from_shifted_days(static_cast<uint32_t>(z));
    if (z >= 0 && z < (int64_t{1} << 40))
        return civil_from_shifted_days(static_cast<uint64_t>(z));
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

constexpr int64_t floor_div(int64_t a, int64_t b) noexcept;
constexpr int64_t floor_mod(int64_t a, int64_t b) noexcept;

// Floor division and its remainder, for carrying seconds and months whose
// count may be negative.
constexpr int64_t floor_div(int64_t a, int64_t b) noexcept
{
    if (a >= 0 && b > 0)  // the usual case, in cheaper unsigned arithmetic
        return static_cast<int64_t>(static_cast<uint64_t>(a) / static_cast<uint64_t>(b));
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

constexpr int64_t floor_mod(int64_t a, int64_t b) noexcept { return a - floor_div(a, b) * b; }

constexpr int64_t days_from_carried(int64_t year, int64_t month0, int64_t day) noexcept
{
    if (month0 >= 0 && month0 < 12)  // nothing to carry, the usual case
        return days_from_civil(year, static_cast<int>(month0) + 1, 1) + day - 1;
    const int64_t y = year + floor_div(month0, 12);
    const auto month = static_cast<int>(floor_mod(month0, 12)) + 1;  // [1, 12]
    return days_from_civil(y, month, 1) + day - 1;
}

}  // namespace datelib::civil
