#include "calendar/civil.h"

#include <gtest/gtest.h>

#include "c/c_semantics.h"
#include "reference.h"

namespace {

using namespace datelib;

// Walk day by day from 1600-03-01 to 2400-12-31 with a plain calendar that
// counts month lengths, and check both conversions and the weekday at every
// step, and the conversion of the century from 1968 within it.
TEST(Civil, AgreesWithADayByDayCalendar)
{
    int y = 1600, m = 3, d = 1;
    int64_t z = civil::days_from_civil(y, m, d);
    int wd = civil::weekday(z);
    for (; y <= 2400; ++z) {
        ASSERT_EQ(civil::days_from_civil(y, m, d), z) << y << '-' << m << '-' << d;
        const civil::date back = civil::civil_from_days(z);
        ASSERT_EQ(back.year, y);
        ASSERT_EQ(back.month, m);
        ASSERT_EQ(back.day, d);
        if (z >= civil::first_day_1968 && z <= civil::last_day_1968) {
            const civil::date from_1968 = civil::civil_from_days_1968(z);
            ASSERT_EQ(from_1968.year, y);
            ASSERT_EQ(from_1968.month, m);
            ASSERT_EQ(from_1968.day, d);
        }
        ASSERT_EQ(civil::weekday(z), wd);
        wd = (wd + 1) % 7;
        if (++d > datelib_reference::month_days(y, m)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
}

// days_from_century, with its century and year of century, against the
// same plain calendar over every day of years 0 to 9999; and a day 31 in
// every month, carried into the next.
TEST(Civil, CenturyAndYearGiveTheDayCount)
{
    int64_t z = civil::days_from_civil(0, 1, 1);
    for (int y = 0; y <= 9999; ++y)
        for (int m = 1; m <= 12; ++m) {
            const int length = datelib_reference::month_days(y, m);
            ASSERT_EQ(civil::days_from_century(y / 100, y % 100, m, 31), z + 30) << y << '-' << m << "-31";
            for (int d = 1; d <= length; ++d, ++z)
                ASSERT_EQ(civil::days_from_century(y / 100, y % 100, m, d), z) << y << '-' << m << '-' << d;
        }
    EXPECT_EQ(z, civil::days_from_civil(10000, 1, 1));
}

TEST(Civil, AnchorsAndFarYears)
{
    EXPECT_EQ(civil::days_from_civil(1970, 1, 1), 0);
    EXPECT_EQ(civil::weekday(0), 4);  // Thursday
    EXPECT_EQ(civil::days_from_civil(2000, 3, 1), 11017);
    EXPECT_EQ(civil::days_from_civil(1969, 12, 31), -1);
    EXPECT_EQ(civil::weekday(-1), 3);
    for (const int64_t year : {-1000000000LL, -1LL, 0LL, 1LL, 1000000000LL}) {
        const civil::date d = civil::civil_from_days(civil::days_from_civil(year, 2, 29));
        EXPECT_EQ(d.year, year);
        EXPECT_EQ(d.month, civil::is_leap(year) ? 2 : 3);
    }
}

// Where the conversions change algorithm (the ends of the Neri-Schneider
// range), consecutive day counts are consecutive dates and each converts
// back: a wrong constant at either end shows as a jump or a mismatch.
TEST(Civil, AlgorithmsMeetAtTheirBoundaries)
{
    const auto next = [](civil::date d) {
        if (d.day < civil::days_in_month(d.year, d.month))
            return civil::date{d.year, d.month, d.day + 1};
        return d.month < 12 ? civil::date{d.year, d.month + 1, 1} : civil::date{d.year + 1, 1, 1};
    };
    for (const int64_t boundary : {civil::ns_first_day, civil::ns_last_day,
             civil::days_from_civil(civil::ns_first_year, 3, 1), civil::days_from_civil(civil::ns_last_year, 12, 31)})
        for (int64_t z = boundary - 800; z < boundary + 800; ++z) {
            const civil::date d = civil::civil_from_days(z);
            const civil::date after = civil::civil_from_days(z + 1);
            const civil::date expected = next(d);
            ASSERT_EQ(after.year, expected.year) << z;
            ASSERT_EQ(after.month, expected.month) << z;
            ASSERT_EQ(after.day, expected.day) << z;
            ASSERT_EQ(civil::days_from_civil(d.year, d.month, d.day), z) << d.year << '-' << d.month << '-' << d.day;
        }
}

TEST(Civil, LeapYearsAreGregorian)
{
    struct row {
        int16_t year;
        int16_t leap;
    };
    static constexpr row table[] = {
        {1993, 0},
        {1992, 1},
        {1900, 0},
        {2000, 1},
        {2100, 0},
        {2400, 1},
        {1970, 0},
        {2038, 0},
        {0, 1},
        {-4, 1},
        {-100, 0},
        {32767, 0},
    };
    for (const row& r : table)
        EXPECT_EQ(is_leap_year(r.year), r.leap) << r.year;
}

}  // namespace
