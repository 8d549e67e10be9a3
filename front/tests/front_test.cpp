// datelib-front: each setting of a request read as the user writes it,
// the refusals' words, the zone's note, and a failure's words.
#include <datelib/front.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using datelib::failure;
using datelib::step;
using datelib::front::request;
using datelib::front::setting;

// One request that prepare must refuse, with the setting it must blame. An empty `message` means
// the full text is not compared, only a fragment of it.
struct refused_case {
    const char* name;
    request r;
    setting which;
    std::string message;
};

TEST(Prepare, RefusesEachBadSettingInWords)
{
    // 8 + 60 = 68 bytes, past the limit of 64 that the refusal names.
    const std::string long_picture = "YYYYMMDD" + std::string(60, '-');
    // Fields a row leaves out keep the request's defaults, so a row shows just what its refusal
    // depends on. Several rows sit right at a limit: nine pictures where 8 are allowed, windows 0
    // and 9901 around 1 to 9900, and 0099-12-31, the day before year 100. "0000001980" is refused
    // although its number is in range, so the length of the text counts too. Where two settings
    // clash, `which` fixes the one blamed: a window given with lenient is refused as the window.
    const refused_case cases[] = {
        {"picture", {.from = "MM/QQ/YY"}, setting::from,
            "picture \"MM/QQ/YY\" is not a date picture: it has no month and day, nor a day of the year (DDD)"},
        {"picture of a list", {.from = "MM/DD/YY|IYYY-MM-DD"}, setting::from,
            "picture \"MM/DD/YY|IYYY-MM-DD\" is not a list of date pictures: \"IYYY-MM-DD\" mixes an ISO week date "
            "(IYYY, IW, ID) with a calendar's year, month or day"},
        {"too many pictures", {.from = "YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD"}, setting::from,
            "picture \"YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD\" names more than 8 pictures"},
        {"long picture", {.from = long_picture}, setting::from, ""},  // checked below: the words say how long
        {"two written", {.from = "YYMMDD", .to = "YYMMDD|MMDDYY"}, setting::to,
            "to_picture \"YYMMDD|MMDDYY\" names 2 pictures where one is written (a literal | is written ||)"},
        {"two read and written", {.from = "YYMMDD|MMDDYY", .several_read = false}, setting::from,
            "picture \"YYMMDD|MMDDYY\" names 2 pictures where one is written (a literal | is written ||)"},
        {"time not read", {.from = "MM/DD/YY", .to = "YYYY-MM-DD HH:MI"}, setting::to,
            "to_picture \"YYYY-MM-DD HH:MI\" writes a time of day that \"MM/DD/YY\" does not read"},
        {"window word", {.from = "YYMMDD", .window = "soon"}, setting::window,
            "window needs a year from 1 to 9900, past or future, not \"soon\""},
        {"window 0", {.from = "YYMMDD", .window = "0"}, setting::window,
            "window needs a year from 1 to 9900, past or future, not \"0\""},
        {"window 9901", {.from = "YYMMDD", .window = "9901"}, setting::window,
            "window needs a year from 1 to 9900, past or future, not \"9901\""},
        {"window signed", {.from = "YYMMDD", .window = "+1980"}, setting::window,
            "window needs a year from 1 to 9900, past or future, not \"+1980\""},
        {"window long", {.from = "YYMMDD", .window = "0000001980"}, setting::window,
            "window needs a year from 1 to 9900, past or future, not \"0000001980\""},
        {"today fixed", {.from = "YYMMDD", .window = "1930", .today = "2026-12-25"}, setting::today,
            "today is the reference date of window past or future"},
        {"today default window", {.from = "YYMMDD", .today = "2026-12-25"}, setting::today,
            "today is the reference date of window past or future"},
        {"today laid out", {.from = "YYMMDD", .window = "past", .today = "12/25/2026"}, setting::today,
            "today needs a date as YYYY-MM-DD, not \"12/25/2026\""},
        {"today not a date", {.from = "YYMMDD", .window = "past", .today = "2026-02-30"}, setting::today,
            "today needs a date as YYYY-MM-DD, not \"2026-02-30\""},
        {"today early", {.from = "YYMMDD", .window = "future", .today = "0099-12-31"}, setting::today,
            "today must lie in the years 100 to 9899 for window past or future"},
        {"rules", {.from = "YYMMDD", .rules = "c"}, setting::rules, "rules needs a or b, not \"c\""},
        {"repeated", {.from = "YYMMDD", .repeated = "first"}, setting::repeated,
            "repeated needs earlier or later, not \"first\""},
        {"lenient list", {.from = "YYMMDD|MMDDYY", .lenient = true}, setting::lenient,
            "lenient reads by one picture, not \"YYMMDD|MMDDYY\""},
        {"lenient picture", {.from = "YYYY-MM-DD", .lenient = true}, setting::lenient,
            "lenient reads only the pictures YY/MM/DD, MM/DD/YY, YYMMDD, MMDDYY and YYYYMMDD, not \"YYYY-MM-DD\""},
        {"lenient window", {.from = "YYMMDD", .window = "1980", .lenient = true}, setting::window,
            "window does not go with lenient, which reads two-digit years as the C functions do"},
        {"quoted", {.from = "YYMMDD", .window = "\x1b[2J\"\\"}, setting::window,
            "window needs a year from 1 to 9900, past or future, not \"\\x1b[2J\\\"\\\\\""},
    };
    for (const refused_case& c : cases) {
        // Adds the row's name to a failure's output, since the checks below are the same lines for
        // all rows.
        SCOPED_TRACE(c.name);
        const datelib::front::made m = datelib::front::prepare(c.r);
        // Ends the whole test, not just this row, if prepare accepts the request: `refused` is
        // only worth reading after a refusal.
        ASSERT_FALSE(m);
        EXPECT_EQ(m.refused.which, c.which);
        if (!c.message.empty())
            EXPECT_EQ(m.refused.message, c.message);
        else
            EXPECT_NE(m.refused.message.find("longer than 64 bytes"), std::string::npos) << m.refused.message;
    }
}

// A front end passes its own names for the settings, and the refusal must use them in place of the
// plain ones.
TEST(Prepare, NamesSettingsAsTheFrontEndDoes)
{
    // Works on a copy, so the plain names stay as they are for the other tests. The array is
    // indexed by the value of `setting`, and one entry is enough to change.
    datelib::front::setting_names names = datelib::front::plain_names;
    names[static_cast<size_t>(setting::window)] = "--window";
    const datelib::front::made m = datelib::front::prepare({.from = "YYMMDD", .window = "x"}, names);
    ASSERT_FALSE(m);
    EXPECT_EQ(m.refused.message, "--window needs a year from 1 to 9900, past or future, not \"x\"");
}

TEST(Prepare, TakesEachSetting)
{
    using std::chrono::year;
    // Window 1930 covers 1930 to 2029, so year 30 is 1930. From 1930-01-01 to 1970-01-01 are 40 *
    // 365 + 10 = 14610 days, and February 23 lies 53 days into the year: 53 - 14610 = -14557.
    const datelib::front::made fixed = datelib::front::prepare({.from = "MM/DD/YY", .window = "1930"});
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->converter.convert("02/23/29")->view(), "02/23/29");                  // written in `from`
    EXPECT_EQ(fixed->converter.to_days("02/23/30")->time_since_epoch().count(), -14557);  // 1930-02-23
    EXPECT_EQ(fixed->converter.settings().two_digit_years, datelib::window(1930));

    // With a past window the reference date itself is the last day held: 12/25/26 is 2026, while
    // 12/26/26 falls back a century to 1926. Those two texts fit only MM/DD/YY, as there is no
    // month 25 or 26. 02/03/99 fits both pictures and would be ambiguous without first_match.
    const datelib::front::made past = datelib::front::prepare({.from = "MM/DD/YY|DD/MM/YY",
        .to = "YYYY-MM-DD",
        .window = "past",
        .today = "2026-12-25",
        .first_match = true});
    ASSERT_TRUE(past);
    EXPECT_FALSE(past->read_clock);
    EXPECT_FALSE(past->read_environment);  // no zone is needed
    EXPECT_EQ(past->converter.convert("12/25/26")->view(), "2026-12-25");
    EXPECT_EQ(past->converter.convert("12/26/26")->view(), "1926-12-26");
    EXPECT_EQ(past->converter.convert("02/03/99")->view(), "1999-02-03");  // the first picture decides

    // No `today` is given, so the window's reference date has to come from the clock. The zone
    // comes from `tz`, which leaves the environment unread.
    const datelib::front::made clock = datelib::front::prepare({.from = "YYMMDD", .window = "future", .tz = "UTC"});
    ASSERT_TRUE(clock);
    EXPECT_TRUE(clock->read_clock);
    EXPECT_FALSE(clock->read_environment);

    // Zoned without a `tz`, so the TZ variable is consulted; its value does not matter to these
    // checks.
    const datelib::front::made b =
        datelib::front::prepare({.from = "YYYYMMDD", .rules = "b", .repeated = "later", .zoned = true});
    ASSERT_TRUE(b);
    EXPECT_EQ(b->converter.settings().rules, datelib::rule_set::b);
    EXPECT_EQ(b->converter.settings().repeated, datelib::repeated_time::later);
    EXPECT_TRUE(b->read_environment);
}

// The TZ variable is read only where the zone is used, and one that names
// no zone gives the default zone and a note.
TEST(Prepare, ReadsTzOnlyWhereTheZoneIsUsed)
{
    const char* kept = std::getenv("TZ");
    // Copied before the first setenv, which may invalidate the text getenv pointed to. Afterwards
    // `kept` serves only to tell whether TZ was set at all.
    const std::string was = kept != nullptr ? kept : "";
    ::setenv("TZ", "Nowhere/\xff", 1);
    // The same unreadable zone is met in three ways: ignored where no zone is used, noted where it
    // comes from the environment, and refused where it is given as `tz`, even though that request
    // is not zoned. A good `tz` hides the bad variable, so `given` has no note.
    const datelib::front::made dates = datelib::front::prepare({.from = "YYMMDD"});
    const datelib::front::made times = datelib::front::prepare({.from = "YYMMDD", .zoned = true});
    const datelib::front::made given = datelib::front::prepare({.from = "YYMMDD", .tz = "EST5EDT", .zoned = true});
    const datelib::front::made bad = datelib::front::prepare({.from = "YYMMDD", .tz = "Nowhere/\xff"});
    ::setenv("TZ", "EST5EDT", 1);
    const datelib::front::made classic = datelib::front::prepare({.from = "YYMMDD", .zoned = true});
    // TZ is put back before the first ASSERT, since a failing ASSERT returns at once and would
    // leave the changed variable to later tests. New calls to prepare that need the changed TZ
    // belong above this point.
    if (kept != nullptr)
        ::setenv("TZ", was.c_str(), 1);
    else
        ::unsetenv("TZ");

    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->note, "");
    EXPECT_FALSE(dates->read_environment);
    ASSERT_TRUE(times);
    // rfind with position 0 tests for a prefix. The reason inside the parentheses is not compared,
    // as its wording can depend on whether the build reads zone names.
    EXPECT_EQ(times->note.rfind("TZ \"Nowhere/\\xff\" is not understood (", 0), 0U) << times->note;
    EXPECT_NE(times->note.find("); using 5 hours west with daylight saving"), std::string::npos) << times->note;
    // No rules were asked for, and the expected default zone is that of rule set a.
    EXPECT_EQ(times->converter.settings().classic_zone, datelib::default_zone(datelib::rule_set::a));
    ASSERT_TRUE(given);
    EXPECT_EQ(given->note, "");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.refused.which, setting::tz);
    EXPECT_EQ(bad.refused.message.rfind("tz \"Nowhere/\\xff\" is not understood: ", 0), 0U) << bad.refused.message;
    ASSERT_TRUE(classic);
    EXPECT_EQ(classic->note, "");
    // The offset is in seconds and counts westward as positive: EST5EDT is 5 * 3600 = 18000, with
    // daylight saving.
    EXPECT_EQ(classic->converter.settings().classic_zone, (datelib::zone{5 * 3600, true}));
}

// A text whose conversion must fail, with two wordings of the failure: `words` may speak of this
// very text, while `kind` is the same for all texts failing alike, so failures can be counted by
// it.
struct words_case {
    const char* name;
    request r;
    const char* text;
    const char* words;  // of convert's failure
    const char* kind;
};

// Takes the failure and its step from a real conversion rather than making them up, so the rows
// check convert and the wording together.
TEST(Wording, SaysTheStepThatFailed)
{
    // The step decides which picture is named: 19790101 reads well but cannot be written as
    // YYMMDD, so the years of the written picture are given. In the row with times, day 36214 is
    // 1999-02-23 in EXCEL and 2003-02-24 in EXCEL1904; the fraction is less than a millisecond
    // short of midnight, so both round up to the next day. A literal | stays doubled in the list
    // of pictures but is single where a picture stands alone.
    const words_case cases[] = {
        {"layout", {.from = "MM/DD/YY"}, "02-23-99", "not laid out as MM/DD/YY", "not laid out as MM/DD/YY"},
        {"calendar", {.from = "MM/DD/YY"}, "02/30/99", "not a calendar date", "not a calendar date"},
        {"blank", {.from = "MM/DD/YY"}, " ", "blank", "blank"},
        {"written", {.from = "YYYYMMDD", .to = "YYMMDD"}, "19790101", "outside the years of YYMMDD (1980 to 2079)",
            "outside the years of YYMMDD (1980 to 2079)"},
        {"read", {.from = "YYMMDD", .to = "YYYYMMDD", .window = "past", .today = "2026-12-25"}, "991340",
            "not a calendar date", "not a calendar date"},
        {"whole day", {.from = "EXCEL", .to = "YYYY-MM-DD"}, "36214.5", "not a whole day", "not a whole day"},
        {"ambiguous", {.from = "MM/DD/YY|DD/MM/YY", .to = "YYYY-MM-DD"}, "02/03/99",
            "ambiguous (MM/DD/YY: 1999-02-03; DD/MM/YY: 1999-03-02)", "ambiguous (MM/DD/YY|DD/MM/YY)"},
        // Day numbers with a fraction, the dates of their times (the
        // second one's rounded into the next day).
        {"ambiguous times", {.from = "EXCEL|EXCEL1904", .to = "YYYY-MM-DD HH:MI:SS"}, "36214.99999999",
            "ambiguous (EXCEL: 1999-02-24; EXCEL1904: 2003-02-25)", "ambiguous (EXCEL|EXCEL1904)"},
        {"none", {.from = "MM/DD/YY|YYYY||MM||DD"}, "13/13/99",
            "no picture reads it (MM/DD/YY: not a calendar date; YYYY|MM|DD: not laid out)",
            "no picture reads it (MM/DD/YY|YYYY||MM||DD)"},
        {"lenient", {.from = "YYMMDD", .lenient = true}, "9902230000", "not a date text (10 or more characters)",
            "not a date text (10 or more characters)"},
    };
    for (const words_case& c : cases) {
        SCOPED_TRACE(c.name);
        const datelib::front::made m = datelib::front::prepare(c.r);
        ASSERT_TRUE(m) << m.refused.message;
        // The fixed wordings are built here, once, from the settings alone; the text comes in only
        // with `of`. wording::detail returns a view of a buffer that its next call overwrites, so
        // keep a copy of a text that must last.
        const datelib::front::wording words(m->converter.settings());
        const datelib::result<datelib::date_text> out = m->converter.convert(c.text);
        ASSERT_FALSE(out);
        EXPECT_EQ(words.of(out.why, out.at, c.text), c.words);
        EXPECT_EQ(words.kind_of(out.why, out.at), c.kind);
    }
}

// Time values are a second way into the converter, with a failure of their own.
TEST(Wording, SaysATimeValueOutsideTheSpan)
{
    const datelib::front::made m = datelib::front::prepare({.from = "YYYYMMDD", .tz = "UTC0"});
    ASSERT_TRUE(m);
    const datelib::front::wording words(m->converter.settings());
    // The nearest values on either side of the span 0 to 2147483647. The shift is done in 64 bits
    // because 2147483648 does not fit a 32-bit int.
    for (const int64_t t : {int64_t{-1}, int64_t{1} << 31}) {
        const datelib::result<datelib::date_text> out = m->converter.from_time(t);
        EXPECT_EQ(out.why, failure::outside_span);
        // The time value is the input, so the failure belongs to reading although no picture took
        // part; hence the empty text below.
        EXPECT_EQ(out.at, step::read);
        EXPECT_EQ(words.of(out.why, out.at, ""), "outside the span of time values");
    }
}

TEST(Quoted, ShowsBytesSafelyAndCutsLongTexts)
{
    // Gives `cut` a default, so that only the last check has to pass it.
    const auto quoted = [](std::string_view text, bool cut = false) { return datelib::front::quoted(text, cut); };
    EXPECT_EQ(quoted("02/23/99"), "\"02/23/99\"");
    // Quotes and backslashes get a backslash; the tab, 0x7f and the byte above ASCII become \x and
    // two hex digits, so that the result is plain printable text.
    EXPECT_EQ(quoted("a\"b\\c\td\x7f\xe9"), "\"a\\\"b\\\\c\\x09d\\x7f\\xe9\"");
    // 70 bytes are cut to the first 64, and the dots go inside the quotes. With `cut` set, the
    // dots appear even after a short text, for a caller that has already shortened it.
    EXPECT_EQ(quoted(std::string(70, 'x')), "\"" + std::string(64, 'x') + "...\"");
    EXPECT_EQ(quoted("ab", true), "\"ab...\"");
}

// A window tied to a date begins and ends inside a year, so its edge years are held only in part.
// Seen from 2026-12-25, the past window lacks the last days of 2026, which makes 2025 its latest
// whole year; the future window has only the end of 2026, which makes 2027 its earliest. A fixed
// window holds its first year whole.
TEST(YearHeldWhole, IsInsideEveryKindOfWindow)
{
    using namespace std::chrono;
    const sys_days ref = sys_days(year(2026) / 12 / 25);
    EXPECT_EQ(datelib::front::year_held_whole(datelib::window(1930)), 1930);
    EXPECT_EQ(datelib::front::year_held_whole(datelib::window::past(ref)), 2025);
    EXPECT_EQ(datelib::front::year_held_whole(datelib::window::future(ref)), 2027);
}

}  // namespace
