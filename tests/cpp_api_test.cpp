#include <datelib/datelib.hpp>

#include <gtest/gtest.h>

#include <string>

#include "operations.h"
#include "support.h"

namespace {

using datelib::picture;
using datelib::rule_set;

// The C++ interface gives what the C functions give, with failure as an
// empty optional instead of -1 or status 1.
TEST(CppApi, AgreesWithTheCFunctions)
{
    datelib_test::scoped_tz tz("EST5EDT");
    const char* const texts[] = {"99/02/23", "02/23/99", "990223", "022399", "19990223", "99/02/00", "AB/02/23",
        "9902230", "18991231", "", "\n9/02/23", "990299999", "99/02/2300", "380119"};
    for (const rule_set rules : {rule_set::a, rule_set::b}) {
        const datelib::zone z = datelib::current_zone(rules);
        for (const picture p : datelib::all_pictures) {
            const std::string name(datelib::picture_text(p));
            for (const char* text : texts) {
                const int32_t c = datelib::date_to_time(text, name.c_str(), rules);
                const std::optional<int32_t> cpp = datelib::to_time(text, p, z, rules);
                EXPECT_EQ(cpp.value_or(-1), c) << name << " \"" << text << "\"";
                if (!cpp) {
                    EXPECT_FALSE(datelib::convert(text, p, picture::yymmdd, z, rules));
                    continue;
                }
                char out[10];
                ASSERT_EQ(datelib::time_to_date(out, c, name.c_str(), rules), 0);
                EXPECT_EQ(datelib::to_date(*cpp, p, z)->view(), out);
                for (const picture to : datelib::all_pictures)
                    EXPECT_EQ(datelib::convert(text, p, to, z, rules)->view(), datelib::to_date(*cpp, to, z)->view());
            }
        }
    }
}

TEST(CppApi, TheZoneIsResolvedOnce)
{
    datelib_test::scoped_tz tz("UTC");
    const datelib::zone utc = datelib::current_zone(rule_set::a);
    datelib_test::scoped_tz::set("JST-9");
    EXPECT_EQ(datelib::to_time("990223", picture::yymmdd, utc, rule_set::a), 919728000);
    EXPECT_EQ(datelib::zone_from_tz(nullptr, rule_set::b), datelib::default_zone(rule_set::b));
    EXPECT_EQ(datelib::parse_tz(std::string_view("EST5EDT")), (datelib::zone{18000, true}));
}

TEST(CppApi, PicturesTextsAndFailures)
{
    for (const picture p : datelib::all_pictures)
        EXPECT_EQ(datelib::picture_named(datelib::picture_text(p)), p);
    EXPECT_FALSE(datelib::picture_named("yymmdd"));
    EXPECT_FALSE(datelib::picture_named(std::string_view("YYMMDD\0", 7)));

    const datelib::zone utc{0, false};
    // The text ends at its first NUL, as a C string would.
    EXPECT_EQ(datelib::to_time(std::string_view("99\0/02/23", 9), picture::yy_mm_dd, utc, rule_set::a),
        datelib::to_time("99", picture::yy_mm_dd, utc, rule_set::a));
    EXPECT_FALSE(datelib::to_time("9902231234", picture::yymmdd, utc, rule_set::a));
    EXPECT_FALSE(datelib::to_date(-1, picture::yymmdd, utc));

    EXPECT_EQ(datelib::diff_days("01/05/91", "07/05/91", picture::mm_dd_yy, utc, rule_set::a), 181);
    EXPECT_FALSE(datelib::diff_days("01/05/91", "01/05/69", picture::mm_dd_yy, utc, rule_set::a));
    EXPECT_EQ(datelib::add_days("07/01/91", 180, picture::mm_dd_yy, utc, rule_set::b)->view(), "12/28/91");
    EXPECT_FALSE(datelib::add_days("07/01/91", 1 << 30, picture::mm_dd_yy, utc, rule_set::b));
    EXPECT_FALSE(datelib::add_days("07/01/69", 0, picture::mm_dd_yy, utc, rule_set::b));
    EXPECT_TRUE(datelib::is_leap(2000));
    EXPECT_FALSE(datelib::is_leap(1900));
}

}  // namespace
