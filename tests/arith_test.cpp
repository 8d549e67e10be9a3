/*
 * Checks day differences and day shifts on date texts against tables of worked answers, under both
 * rule sets and several TZ settings. Each case sets TZ through a scoped object before calling the
 * library, since the zone decides which instant a midnight is. Where messages matter, the call
 * runs inside a capture of stdout and the messages in it are counted. Failures are checked through
 * the return value and through the output buffer, which has to keep its old text.
 */
#include <gtest/gtest.h>

#include <climits>

#include "c/c_semantics.h"
#include "support.h"

namespace {

using namespace datelib;
using datelib_test::messages_in;
using datelib_test::stdout_of;

// Both rule sets in their default zones, where they read summer midnights
// differently, and in two fixed zones.
const char* const zones[] = {nullptr, "EST5EDT", "CET-1CES", "UTC"};

TEST(Arith, DiffCountsCalendarDays)
{
    struct row {
        const char* first;
        const char* second;
        const char* picture;
        int32_t days;
    };
    // From 5 January to 14 February is 26 + 14 = 40 days. Where clocks go forward between 5
    // January and 5 July, the elapsed time is an hour short of 181 days, so plain division of
    // seconds would give 180. The 365 for AB means it is read as the year 2000.
    static const row table[] = {
        {"01/05/91", "02/14/91", "MM/DD/YY", 40},
        {"02/14/91", "01/05/91", "MM/DD/YY", -40},
        {"01/05/91", "07/05/91", "MM/DD/YY", 181},  // across the spring change
        {"07/05/91", "12/05/91", "MM/DD/YY", 153},  // across the autumn change
        {"910407", "910408", "YYMMDD", 1},
        {"911027", "911028", "YYMMDD", 1},
        {"19991231", "19991231", "YYYYMMDD", 0},
        {"19800101", "20371231", "YYYYMMDD", 21184},
        {"99/02/23", "AB/02/23", "YY/MM/DD", 365},
        // Either date without a time value gives 0.
        {"18991231", "19991231", "YYYYMMDD", 0},
        {"991231", "791231", "YYMMDD", 0},
    };
    for (const rule_set rules : {rule_set::a, rule_set::b})
        for (const char* tz : zones) {
            datelib_test::scoped_tz scoped(tz);
            for (const row& r : table)
                EXPECT_EQ(date_diff_days(r.first, r.second, r.picture, rules), r.days)
                    << r.first << " " << r.second << " TZ=" << (tz ? tz : "(unset)");
        }
}

TEST(Arith, AddWritesTheCalendarDayThatManyDaysLater)
{
    struct row {
        const char* text;
        const char* picture;
        int32_t days;
        const char* written;  // nullptr: status 1, buffer unchanged
    };
    // 1992 is a leap year, so 730 days from 1 January 1991 end on 31 December 1992. Day 00 counts
    // as the day before the 1st. The two shifts of 36525 days would land on 2000-01-01 and
    // 1979-12-31, so they must be refused for their starting date.
    static const row table[] = {
        {"01/01/91", "MM/DD/YY", 730, "12/31/92"},
        {"07/01/91", "MM/DD/YY", 180, "12/28/91"},  // across the autumn change
        {"12/28/91", "MM/DD/YY", -180, "07/01/91"},
        {"03/01/92", "MM/DD/YY", -1, "02/29/92"},
        {"99/02/00", "YY/MM/DD", 0, "99/01/31"},
        {"19750704", "YYYYMMDD", 0, "19750704"},
        {"991231", "YYMMDD", 1, "000101"},
        {"123137", "MMDDYY", 1, "010138"},
        {"99/02/23", "YY/MM/DD", INT32_MAX, nullptr},  // no wrap-around to a plausible date
        {"99/02/23", "YY/MM/DD", INT32_MIN, nullptr},
        {"99/02/23", "YY/MM/DD", 1000000, nullptr},
        {"19800101", "YYYYMMDD", -3652, "19700101"},
        {"19800101", "YYYYMMDD", -3653, nullptr},  // 1969
        {"18991231", "YYYYMMDD", 36525, nullptr},  // no time value: not shifted
        {"12/31/79", "MM/DD/YY", -36525, nullptr},
    };
    for (const rule_set rules : {rule_set::a, rule_set::b})
        for (const char* tz : {"EST5EDT", "UTC"}) {
            datelib_test::scoped_tz scoped(tz);
            for (const row& r : table) {
                // Nine letters and the terminator fill the buffer, so a partial write on failure
                // would show.
                char out[10] = "unchanged";
                int16_t status = -1;
                const std::string printed =
                    stdout_of([&] { status = date_add_days(out, r.text, r.picture, r.days, rules); });
                // A date outside the span is silent: only status 1 tells the caller.
                EXPECT_EQ(messages_in(printed), 0);
                EXPECT_EQ(status, r.written ? 0 : 1) << r.text << " + " << r.days;
                EXPECT_STREQ(out, r.written ? r.written : "unchanged") << r.text << " + " << r.days;
            }
        }
}

// A signed 32-bit time ends at 03:14:07 UTC on 2038-01-19. Midnight UTC that day fits, while
// midnight EST is 05:00 UTC and does not.
TEST(Arith, TheEndOfTheSpanDependsOnTheZone)
{
    char out[10] = "";
    datelib_test::scoped_tz tz("UTC");
    EXPECT_EQ(date_add_days(out, "380118", "YYMMDD", 1, rule_set::a), 0);
    EXPECT_STREQ(out, "380119");
    datelib_test::scoped_tz::set(nullptr);  // 2038-01-19 00:00 EST is past the span
    EXPECT_EQ(date_add_days(out, "380118", "YYMMDD", 1, rule_set::a), 1);
    EXPECT_STREQ(out, "380119");
}

TEST(Arith, AnInvalidPictureIsReportedByBothSteps)
{
    datelib_test::scoped_tz tz(nullptr);
    for (const rule_set rules : {rule_set::a, rule_set::b}) {
        int32_t days = -1;
        // One call gives two messages, as each conversion inside it reports the picture. The
        // starting values of days and status differ from the expected results, so the call must
        // have set them.
        EXPECT_EQ(messages_in(stdout_of([&] { days = date_diff_days("01/05/91", "02/14/91", "mm/dd/yy", rules); })), 2);
        EXPECT_EQ(days, 0);
        char out[10] = "12/31/92";
        int16_t status = 0;
        EXPECT_EQ(messages_in(stdout_of([&] { status = date_add_days(out, "01/01/91", nullptr, 730, rules); })), 2);
        EXPECT_EQ(status, 1);
        EXPECT_STREQ(out, "12/31/92");
    }
}

}  // namespace
