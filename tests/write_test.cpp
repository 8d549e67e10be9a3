/*
 * Checks time_to_date from three sides: the text it writes for known moments, what it returns and
 * prints when it refuses, and which bytes it touches. The first two tests run their tables under
 * both rule sets, so each row must hold for either. Each test fixes TZ itself through scoped_tz,
 * so the results do not depend on the environment.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "c/c_semantics.h"
#include "support.h"

namespace {

using namespace datelib;
using datelib_test::messages_in;
using datelib_test::stdout_of;

TEST(Write, TableOfTimeValues)
{
    struct row {
        const char* tz;
        int32_t t;
        const char* picture;
        const char* text;
    };
    // 919746000 is 05:00 UTC on 1999-02-23, midnight five hours west. The rows with TZ unset suit
    // both default zones: INT32_MAX is 03:14:07 UTC on 2038-01-19, still the 18th at five or eight
    // hours west.
    static const row table[] = {
        {"EST5EDT", 919746000, "YY/MM/DD", "99/02/23"}, {"EST5EDT", 919746000, "MM/DD/YY", "02/23/99"},
        {"EST5EDT", 919746000, "YYMMDD", "990223"}, {"EST5EDT", 919746000, "MMDDYY", "022399"},
        {"EST5EDT", 919746000, "YYYYMMDD", "19990223"}, {"UTC", 315532800, "YYYYMMDD", "19800101"},
        {"UTC", 315532800, "YY/MM/DD", "80/01/01"},
        {"UTC", 946684800, "YY/MM/DD", "00/01/01"},  // the last two digits of 2000
        {"UTC", 946684800, "YYYYMMDD", "20000101"},
        {"UTC", 173664000, "YYYYMMDD", "19750704"},  // the full year, not 2075
        {"UTC", 0, "MMDDYY", "010170"}, {"UTC", INT32_MAX, "MM/DD/YY", "01/19/38"},
        {nullptr, INT32_MAX, "MM/DD/YY", "01/18/38"}, {nullptr, 0, "YYYYMMDD", "19691231"},
        {"XXX24", 0, "YY/MM/DD", "69/12/31"}, {"JST-9", 919695600, "YYYYMMDD", "19990223"},  // 15:00 UTC the day before
        {"EST5EDT", 678344400, "MM/DD/YY", "07/01/91"},                                      // 01:00 EDT
        {"EST5EDT", 678340799, "MM/DD/YY", "06/30/91"},                                      // 23:59:59 EDT
    };
    for (const rule_set rules : {rule_set::a, rule_set::b})
        for (const row& r : table) {
            datelib_test::scoped_tz tz(r.tz);
            char out[10];
            EXPECT_EQ(time_to_date(out, r.t, r.picture, rules), 0);
            EXPECT_STREQ(out, r.text) << r.t << " " << r.picture << " TZ=" << (r.tz ? r.tz : "(unset)");
        }
}

TEST(Write, FailuresLeaveTheBufferAlone)
{
    datelib_test::scoped_tz tz(nullptr);
    struct row {
        int32_t t;
        const char* picture;
        int messages;
    };
    // The last row pairs a bad picture with a time value that fails by itself: the message is
    // still expected, so the picture has to be checked even when t is negative.
    static const row table[] = {
        {919746000, "yy/mm/dd", 1},
        {919746000, "YYYY-MM-DD", 1},
        {919746000, nullptr, 1},
        {-1, "YY/MM/DD", 0},
        {INT32_MIN, "YYMMDD", 0},
        {-1, "bad", 1},
    };
    for (const rule_set rules : {rule_set::a, rule_set::b})
        for (const row& r : table) {
            char out[10] = "12/31/92";
            // Starts at the success value, so the 1 expected below can only come from the call.
            int16_t status = 0;
            const std::string printed = stdout_of([&] { status = time_to_date(out, r.t, r.picture, rules); });
            EXPECT_EQ(status, 1) << r.t;
            EXPECT_STREQ(out, "12/31/92") << r.t;
            EXPECT_EQ(messages_in(printed), r.messages) << r.t;
        }
    EXPECT_EQ(time_to_date(nullptr, 919746000, "YYMMDD", rule_set::a), 1);
}

TEST(Write, WritesOnlyTheTextAndItsTerminator)
{
    datelib_test::scoped_tz tz("UTC");
    for (const picture_layout& p : pictures) {
        char guarded[32];
        std::memset(guarded, '#', sizeof guarded);
        // p.text is a view, so it is copied into a string to pass a terminated picture; the
        // temporary lives until the call has returned.
        ASSERT_EQ(time_to_date(guarded + 8, 919728000, std::string(p.text).c_str(), rule_set::a), 0);
        // An eight-character text may change bytes 8 to 16 of guarded, a six-character one bytes 8
        // to 14; the rest must still hold the fill.
        const size_t written = p.text.size() + 1;
        EXPECT_EQ(std::strlen(guarded + 8), p.text.size()) << p.text;
        for (size_t i = 0; i < sizeof guarded; ++i) {
            if (i < 8 || i >= 8 + written) {
                EXPECT_EQ(guarded[i], '#') << p.text << " byte " << i;
            }
        }
    }
}

}  // namespace
