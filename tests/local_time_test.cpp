/*
 * Checks the conversions between 32-bit time values and std::tm records, in both directions and
 * under both rule sets. Rule set A finds daylight saving from the date and time alone, while rule
 * set B believes the record's tm_isdst, so the same record can give two moments an hour apart.
 * Most tests pass a zone explicitly and do not depend on the environment; the last one uses the
 * overloads without a zone, which look at TZ at the time of the call. Failure is -1 in one
 * direction and an empty optional in the other.
 */
#include "local_time_model.h"

#include <gtest/gtest.h>

#include <climits>

#include "support.h"

namespace {

using namespace datelib;
using datelib_test::utc_midnight;

// The offset counts seconds west of UTC, so 18000 is five hours behind; zones to the east are
// negative.
constexpr zone eastern{18000, true};

// Takes calendar numbers and shifts them to the offsets of std::tm, so 1999 and 2 become 99 and 1.
// Nothing is checked or carried: month 13 goes in as tm_mon 12, which the tests of carrying rely
// on.
std::tm record(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int is_dst = 0)
{
    std::tm r{};
    r.tm_year = year - 1900;
    r.tm_mon = month - 1;
    r.tm_mday = day;
    r.tm_hour = hour;
    r.tm_min = minute;
    r.tm_sec = second;
    r.tm_isdst = is_dst;
    return r;
}

// The second before, the second of and the second after each change, in
// both directions, over the eras of the rule.
TEST(LocalTime, StepsAcrossEachDaylightSavingChange)
{
    struct row {
        int year;
        int begin_day;  // April
        int end_day;    // October
    };
    // Daylight time begins on the last Sunday of April up to 1986 and on the first from 1987; it
    // ends on the last Sunday of October throughout.
    static constexpr row table[] = {
        {1970, 26, 25},
        {1986, 27, 26},
        {1987, 5, 25},
        {1991, 7, 27},
        {1999, 4, 31},
        {2037, 5, 25},
    };
    for (const row& r : table) {
        SCOPED_TRACE(r.year);
        // 02:00 EST is 07:00 UTC; 02:00 EDT is 06:00 UTC.
        const auto begin = static_cast<int32_t>(utc_midnight(r.year, 4, r.begin_day) + 7 * 3600);
        const auto end = static_cast<int32_t>(utc_midnight(r.year, 10, r.end_day) + 6 * 3600);
        struct step {
            int32_t t;
            int hour, minute, second, is_dst;
        };
        // In spring the clock goes from 01:59:59 to 03:00:00; in autumn it goes from 01:59:59 back
        // to 01:00:00, with the flag as the one difference between the two passes.
        const step steps[] = {
            {begin - 1, 1, 59, 59, 0},
            {begin, 3, 0, 0, 1},
            {begin + 1, 3, 0, 1, 1},
            {end - 1, 1, 59, 59, 1},
            {end, 1, 0, 0, 0},
            {end + 1, 1, 0, 1, 0},
        };
        for (const step& s : steps) {
            const std::optional<std::tm> lt = time_to_tm(s.t, eastern);
            ASSERT_TRUE(lt);
            EXPECT_EQ(lt->tm_hour, s.hour) << s.t;
            EXPECT_EQ(lt->tm_min, s.minute) << s.t;
            EXPECT_EQ(lt->tm_sec, s.second) << s.t;
            EXPECT_EQ(lt->tm_isdst, s.is_dst) << s.t;
            // Rule set A finds the moment from the date and time alone; in the
            // hour repeated in autumn it takes the daylight one.
            std::tm back = *lt;
            back.tm_isdst = -1;
            // From end on, the clock shows 01:00 to 01:59 a second time. Without the flag A takes
            // the first pass, so for end itself it gives end - 3600.
            const bool repeated = s.t >= end && s.t < end + 3600;
            EXPECT_EQ(tm_to_time(back, eastern, rule_set::a), repeated ? s.t - 3600 : s.t);
            // Rule set B follows the record's daylight flag.
            EXPECT_EQ(tm_to_time(*lt, eastern, rule_set::b), s.t);
        }
        // The changes fall on Sundays.
        EXPECT_EQ(time_to_tm(begin, eastern)->tm_wday, 0);
        EXPECT_EQ(time_to_tm(end, eastern)->tm_wday, 0);
    }
}

TEST(LocalTime, SummerMidnightDependsOnTheRuleSet)
{
    // 1 July 1991 in EST5EDT: 04:00 UTC under A (daylight), 05:00 under B.
    const int64_t utc = utc_midnight(1991, 7, 1);
    EXPECT_EQ(tm_to_time(record(1991, 7, 1), eastern, rule_set::a), utc + 4 * 3600);
    const int32_t b = tm_to_time(record(1991, 7, 1), eastern, rule_set::b);
    EXPECT_EQ(b, utc + 5 * 3600);
    const std::tm shown = *time_to_tm(b, eastern);
    EXPECT_EQ(shown.tm_mday, 1);
    // B took the zero flag as standard time, so its midnight is shown as 01:00 once daylight time
    // is applied.
    EXPECT_EQ(shown.tm_hour, 1);
    EXPECT_EQ(shown.tm_isdst, 1);
    // Rule set B honours an explicit daylight flag; A never reads it.
    EXPECT_EQ(tm_to_time(record(1991, 7, 1, 0, 0, 0, 1), eastern, rule_set::b), utc + 4 * 3600);
    EXPECT_EQ(tm_to_time(record(1991, 1, 1, 0, 0, 0, 1), eastern, rule_set::a), utc_midnight(1991, 1, 1) + 5 * 3600);
    // Midnight of the changeover days: standard on the spring Sunday, daylight
    // on the autumn one.
    EXPECT_EQ(tm_to_time(record(1991, 4, 7), eastern, rule_set::a), utc_midnight(1991, 4, 7) + 5 * 3600);
    EXPECT_EQ(tm_to_time(record(1991, 4, 8), eastern, rule_set::a), utc_midnight(1991, 4, 8) + 4 * 3600);
    EXPECT_EQ(tm_to_time(record(1991, 10, 27), eastern, rule_set::a), utc_midnight(1991, 10, 27) + 4 * 3600);
    EXPECT_EQ(tm_to_time(record(1991, 10, 28), eastern, rule_set::a), utc_midnight(1991, 10, 28) + 5 * 3600);
}

TEST(LocalTime, MktimeCarriesEveryField)
{
    const zone utc{0, false};
    struct row {
        std::tm given;
        int y, m, d;
        int64_t seconds;
    };
    // Month -11 is tm_mon -12, a whole year back to January 1998. Day 230 of February is day 31 +
    // 230 = 261 of 1999, 18 September. 25:61:61 carries a day and leaves 02:02:01.
    const row table[] = {
        {record(1999, 3, 0), 1999, 2, 28, 0},
        {record(2000, 3, 0), 2000, 2, 29, 0},
        {record(1999, 13, 1), 2000, 1, 1, 0},
        {record(1999, 0, 1), 1998, 12, 1, 0},
        {record(1999, -11, 1), 1998, 1, 1, 0},
        {record(1999, -12, 1), 1997, 12, 1, 0},
        {record(1999, 2, 230), 1999, 9, 18, 0},
        {record(1999, 1, 1, 25, 61, 61), 1999, 1, 2, 3600 + 62 * 60 + 1},
        {record(1999, 1, 1, -1), 1998, 12, 31, 23 * 3600},
    };
    for (const row& r : table)
        EXPECT_EQ(tm_to_time(r.given, utc, rule_set::a), utc_midnight(r.y, r.m, r.d) + r.seconds)
            << r.y << '-' << r.m << '-' << r.d;
}

TEST(LocalTime, TheSpanIsTheSameUnderBothRuleSets)
{
    const zone utc{0, false}, cet{-3600, false};
    for (const rule_set rules : {rule_set::a, rule_set::b}) {
        EXPECT_EQ(tm_to_time(record(1970, 1, 1), utc, rules), 0);
        EXPECT_EQ(tm_to_time(record(1969, 12, 31, 23, 59, 59), utc, rules), -1);
        EXPECT_EQ(tm_to_time(record(1970, 1, 1), cet, rules), -1);  // 23:00 UTC the day before
        EXPECT_EQ(tm_to_time(record(1970, 1, 1), eastern, rules), 18000);
        EXPECT_EQ(tm_to_time(record(2038, 1, 19, 3, 14, 7), utc, rules), INT32_MAX);
        EXPECT_EQ(tm_to_time(record(2038, 1, 19, 3, 14, 8), utc, rules), -1);
        // Midnight in this zone is 05:00 UTC, later than 03:14:07, the last second that fits.
        EXPECT_EQ(tm_to_time(record(2038, 1, 19), eastern, rules), -1);
    }
    EXPECT_FALSE(time_to_tm(-1, utc));
    EXPECT_FALSE(time_to_tm(INT32_MIN, utc));
    const std::tm last = *time_to_tm(INT32_MAX, eastern);
    EXPECT_EQ(last.tm_year, 138);
    EXPECT_EQ(last.tm_mon, 0);
    EXPECT_EQ(last.tm_mday, 18);
    EXPECT_EQ(last.tm_hour, 22);
    EXPECT_EQ(last.tm_yday, 17);
    // West of UTC by a whole day, the first second is still 1969 locally.
    EXPECT_EQ(time_to_tm(0, zone{86400, false})->tm_year, 69);
}

TEST(LocalTime, ExtremeFieldsGiveMinusOneWithoutOverflow)
{
    for (int std::tm::*f :
        {&std::tm::tm_year, &std::tm::tm_mon, &std::tm::tm_mday, &std::tm::tm_hour, &std::tm::tm_min, &std::tm::tm_sec})
        for (const int v : {INT_MAX, INT_MIN}) {
            std::tm extreme = record(1999, 1, 1);
            // Even seconds, the smallest unit, leave the span: 2147483647 of them after 1999 end
            // in 2067, and as many before it in 1930.
            extreme.*f = v;
            EXPECT_EQ(tm_to_time(extreme, eastern, rule_set::a), -1);
        }
}

TEST(LocalTime, ReadsTzOnEveryCall)
{
    datelib_test::scoped_tz tz("UTC");
    const std::tm r = record(1999, 2, 23);
    EXPECT_EQ(tm_to_time(r, rule_set::a), 919728000);
    // With TZ unset each rule set falls back on its own zone: A is 18000 seconds behind UTC and B
    // 28800.
    datelib_test::scoped_tz::set(nullptr);
    EXPECT_EQ(tm_to_time(r, rule_set::a), 919746000);
    EXPECT_EQ(tm_to_time(r, rule_set::b), 919756800);
    EXPECT_EQ(time_to_tm(919746000, rule_set::b)->tm_hour, 21);  // 22 February, PST
    datelib_test::scoped_tz::set("JST-9");
    EXPECT_EQ(time_to_tm(919746000, rule_set::b)->tm_hour, 14);
}

}  // namespace
