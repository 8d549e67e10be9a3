// Civil-day arithmetic on the proleptic Gregorian calendar.
//
// Days are counted from 1970-01-01 (day 0). The conversions are exact for
// every date whose day count fits in 64 bits, with no table and no loop:
// Neri and Schneider's for the years of date texts and far beyond, Howard
// Hinnant's era-based ones for the rest. Ranges of the intermediates are on
// their lines.
#pragma once

#include <datelib/datelib.hpp>

#include <cstdint>

namespace datelib::civil {

struct date {
    int64_t year;
    int month;  // [1, 12]
    int day;    // [1, 31]
};

// The Gregorian rule, the public one.
using datelib::is_leap;

// Always inlined: the compiled layouts' paths built for SSSE3 take it too,
// and the compiler inlines into those only what it must.
[[gnu::always_inline]] constexpr int days_in_month(int64_t year, int month) noexcept
{
    // Bit m-1 of 0xad5 is set for the months of 31 days (Jan, Mar, May, Jul,
    // Aug, Oct, Dec).
    return month == 2 ? 28 + (is_leap(year) ? 1 : 0) : 30 + ((0xad5 >> (month - 1)) & 1);
}

// The Neri-Schneider conversions ("Euclidean affine functions and their
// application to calendar algorithms", 2022) in 32-bit unsigned arithmetic:
// the calendar is shifted by 82 eras of 400 years (ns_shift_years) so that
// every count is positive, and each division by a constant is a multiply and
// a shift. They serve years from -32800 to about 2.9 million; Hinnant's
// era-based algorithms serve the rest of 64 bits.
inline constexpr uint32_t ns_shift_years = 400 * 82;
inline constexpr uint32_t ns_shift_days = 719468 + 146097 * 82;  // 0000-03-01 less 82 eras, from 1970-01-01
inline constexpr int64_t ns_first_year = -static_cast<int64_t>(ns_shift_years) + 1;
inline constexpr int64_t ns_last_year = 2900000;  // 1461 * shifted year stays below 2^32
inline constexpr int64_t ns_first_day = -static_cast<int64_t>(ns_shift_days);
inline constexpr int64_t ns_last_day = 1073741823 - static_cast<int64_t>(ns_shift_days);  // 4 * shifted day + 3 < 2^32

// Day count of year-month-day, year in [ns_first_year, ns_last_year]. The
// count is linear in day, so a day past the month's end (up to 31, or more
// while the sum stays in range) carries into the next month.
constexpr int64_t days_from_civil_ns(int64_t year, int month, int day) noexcept
{
    const uint32_t january_or_february = month <= 2 ? 1 : 0;
    const uint32_t y = static_cast<uint32_t>(year + ns_shift_years) - january_or_february;  // [0, 2932800]
    const uint32_t m = static_cast<uint32_t>(month) + 12 * january_or_february;             // [3, 14], from March
    const uint32_t century = y / 100;
    const uint32_t year_days = 1461 * y / 4 - century + century / 4;
    const uint32_t month_days = (979 * m - 2919) / 32;  // days from March 1 to the month's first day
    const uint32_t n = year_days + month_days + static_cast<uint32_t>(day) - 1;
    return static_cast<int64_t>(n) - static_cast<int64_t>(ns_shift_days);
}

// The date of day count z in [ns_first_day, ns_last_day].
constexpr date civil_from_days_ns(int64_t z) noexcept;

// Days from March 1 to the first of each month, January and February
// counted at the end of the year before, as below.
inline constexpr int32_t days_from_march[12] = {306, 337, 0, 31, 61, 92, 122, 153, 184, 214, 245, 275};

// Day count of year 100 * century + year_of_century, each in [0, 99] (a
// date text's own two pairs of digits), month in [1, 12] and day in
// [1, 31], past the month's end carried as in days_from_civil_ns. With the
// century at hand it takes no division: in years that begin on March 1 a
// century has 36524 days and one more every fourth century, and a year
// within it 365 days and one more every fourth year.
constexpr int64_t days_from_century(int century, int year_of_century, int month, int day) noexcept
{
    int c = century;
    int y = year_of_century - (month <= 2 ? 1 : 0);  // January and February end the year before
    if (y < 0) {                                     // in the last year of the century before
        y = 99;
        --c;  // [-1, 99]; >> 2 below is floor division
    }
    const int32_t n = 36524 * c + (c >> 2) + 365 * y + (y >> 2) + days_from_march[month - 1] + day - 1;
    return int64_t{n} - 719468;  // 0000-03-01 to 1970-01-01
}

// Day count of year-month-day. month in [1, 12], day in [1, 31]; year within
// +-2^40 so that every product below fits in 64 bits.
constexpr int64_t days_from_civil(int64_t year, int month, int day) noexcept
{
    if (year >= ns_first_year && year <= ns_last_year)  // every year a date text can give
        return days_from_civil_ns(year, month, day);
    const int64_t y = year - (month <= 2 ? 1 : 0);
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

// The date of the day_of_century-th day ([0, 36524]) of the century of
// the computation that begins on March 1 of first_year: the second step of
// Neri and Schneider's conversion.
constexpr date date_in_century(int64_t first_year, uint32_t day_of_century) noexcept
{
    const uint32_t n2 = 4 * day_of_century + 3;
    const uint64_t p2 = uint64_t{2939745} * n2;
    const auto year_of_century = static_cast<uint32_t>(p2 >> 32);      // [0, 99]
    const auto day_of_year = static_cast<uint32_t>(p2) / 2939745 / 4;  // [0, 365], from March 1
    const uint32_t n3 = 2141 * day_of_year + 197913;
    const uint32_t month = n3 >> 16;            // [3, 14], from March
    const uint32_t day = (n3 & 0xffff) / 2141;  // [0, 30]
    const uint32_t january_or_february = day_of_year >= 306 ? 1 : 0;
    const int64_t year = first_year + year_of_century + january_or_february;
    return {year, static_cast<int>(month - 12 * january_or_february), static_cast<int>(day + 1)};
}

constexpr date civil_from_days_ns(int64_t z) noexcept
{
    const auto n = static_cast<uint32_t>(z + ns_shift_days);  // days from 0000-03-01 less 82 eras
    const uint32_t n1 = 4 * n + 3;
    const uint32_t century = n1 / 146097;
    const uint32_t day_of_century = n1 % 146097 / 4;
    return date_in_century(int64_t{100} * century - ns_shift_years, day_of_century);
}

// The dates of one century of the computation above, the one that begins
// 1968-03-01: within it the second step alone (date_in_century) gives the
// date, for 1968 starts a cycle of four years of which the fourth ends
// with a February 29 (2000 among them), so the first step, the division by
// the 146097 days of 400 years, has nothing to do. It holds every local day
// of a time value, whose years are 1969 to 2038.
inline constexpr int64_t first_day_1968 = -671;  // 1968-03-01
inline constexpr int64_t last_day_1968 = 35853;  // 2068-02-29

// The date of day count z in [first_day_1968, last_day_1968].
constexpr date civil_from_days_1968(int64_t z) noexcept
{
    return date_in_century(1968, static_cast<uint32_t>(z - first_day_1968));
}

// The date of day count z, for any z within +-2^50.
constexpr date civil_from_days(int64_t z) noexcept
{
    if (z >= ns_first_day && z <= ns_last_day)  // years -32800 to about 2.9 million
        return civil_from_days_ns(z);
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
