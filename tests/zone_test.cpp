/*
 * Checks how a TZ text becomes a zone (seconds west of UTC and a daylight flag) and when daylight
 * time starts and ends. The parser is held first to a hand-written table, then to a plain model
 * over a full sweep of short texts. Further tests cover the default taken when a text does not
 * parse and the re-reading of TZ at each call. The last two check the daylight windows against
 * known dates and then the moment lookup against those windows, so a lookup failure is best read
 * after the window test.
 */
#include "zone/dst_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "calendar/civil.h"
#include "support.h"

namespace {

using namespace datelib;

// Offsets count west as positive, as POSIX writes them: EST5 is 5 * 3600 = 18000 and JST-9 is
// -32400.
TEST(Zone, ParsesTheGrammar)
{
    struct row {
        const char* tz;
        std::optional<zone> expected;
    };
    const row table[] = {
        {"UTC", zone{0, false}},
        {"GMT", zone{0, false}},
        {"utc", zone{0, false}},
        {"EST5", zone{18000, false}},
        {"EST5EDT", zone{18000, true}},
        {"EST+5EDT", zone{18000, true}},
        {"EST05EDT", zone{18000, true}},
        {"PST8PDT", zone{28800, true}},
        {"CET-1CEST", std::nullopt},  // the daylight name has four letters
        {"CET-1CES", zone{-3600, true}},
        {"JST-9", zone{-32400, false}},
        {"XXX24", zone{86400, false}},
        {"XXX-24YYY", zone{-86400, true}},
        {"UTC0", zone{0, false}},
        {"", std::nullopt},
        {"Europe/Paris", std::nullopt},
        {"EST5EDT,M3.2.0,M11.1.0", std::nullopt},
        {"EST25", std::nullopt},
        {"EST123", std::nullopt},
        {"ES5", std::nullopt},
        {"EST+", std::nullopt},
        {"EST5ED", std::nullopt},
        {"EST5EDTX", std::nullopt},
        {"ESTEDT", std::nullopt},
        {"EST 5", std::nullopt},
        {"EST5 ", std::nullopt},
        {":EST5", std::nullopt},
        {"E5T5", std::nullopt},
        {"\xc9ST5", std::nullopt},
    };
    for (const row& r : table)
        EXPECT_EQ(parse_tz(r.tz), r.expected) << '"' << r.tz << '"';
}

// The grammar read plainly from a std::string: three ASCII letters, an
// optional sign, one or two digits of at most 24 hours, then nothing or
// three letters more.
std::optional<zone> tz_model(const std::string& s)
{
    // Plain ranges rather than isalpha, whose answer depends on the locale and which is undefined
    // for a negative char such as \xc9.
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (s.size() < 3 || !letter(s[0]) || !letter(s[1]) || !letter(s[2]))
        return std::nullopt;
    // A bare name means offset 0 whatever its letters, so EST alone gives the same zone as UTC.
    if (s.size() == 3)
        return zone{0, false};
    size_t i = 3;
    const int sign = s[i] == '-' ? -1 : 1;
    if (s[i] == '-' || s[i] == '+')
        ++i;
    size_t end = i;
    // Stops after two digits: EST123 reads 12 and leaves "3", which the suffix check below
    // refuses.
    while (end < s.size() && end - i < 2 && digit(s[end]))
        ++end;
    // Refuses "EST+" and "ESTEDT", and keeps std::stoi from an empty string, on which it throws.
    if (end == i)
        return std::nullopt;
    const int hours = std::stoi(s.substr(i, end - i));
    if (hours > 24)
        return std::nullopt;
    const int west = sign * hours * 3600;
    if (end == s.size())
        return zone{west, false};
    // The length is tested first, so the three indexes stay inside the text.
    if (s.size() - end == 3 && letter(s[end]) && letter(s[end + 1]) && letter(s[end + 2]))
        return zone{west, true};
    return std::nullopt;
}

TEST(Zone, EveryShortTextAsTheGrammarSays)
{
    // Every text of up to 8 characters from letters, two digits that make
    // offsets above and below 24 hours, both signs and another character.
    constexpr std::string_view alphabet = "E25+-/";
    std::string text;
    long checked = 0;
    // The lambda takes itself as a parameter because it cannot name itself, and returns void
    // because ASSERT_EQ needs that.
    const auto sweep = [&](auto& self, size_t length) -> void {
        if (text.size() == length) {
            ASSERT_EQ(parse_tz(text.c_str()), tz_model(text)) << '"' << text << '"';
            ++checked;
            return;
        }
        for (char c : alphabet) {
            text.push_back(c);
            self(self, length);
            text.pop_back();
            // A failed ASSERT_EQ leaves only the innermost call, so each level checks and unwinds
            // too.
            if (HasFatalFailure())
                return;
        }
    };
    for (size_t length = 0; length <= 8 && !HasFatalFailure(); ++length)
        sweep(sweep, length);
    // Proves that the sweep skipped nothing: (6^9 - 1) / 5 = 2015539.
    EXPECT_EQ(checked, 2015539);  // 6^0 + ... + 6^8
}

TEST(Zone, FallsBackToTheRuleSetsDefault)
{
    const zone a{18000, true}, b{28800, true};
    for (const char* tz : {static_cast<const char*>(nullptr), "", "Europe/Paris", "EST25", "UTC0UTC0UTC0UTC0"}) {
        EXPECT_EQ(zone_from_tz(tz, rule_set::a), a) << (tz ? tz : "(unset)");
        EXPECT_EQ(zone_from_tz(tz, rule_set::b), b) << (tz ? tz : "(unset)");
    }
    // A text that parses wins over the rule set's default, daylight flag included.
    EXPECT_EQ(zone_from_tz("JST-9", rule_set::b), (zone{-32400, false}));
}

TEST(Zone, TzIsReadOnEveryCall)
{
    datelib_test::scoped_tz tz("UTC");
    EXPECT_EQ(current_zone(rule_set::a), (zone{0, false}));
    // TZ changes between calls here, so a zone cached from the first call would fail.
    datelib_test::scoped_tz::set("JST-9");
    EXPECT_EQ(current_zone(rule_set::a), (zone{-32400, false}));
    datelib_test::scoped_tz::set(nullptr);
    EXPECT_EQ(current_zone(rule_set::a), default_zone(rule_set::a));
    EXPECT_EQ(current_zone(rule_set::b), default_zone(rule_set::b));
}

TEST(Zone, DaylightSavingWindows)
{
    // The first Sunday in April from 1987, the last Sunday in April before;
    // always the last Sunday in October.
    struct row {
        int year;
        int begin_day;  // in April
        int end_day;    // in October
    };
    // 1986 and 1987 stand on either side of the April change; 2007 and 1991 have the earliest and
    // latest possible first Sunday, the 1st and the 7th.
    static constexpr row table[] = {
        {1969, 27, 26},
        {1970, 26, 25},
        {1986, 27, 26},
        {1987, 5, 25},
        {1991, 7, 27},
        {1999, 4, 31},
        {2007, 1, 28},
        {2037, 5, 25},
        {2038, 4, 31},
        {2100, 4, 31},
    };
    for (const row& r : table) {
        const dst_window w = dst_window_of(r.year);
        EXPECT_EQ(w.begin, civil::days_from_civil(r.year, 4, r.begin_day) * 86400 + 7200) << r.year;
        // Both edges are on the standard-time clock: the start is 02:00 (7200), and the end, 02:00
        // daylight time, is 01:00 standard (3600).
        EXPECT_EQ(w.end, civil::days_from_civil(r.year, 10, r.end_day) * 86400 + 3600) << r.year;
    }
}

}  // namespace

namespace {

// in_dst_window finds the year of a moment by estimate; check it at the
// edges of every window and at each new year over eight centuries.
TEST(Zone, DaylightWindowLookupFindsTheYear)
{
    using namespace datelib;
    // The window is half-open: begin is inside, end is not. Years before 1970 give negative
    // moments, so both signs are covered.
    for (int64_t year = 1600; year <= 2400; ++year) {
        const dst_window w = dst_window_of(year);
        ASSERT_FALSE(in_dst_window(w.begin - 1)) << year;
        ASSERT_TRUE(in_dst_window(w.begin)) << year;
        ASSERT_TRUE(in_dst_window(w.end - 1)) << year;
        ASSERT_FALSE(in_dst_window(w.end)) << year;
        const int64_t new_year = civil::days_from_civil(year, 1, 1) * 86400;
        ASSERT_FALSE(in_dst_window(new_year)) << year;
        ASSERT_FALSE(in_dst_window(new_year - 1)) << year;
    }
}

}  // namespace
