// Why a text gave no date, in words, as datelib's front ends say it
// (datepic's messages, the Python package's DateError): "not laid out as
// MM/DD/YY", "not a calendar date", "outside the years of YYMMDD (1980 to
// 2079)", and for several pictures "ambiguous (MM/DD/YY: 1999-02-03;
// DD/MM/YY: 1999-03-02)" or "no picture reads it (MM/DD/YY: not a calendar
// date; YYYYMMDD: not laid out)".
//
// Header only, over <datelib/datelib.hpp>; unlike the library, these build
// std::string and so allocate.
#pragma once

#include <datelib/datelib.hpp>

#include <chrono>
#include <string>
#include <string_view>

namespace datelib {

// A date as YYYY-MM-DD (the reference dates of windows, ambiguous dates).
inline std::string iso_date(std::chrono::year_month_day d)
{
    const result<date_text> t = write_date(d, *date_picture::parse("YYYY-MM-DD"));
    return t ? t->str() : std::string("?");
}

// The years a picture holds, as the words after "outside the years of P":
// " (1980 to 2079)", " (the 100 years up to 2026-12-24)" (past) or
// " (the 100 years from ...)" (future) for a two-digit year; "" otherwise.
inline std::string window_words(const date_picture& p, window w)
{
    if (!p.two_digit_year())
        return "";
    if (w.type() == window::kind::fixed)
        return " (" + std::to_string(w.first()) + " to " + std::to_string(w.last()) + ")";
    return (w.type() == window::kind::past ? " (the 100 years up to " : " (the 100 years from ") +
        iso_date(std::chrono::year_month_day(w.reference())) + ")";
}

// A zone of the classic rules in words: "5 hours west with daylight
// saving", "UTC without daylight saving" (the zone a front end falls back
// to, when it says so).
inline std::string zone_words(const zone& z)
{
    const int32_t hours = (z.west < 0 ? -z.west : z.west) / 3600;
    std::string d = z.west == 0
        ? std::string("UTC")
        : std::to_string(hours) + (hours == 1 ? " hour " : " hours ") + (z.west > 0 ? "west" : "east");
    return d + (z.has_dst ? " with daylight saving" : " without daylight saving");
}

// The words of a failure of one picture p.
inline std::string reason_words(failure why, const date_picture& p, window w)
{
    switch (why) {
    case failure::not_a_date_text:
        return "not a date text (10 or more characters)";
    case failure::not_laid_out:
        return "not laid out as " + std::string(p.text());
    case failure::not_a_calendar_date:
        return "not a calendar date";
    case failure::no_time_value:
        return "no time value";
    case failure::outside_years:
        return "outside the years of " + std::string(p.text()) + window_words(p, w);
    case failure::blank:
        return "blank";
    case failure::ambiguous:
        return "ambiguous";
    case failure::no_picture:
        return "no picture reads it";
    case failure::not_a_local_time:
        return "not a local time";
    case failure::not_a_whole_day:
        return "not a whole day";
    case failure::outside_span:
        return "outside the span of time values";
    case failure::not_that_weekday:
        return "not that weekday";
    case failure::offset_in_minutes:
        return "a UTC offset in minutes, which " + std::string(p.text()) + " does not write";
    case failure::none:
    case failure::invalid_argument:
        break;
    }
    return "not a date";
}

// "not that weekday (1999-02-23 is a Tuesday)": the words of text's
// failure to be read by p as not_that_weekday, with the date it names.
inline std::string weekday_words(std::string_view text, const date_picture& p, window w)
{
    static constexpr const char* names[] = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const result<std::chrono::year_month_day> d = read_date(text, p, w);
    if (d.why != failure::not_that_weekday)
        return reason_words(failure::not_that_weekday, p, w);
    const std::chrono::weekday day{std::chrono::sys_days(d.value)};
    return "not that weekday (" + iso_date(d.value) + " is a " + names[day.c_encoding()] + ")";
}

// Why picture p of several does not read `text` ("not laid out", "not a
// calendar date", "outside its years (1980 to 2079)"), as the words of a
// failure of several pictures name each; `kind`: the words a count of
// them names, without the text's own dates (a weekday's).
inline std::string picture_words(std::string_view text, failure why, const date_picture& p, window w, bool kind)
{
    if (why == failure::not_laid_out)
        return "not laid out";
    if (why == failure::outside_years)
        return "outside its years" + window_words(p, w);
    if (why == failure::not_that_weekday && !kind)
        return weekday_words(text, p, w);
    return reason_words(why, p, w);
}

// The words of a text's failure to be read by a conversion's pictures:
// those of reason_words for one picture (with the date a wrong weekday
// goes with); for several, the date each picture reads it as (ambiguous:
// a day number's fraction counts, as a time of day), or why each does
// not read it as a date (no_picture).
inline std::string reading_words(std::string_view text, failure why, const conversion& c)
{
    if (why == failure::not_that_weekday && c.alternatives.empty())
        return weekday_words(text, c.from, c.two_digit_years);
    if (c.alternatives.empty() || (why != failure::ambiguous && why != failure::no_picture))
        return reason_words(why, c.from, c.two_digit_years);
    std::string s = why == failure::ambiguous ? "ambiguous (" : "no picture reads it (";
    bool first = true;
    for (size_t k = 0; k <= c.alternatives.size(); ++k) {
        const date_picture& p = k == 0 ? c.from : c.alternatives[k - 1];
        std::string words;
        if (why == failure::ambiguous) {
            const result<local_date_time> d = read_local(text, p, c.two_digit_years);
            if (!d)
                continue;
            words = iso_date(std::chrono::year_month_day(std::chrono::sys_days(d->day.time_since_epoch())));
        } else {
            words = picture_words(text, read_date(text, p, c.two_digit_years).why, p, c.two_digit_years, false);
        }
        s += (first ? "" : "; ") + std::string(p.text()) + ": " + words;
        first = false;
    }
    return s + ")";
}

}  // namespace datelib
