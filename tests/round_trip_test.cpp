#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include "c/c_semantics.h"
#include "reference.h"
#include "support.h"

namespace {

using namespace datelib;

// Every day from 1980-01-01 to 2037-12-31, in every picture, both rule sets
// and several zones: the text reads to a local midnight one day after the
// previous one, and writes back as itself.
TEST(RoundTrip, EveryDayThroughEveryPicture)
{
    const char* const zones[] = {nullptr, "UTC", "EST5EDT", "PST8PDT", "CET-1CES", "JST-9", "XXX12YYY", "XXX-12"};
    for (const rule_set rules : {rule_set::a, rule_set::b})
        for (const char* tz : zones) {
            datelib_test::scoped_tz scoped(tz);
            SCOPED_TRACE(std::string("TZ=") + (tz ? tz : "(unset)") + (rules == rule_set::a ? " A" : " B"));
            for (const picture_layout& p : pictures) {
                int32_t previous = -1;
                const char* picture = p.text.data();  // the table's texts are literals, so terminated
                for (int64_t u = datelib_test::utc_midnight(1980, 1, 1); u <= datelib_test::utc_midnight(2037, 12, 31);
                     u += 86400) {
                    const auto when = static_cast<std::time_t>(u);
                    std::tm day{};
                    gmtime_r(&when, &day);
                    const std::string text =
                        datelib_reference::text_in(p.text, day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
                    const int32_t t = date_to_time(text.c_str(), picture, rules);
                    ASSERT_NE(t, -1) << text;
                    if (previous != -1) {
                        const int32_t step = t - previous;
                        ASSERT_TRUE(step == 86400 || step == 82800 || step == 90000) << text << " " << step;
                    }
                    previous = t;
                    char out[10];
                    ASSERT_EQ(time_to_date(out, t, picture, rules), 0) << text;
                    ASSERT_EQ(text, out);
                    ASSERT_EQ(date_diff_days(text.c_str(), text.c_str(), picture, rules), 0);
                }
            }
        }
}

}  // namespace
