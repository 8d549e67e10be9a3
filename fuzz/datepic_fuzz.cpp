// Fuzz target for datepic's line filter: random bytes as one to four input
// files, fed in pieces of random size down to one byte, through a tiny
// output buffer, under every command, option and field list, plain or
// --csv, checked against a model of the README's rules written here, apart
// from datepic's code: what the output, the messages and the exit status
// must be.
//
// The zone is a whole number of hours from UTC without daylight saving, so
// that the model can compute time values itself; the library's local time
// is checked against glibc elsewhere. Pictures are the five and YY MM DD
// (blanks of its own, for diff in one field); date pictures of other
// layouts are swept by their own test.
//
// Input layout (missing bytes read as 0):
//   byte 0   command (mod 6); under convert, (byte 0 / 12) mod 4 = 3 also
//            checks sniff of whole lines against the field path (byte 2's
//            bit 5 for --trim)
//   byte 1   bits 0-2 picture read, bits 3-5 picture written (mod 6: the
//            five and YY MM DD; mod 5 under --lenient), bit 6 rule set B,
//            bit 7 --lenient
//   byte 2   bits 0-1 --invalid mode, bits 2-4 first field: 0 none (the
//            whole line), 1-5, 6 far beyond the fields, 7 beyond 64 bits;
//            bit 5 --line-buffered, bit 6 --csv, bit 7 --append
//   byte 3   delimiter, one of a few
//   byte 4-5 DAYS, signed 16 bits, little-endian
//   byte 6   bits 0-3 output buffer size - 1, but 15 for 16 + (byte 8 mod
//            48), room for runs of whole lines; bits 4-7 the hours west + 8
//   byte 7   bits 0-1 number of files - 1; bits 2-7 output failure: 0 never,
//            else after that many bytes * 7
//   byte 8   seed of the piece sizes
//   byte 9   bits 0-1 --header lines; bits 2-4 a second field: 0 none, 1-5;
//            bits 5-6 the window (mod 3): 1980's, past or future of a
//            reference day from 1950 on (byte 8 and byte 7's bits 0-1)
//   then     the input, cut into the files at the bytes 0xfe
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "datelib/sniff.hpp"
#include "field_converter.h"
#include "filter.h"
#include "fuzz_check.h"
#include "model/reading_rules.h"
#include "output.h"
#include "report.h"
#include "settings.h"
#include "support/reference.h"

namespace {

// ---- the model ----

namespace model {

// The five pictures and date_to_time's fields: the reading rules' model.
using layout = reading_model::picture;
// The five pictures, one with blanks of its own (for diff in one field),
// and two layouts of older systems: a two-digit year and the day of the
// year (month_at -1), a spreadsheet's day number (the 1900 system); the
// last three read strictly only.
constexpr layout layouts[9] = {reading_model::pictures[0], reading_model::pictures[1], reading_model::pictures[2],
    reading_model::pictures[3], reading_model::pictures[4], {"YY MM DD", -1, 0, 3, 6, 'D'},
    {"YYDDD", -1, 0, -1, 2, 'D'}, {"EXCEL", 0, 0, 0, 0, 'D'}, {"MM/DD/YY HH:MI", -1, 6, 0, 3, 'Y'}};

bool ordinal(const layout& p) { return p.month_at < 0; }
bool serial(const layout& p) { return p.text == "EXCEL"; }
// MM/DD/YY and a time of day, hours and minutes.
bool timed(const layout& p) { return p.text == "MM/DD/YY HH:MI"; }

int64_t floor_div(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

using datelib_reference::is_leap;
using datelib_reference::month_days;

// Days from 1970-01-01: whole years by the Gregorian counts, then months.
int64_t days_from_date(int64_t y, int m, int d)
{
    const auto before = [](int64_t year) {  // days from 0001-01-01 to year-01-01
        const int64_t p = year - 1;
        return 365 * p + floor_div(p, 4) - floor_div(p, 100) + floor_div(p, 400);
    };
    int64_t days = before(y) - before(1970);
    for (int k = 1; k < m; ++k)
        days += month_days(y, k);
    return days + d - 1;
}

struct date {
    int64_t y;
    int m;
    int d;
    int seconds = 0;  // of the day, for a picture with a time of day
};

// The date of a day count of the years 0 to 10000: the year by bisection
// over days_from_date, then the months.
date date_from_days(int64_t days)
{
    int64_t low = 0;
    int64_t high = 10001;  // days_from_date(low, 1, 1) <= days < days_from_date(high, 1, 1)
    while (high - low > 1) {
        const int64_t mid = (low + high) / 2;
        (days_from_date(mid, 1, 1) <= days ? low : high) = mid;
    }
    days -= days_from_date(low, 1, 1);
    int m = 1;
    while (days >= month_days(low, m)) {
        days -= month_days(low, m);
        ++m;
    }
    return {low, m, static_cast<int>(days) + 1};
}

std::string two(int64_t n) { return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)}; }

// A date in a picture: YYYY the full year, YY its last two digits.
std::string write(const layout& p, const date& d)
{
    std::string s;
    for (size_t i = 0; i < p.text.size();) {
        const char c = p.text[i];
        if (c == 'Y' && p.text.substr(i, 4) == "YYYY") {
            s += two(d.y / 100) + two(d.y);
            i += 4;
        } else if (c == 'Y' || c == 'M' || c == 'D') {
            s += two(c == 'Y' ? d.y : c == 'M' ? d.m : d.d);
            i += 2;
        } else {
            s += c;
            ++i;
        }
    }
    return s;
}

struct config {
    datepic::command what;
    int from;
    int to;
    bool rules_b;
    bool lenient;
    datepic::invalid_mode invalid;
    std::vector<size_t> fields;  // empty: the whole line
    bool csv;
    bool append;
    uint64_t header;
    char delimiter;
    int32_t days;
    int64_t west;           // seconds
    int window = 0;         // 0: 1980 to 2079; 1: past, 2: future, of the reference day
    int64_t reference = 0;  // days from 1970-01-01
    int also = -1;          // a second picture read after `from` ("FROM|ALSO"), or -1
};

bool two_digit(const layout& p) { return p.century_at < 0; }

// The year two digits yy name in a date of month m and day d: under the
// fixed window 80-99 are 1980-1999 and 00-79 2000-2079; under past (future)
// the latest (earliest) year of the two centuries around the reference day
// that ends in yy and puts the date on or before (after) it.
int64_t year_of(const config& c, int yy, int m, int d)
{
    if (c.window == 0)
        return yy < 80 ? 2000 + yy : 1900 + yy;
    const date r = date_from_days(c.reference);
    int64_t chosen = 0;
    for (int64_t y = r.y - 100; y <= r.y + 100; ++y) {
        const bool before = std::tie(y, m, d) < std::tie(r.y, r.m, r.d);
        const bool same = y == r.y && m == r.m && d == r.d;
        const bool fits = c.window == 1 ? before || same : !before;
        if (y % 100 == yy && fits && (chosen == 0 || (c.window == 1 ? y > chosen : y < chosen)))
            chosen = y;
    }
    return chosen;
}

// "outside the years of P", with the window for a two-digit year.
std::string outside(const config& c, const layout& p)
{
    std::string s = "outside the years of " + std::string(p.text);
    if (!two_digit(p))
        return s;
    if (c.window == 0)
        return s + " (1980 to 2079)";
    const date r = date_from_days(c.reference);
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", static_cast<int>(r.y), r.m, r.d);
    return s + (c.window == 1 ? " (the 100 years up to " : " (the 100 years from ") + day + ")";
}

bool blank(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The day of the year of a date.
int day_of_year(const date& d)
{
    return static_cast<int>(days_from_date(d.y, d.m, d.d) - days_from_date(d.y, 1, 1)) + 1;
}

// The year two digits yy name beside a day of the year: as year_of, the
// date ordered against the reference by its day of the year.
int64_t year_of_ordinal(const config& c, int yy, int doy)
{
    if (c.window == 0)
        return yy < 80 ? 2000 + yy : 1900 + yy;
    const date r = date_from_days(c.reference);
    const int r_doy = day_of_year(r);
    int64_t chosen = 0;
    for (int64_t y = r.y - 100; y <= r.y + 100; ++y) {
        const bool fits =
            c.window == 1 ? std::tie(y, doy) <= std::tie(r.y, r_doy) : std::tie(y, doy) >= std::tie(r.y, r_doy);
        if (y % 100 == yy && fits && (chosen == 0 || (c.window == 1 ? y > chosen : y < chosen)))
            chosen = y;
    }
    return chosen;
}

// YYDDD: five digits, a day 1 to 365 (366 in a leap year); EXCEL: 1 to 7
// digits, 1 is 1900-01-01, 60 the 29 February 1900 that never was, 61
// 1900-03-01, up to 9999-12-31, and perhaps "." and digits: a time of day,
// the first 12 digits' share of 86400 seconds rounded half up (86400: the
// next day).
std::optional<date> legacy_read(const config& c, std::string_view t, const layout& p, std::string& why)
{
    const auto all_digits = [](std::string_view s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    const size_t point = serial(p) ? t.find('.') : std::string_view::npos;
    const std::string_view whole = t.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "1" : t.substr(point + 1);
    if (!all_digits(whole) || !all_digits(fraction) || (ordinal(p) ? t.size() != 5 : whole.size() > 7))
        return std::nullopt;
    int64_t n = 0;
    for (const char ch : whole)
        n = n * 10 + (ch - '0');
    if (serial(p)) {
        int64_t f = 0;  // of 10^12
        for (size_t k = 0; k < 12; ++k)
            f = f * 10 + (point != std::string_view::npos && k < fraction.size() ? fraction[k] - '0' : 0);
        int64_t seconds = f * 86400 / 1000000000000 + ((f * 86400 % 1000000000000) * 2 >= 1000000000000 ? 1 : 0);
        if (seconds == 86400) {
            ++n;
            seconds = 0;
        }
        if (n == 0 || n == 60) {
            why = "not a calendar date";
            return std::nullopt;
        }
        const int64_t day = days_from_date(1900, 1, 1) + n - (n < 60 ? 1 : 2);
        if (day > days_from_date(9999, 12, 31)) {
            why = outside(c, p);
            return std::nullopt;
        }
        date d = date_from_days(day);
        d.seconds = static_cast<int>(seconds);
        return d;
    }
    const int doy = static_cast<int>(n % 1000);
    const int64_t y = year_of_ordinal(c, static_cast<int>(n / 1000), doy);
    if (doy < 1 || doy > (is_leap(y) ? 366 : 365)) {
        why = "not a calendar date";
        return std::nullopt;
    }
    return date_from_days(days_from_date(y, 1, 1) + doy - 1);
}

// The README's default reading: the picture's length, a digit under every
// letter, every other character in place, a real calendar date, then a
// year from 1 to 9999.
std::optional<date> strict_read(const config& c, std::string_view t, const layout& p, std::string& why)
{
    why = "not laid out as " + std::string(p.text);
    if (serial(p) || ordinal(p))
        return legacy_read(c, t, p, why);
    if (timed(p)) {
        // MM/DD/YY, a space, HH:MI: 00:00 to 23:59.
        const auto digit = [&](size_t k) { return t[k] >= '0' && t[k] <= '9'; };
        if (t.size() != 14 || t[8] != ' ' || t[11] != ':' || !digit(9) || !digit(10) || !digit(12) || !digit(13))
            return std::nullopt;
        std::string date_why;
        std::optional<date> d = strict_read(c, t.substr(0, 8), layouts[1], date_why);
        const int hour = (t[9] - '0') * 10 + (t[10] - '0');
        const int minute = (t[12] - '0') * 10 + (t[13] - '0');
        if (!d && date_why.compare(0, 15, "not laid out as") == 0)
            return std::nullopt;
        if (!d || hour > 23 || minute > 59) {
            why = "not a calendar date";
            return std::nullopt;
        }
        d->seconds = hour * 3600 + minute * 60;
        return d;
    }
    if (t.size() != p.text.size())
        return std::nullopt;
    for (size_t i = 0; i < t.size(); ++i) {
        const char pc = p.text[i];
        const bool letter = pc == 'Y' || pc == 'M' || pc == 'D';
        if (letter ? !(t[i] >= '0' && t[i] <= '9') : t[i] != pc)
            return std::nullopt;
    }
    const auto num = [&](int at) {
        return (t[static_cast<size_t>(at)] - '0') * 10 + (t[static_cast<size_t>(at) + 1] - '0');
    };
    const int m = num(p.month_at);
    const int d = num(p.day_at);
    int64_t y = num(p.year_at);
    y = p.century_at >= 0 ? num(p.century_at) * 100 + y : year_of(c, static_cast<int>(y), m, d);
    if (m < 1 || m > 12 || d < 1 || d > month_days(y, m)) {
        why = "not a calendar date";
        return std::nullopt;
    }
    if (y < 1) {
        why = outside(c, p);
        return std::nullopt;
    }
    return date{y, m, d};
}

// A date in a picture as the default mode writes it: the window for two
// digits, years 1 to 9999.
std::optional<std::string> strict_write(const config& c, const layout& p, int64_t day, int seconds = 0)
{
    if (timed(p)) {
        const std::optional<std::string> text = strict_write(c, layouts[1], day);
        if (!text)
            return std::nullopt;
        return *text + " " + two(seconds / 3600) + ":" + two(seconds / 60 % 60);
    }
    if (day < days_from_date(1, 1, 1) || day > days_from_date(9999, 12, 31))
        return std::nullopt;
    const date d = date_from_days(day);
    if (serial(p)) {
        if (day < days_from_date(1900, 1, 1))
            return std::nullopt;
        return std::to_string(day - days_from_date(1900, 1, 1) + (day < days_from_date(1900, 3, 1) ? 1 : 2));
    }
    if (ordinal(p)) {
        const int doy = day_of_year(d);
        if (year_of_ordinal(c, static_cast<int>(d.y % 100), doy) != d.y)
            return std::nullopt;
        return two(d.y) + std::to_string(doy / 100) + two(doy);
    }
    if (two_digit(p) && year_of(c, static_cast<int>(d.y % 100), d.m, d.d) != d.y)
        return std::nullopt;  // it would not read back as itself
    return write(p, d);
}

// date_to_time's reading, as the README tells it: at most 9 characters, no
// NUL (which would end a C text before the field does); fields at fixed
// positions, two wide but the last; white space, one sign, digits, the low
// 16 bits; the window; carrying.
std::optional<int64_t> lenient_days(std::string_view t, const layout& p, bool rules_b, std::string& why)
{
    if (t.find('\0') != std::string_view::npos) {
        why = "not a date text (it holds a NUL)";
        return std::nullopt;
    }
    if (t.size() >= 10) {
        why = "not a date text (10 or more characters)";
        return std::nullopt;
    }
    const reading_model::fields f = reading_model::fields_of(t, p, rules_b);
    const int64_t y = f.year;
    const int64_t m0 = f.month0;
    const int64_t d = f.day;
    // Months carry into years, then days count on from the first.
    const int64_t year = y + floor_div(m0, 12);
    const auto month = static_cast<int>(m0 - floor_div(m0, 12) * 12) + 1;
    return days_from_date(year, month, 1) + d - 1;
}

bool in_span(int64_t t) { return t >= 0 && t <= INT32_MAX; }

// A date text to its day, read as the config says; nothing and why. The
// default reading needs no time value; --lenient does, as the C functions.
// The longest field value datepic reads: past the longest date text (66
// bytes, of a picture of 64).
constexpr size_t field_cap = 80;

// A picture's reason as the list of several pictures says it: the picture
// is named before it.
std::string within_list(const std::string& why, const layout& p)
{
    const std::string laid = "not laid out as " + std::string(p.text);
    const std::string outside_of = "outside the years of " + std::string(p.text);
    if (why == laid)
        return "not laid out";
    if (why.compare(0, outside_of.size(), outside_of) == 0)
        return "outside its years" + why.substr(outside_of.size());
    return why;
}

std::string iso(const date& d)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(d.y), d.m, d.d);
    return text;
}

// A picture's reading where only a date is wanted (`whole`): a day
// number with a time of day is none.
std::optional<date> read_whole(const config& c, std::string_view t, const layout& p, std::string& why, bool whole)
{
    std::optional<date> d = strict_read(c, t, p, why);
    if (d && whole && serial(p) && d->seconds != 0) {
        why = "not a whole day";
        return std::nullopt;
    }
    return d;
}

// Two pictures, in order: the first that reads a text, unless the other
// reads it as another date (ambiguous).
std::optional<date> read_by_either(const config& c, std::string_view t, std::string& why, bool whole)
{
    const layout& first = layouts[c.from];
    const layout& second = layouts[c.also];
    std::string why_first;
    std::string why_second;
    const std::optional<date> a = read_whole(c, t, first, why_first, whole);
    const std::optional<date> b = read_whole(c, t, second, why_second, whole);
    if (a && b && days_from_date(a->y, a->m, a->d) != days_from_date(b->y, b->m, b->d)) {
        why = "ambiguous (" + std::string(first.text) + ": " + iso(*a) + "; " + std::string(second.text) + ": " +
            iso(*b) + ")";
        return std::nullopt;
    }
    if (a || b)
        return a ? a : b;
    why = "no picture reads it (" + std::string(first.text) + ": " + within_list(why_first, first) + "; " +
        std::string(second.text) + ": " + within_list(why_second, second) + ")";
    return std::nullopt;
}

// `whole`: only a date is wanted (a day number's fraction fails).
std::optional<int64_t> read_day(
    const config& c, std::string_view t, std::string& why, int* seconds = nullptr, bool whole = true)
{
    if (c.also >= 0) {
        const std::optional<date> d = read_by_either(c, t, why, whole);
        if (!d)
            return std::nullopt;
        if (seconds != nullptr)
            *seconds = d->seconds;
        return days_from_date(d->y, d->m, d->d);
    }
    if (!c.lenient) {
        const std::optional<date> d = read_whole(c, t, layouts[c.from], why, whole);
        if (!d)
            return std::nullopt;
        if (seconds != nullptr)
            *seconds = d->seconds;
        return days_from_date(d->y, d->m, d->d);
    }
    const std::optional<int64_t> day = lenient_days(t, layouts[c.from], c.rules_b, why);
    if (!day)
        return std::nullopt;
    if (!in_span(*day * 86400 + c.west)) {
        why = "no time value";
        return std::nullopt;
    }
    return day;
}

// A day in a picture: by default within the picture's years; under
// --lenient, a day with a time value, written with two-digit years as the
// last two digits.
std::optional<std::string> write_day(const config& c, const layout& p, int64_t day, int seconds = 0)
{
    if (!c.lenient)
        return strict_write(c, p, day, seconds);
    if (!in_span(day * 86400 + c.west))
        return std::nullopt;
    return write(p, date_from_days(day));
}

enum class number_kind { ok, bad, large };

number_kind number(std::string_view s, int64_t& v)
{
    size_t i = s.size() > 0 && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (i == s.size())
        return number_kind::bad;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return number_kind::bad;
    while (i + 1 < s.size() && s[i] == '0')
        ++i;
    const std::string_view digits = s.substr(i);
    // Against the decimal text of the bound, compared as text.
    const std::string_view bound = s[0] == '-' ? "9223372036854775808" : "9223372036854775807";
    if (digits.size() > bound.size() || (digits.size() == bound.size() && digits > bound))
        return number_kind::large;
    uint64_t u = 0;
    for (const char ch : digits)
        u = u * 10 + static_cast<uint64_t>(ch - '0');
    v = s[0] == '-' ? static_cast<int64_t>(0 - u) : static_cast<int64_t>(u);
    return number_kind::ok;
}

// One field: its output, or nothing and why.
std::optional<std::string> convert(const config& c, std::string_view f, std::string& why)
{
    const std::string span = "outside the span of time values";
    const layout& from = layouts[c.from];
    switch (c.what) {
    case datepic::command::convert: {
        int seconds = 0;
        const std::optional<int64_t> day = read_day(c, f, why, &seconds, !timed(layouts[c.to]));
        if (!day)
            return std::nullopt;
        const std::optional<std::string> text = write_day(c, layouts[c.to], *day, seconds);
        why = c.lenient ? "no time value" : outside(c, layouts[c.to]);
        return text;
    }
    case datepic::command::to_time: {
        // The zone has no daylight saving: a local time is the standard one.
        // A time value holds a day number's time of day.
        int seconds = 0;
        const std::optional<int64_t> day = read_day(c, f, why, &seconds, false);
        if (!day)
            return std::nullopt;
        why = "no time value";
        if (!in_span(*day * 86400 + seconds + c.west))
            return std::nullopt;
        return std::to_string(*day * 86400 + seconds + c.west);
    }
    case datepic::command::from_time: {
        int64_t t = 0;
        const number_kind k = number(f, t);
        why = k == number_kind::bad ? "not a number" : span;
        if (k != number_kind::ok || !in_span(t))
            return std::nullopt;
        const int64_t day = floor_div(t - c.west, 86400);
        if (c.lenient)
            return write(from, date_from_days(day));
        why = outside(c, from);
        return strict_write(c, from, day, static_cast<int>(t - c.west - day * 86400));
    }
    case datepic::command::add: {
        int seconds = 0;
        const std::optional<int64_t> day = read_day(c, f, why, &seconds);
        if (!day)
            return std::nullopt;
        // A target the picture cannot hold is said as the writing's failure.
        why = c.lenient ? "no time value" : outside(c, from);
        return write_day(c, from, *day + c.days, seconds);
    }
    case datepic::command::diff: {
        // A picture with blanks: the first date is the part before a run of
        // blanks that reads, the second all after that run; when no part
        // reads, the reason is that of the part with as many runs of blanks
        // as the picture (not two texts when there are no more runs).
        const std::string_view picture = layouts[c.from].text;
        const size_t picture_runs = static_cast<size_t>(std::count(picture.begin(), picture.end(), ' '));
        if (picture_runs > 0) {
            const size_t first = f.find_first_not_of(" \t");
            const std::string_view t = first == std::string_view::npos
                ? std::string_view()
                : f.substr(first, f.find_last_not_of(" \t") + 1 - first);
            std::vector<std::pair<size_t, size_t>> runs;  // [begin, end) of each run of blanks
            for (size_t i = 0; i < t.size(); ++i)
                if (t[i] == ' ' || t[i] == '\t') {
                    size_t j = i;
                    while (j < t.size() && (t[j] == ' ' || t[j] == '\t'))
                        ++j;
                    runs.emplace_back(i, j);
                    i = j;
                }
            for (const auto& [begin, end] : runs) {
                std::string ignored;
                if (const std::optional<int64_t> a = read_day(c, t.substr(0, begin), ignored)) {
                    const std::optional<int64_t> b = read_day(c, t.substr(end), why);
                    if (!b)
                        return std::nullopt;
                    return std::to_string(*b - *a);
                }
            }
            if (runs.size() <= picture_runs) {
                why = "not two date texts";
                return std::nullopt;
            }
            (void)read_day(c, t.substr(0, runs[picture_runs].first), why);
            return std::nullopt;
        }
        std::vector<std::string_view> words;
        for (size_t i = 0; i < f.size();) {
            if (f[i] == ' ' || f[i] == '\t') {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < f.size() && f[j] != ' ' && f[j] != '\t')
                ++j;
            words.push_back(f.substr(i, j - i));
            i = j;
        }
        if (words.size() != 2) {
            why = "not two date texts";
            return std::nullopt;
        }
        const std::optional<int64_t> a = read_day(c, words[0], why);
        if (!a)
            return std::nullopt;
        const std::optional<int64_t> b = read_day(c, words[1], why);
        if (!b)
            return std::nullopt;
        return std::to_string(*b - *a);
    }
    case datepic::command::leap: {
        int64_t y = 0;
        const number_kind k = number(f, y);
        why = k == number_kind::bad ? "not a year" : span;
        if (k != number_kind::ok)
            return std::nullopt;
        return std::string(is_leap(y) ? "1" : "0");
    }
    case datepic::command::sniff:  // not among the commands the model runs
        break;
    }
    return std::nullopt;
}

// Whether what the command writes may hold byte d: the written picture's
// separators and digits; a time value's digits; a count's digits and sign.
bool may_write(const config& c, char d)
{
    const bool digit = d >= '0' && d <= '9';
    switch (c.what) {
    case datepic::command::to_time:
        return digit;
    case datepic::command::diff:
        return digit || d == '-';
    case datepic::command::leap:
        return d == '0' || d == '1';
    case datepic::command::sniff:
        return false;
    default:
        break;
    }
    const layout& p = layouts[c.what == datepic::command::convert ? c.to : c.from];
    if (serial(p))
        return digit;
    return digit ||
        (d != 'Y' && d != 'M' && d != 'D' && d != 'H' && d != 'I' && p.text.find(d) != std::string_view::npos);
}

// A written value as an output field: under --csv in quotes, each quote
// doubled, when it was quoted or holds the delimiter, a quote, CR or LF.
std::string output_field(const config& c, const std::string& value, bool was_quoted)
{
    bool special = false;
    for (const char ch : value)
        special = special || ch == c.delimiter || ch == '"' || ch == '\r' || ch == '\n';
    if (!c.csv || !(was_quoted || special))
        return value;
    std::string q = "\"";
    for (const char ch : value)
        q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return q + "\"";
}

std::string quote(std::string_view s)
{
    std::string q = "\"";
    for (size_t i = 0; i < s.size() && i < 64; ++i) {
        const auto u = static_cast<unsigned char>(s[i]);
        if (u == '"' || u == '\\')
            q += {'\\', s[i]};
        else if (u >= 32 && u < 127)
            q += s[i];
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            q += hex;
        }
    }
    return q + (s.size() > 64 ? "...\"" : "\"");
}

// One field of a record as it stands in the input, and its value.
struct field {
    std::string raw;    // the bytes, quotes included
    std::string value;  // without the quotes of a well-quoted field
    bool well_quoted = false;
    bool unterminated = false;  // its quote is still open at the end of the input
    uint64_t line = 0;          // the line it begins on
};

// A record of the input: its fields, its ending ("\n", "\r\n" or ""),
// and the line it starts on.
struct record {
    std::vector<field> fields;
    std::string ending;
    uint64_t line = 0;
    std::string original;  // the record's bytes with its ending
};

// The records of one file, after a byte-order mark. Plain: a record is a
// line, split at the delimiter when fields are worked on. CSV (RFC 4180):
// a field that begins with a quote runs to the quote that closes it, a
// doubled quote standing for one; delimiters and line feeds inside are the
// field's; a byte after the closing quote makes the field malformed, taken
// as it stands (quotes and all) up to the next delimiter or line feed.
std::vector<record> records_of(const config& c, std::string_view file)
{
    std::vector<record> records;
    const bool split = !c.fields.empty() || c.csv;
    uint64_t line = 1;
    size_t at = 0;
    while (at < file.size()) {
        record r;
        r.line = line;
        const size_t begin = at;
        bool ended = false;
        while (!ended) {
            field f;
            f.line = line;
            const bool quoted = c.csv && at < file.size() && file[at] == '"';
            bool closed = false;
            bool malformed = false;
            if (quoted) {
                f.raw += '"';
                ++at;
                while (at < file.size()) {
                    const char ch = file[at];
                    if (ch != '"') {
                        line += ch == '\n' ? 1 : 0;
                        f.raw += ch;
                        f.value += ch;
                        ++at;
                    } else if (at + 1 < file.size() && file[at + 1] == '"') {
                        f.raw += "\"\"";
                        f.value += '"';
                        at += 2;
                    } else {
                        f.raw += '"';
                        ++at;
                        closed = true;
                        break;
                    }
                }
                // After the closing quote: the field's end, or a CR LF
                // ending; anything else (or no closing quote) makes it
                // malformed.
                const bool ends = at == file.size() || file[at] == c.delimiter || file[at] == '\n' ||
                    (file[at] == '\r' && at + 1 < file.size() && file[at + 1] == '\n');
                malformed = !closed || !ends;
                f.unterminated = !closed;
            }
            if (!quoted || malformed) {
                // A bare field, or the rest of a malformed one, to the next
                // delimiter or line feed.
                while (at < file.size() && file[at] != '\n' && !(split && file[at] == c.delimiter)) {
                    f.raw += file[at];
                    ++at;
                }
            }
            f.well_quoted = c.csv && closed && !malformed;
            if (!f.well_quoted)
                f.value = f.raw;
            // What ends the field.
            if (at < file.size() && file[at] == '\r' && at + 1 < file.size() && file[at + 1] == '\n' && f.well_quoted) {
                r.ending = "\r\n";
                at += 2;
                ended = true;
                ++line;
            } else if (at < file.size() && file[at] == '\n') {
                if (!f.well_quoted && !f.raw.empty() && f.raw.back() == '\r') {
                    f.raw.pop_back();
                    f.value = f.raw;
                    r.ending = "\r\n";
                } else {
                    r.ending = "\n";
                }
                ++at;
                ended = true;
                ++line;
            } else if (at < file.size()) {  // the delimiter
                ++at;
            } else {
                ended = true;
            }
            r.fields.push_back(std::move(f));
        }
        r.original = std::string(file.substr(begin, at - begin));
        records.push_back(std::move(r));
    }
    return records;
}

struct line {
    std::string out;          // the output record with its ending
    std::string original;     // the input record with its ending
    bool terminated = false;  // it has an ending (its last line feed may lie inside quotes otherwise)
    bool record = true;       // false for a byte-order mark
    std::vector<std::string> messages;
    uint64_t would_trim = 0;        // its failed fields that would read without the blanks around them
    bool first_would_trim = false;  // of them, the field of its first message (all abort looks at)
};

// The reason a message ends in: what follows its quoted text,
// FILE:LINE: "TEXT": reason, the text's quotes and backslashes escaped.
std::string reason_of(const std::string& message)
{
    size_t i = message.find(": \"") + 3;
    while (i < message.size() && message[i] != '"')
        i += message[i] == '\\' ? 2 : 1;
    return message.substr(i + 3);
}

// Every record of every file, in order, with what it gives.
std::vector<line> run(const config& c, const std::vector<std::string>& files, const std::vector<std::string>& names)
{
    std::vector<line> lines;
    const bool passes_blank = !c.lenient || c.what == datepic::command::from_time || c.what == datepic::command::leap;
    const bool split = !c.fields.empty() || c.csv;
    std::vector<size_t> listed = c.fields;
    if (split && listed.empty())
        listed.push_back(1);
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    const bool pair = c.what == datepic::command::diff && listed.size() == 2;
    const std::string delimiter(1, c.delimiter);
    for (size_t k = 0; k < files.size(); ++k) {
        std::string_view file = files[k];
        std::string bom;
        if (file.substr(0, 3) == "\xef\xbb\xbf") {
            bom = "\xef\xbb\xbf";
            file.remove_prefix(3);
        }
        bool more_follows = false;
        for (size_t j = k + 1; j < files.size(); ++j)
            more_follows = more_follows || !files[j].empty();
        std::vector<record> records = records_of(c, file);
        if (!bom.empty()) {  // written before the first record, which may fail
            line l;
            l.out = l.original = bom;
            l.record = false;
            lines.push_back(std::move(l));
        }
        for (size_t n = 0; n < records.size(); ++n) {
            record& r = records[n];
            line l;
            l.original = r.original;
            l.terminated = !r.ending.empty();
            const std::string where = names[k] + ":" + std::to_string(r.line) + ": ";
            const std::string ending = r.ending.empty() && more_follows && n + 1 == records.size() ? "\n" : r.ending;
            std::string out;
            for (size_t i = 0; i < r.fields.size(); ++i)
                out += (i > 0 ? delimiter : "") + r.fields[i].raw;
            // A quote left open is said, at its field's line, whatever the
            // field; the field is not read.
            const auto unterminated = [&](const field& f) {
                l.messages.push_back(
                    names[k] + ":" + std::to_string(f.line) + ": " + quote(f.value) + ": unterminated quoted field");
            };
            if (n < c.header) {
                for (const field& f : r.fields)
                    if (f.unterminated)
                        unterminated(f);
                l.out = out + ending;
                lines.push_back(std::move(l));
                continue;
            }
            std::string appended;
            std::vector<std::optional<std::string>> pair_values;  // in field order; empty: blank or too long
            out.clear();
            for (size_t i = 0; i < r.fields.size(); ++i) {
                field& f = r.fields[i];
                out += i > 0 ? delimiter : "";
                const bool target = !split || std::binary_search(listed.begin(), listed.end(), i + 1);
                if (!target || f.unterminated) {
                    if (f.unterminated)
                        unterminated(f);
                    if (f.unterminated && target && pair)
                        pair_values.emplace_back();
                    if (f.unterminated && target && c.append && !pair)
                        appended += delimiter;
                    out += f.raw;
                    continue;
                }
                const bool is_blank = blank(f.value) && !(c.csv && !f.well_quoted && !f.raw.empty() && f.raw[0] == '"');
                std::string why;
                std::optional<std::string> converted;
                if (pair) {
                    out += f.raw;
                    if (f.value.size() > field_cap)
                        l.messages.push_back(where + quote(f.value) + ": too long");
                    pair_values.push_back(f.value.size() > field_cap || (is_blank && passes_blank)
                            ? std::nullopt
                            : std::optional(f.value));
                    continue;
                }
                if (is_blank && passes_blank) {
                } else if (f.value.size() > field_cap) {
                    l.messages.push_back(where + quote(f.value) + ": too long");
                } else if (!(converted = convert(c, f.value, why))) {
                    l.messages.push_back(where + quote(f.value) + ": " + why);
                    // Blanks around it alone fail it: the summary counts it.
                    const size_t first = f.value.find_first_not_of(" \t");
                    const size_t last = f.value.find_last_not_of(" \t");
                    std::string trimmed_why;
                    if (!c.lenient && c.what != datepic::command::from_time && c.what != datepic::command::diff &&
                        c.what != datepic::command::leap && first != std::string::npos &&
                        (first > 0 || last + 1 < f.value.size()) &&
                        read_day(c, f.value.substr(first, last + 1 - first), trimmed_why, nullptr, false)) {
                        ++l.would_trim;
                        l.first_would_trim = l.first_would_trim || l.messages.size() == 1;
                    }
                }
                if (c.append) {
                    out += f.raw;
                    appended += delimiter + (converted ? output_field(c, *converted, false) : "");
                } else if (!converted) {
                    out += f.raw;
                } else {
                    out += output_field(c, *converted, f.well_quoted);
                }
            }
            if (split) {
                const size_t count = r.fields.size();
                const auto missing = std::find_if(listed.begin(), listed.end(), [&](size_t f) { return f > count; });
                std::string content;
                for (size_t i = 0; i < r.fields.size(); ++i)
                    content += (i > 0 ? delimiter : "") + r.fields[i].raw;
                if (missing != listed.end() && !(blank(content) && passes_blank))
                    l.messages.push_back(where + quote(content) + ": no field " + std::to_string(*missing));
            }
            if (pair) {
                appended += delimiter;
                // Every date there is read, whatever its partner holds.
                std::optional<int64_t> days[2];
                for (size_t k = 0; k < 2 && k < pair_values.size(); ++k) {
                    std::string why;
                    if (pair_values[k] && !(days[k] = read_day(c, *pair_values[k], why)))
                        l.messages.push_back(where + quote(*pair_values[k]) + ": " + why);
                }
                if (days[0] && days[1])
                    appended += std::to_string(*days[1] - *days[0]);
            }
            l.out = out + appended + ending;
            lines.push_back(std::move(l));
        }
    }
    return lines;
}

}  // namespace model

// ---- the filter under test ----

// Memory that fails with ENOSPC once `limit` bytes are in it (0: never).
class memory_sink final : public datepic::sink {
public:
    explicit memory_sink(size_t limit)
        : limit_(limit)
    {
    }
    int write(std::string_view bytes) noexcept override
    {
        FUZZ_CHECK(!failed_);  // nothing is written after a failed write
        if (limit_ > 0 && bytes_.size() + bytes.size() > limit_) {
            bytes_.append(bytes.substr(0, limit_ - bytes_.size()));
            failed_ = true;
            return ENOSPC;
        }
        bytes_.append(bytes);
        return 0;
    }
    bool failed() const { return failed_; }
    std::string bytes_;

private:
    size_t limit_;
    bool failed_ = false;
};

uint8_t byte_at(const uint8_t* data, size_t size, size_t i) { return i < size ? data[i] : 0; }

// sniff of whole lines (which takes a line of the last value's shape by
// its size) against the field path's, which takes each line as its one
// field (-f 1, a delimiter the files do not hold): the same report,
// whatever the pieces the input comes in.
void check_sniff(const std::vector<std::string>& files, uint32_t seed, bool trim, datelib::window w)
{
    bool held[256] = {};
    for (const std::string& file : files)
        for (const char ch : file)
            held[static_cast<unsigned char>(ch)] = true;
    int delimiter = 0x80;
    while (delimiter < 256 && held[delimiter])
        ++delimiter;
    if (delimiter == 256)
        return;
    std::string reports[2];
    for (const bool by_field : {false, true}) {
        datepic::settings s;
        s.what = datepic::command::sniff;
        s.trim = trim;
        s.conversion.two_digit_years = w;
        s.delimiter = static_cast<char>(delimiter);
        if (by_field)
            s.fields = datepic::field_list::single(1);
        datelib::front::sniffer sniff(s.tries, w);
        memory_sink nowhere(0);
        memory_sink messages(0);
        {
            const datepic::field_converter convert(s, &sniff);
            datepic::output out(nowhere, 64, false);
            datepic::reporter report(messages, s.invalid);
            datepic::line_filter filter(s, convert, out, report);
            uint32_t pieces = seed;
            for (const std::string& file : files) {
                filter.start_file("a");
                for (size_t at = 0; at < file.size();) {
                    pieces = pieces * 1103515245u + 12345u;
                    const size_t piece =
                        std::min<size_t>(file.size() - at, 1 + ((pieces >> 16) % (1u << ((pieces >> 8) % 9))));
                    filter.feed(file.data() + at, piece);
                    at += piece;
                }
                filter.end_file();
            }
            out.flush();
        }
        reports[by_field ? 1 : 0] = sniff.report().json();
    }
    if (reports[0] != reports[1] && std::getenv("DATEPIC_FUZZ_SHOW") != nullptr)
        std::fprintf(stderr, "whole lines: %s\nfields: %s\n", reports[0].c_str(), reports[1].c_str());
    FUZZ_CHECK(reports[0] == reports[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t header = 10;
    const auto b = [&](size_t i) { return byte_at(data, size, i); };
    constexpr datepic::invalid_mode modes[] = {datepic::invalid_mode::fail, datepic::invalid_mode::abort,
        datepic::invalid_mode::warn, datepic::invalid_mode::ignore};
    constexpr char delimiters[] = {',', '\t', ' ', '/', ';', '0', '"', '\r' + 1};

    model::config c{};
    c.what = static_cast<datepic::command>(b(0) % 6);
    c.lenient = (b(1) & 0x80) != 0;
    c.from = (b(1) & 7) % (c.lenient ? 5 : 8);  // the last three pictures are read strictly only
    c.to = ((b(1) >> 3) & 7) % (c.lenient ? 5 : 8);
    c.rules_b = (b(1) & 0x40) != 0;
    c.invalid = modes[b(2) & 3];
    c.csv = (b(2) & 0x40) != 0;
    c.append = (b(2) & 0x80) != 0;
    const int first_field = (b(2) >> 2) & 7;
    if (first_field > 0)
        c.fields.push_back(first_field <= 5 ? static_cast<size_t>(first_field)
                : first_field == 6          ? 1000
                                            : SIZE_MAX - 1);
    const int second_field = (b(9) >> 2) & 7;
    if (first_field > 0 && second_field > 0 && second_field <= 5)
        c.fields.push_back(static_cast<size_t>(second_field));
    c.header = b(9) & 3;
    // A window that follows the data, of a reference day from 1950 on
    // (strictly only: --lenient takes the C functions' window).
    c.window = c.lenient ? 0 : ((b(9) >> 5) & 3) % 3;
    // A second picture of the same shape (or, beside YYDDD, the day
    // numbers), read strictly by the commands that only read.
    const bool reads_only =
        c.what == datepic::command::convert || c.what == datepic::command::to_time || c.what == datepic::command::add;
    // Now and then the time picture in place of EXCEL; written only from a
    // picture with a time too, as the command line allows.
    if ((b(0) / 6) % 2 == 1 && !c.lenient) {
        c.from = c.from == 7 ? 8 : c.from;
        c.to = c.to == 7 ? 8 : c.to;
    }
    if (c.to == 8 && c.from != 8)
        c.to = c.from;
    if ((b(9) & 0x80) != 0 && !c.lenient && reads_only && c.from != 8)
        c.also = c.from ^ 1;
    c.reference = model::days_from_date(1950, 1, 1) + static_cast<int64_t>(b(8)) * 211 + (b(7) & 3);
    c.delimiter = c.csv && b(3) % sizeof delimiters == 6 ? ',' : delimiters[b(3) % sizeof delimiters];
    c.days = static_cast<int16_t>(b(4) | (b(5) << 8));
    c.west = ((b(6) >> 4) - 8) * 3600;
    const size_t capacity = (b(6) & 15) == 15 ? 16u + b(8) % 48u : (b(6) & 15) + 1u;
    const bool line_buffered = (b(2) & 0x20) != 0;
    const size_t file_count = (b(7) & 3) + 1u;
    const size_t fail_after = (b(7) >> 2) * 7u;
    uint32_t seed = b(8) * 2654435761u + 1;
    // diff takes one field or two.
    if (c.what == datepic::command::diff && c.fields.size() == 2 && c.fields[0] == c.fields[1])
        c.fields.pop_back();

    // The input, cut into files at 0xfe.
    std::vector<std::string> files(1);
    for (size_t i = header; i < size; ++i) {
        if (data[i] == 0xfe && files.size() < file_count)
            files.emplace_back();
        else
            files.back() += static_cast<char>(data[i]);
    }
    std::vector<std::string> names;
    for (size_t k = 0; k < files.size(); ++k)
        names.push_back(std::string(1, static_cast<char>('a' + k)));

    datepic::settings s;
    s.what = c.what;
    const auto picture_of = [](int k) {
        return k < 5 ? datelib::date_picture(static_cast<datelib::picture>(k))
                     : *datelib::date_picture::parse(model::layouts[k].text);
    };
    datelib::conversion& conv = s.conversion;
    conv.from = picture_of(c.from);
    conv.to = c.what == datepic::command::convert ? picture_of(c.to) : conv.from;  // the others write in `from`
    if (c.also >= 0)
        conv.alternatives = datelib::picture_list(picture_of(c.also));
    s.days = c.days;
    s.delimiter = c.delimiter;
    std::string list;
    for (const size_t f : c.fields)
        list += (list.empty() ? "" : ",") + std::to_string(f);
    if (!list.empty())
        s.fields = *datepic::field_list::parse(list);
    else if (c.csv)
        s.fields = datepic::field_list::single(1);
    s.csv = c.csv;
    s.append = c.append;
    s.header = c.header;
    if (c.window != 0) {
        const std::chrono::sys_days reference(std::chrono::days(c.reference));
        conv.two_digit_years = c.window == 1 ? datelib::window::past(reference) : datelib::window::future(reference);
    }
    conv.rules = c.rules_b ? datelib::rule_set::b : datelib::rule_set::a;
    conv.read = c.lenient ? datelib::reading::lenient : datelib::reading::strict;
    s.invalid = c.invalid;
    s.line_buffered = line_buffered;
    s.hints = false;  // the model says nothing of hints; datepic_test has their cases
    conv.classic_zone = datelib::zone{static_cast<int32_t>(c.west), false};
    // A delimiter the output may hold is refused unless --csv quotes it.
    FUZZ_CHECK(datepic::may_write(s, c.delimiter) == model::may_write(c, c.delimiter));
    if (!c.csv && (!c.fields.empty() || c.append) && model::may_write(c, c.delimiter))
        return 0;

    // sniff, which the model does not run: by whole lines and by fields.
    if (c.what == datepic::command::convert && (b(0) / 12) % 4 == 3)
        check_sniff(files, seed, (b(2) & 0x20) != 0, conv.two_digit_years);

    memory_sink out_bytes(fail_after);
    memory_sink err_bytes(0);
    int status = 0;
    {
        const datepic::field_converter convert(s);
        datepic::output out(out_bytes, capacity, line_buffered);
        datepic::reporter report(err_bytes, s.invalid);
        datepic::line_filter filter(s, convert, out, report);
        for (size_t k = 0; k < files.size() && !filter.stopped(); ++k) {
            filter.start_file(names[k]);
            for (size_t at = 0; at < files[k].size() && !filter.stopped();) {
                seed = seed * 1103515245u + 12345u;
                const size_t piece =
                    std::min<size_t>(files[k].size() - at, 1 + ((seed >> 16) % (1u << ((seed >> 8) % 9))));
                filter.feed(files[k].data() + at, piece);
                at += piece;
            }
            filter.end_file();
        }
        out.flush();
        if (out.error() != 0)
            report.output_error(out.error());
        report.finish();
        status = report.exit_status();
    }

    // What the model says.
    const std::vector<model::line> lines = model::run(c, files, names);
    std::string expected_out;
    std::string expected_err;
    std::string withheld;  // under abort: the failing record, which may go out whole
    bool withheld_terminated = false;
    uint64_t failures = 0;
    uint64_t messages = 0;      // about failed lines: the first 20 are shown
    uint64_t hidden_lines = 0;  // failed lines of which no message is shown
    uint64_t records = 0;
    std::vector<std::pair<std::string, uint64_t>> reasons;  // of each failed record's first message
    uint64_t would_trim = 0;                                // failed fields that would read trimmed
    for (const model::line& l : lines) {
        records += l.record ? 1 : 0;
        // Under abort, the fields after the first failure of a record
        // pass as they came, uncounted.
        would_trim += c.invalid == datepic::invalid_mode::abort ? (l.first_would_trim ? 1 : 0) : l.would_trim;
        if (!l.messages.empty()) {
            ++failures;
            std::string reason = model::reason_of(l.messages[0]);
            // The summary counts a reading of two pictures by its kind.
            for (const char* kind : {"ambiguous (", "no picture reads it ("})
                if (c.also >= 0 && reason.starts_with(kind))
                    reason = kind + std::string(model::layouts[c.from].text) + "|" +
                        std::string(model::layouts[c.also].text) + ")";
            const auto same = [&](const auto& r) { return r.first == reason; };
            if (const auto found = std::find_if(reasons.begin(), reasons.end(), same); found != reasons.end())
                ++found->second;
            else
                reasons.emplace_back(reason, 1);
            const size_t said = c.invalid == datepic::invalid_mode::abort ? 1 : l.messages.size();
            hidden_lines += messages >= 20 ? 1 : 0;
            for (size_t m = 0; m < said; ++m)
                if (c.invalid != datepic::invalid_mode::ignore && ++messages <= 20)
                    expected_err += "datepic: " + l.messages[m] + "\n";
            if (c.invalid == datepic::invalid_mode::abort) {
                withheld = l.original;
                withheld_terminated = l.terminated;
                break;
            }
        }
        expected_out += l.out;
    }
    if (messages > 20 && messages - 20 == hidden_lines)
        expected_err += "datepic: " + std::to_string(messages - 20) + " more failed lines not shown\n";
    else if (messages > 20)
        expected_err += "datepic: " + std::to_string(messages - 20) + " more messages not shown (" +
            std::to_string(failures) + (failures == 1 ? " failed line" : " failed lines") + " in all)\n";
    // The summary: the failed records by reason, the most frequent first.
    if (failures > 0) {
        std::stable_sort(
            reasons.begin(), reasons.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        expected_err += "datepic: " + std::to_string(failures) + " of " + std::to_string(records) +
            (records == 1 ? " record failed: " : " records failed: ");
        uint64_t others = 0;  // past the eighth kind
        for (size_t k = 0; k < reasons.size(); ++k) {
            if (k < 8)
                expected_err += (k > 0 ? ", " : "") + std::to_string(reasons[k].second) + " " + reasons[k].first;
            else
                others += reasons[k].second;
        }
        if (others > 0)
            expected_err += ", " + std::to_string(others) + " for other reasons";
        if (would_trim > 0)
            expected_err += "; " + std::to_string(would_trim) +
                (would_trim == 1 ? " value would read with --trim" : " values would read with --trim");
        expected_err += "\n";
    }

    const std::string& got = out_bytes.bytes_;
    if (std::getenv("DATEPIC_FUZZ_SHOW") != nullptr) {  // for a finding: what each side gave, NULs and all
        for (const auto& [name, text] : {std::pair<const char*, const std::string*>{"got", &got},
                 std::pair<const char*, const std::string*>{"expected", &expected_out},
                 std::pair<const char*, const std::string*>{"messages", &err_bytes.bytes_},
                 std::pair<const char*, const std::string*>{"expected", &expected_err}}) {
            std::fprintf(stderr, "%s (%zu bytes):\n", name, text->size());
            std::fwrite(text->data(), 1, text->size(), stderr);
            std::fputc('\n', stderr);
        }
    }
    if (out_bytes.failed()) {
        // The output failed: what went out is the start of what should
        // have (or, under abort, of the record completed as it came), and
        // the run ended with the message and status 1.
        FUZZ_CHECK(got.compare(0, std::min(got.size(), expected_out.size()), expected_out, 0,
                       std::min(got.size(), expected_out.size())) == 0);
        FUZZ_CHECK(
            err_bytes.bytes_.find("datepic: cannot write the output: No space left on device\n") != std::string::npos);
        FUZZ_CHECK(status == 1);
        return 0;
    }
    if (got != expected_out) {
        // Under abort, a record too long to withdraw is completed as it
        // came from where it had gone out: what follows the records before
        // it is that one record, ending as it ends. (Fields converted
        // before the failure may have held line feeds inside quotes, so the
        // rest holds at most the record's line feeds.)
        FUZZ_CHECK(!withheld.empty() && got.size() > expected_out.size() &&
            got.compare(0, expected_out.size(), expected_out) == 0);
        const std::string rest = got.substr(expected_out.size());
        FUZZ_CHECK(std::count(rest.begin(), rest.end(), '\n') <= std::count(withheld.begin(), withheld.end(), '\n'));
        // A record that ends in a line feed ends so; one at the end of the
        // input with a quote left open has no ending of its own.
        FUZZ_CHECK(!withheld_terminated || rest.back() == '\n');
    }
    FUZZ_CHECK(err_bytes.bytes_ == expected_err);
    const bool lines_fail = c.invalid == datepic::invalid_mode::fail || c.invalid == datepic::invalid_mode::abort;
    FUZZ_CHECK(status == (lines_fail && failures > 0 ? 1 : 0));
    return 0;
}
