#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "c/c_semantics.h"
#include "support.h"

namespace {

using namespace datelib;
using datelib_test::messages_in;
using datelib_test::stdout_of;
using datelib_test::utc_midnight;

struct ymd {
    int y, m, d;
};

struct read_row {
    const char* picture;
    const char* text;
    std::optional<ymd> date;  // nothing: no time value
    bool canonical;           // the writer gives this text back for the date
};

// Read in a zone 0 hours west without daylight saving, so that each
// expected time value is plain UTC midnight.
const read_row read_table[] = {
    // The five samples, and the same date in every picture.
    {"YY/MM/DD", "99/02/23", ymd{1999, 2, 23}, true},
    {"MM/DD/YY", "02/23/99", ymd{1999, 2, 23}, true},
    {"YYMMDD", "990223", ymd{1999, 2, 23}, true},
    {"MMDDYY", "022399", ymd{1999, 2, 23}, true},
    {"YYYYMMDD", "19990223", ymd{1999, 2, 23}, true},
    // The two-digit window.
    {"YY/MM/DD", "79/01/01", std::nullopt, false},  // 2079
    {"YY/MM/DD", "80/01/01", ymd{1980, 1, 1}, true},
    {"YY/MM/DD", "00/01/01", ymd{2000, 1, 1}, true},
    {"MMDDYY", "123169", std::nullopt, false},  // 2069
    {"MM/DD/YY", "12/31/37", ymd{2037, 12, 31}, true},
    {"YYMMDD", "380119", ymd{2038, 1, 19}, true},
    {"YYMMDD", "380120", std::nullopt, false},
    {"YY/MM/DD", "-1/02/23", ymd{1999, 2, 23}, false},  // -1 is below 80: record year 99
    {"YY/MM/DD", "AB/02/23", ymd{2000, 2, 23}, false},  // no digits: 0
    // The full four-digit year.
    {"YYYYMMDD", "20000101", ymd{2000, 1, 1}, true},
    {"YYYYMMDD", "19991231", ymd{1999, 12, 31}, true},
    {"YYYYMMDD", "19750704", ymd{1975, 7, 4}, true},
    {"YYYYMMDD", "19700101", ymd{1970, 1, 1}, true},
    {"YYYYMMDD", "18991231", std::nullopt, false},
    {"YYYYMMDD", "21000101", std::nullopt, false},
    {"YYYYMMDD", "20380119", ymd{2038, 1, 19}, true},
    // Fixed positions; separators are never looked at.
    {"YY/MM/DD", "99-02-23", ymd{1999, 2, 23}, false},
    {"YY/MM/DD", "99/2/23", ymd{1999, 2, 3}, false},
    {"MM/DD/YY", "02x23y99", ymd{1999, 2, 23}, false},
    // The last field runs to the end of the text; days and months carry.
    {"YYMMDD", "9902230", ymd{1999, 9, 18}, false},
    {"YYMMDD", "990299999", std::nullopt, false},  // day -31073: 1913
    {"YY/MM/DD", "99/02/00", ymd{1999, 1, 31}, false},
    {"MM/DD/YY", "13/01/99", ymd{2000, 1, 1}, false},
    {"MM/DD/YY", "00/01/99", ymd{1998, 12, 1}, false},
    {"MMDDYY", "0101100", ymd{2000, 1, 1}, false},  // year field 100 is 80 or more: 1900 + 100
    // Signs and white space inside a field.
    {"YY/MM/DD", "+9/02/23", ymd{2009, 2, 23}, false},
    {"YY/MM/DD", " 9/02/23", ymd{2009, 2, 23}, false},
    {"YY/MM/DD", "99/02/ 3", ymd{1999, 2, 3}, false},
    {"YY/MM/DD", "99/-1/01", ymd{1998, 11, 1}, false},
    {"YY/MM/DD", "99/02/-1", ymd{1999, 1, 30}, false},
    {"YYMMDD", "99+2+3", ymd{1999, 2, 3}, false},
    // Texts shorter than the layout: a missing field reads 0.
    {"YY/MM/DD", "", ymd{1999, 11, 30}, false},
    {"YY/MM/DD", "99", ymd{1998, 11, 30}, false},
    {"YY/MM/DD", "99/02", ymd{1999, 1, 31}, false},
    {"YYYYMMDD", "197507", ymd{1975, 6, 30}, false},
    {"MM/DD/YY", "02/23/", ymd{2000, 2, 23}, false},
};

TEST(Read, TableOfTextsUnderBothRuleSets)
{
    const zone utc{0, false};
    for (const rule_set rules : {rule_set::a, rule_set::b})
        for (const read_row& r : read_table) {
            SCOPED_TRACE(std::string(r.picture) + " \"" + r.text + "\"");
            const picture_layout& p = *find_picture(r.picture);
            const int32_t t = read_time_value(r.text, p, utc, rules);
            if (!r.date) {
                EXPECT_EQ(t, -1);
                continue;
            }
            EXPECT_EQ(t, utc_midnight(r.date->y, r.date->m, r.date->d));
            if (r.canonical) {
                char out[10];
                ASSERT_TRUE(write_local_date(out, t, p, utc));
                EXPECT_STREQ(out, r.text);
            }
        }
}

TEST(Read, WhiteSpaceBeforeANumberDependsOnTheRuleSet)
{
    const zone utc{0, false};
    const picture_layout& p = *find_picture("YY/MM/DD");
    // A skips the six C white-space characters; B only space and tab, so
    // for B the field below has no digits and reads 0 (the year 2000).
    for (const char* text : {"\n9/02/23", "\v9/02/23", "\f9/02/23", "\r9/02/23"}) {
        EXPECT_EQ(read_time_value(text, p, utc, rule_set::a), utc_midnight(2009, 2, 23)) << int{text[0]};
        EXPECT_EQ(read_time_value(text, p, utc, rule_set::b), utc_midnight(2000, 2, 23)) << int{text[0]};
    }
    EXPECT_EQ(read_number("\t 42", rule_set::b), 42);
    EXPECT_EQ(read_number("99999", rule_set::a), -31073);
    EXPECT_EQ(read_number("-32769", rule_set::a), 32767);
    EXPECT_EQ(read_number("999999999", rule_set::a), -13825);  // 999999999 mod 65536 is 51711
    EXPECT_EQ(read_number("+-1", rule_set::a), 0);
}

TEST(Read, SamplesWithoutTz)
{
    datelib_test::scoped_tz tz(nullptr);
    for (const char* picture : {"YY/MM/DD", "MM/DD/YY", "YYMMDD", "MMDDYY", "YYYYMMDD"}) {
        const read_row& r = *std::find_if(std::begin(read_table), std::end(read_table),
            [&](const read_row& row) { return std::strcmp(row.picture, picture) == 0; });
        EXPECT_EQ(date_to_time(r.text, picture, rule_set::a), 919746000) << picture;
        EXPECT_EQ(date_to_time(r.text, picture, rule_set::b), 919756800) << picture;
    }
    datelib_test::scoped_tz::set("GMT0");
    EXPECT_EQ(date_to_time("99/02/23", "YY/MM/DD", rule_set::a), 919728000);
    EXPECT_EQ(date_to_time("99/02/23", "YY/MM/DD", rule_set::b), 919728000);
}

TEST(Read, FailuresAndTheirMessages)
{
    datelib_test::scoped_tz tz("UTC");
    struct row {
        const char* text;
        const char* picture;
        int messages;
    };
    static const row table[] = {
        {"99/02/23", "yy/mm/dd", 1},
        {"99/02/23", "YY-MM-DD", 1},
        {"99/02/23", "YY/MM/DD ", 1},
        {"99/02/23", " YY/MM/DD", 1},
        {"99/02/23", "YY/MM/D", 1},
        {"99/02/23", "", 1},
        {"99/02/23", nullptr, 1},
        {nullptr, "YY/MM/DD", 0},
        {nullptr, nullptr, 1},
        {"99/02/2300", "YY/MM/DD", 0},  // 10 characters: not a date text
        {"99/02/2300", "yymmdd", 1},
        {"18991231", "YYYYMMDD", 0},
        {"69/12/31", "YY/MM/DD", 0},
    };
    for (const rule_set rules : {rule_set::a, rule_set::b})
        for (const row& r : table) {
            int32_t t = 0;
            const std::string out = stdout_of([&] { t = date_to_time(r.text, r.picture, rules); });
            EXPECT_EQ(t, -1) << (r.text ? r.text : "(null)") << " " << (r.picture ? r.picture : "(null)");
            EXPECT_EQ(messages_in(out), r.messages) << (r.text ? r.text : "(null)");
        }
}

TEST(Read, NeverReadsPastTheTenthByteNorWritesTheText)
{
    datelib_test::scoped_tz tz("UTC");
    // Exactly ten bytes without a terminator: a read past them is caught by
    // AddressSanitizer in the sanitizer build.
    const auto unterminated = std::make_unique<char[]>(10);
    std::memset(unterminated.get(), '9', 10);
    EXPECT_EQ(date_to_time(unterminated.get(), "YYMMDD", rule_set::a), -1);

    const char text[] = "99/02/23";
    char copy[sizeof text];
    std::memcpy(copy, text, sizeof text);
    EXPECT_EQ(date_to_time(copy, "YY/MM/DD", rule_set::a), 919728000);
    EXPECT_EQ(std::memcmp(copy, text, sizeof text), 0);

    // A picture is read no further than it can match.
    const auto long_picture = std::make_unique<char[]>(9);
    std::memcpy(long_picture.get(), "YYYYMMDD!", 9);
    EXPECT_EQ(messages_in(stdout_of([&] { date_to_time("19990223", long_picture.get(), rule_set::a); })), 1);
}

}  // namespace
