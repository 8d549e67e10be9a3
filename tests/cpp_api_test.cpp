/*
 * Checks date reading, writing, conversion and day arithmetic by reaching the same answer along
 * different routes. Texts go through a picture to a 32-bit time value or a calendar date and back,
 * and the results are held against the C functions, against <chrono>'s calendar or against fixed
 * values. The zone is passed along as a plain value, whereas the C functions take no zone
 * argument, so a test that compares the two sets TZ before it does anything else. Failure shows up
 * as an empty optional, or as a why code where the reason matters.
 */
#include <datelib/datelib.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <sstream>
#include <string>

#include "c/c_semantics.h"
#include "support.h"

namespace {

using datelib::picture;
using datelib::rule_set;
using std::chrono::year_month_day;

// The C++ interface gives what the C functions give, with failure as an
// empty optional instead of -1 or status 1.
TEST(CppApi, AgreesWithTheCFunctions)
{
    // TZ has to be in place before current_zone is called below, so that both interfaces work in
    // the same zone.
    datelib_test::scoped_tz tz("EST5EDT");
    // Each text is tried in every picture, so most pairs are mismatches on purpose. The list also
    // holds day zero, letters, an empty text, a leading newline and overlong day digits. 380119
    // sits at the 32-bit limit: midnight EST on 19 January 2038 is 05:00 UTC, while the last
    // second that fits is 03:14:07 UTC.
    const char* const texts[] = {"99/02/23", "02/23/99", "990223", "022399", "19990223", "99/02/00", "AB/02/23",
        "9902230", "18991231", "", "\n9/02/23", "990299999", "99/02/2300", "380119"};
    for (const rule_set rules : {rule_set::a, rule_set::b}) {
        const datelib::zone z = datelib::current_zone(rules);
        for (const picture p : datelib::all_pictures) {
            // The copy into a string supplies the terminating NUL that c_str() hands to the C
            // functions.
            const std::string name(datelib::picture_text(p));
            for (const char* text : texts) {
                const int32_t c = datelib::date_to_time(text, name.c_str(), rules);
                const std::optional<int32_t> cpp = datelib::to_time(text, p, z, rules);
                // value_or(-1) maps the empty optional onto the C error value, so one comparison
                // covers both success and failure.
                EXPECT_EQ(cpp.value_or(-1), c) << name << " \"" << text << "\"";
                // Without a time value there is nothing to write back, and the dereferences
                // further down would be undefined.
                if (!cpp) {
                    EXPECT_FALSE(datelib::convert(text, p, picture::yymmdd, z, rules));
                    continue;
                }
                char out[10];
                // ASSERT rather than EXPECT, because out is uninitialized and must not be read if
                // the call fails.
                ASSERT_EQ(datelib::time_to_date(out, c, name.c_str(), rules), 0);
                EXPECT_EQ(datelib::to_date(*cpp, p, z)->view(), out);
                // Converting directly must equal going through the time value by hand.
                for (const picture to : datelib::all_pictures)
                    EXPECT_EQ(datelib::convert(text, p, to, z, rules)->view(), datelib::to_date(*cpp, to, z)->view());
            }
        }
    }
}

// A zone keeps the offset it was resolved with, and a later change of TZ does not reach it.
TEST(CppApi, TheZoneIsResolvedOnce)
{
    datelib_test::scoped_tz tz("UTC");
    const datelib::zone utc = datelib::current_zone(rule_set::a);
    datelib_test::scoped_tz::set("JST-9");
    // 919728000 is 10645 days of 86400 seconds, which is midnight UTC on 23 February 1999. Had the
    // call looked at TZ again, nine hours east would have given 919695600.
    EXPECT_EQ(datelib::to_time("990223", picture::yymmdd, utc, rule_set::a), 919728000);
    EXPECT_EQ(datelib::zone_from_tz(nullptr, rule_set::b), datelib::default_zone(rule_set::b));
    // The offset counts seconds west of UTC, so five hours becomes 18000, and the flag records
    // that a daylight name follows.
    EXPECT_EQ(datelib::parse_tz(std::string_view("EST5EDT")), (datelib::zone{18000, true}));
}

TEST(CppApi, PicturesTextsAndFailures)
{
    for (const picture p : datelib::all_pictures)
        EXPECT_EQ(datelib::picture_named(datelib::picture_text(p)), p);
    // Names are matched with regard to case.
    EXPECT_FALSE(datelib::picture_named("yymmdd"));
    // The explicit length keeps the NUL in the view. A picture name must match over its whole
    // length, unlike a date text, which stops at the NUL.
    EXPECT_FALSE(datelib::picture_named(std::string_view("YYMMDD\0", 7)));

    const datelib::zone utc{0, false};
    // The text ends at its first NUL, as a C string would.
    EXPECT_EQ(datelib::to_time(std::string_view("99\0/02/23", 9), picture::yy_mm_dd, utc, rule_set::a),
        datelib::to_time("99", picture::yy_mm_dd, utc, rule_set::a));
    EXPECT_FALSE(datelib::to_time("9902231234", picture::yymmdd, utc, rule_set::a));
    EXPECT_FALSE(datelib::to_date(-1, picture::yymmdd, utc));

    // The result is the second date minus the first: 26 + 28 + 31 + 30 + 31 + 30 + 5 = 181.
    EXPECT_EQ(datelib::diff_days("01/05/91", "07/05/91", picture::mm_dd_yy, utc, rule_set::a), 181);
    // Year 69 has no time value in either century: 1969 lies before the epoch and 2069 past the
    // 32-bit limit.
    EXPECT_FALSE(datelib::diff_days("01/05/91", "01/05/69", picture::mm_dd_yy, utc, rule_set::a));
    // 30 days remain in July, then 31 + 30 + 31 + 30 bring the count to 152, and 28 more end on 28
    // December.
    EXPECT_EQ(datelib::add_days("07/01/91", picture::mm_dd_yy, 180, utc, rule_set::b)->view(), "12/28/91");
    EXPECT_FALSE(datelib::add_days("07/01/91", picture::mm_dd_yy, 1 << 30, utc, rule_set::b));
    // Adding zero days still needs a start date that has a time value.
    EXPECT_FALSE(datelib::add_days("07/01/69", picture::mm_dd_yy, 0, utc, rule_set::b));
    EXPECT_TRUE(datelib::is_leap(2000));
    EXPECT_FALSE(datelib::is_leap(1900));
}

// date_text as a value of the language: a view, a string, ==, <<.
TEST(CppApi, DateTextIsAValue)
{
    const datelib::zone utc{0, false};
    const datelib::date_text t = *datelib::to_date(919728000, picture::yyyymmdd, utc);
    const std::string_view view = t;
    EXPECT_EQ(view, "19990223");
    EXPECT_EQ(static_cast<std::string>(t), "19990223");
    EXPECT_EQ(t.str(), "19990223");
    EXPECT_TRUE(t == "19990223");
    EXPECT_TRUE("19990223" == t);
    // A text that is only a prefix is not equal.
    EXPECT_FALSE(t == "1999022");
    EXPECT_EQ(t, *datelib::convert("02/23/99", picture::mm_dd_yy, picture::yyyymmdd, utc, rule_set::a));
    std::ostringstream out;
    // The bar shows that nothing, such as padding or a NUL, follows the eight characters.
    out << t << '|';
    EXPECT_EQ(out.str(), "19990223|");
}

// Every day from 1980 through 2079 goes to <chrono> and back in every
// picture, and agrees with <chrono>'s own calendar; YYYYMMDD holds years 0
// to 9999 besides.
TEST(CppApi, ChronoBothWays)
{
    using namespace std::chrono;
    // These hundred years give each two-digit year exactly one meaning, so even the short pictures
    // can be read back without loss.
    const sys_days first = sys_days(year(1980) / January / 1);
    const sys_days last = sys_days(year(2079) / December / 31);
    for (sys_days d = first; d <= last; d += days(1)) {
        const year_month_day ymd(d);
        for (const picture p : datelib::all_pictures) {
            const std::optional<datelib::date_text> text = datelib::to_date(ymd, p);
            ASSERT_TRUE(text) << static_cast<int>(ymd.year());
            EXPECT_EQ(datelib::to_date(d, p), text);
            for (const rule_set rules : {rule_set::a, rule_set::b}) {
                EXPECT_EQ(datelib::to_year_month_day(text->view(), p, rules), ymd) << text->view();
                EXPECT_EQ(datelib::to_sys_days(text->view(), p, rules), d) << text->view();
            }
        }
    }
    // The years a picture cannot read back as themselves are refused.
    struct row {
        year_month_day date;
        picture p;
        const char* text;  // nullptr: nothing
    };
    // In a two-digit picture 1979 would read back as 2079 and 2080 as 1980. The last row is
    // refused for another reason: 1999 has no 29 February.
    const row rows[] = {
        {year(1979) / December / 31, picture::yy_mm_dd, nullptr},
        {year(2080) / January / 1, picture::mmddyy, nullptr},
        {year(1979) / December / 31, picture::yyyymmdd, "19791231"},
        {year(0) / March / 1, picture::yyyymmdd, "00000301"},
        {year(9999) / December / 31, picture::yyyymmdd, "99991231"},
        {year(10000) / January / 1, picture::yyyymmdd, nullptr},
        {year(-1) / January / 1, picture::yyyymmdd, nullptr},
        {year(1999) / February / 29, picture::yyyymmdd, nullptr},
    };
    for (const row& r : rows) {
        const std::optional<datelib::date_text> text = datelib::to_date(r.date, r.p);
        // The message is evaluated only when the check fails, which is when text holds a value, so
        // the dereference is sound.
        if (r.text == nullptr)
            EXPECT_FALSE(text) << text->view();
        else
            EXPECT_EQ(text, r.text);
    }
    // Reading carries as to_time does, also without a time value.
    EXPECT_EQ(datelib::to_year_month_day("99/02/30", picture::yy_mm_dd, rule_set::a), year(1999) / March / 2);
    // 1600 is a leap year because 400 divides it.
    EXPECT_EQ(datelib::to_year_month_day("16000229", picture::yyyymmdd, rule_set::a), year(1600) / February / 29);
    EXPECT_EQ(datelib::to_year_month_day("19691231", picture::yyyymmdd, rule_set::a), year(1969) / December / 31);
    EXPECT_FALSE(datelib::to_year_month_day("9999999999", picture::yyyymmdd, rule_set::a));
    EXPECT_EQ(datelib::to_sys_days("99991231", picture::yyyymmdd, rule_set::a), sys_days(year(9999) / 12 / 31));
}

// Arguments outside their documented range fail, whatever else they are
// given with: a null TZ text, a window outside 1 to 9900, a zone more than
// a day from UTC. (The UndefinedBehaviorSanitizer build runs this table.)
TEST(CppApi, ArgumentsOutsideTheirRangeFail)
{
    const char* const no_tz = nullptr;
    // parse_tz reports a null text as a failure, while zone_from_tz falls back to the default zone
    // of the rule set.
    EXPECT_FALSE(datelib::parse_tz(no_tz));
    EXPECT_EQ(datelib::zone_from_tz(no_tz, rule_set::a), datelib::default_zone(rule_set::a));

    const datelib::date_picture yy(picture::yymmdd);
    const year_month_day date = std::chrono::year(1999) / 2 / 23;
    // The values sit just outside both ends of the range, with the int extremes added to expose
    // overflow in year arithmetic.
    for (const int first : {INT_MIN, -1, 0, 9901, INT_MAX}) {
        SCOPED_TRACE(first);
        EXPECT_FALSE(datelib::window(first).valid());
        EXPECT_EQ(datelib::read_date("990223", yy, first).why, datelib::failure::invalid_argument);
        EXPECT_EQ(datelib::write_date(date, yy, first).why, datelib::failure::invalid_argument);
        // The window is checked even though a four-digit year does not need one.
        EXPECT_EQ(datelib::read_date("19990223", picture::yyyymmdd, datelib::window(first)).why,
            datelib::failure::invalid_argument);
    }
    for (const int first : {1, 1980, 9900})
        EXPECT_TRUE(datelib::window(first).valid()) << first;

    // One second more than a day either way is already too far, and the extremes would overflow if
    // they were negated or added in 32 bits.
    for (const int32_t west : {INT32_MIN, -86401, 86401, INT32_MAX}) {
        SCOPED_TRACE(west);
        for (const bool dst : {false, true}) {
            const datelib::zone z{west, dst};
            EXPECT_FALSE(z.valid());
            for (const picture p : datelib::all_pictures) {
                EXPECT_FALSE(datelib::to_date(0, p, z));
                EXPECT_FALSE(datelib::to_date(919728000, p, z));
                EXPECT_FALSE(datelib::to_date(INT32_MAX, p, z));
            }
            EXPECT_FALSE(datelib::to_time("990223", picture::yymmdd, z, rule_set::a));
            EXPECT_FALSE(datelib::to_time("99/2/23", picture::yy_mm_dd, z, rule_set::b));
            // A bad zone is reported as no_time_value, not as invalid_argument as a bad window is.
            EXPECT_EQ(
                datelib::read_time("990223", picture::yymmdd, z, rule_set::a).why, datelib::failure::no_time_value);
            EXPECT_FALSE(datelib::convert("990223", picture::yymmdd, picture::yyyymmdd, z, rule_set::a));
            EXPECT_FALSE(datelib::convert("99/2/23", picture::yy_mm_dd, picture::yyyymmdd, z, rule_set::a));
            // The offset would cancel out in a difference of days, yet the zone is still refused.
            EXPECT_FALSE(datelib::diff_days("990223", "990224", picture::yymmdd, z, rule_set::a));
            EXPECT_FALSE(datelib::add_days("990223", picture::yymmdd, 1, z, rule_set::a));
            EXPECT_FALSE(datelib::to_year_month_day(919728000, z));
            EXPECT_EQ(datelib::to_time(date, z, rule_set::a).why, datelib::failure::no_time_value);
        }
    }
    // The ends of the range are valid.
    EXPECT_EQ(datelib::to_date(0, picture::yyyymmdd, datelib::zone{86400, false}), "19691231");
    // A full day west puts second 0 at midnight on 31 December 1969, and a full day east at
    // midnight on 2 January 1970.
    EXPECT_EQ(datelib::to_date(0, picture::yyyymmdd, datelib::zone{-86400, true}), "19700102");
}

}  // namespace
