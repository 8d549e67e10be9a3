// The tokens of names and of other calendars: month and weekday names, a
// twelve-hour clock, ISO 8601 week dates and a day's ordinal suffix, in the
// grammar (with the reason a picture is refused), the clock round tripped,
// the failures and their words; and every day of the calendar's years
// through them against <chrono>'s calendar. Their plain reading and writing
// is in date_picture_test.cpp's table.
#include <datelib/datelib.hpp>
#include <datelib/reasons.hpp>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

namespace {

using namespace std::chrono;
using datelib::date_picture;
using datelib::failure;

TEST(NamedFields, GrammarAndItsRefusals)
{
    for (const char* good :
        {"DAY, MONTH D, YYYY", "Dy DD-Mon-YYYY", "dy DD month YYYY", "DD-mon-YY", "Month DDTH, YYYY", "MONTH DTH YYYY",
            "DDth MONTH YYYY", "IYYY-WIW-ID", "IYYYWIWID", "MM/DD/YYYY HH12:MI AM", "MM/DD/YYYY HH12:MI:SS P.M.",
            "YYYY-MM-DD HH24:MI", "YYYY-MM-DDTHH:MI:SS", "DY YYYY-DDD", "YYYY-MM-DD HH12 pm", "Day MM/DD/YY"})
        EXPECT_EQ(date_picture::refusal(good), "") << good;
    struct row {
        const char* picture;
        const char* reason;
    };
    const row rows[] = {
        {"", "is empty"},
        {"YYY-MM-DD", "has a run of letters of no token's length (as YYY or MMMM)"},
        {"MONTH DD, YYYY MM", "names the month twice"},
        {"YYYY-MM-DD HH:MI AM", "names the month twice (AM and PM are tokens only beside HH12)"},
        {"MM/DD/YYYY HH24:MI P.M.", "names the month twice (AM and PM are tokens only beside HH12)"},
        {"DY DAY DD-MM-YYYY", "names the weekday twice"},
        {"YYYY-MM-DD HH:MI HH24", "names the hour twice"},
        {"HH12 HH12:MI AM PM DD-MM-YYYY", "names the hour twice"},
        {"IYYY-WIW-ID MM", "mixes an ISO week date (IYYY, IW, ID) with a calendar's year, month or day"},
        {"YYYY-WIW-ID", "mixes an ISO week date (IYYY, IW, ID) with a calendar's year, month or day"},
        {"IYYY-WIW", "has an ISO week date without each of IYYY, IW and ID"},
        {"IYYY-WIW-ID DY", "names the weekday twice (ID and DY or DAY)"},
        {"MM-DD", "has no year (YYYY, YY or CYY)"},
        {"YYYY-DDD-MM", "mixes a day of the year (DDD) with a month or a day"},
        {"YYYY-MM", "has no month and day, nor a day of the year (DDD)"},
        {"YYYY-MM-DD MI", "has MI without HH"},
        {"YYYY-MM-DD HH:SS", "has SS without MI"},
        {"YYYY-MM-DD HH12:MI", "has HH12 without AM or PM"},
        {"M1/D/YY", "has M, D or FF before a digit or a token (a varying number of digits needs a literal after it)"},
        {"YYYY-MM-DD HH:MI:SS.FFYY",
            "has M, D or FF before a digit or a token (a varying number of digits needs a "
            "literal after it)"},
        {"YYYY-MM-DD HH:MI.FF3", "has FF without SS"},
        {"YYYY-MM-DD HH:MI:SS.FF3FF", "names a fraction of a second twice"},
        {"YYYY-MM-DD TZH:TZM", "has a UTC offset without a time of day (HH)"},
        {"YYYY-MM-DD HH:MI OF TZH", "names a UTC offset twice"},
        {"DAY, DD MONTH YYYY .......................................xxxx", "writes texts of more than 66 characters"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(date_picture::refusal(r.picture), r.reason) << r.picture;
        EXPECT_FALSE(date_picture::parse(r.picture)) << r.picture;
    }
    // Pictures that were pictures before these tokens keep their meaning:
    // A and P are literals without HH12, T before HH is a literal.
    EXPECT_EQ(datelib::write_date(year(1999) / 2 / 3, *date_picture::parse("AM D/YYYY"))->view(), "A2 3/1999");
    EXPECT_EQ(
        datelib::write_date(year(1999) / 2 / 3, *date_picture::parse("YYYY-MM-DDTHH:MI"))->view(), "1999-02-03T00:00");
}

// A twelve-hour clock through the converter, which reads and writes the
// time of day: 12 AM is midnight, 12 PM noon.
TEST(NamedFields, TwelveHourClock)
{
    struct row {
        const char* picture;
        const char* text;
        const char* as_24;    // in YYYY-MM-DD HH24:MI:SS; nullptr: fails
        const char* written;  // the text written back; nullptr: the text itself
    };
    const row rows[] = {
        {"MM/DD/YYYY HH12:MI AM", "02/23/1999 03:15 PM", "1999-02-23 15:15:00", nullptr},
        {"MM/DD/YYYY HH12:MI AM", "02/23/1999 03:15 am", "1999-02-23 03:15:00", "02/23/1999 03:15 AM"},
        {"MM/DD/YYYY HH12:MI AM", "02/23/1999 12:00 AM", "1999-02-23 00:00:00", nullptr},
        {"MM/DD/YYYY HH12:MI AM", "02/23/1999 12:30 PM", "1999-02-23 12:30:00", nullptr},
        {"MM/DD/YYYY HH12:MI AM", "02/23/1999 11:59 PM", "1999-02-23 23:59:00", nullptr},
        {"MM/DD/YYYY HH12:MI:SS p.m.", "02/23/1999 01:02:03 a.m.", "1999-02-23 01:02:03", nullptr},
        {"MM/DD/YYYY HH12:MI:SS p.m.", "02/23/1999 01:02:03 P.M.", "1999-02-23 13:02:03", "02/23/1999 01:02:03 p.m."},
        {"YYYY-MM-DD HH24:MI", "1999-02-23 23:05", "1999-02-23 23:05:00", nullptr},
        {"MM/DD/YYYY HH12:MI AM", "02/23/1999 00:15 AM", nullptr, nullptr},
        {"MM/DD/YYYY HH12:MI AM", "02/23/1999 13:15 PM", nullptr, nullptr},
        {"MM/DD/YYYY HH12:MI AM", "02/23/1999 03:15 XM", nullptr, nullptr},
        {"MM/DD/YYYY HH12:MI AM", "02/23/1999 03:15 P.M.", nullptr, nullptr},
        {"MM/DD/YYYY HH12:MI AM", "02/23/1999 3:15 PM", nullptr, nullptr},
    };
    for (const row& r : rows) {
        datelib::conversion c;
        c.from = *date_picture::parse(r.picture);
        c.to = *date_picture::parse("YYYY-MM-DD HH24:MI:SS");
        const datelib::converter there = *datelib::converter::make(c);
        std::swap(c.from, c.to);
        const datelib::converter back = *datelib::converter::make(c);
        const datelib::result<datelib::date_text> t = there.convert(r.text);
        if (r.as_24 == nullptr) {
            EXPECT_FALSE(t) << r.picture << " " << r.text;
            continue;
        }
        ASSERT_TRUE(t) << r.picture << " " << r.text;
        EXPECT_EQ(t->view(), r.as_24) << r.text;
        EXPECT_EQ(back.convert(*t)->view(), r.written ? r.written : r.text) << r.text;
    }
}

// Fractions of a second and UTC offsets through the converter: a
// fraction is carried and cut to the digits written; a text with an offset
// is an exact instant, whatever the zone; a time without one takes the
// zone's offset where the target writes one.
TEST(NamedFields, FractionsAndOffsets)
{
    struct row {
        const char* from;
        const char* to;
        const char* text;
        const char* converted;  // nullptr: fails
        int64_t time;           // to_time in EST5EDT; -1: not checked
    };
    const row rows[] = {
        {"YYYY-MM-DDTHH:MI:SS.FFOF", "YYYY-MM-DD HH24:MI:SS.FF3 TZH:TZM", "1999-02-23T15:04:05.123456+05:30",
            "1999-02-23 15:04:05.123 +05:30", 919762445},
        {"YYYY-MM-DDTHH:MI:SS.FFOF", "YYYY-MM-DDTHH:MI:SS.FFOF", "1999-02-23T15:04:05.5Z", "1999-02-23T15:04:05.5Z",
            919782245},
        {"YYYY-MM-DDTHH:MI:SS.FFOF", "YYYY-MM-DDTHH:MI:SS.FF9OF", "1999-02-23T15:04:05.000000001-0800",
            "1999-02-23T15:04:05.000000001-08:00", 919811045},
        {"YYYY-MM-DDTHH:MI:SSOF", "YYYY-MM-DD HH:MI:SSTZHTZM", "1999-02-23T15:04:05-08", "1999-02-23 15:04:05-0800",
            919811045},
        {"YYYY-MM-DD HH:MI:SS.FF", "YYYY-MM-DD HH:MI:SS.FF", "1999-02-23 15:04:05.120", "1999-02-23 15:04:05.12",
            919800245},
        {"YYYY-MM-DD HH:MI:SS.FF", "YYYY-MM-DD HH:MI:SS.FF", "1999-02-23 15:04:05.000", "1999-02-23 15:04:05.0", -1},
        {"YYYY-MM-DD HH:MI:SS.FF2", "YYYY-MM-DD HH:MI:SS", "1999-02-23 15:04:05.99", "1999-02-23 15:04:05", -1},
        // The zone's offset at that local time, daylight saving or not.
        {"YYYY-MM-DD HH:MI", "YYYY-MM-DDTHH:MIOF", "1999-02-23 15:04", "1999-02-23T15:04-05:00", 919800240},
        {"YYYY-MM-DD HH:MI", "YYYY-MM-DDTHH:MIOF", "1999-07-01 12:00", "1999-07-01T12:00-04:00", 930844800},
        {"YYYY-MM-DD HH:MI:SSTZH:TZM", "YYYY-MM-DD HH:MI:SSTZH", "1999-02-23 15:04:05+05:30", nullptr, 919762445},
        {"YYYY-MM-DDTHH:MIOF", "YYYY-MM-DD", "1999-02-23T15:04+24:00", nullptr, -1},
        {"YYYY-MM-DDTHH:MIOF", "YYYY-MM-DD", "1999-02-23T15:04+05:60", nullptr, -1},
        {"YYYY-MM-DDTHH:MIOF", "YYYY-MM-DD", "1999-02-23T15:04+05:", nullptr, -1},
        {"YYYY-MM-DDTHH:MIOF", "YYYY-MM-DD", "1999-02-23T15:04 05:00", nullptr, -1},
        {"YYYY-MM-DD HH:MI:SS.FF", "YYYY-MM-DD", "1999-02-23 15:04:05.1234567890", nullptr, -1},
        {"YYYY-MM-DD HH:MI:SS.FF3", "YYYY-MM-DD", "1999-02-23 15:04:05.12", nullptr, -1},
    };
    for (const row& r : rows) {
        datelib::conversion c;
        c.from = *date_picture::parse(r.from);
        c.to = *date_picture::parse(r.to);
        c.classic_zone = datelib::zone_from_tz("EST5EDT", datelib::rule_set::a);
        const datelib::converter conv = *datelib::converter::make(c);
        const datelib::result<datelib::date_text> t = conv.convert(r.text);
        EXPECT_EQ(t ? t->str() : "failed", r.converted ? r.converted : "failed") << r.text << " " << r.to;
        if (r.time >= 0) {
            EXPECT_EQ(conv.to_time(r.text).value, r.time) << r.text;
        }
    }
    // A time value's own offset, written with it.
    datelib::conversion c;
    c.from = c.to = *date_picture::parse("YYYY-MM-DDTHH:MI:SSOF");
    c.classic_zone = datelib::zone_from_tz("EST5EDT", datelib::rule_set::a);
    EXPECT_EQ(datelib::converter::make(c)->from_time(919746000)->view(), "1999-02-23T00:00:00-05:00");
    c.classic_zone = datelib::zone_from_tz("UTC0", datelib::rule_set::a);
    EXPECT_EQ(datelib::converter::make(c)->from_time(919746000)->view(), "1999-02-23T05:00:00Z");
    const datelib::conversion words{.from = c.to, .to = *date_picture::parse("YYYY-MM-DD HH:MI:SSTZH")};
    EXPECT_EQ(datelib::reason_words(failure::offset_in_minutes, words.to, {}),
        "a UTC offset in minutes, which YYYY-MM-DD HH:MI:SSTZH does not write");
}

// local_of gives what from_time writes, as a value: the local time of a
// time value and the zone's offset then, which together name the instant.
TEST(NamedFields, LocalTimeOfATimeValue)
{
    datelib::conversion classic;
    classic.from = classic.to = *date_picture::parse("YYYY-MM-DDTHH:MI:SSOF");
    classic.classic_zone = datelib::zone_from_tz("EST5EDT", datelib::rule_set::a);
    datelib::conversion real = classic;
    const std::array<datelib::zone_change, 2> changes = {
        {{std::chrono::sys_seconds(std::chrono::seconds(1000000000)), 7200},
            {std::chrono::sys_seconds(std::chrono::seconds(1500000000)), -34200}}};
    real.real_zone = *datelib::zone_rules::make(19800, changes);
    for (const datelib::conversion& c : {classic, real}) {
        const datelib::converter conv = *datelib::converter::make(c);
        EXPECT_EQ(conv.local_of(-1).why, failure::outside_span);
        EXPECT_EQ(conv.local_of(int64_t{1} << 31).why, failure::outside_span);
        for (int64_t t = 0; t < (int64_t{1} << 31); t += 7777777) {
            const datelib::result<datelib::local_date_time> local = conv.local_of(t);
            ASSERT_TRUE(local && local->has_offset && local->nanos == 0) << t;
            EXPECT_EQ(local->day.time_since_epoch().count() * 86400 + local->seconds - local->utc_offset, t);
            if (c.real_zone.empty()) {
                EXPECT_TRUE(local->utc_offset == -5 * 3600 || local->utc_offset == -4 * 3600) << t;
            } else {
                EXPECT_EQ(local->utc_offset, c.real_zone.offset_at(std::chrono::sys_seconds(std::chrono::seconds(t))));
            }
            EXPECT_EQ(conv.from_local(*local)->view(), conv.from_time(t)->view()) << t;
        }
    }
}

// The local date and time a text names, and the same written back: what a
// front end holding date-times (numpy's datetime64) reads and writes.
TEST(NamedFields, LocalDateTimesInAndOut)
{
    struct row {
        const char* picture;
        const char* text;
        int days;  // from 1970-01-01
        int32_t seconds, nanos, east;
        bool has_offset;
        int digits;           // fraction_digits()
        const char* written;  // from_local's; nullptr: the text
    };
    const row rows[] = {
        {"YYYY-MM-DD", "1999-02-23", 10645, 0, 0, 0, false, 0, nullptr},
        {"MM/DD/YYYY HH12:MI AM", "02/23/1999 03:15 PM", 10645, 54900, 0, 0, false, 0, nullptr},
        {"YYYY-MM-DDTHH:MI:SS.FFOF", "1999-02-23T15:04:05.000000001+05:30", 10645, 54245, 1, 19800, true, 9, nullptr},
        {"YYYY-MM-DDTHH:MI:SS.FF3OF", "1969-12-31T23:59:59.999Z", -1, 86399, 999000000, 0, true, 3, nullptr},
        {"YYYY-MM-DD HH:MI TZHTZM", "0001-01-01 00:00 -2359", -719162, 0, 0, -86340, true, 0, nullptr},
        // A day number's fraction is read as a time of day; written, the
        // day alone (as convert writes it).
        {"EXCEL", "36214.5", 10645, 43200, 0, 0, false, 0, "36214"},
        {"EXCEL", "36214.99999999", 10646, 0, 0, 0, false, 0, "36215"},  // rounded into the next day
    };
    for (const row& r : rows) {
        datelib::conversion c;
        c.from = c.to = *date_picture::parse(r.picture);
        EXPECT_EQ(c.from.fraction_digits(), r.digits) << r.picture;
        EXPECT_EQ(c.from.has_offset(), r.has_offset) << r.picture;
        const datelib::converter conv = *datelib::converter::make(c);
        const datelib::result<datelib::local_date_time> t = conv.to_local(r.text);
        ASSERT_TRUE(t) << r.text;
        EXPECT_EQ(t->day.time_since_epoch().count(), r.days) << r.text;
        EXPECT_EQ(t->seconds, r.seconds) << r.text;
        EXPECT_EQ(t->nanos, r.nanos) << r.text;
        EXPECT_EQ(t->utc_offset, r.east) << r.text;
        EXPECT_EQ(t->has_offset, r.has_offset) << r.text;
        const datelib::result<datelib::date_text> back = conv.from_local(*t);
        EXPECT_EQ(back ? back->str() : "failed", r.written != nullptr ? r.written : r.text);
        // The same without a converter.
        const datelib::result<datelib::local_date_time> read = datelib::read_local(r.text, c.from);
        ASSERT_TRUE(read) << r.text;
        EXPECT_EQ(read->day, t->day) << r.text;
        EXPECT_EQ(read->seconds, t->seconds) << r.text;
        EXPECT_EQ(read->nanos, t->nanos) << r.text;
        EXPECT_EQ(read->utc_offset, t->utc_offset) << r.text;
        EXPECT_EQ(read->has_offset, t->has_offset) << r.text;
    }
    EXPECT_EQ(datelib::read_local("1999-02-23 24:00", *date_picture::parse("YYYY-MM-DD HH:MI")).why,
        failure::not_a_calendar_date);
    EXPECT_EQ(datelib::read_local("23/02/1999", *date_picture::parse("YYYY-MM-DD")).why, failure::not_laid_out);
    EXPECT_EQ(datelib::read_local("990223", *date_picture::parse("YYMMDD"), datelib::window(0)).why,
        failure::invalid_argument);
    // Fields out of their ranges are refused, not carried over.
    datelib::conversion c;
    c.from = c.to = *date_picture::parse("YYYY-MM-DD HH:MI:SS.FF9 TZH:TZM");
    const datelib::converter conv = *datelib::converter::make(c);
    const auto at = [](int days, int32_t seconds, int32_t nanos, int32_t east) {
        return datelib::local_date_time{local_days(std::chrono::days(days)), seconds, nanos, east, true};
    };
    EXPECT_EQ(conv.from_local(at(0, 86399, 999999999, 86340))->view(), "1970-01-01 23:59:59.999999999 +23:59");
    for (const datelib::local_date_time& bad :
        {at(0, 86400, 0, 0), at(0, -1, 0, 0), at(0, 0, 1000000000, 0), at(0, 0, -1, 0), at(0, 0, 0, 86400)})
        EXPECT_EQ(conv.from_local(bad).why, failure::invalid_argument);
    EXPECT_EQ(conv.from_local(at(2932897, 0, 0, 0)).why, failure::outside_years);
    // A time without an offset, written with one: the zone's at that time.
    c.classic_zone = datelib::zone_from_tz("EST5EDT", datelib::rule_set::a);
    EXPECT_EQ(datelib::converter::make(c)->from_local({local_days(1999y / 7 / 1), 43200, 5})->view(),
        "1999-07-01 12:00:00.000000005 -04:00");
}

TEST(NamedFields, Failures)
{
    struct row {
        const char* picture;
        const char* text;
        failure why;
        const char* words;  // as a front end says them; nullptr: not checked
    };
    const row rows[] = {
        {"DY DD-MON-YYYY", "WED 23-FEB-1999", failure::not_that_weekday, "not that weekday (1999-02-23 is a Tuesday)"},
        {"Day, Month D, YYYY", "Monday, February 29, 2000", failure::not_that_weekday,
            "not that weekday (2000-02-29 is a Tuesday)"},
        {"DY DD-MON-YYYY", "WED 30-FEB-1999", failure::not_a_calendar_date, "not a calendar date"},
        {"DY DD-MON-YYYY", "WDN 23-FEB-1999", failure::not_laid_out, "not laid out as DY DD-MON-YYYY"},
        {"DAY DD-MM-YYYY", "TUE 23-02-1999", failure::not_laid_out, nullptr},
        {"MONTH D, YYYY", "FEB 23, 1999", failure::not_laid_out, nullptr},
        {"MONTH D, YYYY", "Febuary 23, 1999", failure::not_laid_out, nullptr},
        {"Month Dth, YYYY", "March 23th, 2000", failure::not_laid_out, nullptr},
        {"Month Dth, YYYY", "March 11st, 2000", failure::not_laid_out, nullptr},
        {"Month Dth, YYYY", "March 1, 2000", failure::not_laid_out, nullptr},
        {"IYYY-WIW-ID", "1999-W53-1", failure::not_a_calendar_date, "not a calendar date"},
        {"IYYY-WIW-ID", "1999-W00-1", failure::not_a_calendar_date, nullptr},
        {"IYYY-WIW-ID", "1999-W08-8", failure::not_a_calendar_date, nullptr},
        {"IYYY-WIW-ID", "1999-W08-0", failure::not_a_calendar_date, nullptr},
        {"IYYY-WIW-ID", "0000-W52-1", failure::outside_years, nullptr},
        {"IYYY-WIW-ID", "1999-W8-2", failure::not_laid_out, nullptr},
    };
    for (const row& r : rows) {
        datelib::conversion c;
        c.from = c.to = *date_picture::parse(r.picture);
        const datelib::result<datelib::date_text> got = datelib::converter::make(c)->convert(r.text);
        EXPECT_EQ(got.why, r.why) << r.picture << " " << r.text;
        if (r.words != nullptr) {
            EXPECT_EQ(datelib::reading_words(r.text, got.why, c), r.words) << r.text;
        }
    }
    // Two pictures of a list that read a text as different dates make it
    // ambiguous, whatever widths their tokens spell.
    datelib::conversion list;
    list.from = list.to = *date_picture::parse("IYYY-WIW-ID");
    list.alternatives.push_back(*date_picture::parse("YYYY-WMM-D"));
    EXPECT_EQ(datelib::converter::make(list)->convert("1999-W02-3").why, failure::ambiguous);
    list.alternatives = {};
    list.from = list.to = *date_picture::parse("MM/DD/YYYY HH12 AM");
    list.alternatives.push_back(*date_picture::parse("DD/MM/YYYY HH:MI"));
    EXPECT_EQ(datelib::converter::make(list)->convert("02/03/1999 05 PM").why, failure::none);
    // Among several pictures, each says its own reason.
    datelib::conversion c;
    c.from = c.to = *date_picture::parse("DY DD-MON-YYYY");
    c.alternatives.push_back(*date_picture::parse("YYYY-MM-DD"));
    EXPECT_EQ(datelib::reading_words("WED 23-FEB-1999", failure::no_picture, c),
        "no picture reads it (DY DD-MON-YYYY: not that weekday (1999-02-23 is a Tuesday); YYYY-MM-DD: not laid "
        "out)");
}

// Every day of years 1 to 9999 written and read back through the weekday,
// the ISO week and the ordinal suffix, against <chrono>: the weekday from
// its count of days, the ISO year from the Thursday of the day's week.
TEST(NamedFields, EveryDayAgainstChrono)
{
    static constexpr const char* days_of_week[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    const date_picture iso = *date_picture::parse("IYYY-WIW-ID");
    const date_picture named = *date_picture::parse("DY DDTH YYYY-MM");
    for (sys_days day = sys_days(year(1) / 1 / 1); day <= sys_days(year(9999) / 12 / 31); day += days(1)) {
        const year_month_day d(day);
        const weekday wd(day);
        const unsigned iso_day = wd.iso_encoding();
        const sys_days thursday = day - days(iso_day - 1) + days(3);
        const year iso_year = year_month_day(thursday).year();
        const auto week = (thursday - sys_days(iso_year / 1 / 1)).count() / 7 + 1;
        char iso_text[32];
        std::snprintf(
            iso_text, sizeof iso_text, "%04d-W%02d-%u", static_cast<int>(iso_year), static_cast<int>(week), iso_day);
        const auto dd = static_cast<unsigned>(d.day());
        const char* suffix = dd / 10 == 1 ? "TH"
            : dd % 10 == 1                ? "ST"
            : dd % 10 == 2                ? "ND"
            : dd % 10 == 3                ? "RD"
                                          : "TH";
        char named_text[48];
        std::snprintf(named_text, sizeof named_text, "%s %02u%s %04d-%02u", days_of_week[wd.c_encoding()], dd, suffix,
            static_cast<int>(d.year()), static_cast<unsigned>(d.month()));
        for (const auto& [p, text] : {std::pair{&iso, iso_text}, std::pair{&named, named_text}}) {
            ASSERT_EQ(datelib::write_date(d, *p)->view(), text);
            ASSERT_EQ(*datelib::read_date(text, *p), d) << text;
        }
    }
}

}  // namespace
