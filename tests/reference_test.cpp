// Agreement with an independent reference: glibc's mktime and localtime_r,
// with TZ set to a POSIX rule string that models the library's
// daylight-saving rule, over every day from 1970 to 2037.
//
// glibc reads TZ at its own pace (localtime_r does not re-read it), so the
// reference values of each zone and era are computed first with glibc's TZ
// in place, and datelib is checked afterwards with datelib's TZ.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <random>
#include <vector>

#include "c/c_semantics.h"
#include "local_time_model.h"
#include "reference.h"
#include "support.h"

namespace {

using namespace datelib;
using datelib_test::scoped_tz;
using datelib_test::utc_midnight;

using reference_zone = datelib_reference::zone;

// For TZ unset (or malformed) the zone is the rule set's default.
reference_zone resolve(const reference_zone& z, rule_set rules)
{
    if (z.std_name != nullptr)
        return z;
    return rules == rule_set::a ? reference_zone{z.tz, "EST", 5, "EDT"} : reference_zone{z.tz, "PST", 8, "PDT"};
}

// The shared zones, and the text forms that fall back to the default.
const reference_zone defaults[] = {
    {nullptr, nullptr, 0, nullptr},         // unset
    {"Europe/Paris", nullptr, 0, nullptr},  // malformed: the default too
    {"GMT0", "GMT", 0, nullptr},
    {"XXX24", "XXX", 24, nullptr},
};

// The years of each of the library's daylight-saving rules.
struct era {
    int first_year, last_year;
};

const era eras[] = {
    {1970, 1986},  // from the last Sunday in April
    {1987, 2037},  // from the first Sunday in April
};

std::string glibc_tz(const reference_zone& z, const era& e)
{
    return datelib_reference::glibc_tz(z, e.first_year < 1987);
}

int32_t in_span(std::time_t t) { return t >= 0 && t <= INT32_MAX ? static_cast<int32_t>(t) : -1; }

std::string format(const char* picture, int y, int m, int d) { return datelib_reference::text_in(picture, y, m, d); }

const char* const picture_names[] = {"YY/MM/DD", "MM/DD/YY", "YYMMDD", "MMDDYY", "YYYYMMDD"};

// One day's reference: the date, glibc's midnight, and glibc's record of
// moments of the day.
struct day_reference {
    int y, m, d;
    int32_t midnight;
    std::vector<std::pair<int32_t, std::tm>> moments;
};

std::vector<day_reference> glibc_days(const era& e, int is_dst)
{
    std::vector<day_reference> days;
    for (int64_t u = utc_midnight(e.first_year, 1, 1); u < utc_midnight(e.last_year + 1, 1, 1); u += 86400) {
        const auto when = static_cast<std::time_t>(u);
        std::tm utc{};
        gmtime_r(&when, &utc);
        day_reference r{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, -1, {}};
        std::tm local{};
        local.tm_year = utc.tm_year;
        local.tm_mon = utc.tm_mon;
        local.tm_mday = utc.tm_mday;
        local.tm_isdst = is_dst;
        r.midnight = in_span(std::mktime(&local));
        // Moments of the day: around each of its first hours, noon and its
        // last second; on a day whose daylight flag changes, every quarter
        // of an hour from midnight to the next, so that the hour after each
        // change is covered.
        if (r.midnight != -1) {
            const auto record_of = [](int64_t t) {
                const auto moment = static_cast<std::time_t>(t);
                std::tm lt{};
                localtime_r(&moment, &lt);
                return lt;
            };
            const bool changes = record_of(r.midnight).tm_isdst != record_of(int64_t{r.midnight} + 86399).tm_isdst;
            std::vector<int64_t> offsets = {0, 1, 3599, 3600, 7199, 7200, 10799, 10800, 43200, 86399};
            if (changes)
                for (int64_t offset = 900; offset <= 25 * 3600; offset += 900)
                    offsets.push_back(offset);
            for (const int64_t offset : offsets) {
                const int64_t t = int64_t{r.midnight} + offset;
                if (t <= INT32_MAX)
                    r.moments.emplace_back(static_cast<int32_t>(t), record_of(t));
            }
        }
        days.push_back(std::move(r));
    }
    return days;
}

void expect_same_record(const std::tm& ours, const std::tm& theirs, int32_t t)
{
    ASSERT_EQ(ours.tm_year, theirs.tm_year) << t;
    ASSERT_EQ(ours.tm_mon, theirs.tm_mon) << t;
    ASSERT_EQ(ours.tm_mday, theirs.tm_mday) << t;
    ASSERT_EQ(ours.tm_hour, theirs.tm_hour) << t;
    ASSERT_EQ(ours.tm_min, theirs.tm_min) << t;
    ASSERT_EQ(ours.tm_sec, theirs.tm_sec) << t;
    ASSERT_EQ(ours.tm_wday, theirs.tm_wday) << t;
    ASSERT_EQ(ours.tm_yday, theirs.tm_yday) << t;
    ASSERT_EQ(ours.tm_isdst, theirs.tm_isdst) << t;
}

void check_every_day(rule_set rules)
{
    int64_t checks = 0;
    std::vector<reference_zone> zones(std::begin(defaults), std::end(defaults));
    zones.insert(zones.end(), std::begin(datelib_reference::zones), std::end(datelib_reference::zones));
    for (const reference_zone& given : zones) {
        const reference_zone z = resolve(given, rules);
        for (const era& e : eras) {
            SCOPED_TRACE(std::string("TZ=") + (given.tz ? given.tz : "(unset)") + " as " + glibc_tz(z, e) +
                (rules == rule_set::a ? ", rule set A" : ", rule set B"));
            std::vector<day_reference> days;
            {
                scoped_tz glibc(glibc_tz(z, e).c_str());
                days = glibc_days(e, rules == rule_set::a ? -1 : 0);
            }
            scoped_tz ours(given.tz);
            for (const day_reference& day : days) {
                for (const char* picture : picture_names) {
                    const bool four_digits = picture[0] == 'Y' && picture[3] == 'Y';
                    if (!four_digits && day.y < 1980)
                        continue;  // a two-digit 70 to 79 is read as the 2070s
                    const std::string text = format(picture, day.y, day.m, day.d);
                    ASSERT_EQ(date_to_time(text.c_str(), picture, rules), day.midnight) << text;
                    ++checks;
                    char out[10];
                    if (day.midnight != -1) {
                        ASSERT_EQ(time_to_date(out, day.midnight, picture, rules), 0);
                        ASSERT_EQ(text, out);
                        ++checks;
                    }
                }
                const std::string day_text = format("YYYYMMDD", day.y, day.m, day.d);
                for (const auto& [t, theirs] : day.moments) {
                    const std::optional<std::tm> mine = time_to_tm(t, rules);
                    ASSERT_TRUE(mine) << t;
                    expect_same_record(*mine, theirs, t);
                    char out[10];
                    ASSERT_EQ(time_to_date(out, t, "YYYYMMDD", rules), 0);
                    const bool same_day = theirs.tm_mday == day.d && theirs.tm_mon + 1 == day.m;
                    ASSERT_EQ(same_day ? day_text
                                       : format("YYYYMMDD", theirs.tm_year + 1900, theirs.tm_mon + 1, theirs.tm_mday),
                        out);
                    checks += 2;
                }
            }
        }
    }
    std::printf("reference checks against glibc, rule set %c: %lld\n", rules == rule_set::a ? 'A' : 'B',
        static_cast<long long>(checks));
}

TEST(Reference, EveryDayAgreesWithGlibcUnderRuleSetA) { check_every_day(rule_set::a); }
TEST(Reference, EveryDayAgreesWithGlibcUnderRuleSetB) { check_every_day(rule_set::b); }

// Random pairs of dates: the difference and the sum against day counts from
// glibc's timegm.
TEST(Reference, DayArithmeticAgreesWithTheCalendar)
{
    std::mt19937 random(20261222);
    const int64_t first = utc_midnight(1970, 1, 1) / 86400, last = utc_midnight(2037, 12, 31) / 86400;
    std::uniform_int_distribution<int64_t> any_day(first, last);
    std::uniform_int_distribution<int32_t> small(-400, 400);
    int64_t checks = 0;
    for (const rule_set rules : {rule_set::a, rule_set::b})
        for (const char* tz : {static_cast<const char*>(nullptr), "UTC", "CET-1CES", "AAA+12BBB"}) {
            scoped_tz scoped(tz);
            for (int i = 0; i < 4000; ++i) {
                const int64_t a = any_day(random);
                const int64_t b = i % 2 ? any_day(random) : a + small(random);
                const auto date_of = [](int64_t day) {
                    const auto when = static_cast<std::time_t>(day * 86400);
                    std::tm t{};
                    gmtime_r(&when, &t);
                    return format("YYYYMMDD", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
                };
                const std::string ta = date_of(a), tb = date_of(b);
                const int32_t ra = date_to_time(ta.c_str(), "YYYYMMDD", rules);
                const int32_t rb = date_to_time(tb.c_str(), "YYYYMMDD", rules);
                const auto n = static_cast<int32_t>(b - a);
                ASSERT_EQ(date_diff_days(ta.c_str(), tb.c_str(), "YYYYMMDD", rules), ra == -1 || rb == -1 ? 0 : n)
                    << ta << " " << tb;
                char out[10] = "unchanged";
                const int16_t status = date_add_days(out, ta.c_str(), "YYYYMMDD", n, rules);
                if (ra != -1 && rb != -1) {
                    ASSERT_EQ(status, 0) << ta << " + " << n;
                    ASSERT_EQ(tb, out) << ta << " + " << n;
                } else {
                    ASSERT_EQ(status, 1) << ta << " + " << n;
                    ASSERT_STREQ(out, "unchanged");
                }
                checks += 2;
            }
        }
    std::printf("day arithmetic checks: %lld\n", static_cast<long long>(checks));
}

}  // namespace
