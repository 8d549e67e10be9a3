// Date pictures of any layout (datelib::date_picture): their grammar, and
// the strict reading and the writing of dates by them.
#include <datelib/datelib.hpp>

#include <algorithm>
#include <cstring>

#include "base/ascii.h"
#include "calendar/civil.h"
#include "calendar/iso_week.h"
#include "calendar/year_bounds.h"
#include "picture/classic.h"
#include "picture/date_time.h"
#include "picture/fixed_layout.h"
#include "picture/names.h"
#include "picture/tokens.h"

namespace datelib {

using enum token;

namespace {

// The spreadsheet pictures (their day numbers: tokens.h).
constexpr std::string_view serial_text = "EXCEL";
constexpr std::string_view serial_1904_text = "EXCEL1904";
static_assert(civil::days_from_civil(1899, 12, 30) == serial_day_0);
static_assert(civil::days_from_civil(1904, 1, 1) == serial_1904_day_0);

// Whether `text` spells `word` from i on. Not compare() nor substr(),
// which may throw and so would pull in the C++ runtime.
constexpr bool spells(std::string_view text, size_t i, std::string_view word) noexcept
{
    if (text.size() - i < word.size())
        return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (text[i + k] != word[k])
            return false;
    return true;
}

// The token that starts at text[i], after the token `before` (literal at
// the start); `rest` when there is none (a run of letters of no token's
// length). `twelve_hour`: the picture has HH12, and so AM or PM.
token token_at(std::string_view text, size_t i, token before, bool twelve_hour) noexcept
{
    const char c = text[i];
    const auto next_is = [&](size_t k, char x) { return i + k < text.size() && text[i + k] == x; };
    switch (c) {
    case 'C':
        // C is a token only before YY, so that a C elsewhere ("UTC") stays
        // a literal as it always was; so are HH and SS only as pairs.
        return next_is(1, 'Y') && next_is(2, 'Y') && !next_is(3, 'Y') ? cyy : literal;
    case 'H':
        if (spells(text, i, "HH12"))
            return hh12;
        if (spells(text, i, "HH24"))
            return hh24;
        return next_is(1, 'H') && !next_is(2, 'H') ? hh : literal;
    case 'S':
        return next_is(1, 'S') && !next_is(2, 'S') ? ss : literal;
    case 'I':
        // ISO 8601 week dates: IYYY, IW, ID; an I elsewhere is a literal.
        if (spells(text, i, "IYYY") && !next_is(4, 'Y'))
            return iyyy;
        return next_is(1, 'W') ? iw : next_is(1, 'D') ? id : literal;
    case 'A':
    case 'P':
    case 'a':
    case 'p': {
        // A meridiem only beside HH12: "AM" elsewhere is a literal and M.
        if (!twelve_hour)
            return literal;
        const bool upper = c == 'A' || c == 'P';
        if (next_is(1, '.') && next_is(2, upper ? 'M' : 'm') && next_is(3, '.'))
            return meridiem_dots;
        return next_is(1, upper ? 'M' : 'm') ? meridiem : literal;
    }
    case 'O':
        return next_is(1, 'F') ? of : literal;
    case 'F':
        // FF, or FF1 to FF9: a fraction of a second.
        if (!next_is(1, 'F'))
            return literal;
        return i + 2 < text.size() && text[i + 2] >= '1' && text[i + 2] <= '9' ? ffn : ff;
    case 'T':
        if (spells(text, i, "TZH:TZM"))
            return tzh_tzm;
        if (spells(text, i, "TZHTZM"))
            return tzhtzm;
        if (spells(text, i, "TZH"))
            return tzh;
        [[fallthrough]];
    case 't':
        // The ordinal suffix of the day just before: DDTH, DTH, DDth.
        // DDTHH is DD, a literal T and HH, as ISO 8601 writes a time.
        if ((before == dd || before == d) && next_is(1, c == 'T' ? 'H' : 'h') && !(c == 'T' && next_is(2, 'H')))
            return th;
        return literal;
    case 'm':
        return spells(text, i, "month") ? month_name : spells(text, i, "mon") ? mon : literal;
    case 'd':
        return spells(text, i, "day") ? day_name : spells(text, i, "dy") ? dy : literal;
    case 'M':
        if (spells(text, i, "MONTH") || spells(text, i, "Month"))
            return month_name;
        if (next_is(1, 'I'))
            return mi;
        if (spells(text, i, "MON") || spells(text, i, "Mon"))
            return mon;
        break;
    case 'D':
        if (spells(text, i, "DAY") || spells(text, i, "Day"))
            return day_name;
        if (next_is(1, 'Y') || next_is(1, 'y'))
            return dy;
        break;
    case 'Y':
        break;
    default:
        return literal;
    }
    size_t run = 1;
    while (i + run < text.size() && text[i + run] == c)
        ++run;
    if (c == 'Y')
        return run == 4 ? yyyy : run == 2 ? yy : rest;
    if (run > 3 || (run == 3 && c == 'M'))
        return rest;
    if (c == 'M')
        return run == 2 ? mm : m;
    return run == 3 ? ddd : run == 2 ? dd : d;
}

// Whether token k, after M, D or FF, ends their digits: a literal, TH, or
// a UTC offset (whose text starts with a sign or Z).
constexpr bool ends_digits(token k) noexcept { return k == literal || k == th || row_of(k).what == date_field::offset; }

// The words of each field a picture may name twice, by date_field.
constexpr std::string_view twice[] = {"", "names the year twice", "names the month twice", "names the day twice",
    "names the day of the year twice", "names the hour twice", "names the minute twice", "names the second twice",
    "names the weekday twice", "names AM or PM twice", "names the ISO year twice", "names the ISO week twice",
    "names the ISO weekday twice", "names a fraction of a second twice", "names a UTC offset twice"};
static_assert(std::size(twice) == static_cast<size_t>(date_field::count));

// Why `text` is no date picture, or "" when it is one, which then goes to
// *out when out is given. The grammar is in picture.hpp.
std::string_view read_picture(std::string_view text, date_picture* out) noexcept
{
    if (text.empty())
        return "is empty";
    if (text.size() > date_picture::longest)
        return "is longer than 64 bytes";
    // A spreadsheet's day number is a picture alone.
    const bool whole_serial = text == serial_text || text == serial_1904_text;
    const bool twelve_hour = text.find("HH12") != std::string_view::npos;
    // How many tokens stand for each field, and the most a text takes.
    int fields[static_cast<size_t>(date_field::count)] = {};
    size_t widest = whole_serial ? serial_digits : 0;
    token before = literal;
    // An M after an A or a P ("AM", "P.M."), which reads a meridiem beside
    // HH12 alone: a month named twice so is said to be one.
    bool meridiem_as_month = false;
    for (size_t i = 0; i < text.size() && !whole_serial;) {
        const token k = token_at(text, i, before, twelve_hour);
        if (k == m) {
            const size_t at = i >= 2 && text[i - 1] == '.' ? i - 2 : i - 1;  // wraps at 0
            meridiem_as_month = meridiem_as_month || (at < i && (text[at] == 'A' || text[at] == 'P'));
        }
        if (k == rest)
            return "has a run of letters of no token's length (as YYY or MMMM)";
        ++fields[static_cast<size_t>(row_of(k).what)];
        widest += k == ffn ? static_cast<size_t>(text[i + 2] - '0') : row_of(k).widest;
        i += token_size(k);
        // A varying number of digits needs a non-digit literal, or the end,
        // after them.
        if ((k == m || k == d || k == ff) && i < text.size() &&
            (!ends_digits(token_at(text, i, k, twelve_hour)) || is_digit(text[i])))
            return "has M, D or FF before a digit or a token (a varying number of digits needs a literal after it)";
        before = k;
    }
    const auto count = [&](date_field f) { return fields[static_cast<size_t>(f)]; };
    for (size_t f = 1; f < static_cast<size_t>(date_field::count); ++f)
        if (fields[f] > 1)
            return f == static_cast<size_t>(date_field::month) && meridiem_as_month
                ? "names the month twice (AM and PM are tokens only beside HH12)"
                : twice[f];
    const int years = count(date_field::year);
    const int months = count(date_field::month);
    const int days = count(date_field::day);
    const int ordinals = count(date_field::ordinal);
    const int weeks = count(date_field::iso_year) + count(date_field::iso_week) + count(date_field::iso_day);
    if (!whole_serial) {
        if (weeks > 0) {
            if (years + months + days + ordinals > 0)
                return "mixes an ISO week date (IYYY, IW, ID) with a calendar's year, month or day";
            if (weeks < 3)
                return "has an ISO week date without each of IYYY, IW and ID";
            if (count(date_field::weekday) > 0)
                return "names the weekday twice (ID and DY or DAY)";
        } else {
            if (years == 0)
                return "has no year (YYYY, YY or CYY)";
            if (ordinals > 0 && months + days > 0)
                return "mixes a day of the year (DDD) with a month or a day";
            if (ordinals == 0 && (months == 0 || days == 0))
                return "has no month and day, nor a day of the year (DDD)";
        }
        // A time of day, if any: HH, HH and MI, or HH, MI and SS.
        if (count(date_field::minute) > count(date_field::hour))
            return "has MI without HH";
        if (count(date_field::second) > count(date_field::minute))
            return "has SS without MI";
        if (twelve_hour && count(date_field::meridiem) == 0)
            return "has HH12 without AM or PM";
        if (count(date_field::fraction) > count(date_field::second))
            return "has FF without SS";
        if (count(date_field::offset) > count(date_field::hour))
            return "has a UTC offset without a time of day (HH)";
        if (widest > sizeof(date_text::data) - 1)
            return "writes texts of more than 66 characters";
    }
    if (out == nullptr)
        return "";
    date_picture& p = *out;
    std::memcpy(date_picture_access::text(p), text.data(), text.size());
    date_picture_access::set_size(p, text.size());
    before = literal;
    for (size_t i = 0; i < text.size();) {
        const token k =
            whole_serial ? (text == serial_text ? serial : serial_1904) : token_at(text, i, before, twelve_hour);
        date_picture_access::set_kind(p, i, k);
        for (size_t r = 1; r < token_size(k); ++r)
            date_picture_access::set_kind(p, i + r, rest);
        i += token_size(k);
        before = k;
    }
    return "";
}

}  // namespace

namespace {

// The five pictures of the C functions, read strictly with the window of
// 1980 at their fixed positions: the same result as the general path, in a
// fraction of its steps. Nothing when the text is not laid out as p.
std::optional<civil::date> read_classic(std::string_view text, const picture_layout& p) noexcept
{
    return read_calendar_date<true>(text, p);  // the separators where the picture has them
}

// The year two digits yy name in a date on day `ordinal` of its year: as
// window::year_of, the date ordered against the reference by its day of
// the year.
int year_of_ordinal(window w, int yy, int ordinal) noexcept
{
    if (w.type() == window::kind::fixed)
        return w.year_of(yy);
    const std::chrono::year_month_day r(w.reference());
    const int ry = static_cast<int>(r.year());
    const auto r_ordinal = static_cast<int>((w.reference() - std::chrono::sys_days(r.year() / 1 / 1)).count()) + 1;
    if (w.type() == window::kind::past) {
        const int y = ry - ((ry - yy) % 100 + 100) % 100;  // the latest year ending in yy, up to ry
        return y == ry && ordinal > r_ordinal ? y - 100 : y;
    }
    const int y = ry + ((yy - ry) % 100 + 100) % 100;  // the earliest from ry
    return y == ry && ordinal < r_ordinal ? y + 100 : y;
}

// The date and time of a spreadsheet day number:
//   serial   = digit{1,7} [ "." digit { digit } ]
// The fraction is a time of day to the second: its first 12 digits
// (fraction_digits) times 86400, rounded half up; a day's 86400 seconds
// carry into the next day, which is then judged as a whole number.
constexpr size_t fraction_digits = 12;
result<date_reading> read_serial(std::string_view text, bool system_1904) noexcept
{
    const size_t point = std::min(text.find('.'), text.size());
    if (point == 0 || point > serial_digits || point + 1 == text.size())
        return {{}, failure::not_laid_out};
    int64_t n = 0;
    for (size_t i = 0; i < point; ++i) {
        if (!is_digit(text[i]))
            return {{}, failure::not_laid_out};
        n = n * 10 + (text[i] - '0');  // [0, 9999999]
    }
    int64_t fraction = 0;  // of 10^12: [0, 10^12)
    int64_t scale = 1;
    for (size_t i = point + 1; i < text.size(); ++i) {
        if (!is_digit(text[i]))
            return {{}, failure::not_laid_out};
        if (i - point <= fraction_digits) {
            fraction = fraction * 10 + (text[i] - '0');
            scale *= 10;
        }
    }
    // Half up: (2 * 86400 * f + scale) / (2 * scale), 172800 = 2 * 86400; all below 2^58.
    int64_t seconds = (int64_t{172800} * fraction + scale) / (2 * scale);  // [0, 86400]
    if (seconds == 86400) {
        n += 1;
        seconds = 0;
    }
    int64_t day = 0;
    if (!serial_day(n, system_1904, day))
        return {{}, failure::not_a_calendar_date};
    if (!picture_years.holds_day(day))
        return {{}, failure::outside_years};
    return {{std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(day))), static_cast<int32_t>(seconds)},
        failure::none};
}

}  // namespace

std::optional<date_picture> date_picture::parse(std::string_view text) noexcept
{
    date_picture p;
    if (!read_picture(text, &p).empty())
        return std::nullopt;
    if (const std::optional<picture> c = picture_named(text))
        p.classic_ = static_cast<int8_t>(*c);
    return p;
}

std::string_view date_picture::refusal(std::string_view text) noexcept { return read_picture(text, nullptr); }

bool date_picture::two_digit_year() const noexcept
{
    for (size_t i = 0; i < size_; ++i)
        if (kind_at(*this, i) == yy)
            return true;
    return false;
}

bool date_picture::has_time() const noexcept
{
    for (size_t i = 0; i < size_; ++i)
        if (row_of(kind_at(*this, i)).what == date_field::hour)  // HH, HH12, HH24
            return true;
    return false;
}

int date_picture::fraction_digits() const noexcept
{
    for (size_t i = 0; i < size_; i += token_size(kind_at(*this, i))) {
        if (kind_at(*this, i) == ff)
            return 9;
        if (kind_at(*this, i) == ffn)
            return text_[i + 2] - '0';
    }
    return 0;
}

bool date_picture::has_offset() const noexcept
{
    for (size_t i = 0; i < size_; i += token_size(kind_at(*this, i)))
        if (row_of(kind_at(*this, i)).what == date_field::offset)
            return true;
    return false;
}

size_t date_picture::widest() const noexcept
{
    size_t n = 0;
    for (size_t i = 0; i < size_; i += token_size(kind_at(*this, i)))
        n += kind_at(*this, i) == ffn ? static_cast<size_t>(text_[i + 2] - '0') : row_of(kind_at(*this, i)).widest;
    return n;
}

size_t date_picture::narrowest() const noexcept
{
    size_t n = 0;
    for (size_t i = 0; i < size_; i += token_size(kind_at(*this, i)))
        n += kind_at(*this, i) == ffn ? static_cast<size_t>(text_[i + 2] - '0') : row_of(kind_at(*this, i)).narrowest;
    return n;
}

bool date_picture::reads_time() const noexcept { return has_time() || is_day_number(*this); }

date_picture::date_picture(picture p) noexcept
    : date_picture(*parse(picture_text(p)))
{
}

namespace {

// Digits at text[at], `least` to `most` of them, into value (which starts
// at 0), at moved past them; false where there are too few.
[[gnu::always_inline]] inline bool read_digits(
    std::string_view text, size_t& at, size_t least, size_t most, int& value) noexcept
{
    // Two digits, the most common width, at once.
    if (least == 2 && most == 2) {
        if (text.size() - at < 2 || !is_digit(text[at]) || !is_digit(text[at + 1]))
            return false;
        value = (text[at] - '0') * 10 + (text[at + 1] - '0');
        at += 2;
        return true;
    }
    size_t n = 0;
    while (n < most && at < text.size() && is_digit(text[at])) {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++n;
    }
    return n >= least;
}

// What the tokens of names, clocks, week dates, fractions and offsets
// read, besides the fields of digits.
struct named_fields {
    int weekday;   // 1 (Monday) to 7; 0: none named
    int meridiem;  // 1 AM, 2 PM; 0: none
    int iso_year;
    int iso_week;
    int iso_day;
    int nanos;
    int east;  // an offset's seconds, [-86340, 86340]
    bool week_date;
    bool twelve_hour;
    bool offset_given;
    bool offset_out_of_range;  // hours past 23 or minutes past 59
};

// A UTC offset, as seconds east:
//   tzh_tzm = sign hh ":" mm    tzhtzm = sign hh mm    tzh = sign hh
//   of      = "Z" | sign hh [ [ ":" ] mm ]             sign = "+" | "-"
// hh 00 to 23 and mm 00 to 59 (larger are flagged, and fail as no
// calendar date).
bool read_offset(std::string_view text, size_t& at, token k, named_fields& f) noexcept
{
    f.offset_given = true;
    if (k == of && at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        ++at;
        f.east = 0;
        return true;
    }
    if (at == text.size() || (text[at] != '+' && text[at] != '-'))
        return false;
    const int sign = text[at++] == '-' ? -1 : 1;
    int hours = 0;
    int minutes = 0;
    if (!read_digits(text, at, 2, 2, hours))
        return false;
    const bool colon = at < text.size() && text[at] == ':';
    if (k == tzh_tzm || (k == of && colon)) {
        if (!colon)
            return false;
        ++at;
        if (!read_digits(text, at, 2, 2, minutes))
            return false;
    } else if (k == tzhtzm || (k == of && text.size() - at >= 2 && is_digit(text[at]))) {
        if (!read_digits(text, at, 2, 2, minutes))
            return false;
    }
    f.offset_out_of_range = hours > 23 || minutes > 59;
    f.east = sign * (hours * 3600 + minutes * 60);
    return true;
}

// Token k of the picture's text at `spelt` read at text[at] into f (or,
// for HH12, the hour of values); at moved past it.
bool read_named(std::string_view text, size_t& at, token k, const char* spelt, int* values, named_fields& f) noexcept
{
    size_t letters = 0;
    bool ok = false;
    switch (k) {
    case month_name: {
        const int month = name_at(text, at, month_names_full, 0, letters) + 1;
        values[static_cast<size_t>(date_field::month)] = month;
        ok = month > 0;
        break;
    }
    case dy:
    case day_name:
        f.weekday = name_at(text, at, weekday_names, k == dy ? 3 : 0, letters) + 1;
        ok = f.weekday > 0;
        break;
    case meridiem:
    case meridiem_dots: {
        const bool dots = k == meridiem_dots;
        letters = dots ? 4 : 2;
        f.meridiem = starts_with_name(text, at, dots ? "A.M." : "AM", letters) ? 1
            : starts_with_name(text, at, dots ? "P.M." : "PM", letters)        ? 2
                                                                               : 0;
        ok = f.meridiem > 0;
        break;
    }
    case th:
        // The day is read just before.
        letters = 2;
        ok = starts_with_name(text, at, ordinal_suffix(values[static_cast<size_t>(date_field::day)]), 2);
        break;
    case hh12:
        f.twelve_hour = true;
        return read_digits(text, at, 2, 2, values[static_cast<size_t>(date_field::hour)]);
    case hh24:
        return read_digits(text, at, 2, 2, values[static_cast<size_t>(date_field::hour)]);
    case iyyy:
        f.week_date = true;
        return read_digits(text, at, 4, 4, f.iso_year);
    case iw:
        f.week_date = true;
        return read_digits(text, at, 2, 2, f.iso_week);
    case id:
        f.week_date = true;
        return read_digits(text, at, 1, 1, f.iso_day);
    case ff:
    case ffn: {
        // Nanoseconds: the digits, scaled to nine.
        const size_t n = k == ffn ? static_cast<size_t>(spelt[2] - '0') : 0;
        const size_t start = at;
        ok = k == ffn ? read_digits(text, at, n, n, f.nanos) : read_digits(text, at, 1, 9, f.nanos);
        for (size_t scale = at - start; ok && scale < 9; ++scale)
            f.nanos *= 10;
        return ok;
    }
    case tzh_tzm:
    case tzhtzm:
    case tzh:
    case of:
        return read_offset(text, at, k, f);
    default:
        return false;
    }
    at += ok ? letters : 0;
    return ok;
}

// read_named apart from the common tokens' loop, which it keeps small: the
// position past the token, or npos where it does not read. By value, so
// that the loop's own position stays in a register.
[[gnu::noinline]] size_t read_named_at(
    std::string_view text, size_t at, token k, const char* spelt, int* values, named_fields& f) noexcept
{
    return read_named(text, at, k, spelt, values, f) ? at : std::string_view::npos;
}

// The date of the fields read (a year and a month and a day, or a day of
// the year), at `seconds` into it.
[[gnu::always_inline]] inline result<date_reading> calendar_reading(
    const int* values, int century, bool two_digit_year, bool by_ordinal, int seconds, window w) noexcept
{
    int year = values[static_cast<size_t>(date_field::year)];
    const int month = values[static_cast<size_t>(date_field::month)];
    const int day = values[static_cast<size_t>(date_field::day)];
    if (century >= 0) {
        // 0 and 1 are the two centuries of the digit; any other is one it
        // does not name.
        if (century > 1)
            return {{}, failure::outside_years};
        year += 1900 + 100 * century;
    }
    if (by_ordinal) {
        // A day of the year: 001 to 365, or 366 in a leap year.
        const int ordinal = values[static_cast<size_t>(date_field::ordinal)];
        if (two_digit_year)
            year = year_of_ordinal(w, year, ordinal);
        if (ordinal < 1 || ordinal > (is_leap(year) ? 366 : 365))
            return {{}, failure::not_a_calendar_date};
        if (!picture_years.holds(year))
            return {{}, failure::outside_years};
        const int64_t first = civil::days_from_civil(year, 1, 1);
        return {{std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(first + ordinal - 1))), seconds},
            failure::none};
    }
    if (two_digit_year)
        year = w.year_of(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    if (month < 1 || month > 12 || day < 1 || day > civil::days_in_month(year, month))
        return {{}, failure::not_a_calendar_date};
    if (!picture_years.holds(year))
        return {{}, failure::outside_years};
    return {{std::chrono::year(year) / month / day, seconds}, failure::none};
}

// The reading of a picture with names, clocks, week dates, fractions or
// offsets: its time of day (a twelve-hour clock's), its date (an ISO week
// date's), the weekday it names checked, the fraction and offset kept.
[[gnu::noinline]] result<date_reading> finish_named(int* values, const named_fields& f, int century,
    bool two_digit_year, bool by_ordinal, window w, time_extras* extras) noexcept
{
    int& hour = values[static_cast<size_t>(date_field::hour)];
    // 01 to 12 on a twelve-hour clock: 12 AM is midnight, 12 PM noon.
    if (f.twelve_hour) {
        if (hour < 1 || hour > 12)
            return {{}, failure::not_a_calendar_date};
        hour = hour % 12 + (f.meridiem == 2 ? 12 : 0);
    }
    const int minute = values[static_cast<size_t>(date_field::minute)];
    const int second = values[static_cast<size_t>(date_field::second)];
    // 00:00:00 to 23:59:59; a time that is none is no calendar date
    // either, nor is an offset past 23:59.
    if (hour > 23 || minute > 59 || second > 59 || f.offset_out_of_range)
        return {{}, failure::not_a_calendar_date};
    const int seconds = hour * 3600 + minute * 60 + second;  // [0, 86399]
    result<date_reading> r;
    if (f.week_date) {
        // An ISO week date: week 01 to 52, or 53 in a year that has it.
        if (f.iso_week < 1 || f.iso_week > civil::iso_weeks_in(f.iso_year) || f.iso_day < 1 || f.iso_day > 7)
            return {{}, failure::not_a_calendar_date};
        const int64_t day = civil::days_from_iso(f.iso_year, f.iso_week, f.iso_day);
        if (!picture_years.holds_day(day))
            return {{}, failure::outside_years};
        r = {{std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(day))), seconds}, failure::none};
    } else {
        r = calendar_reading(values, century, two_digit_year, by_ordinal, seconds, w);
        if (!r)
            return r;
    }
    if (extras != nullptr)
        *extras = {f.nanos, {f.east, f.offset_given}};
    // A weekday named must be the date's; the date goes with the failure,
    // for the words that say which weekday it is.
    if (f.weekday != 0 &&
        f.weekday != civil::iso_weekday(std::chrono::sys_days(r.value.date).time_since_epoch().count()))
        r.why = failure::not_that_weekday;
    return r;
}

}  // namespace

// The strict reading: the date and time of day, and where `extras` is
// given, the fraction and the offset. Small enough to come back in
// registers, as read_date's many callers (the sniffer) want.
result<date_reading> read_core(std::string_view text, const date_picture& p, window w, time_extras* extras) noexcept
{
    if (!w.valid())
        return {{}, failure::invalid_argument};
    if (const std::optional<picture> c = p.classic(); c && w == classic_window) {
        const picture_layout& layout = layout_of(*c);
        if (const std::optional<civil::date> d = read_classic(text, layout); d && picture_years.holds(d->year))
            return {{std::chrono::year(static_cast<int>(d->year)) / d->month / d->day, 0}, failure::none};
        // Any other text takes the general path, which says why.
    }
    if (const token k = kind_at(p, 0); k == serial || k == serial_1904)
        return read_serial(text, k == serial_1904);
    const std::string_view picture = p.text();
    int values[compiled_fields] = {};  // by field: four digits at most each, [0, 9999]
    int century = -1;                  // of a picture with C: its digit
    bool two_digit_year = false;
    bool by_ordinal = false;
    // The fields of names, clocks, week dates, fractions and offsets, read
    // apart (read_named) and set up at the first of them.
    bool named = false;
    named_fields extra;
    size_t at = 0;
    for (size_t i = 0; i < picture.size();) {
        const token k = kind_at(p, i);
        const token_row& t = row_of(k);
        bool ok = false;
        // The tokens of digits first, then literals: the most of any
        // picture.
        if (t.most > 0) {
            ok = read_digits(text, at, t.least, t.most, values[static_cast<size_t>(t.what)]);
            two_digit_year = two_digit_year || k == yy;
            by_ordinal = by_ordinal || k == ddd;
        } else if (k == literal) {
            ok = at < text.size() && text[at] == picture[i];
            at += ok ? 1 : 0;
        } else if (k == mon) {
            size_t letters = 0;
            const int month = name_at(text, at, month_names_full, 3, letters) + 1;
            values[static_cast<size_t>(date_field::month)] = month;
            ok = month > 0;
            at += letters;
        } else if (k == cyy) {
            century = 0;
            ok = read_digits(text, at, 1, 1, century) &&
                read_digits(text, at, 2, 2, values[static_cast<size_t>(date_field::year)]);
        } else {
            if (!named) {
                extra = {};
                named = true;
            }
            at = read_named_at(text, at, k, picture.data() + i, values, extra);
            ok = at != std::string_view::npos;
        }
        if (!ok)
            return {{}, failure::not_laid_out};
        i += t.size;
    }
    if (at != text.size())
        return {{}, failure::not_laid_out};
    if (named)
        return finish_named(values, extra, century, two_digit_year, by_ordinal, w, extras);
    const int hour = values[static_cast<size_t>(date_field::hour)];
    const int minute = values[static_cast<size_t>(date_field::minute)];
    const int second = values[static_cast<size_t>(date_field::second)];
    // 00:00:00 to 23:59:59; a time that is none is no calendar date either.
    if (hour > 23 || minute > 59 || second > 59)
        return {{}, failure::not_a_calendar_date};
    const int seconds = hour * 3600 + minute * 60 + second;  // [0, 86399]
    return calendar_reading(values, century, two_digit_year, by_ordinal, seconds, w);
}

result<date_and_time> read_date_time(std::string_view text, const date_picture& p, window w) noexcept
{
    time_extras extras;
    const result<date_reading> r = read_core(text, p, w, &extras);
    return {{r.value.date, r.value.seconds, extras.nanos, extras.offset}, r.why};
}

result<std::chrono::year_month_day> read_date(std::string_view text, const date_picture& p, window w) noexcept
{
    const result<date_reading> r = read_core(text, p, w, nullptr);
    if (r && is_fraction_of_day(r.value.seconds, p))
        return {{}, failure::not_a_whole_day};
    return {r.value.date, r.why};
}

namespace {

// Writes token k of the picture's text at `spelt` (MONTH, DY, DAY, HH12,
// AM, TH, FF, an offset, an ISO week date's) for d at out; gives the
// characters written, or sets why (an offset the reading has none of, or
// one TZH cannot write) and gives 0.
[[gnu::noinline]] size_t write_named(
    char* out, token k, const char* spelt, const date_and_time& d, failure& why) noexcept
{
    const int year = static_cast<int>(d.date.year());
    const auto month = static_cast<int>(static_cast<unsigned>(d.date.month()));
    const auto day = static_cast<int>(static_cast<unsigned>(d.date.day()));
    const int hour = d.seconds / 3600;
    const auto two = [&](size_t at, int value) {
        std::memcpy(out + at, &digit_pairs[static_cast<size_t>(value) * 2], 2);
        return at + 2;
    };
    switch (k) {
    case month_name: {
        const std::string_view name = month_names_full[month - 1];
        return write_name(out, name, name.size(), case_of(spelt));
    }
    case dy:
    case day_name: {
        const std::string_view name = weekday_names[civil::iso_weekday(civil::days_from_civil(year, month, day)) - 1];
        return write_name(out, name, k == dy ? 3 : name.size(), case_of(spelt));
    }
    case hh12:
        return two(0, hour % 12 == 0 ? 12 : hour % 12);
    case meridiem:
    case meridiem_dots: {
        const bool dots = k == meridiem_dots;
        const std::string_view name = hour < 12 ? (dots ? "A.M." : "AM") : (dots ? "P.M." : "PM");
        return write_name(out, name, name.size(), spelt[0] >= 'a' ? letter_case::lower : letter_case::upper);
    }
    case th:
        return write_name(out, ordinal_suffix(day), 2, spelt[0] == 't' ? letter_case::lower : letter_case::upper);
    case ff:
    case ffn: {
        // The first digits of the nanoseconds: n of them, or (FF) as many
        // as it takes, one at least.
        size_t n = k == ffn ? static_cast<size_t>(spelt[2] - '0') : 9;
        for (int rest = d.nanos; k == ff && n > 1 && rest % 10 == 0; rest /= 10)
            --n;
        int scale = 100000000;
        for (size_t digit = 0; digit < n; ++digit, scale /= 10)
            out[digit] = static_cast<char>('0' + d.nanos / scale % 10);
        return n;
    }
    case tzh_tzm:
    case tzhtzm:
    case tzh:
    case of: {
        if (!d.offset.given) {
            why = failure::invalid_argument;
            return 0;
        }
        const int32_t east = d.offset.east;
        const int32_t size = east < 0 ? -east : east;  // [0, 86340]
        if (k == tzh && size % 3600 != 0) {
            why = failure::offset_in_minutes;
            return 0;
        }
        if (k == of && east == 0) {
            out[0] = 'Z';
            return 1;
        }
        out[0] = east < 0 ? '-' : '+';
        size_t at = two(1, size / 3600);
        if (k == tzh_tzm || k == of)
            out[at++] = ':';
        return k == tzh ? at : two(at, size / 60 % 60);
    }
    case iyyy:
    case iw:
    case id: {
        const civil::iso_week_date iso = civil::iso_week_of(civil::days_from_civil(year, month, day), year);
        if (k == iyyy)
            return two(two(0, static_cast<int>(iso.year / 100)), static_cast<int>(iso.year % 100));
        if (k == iw)
            return two(0, iso.week);
        out[0] = static_cast<char>('0' + iso.day);
        return 1;
    }
    default:
        return 0;
    }
}

}  // namespace

result<date_text> write_date(std::chrono::year_month_day date, const date_picture& p, window w) noexcept
{
    return write_date_time(date, 0, p, w);
}

result<date_text> write_date_time(
    std::chrono::year_month_day date, int32_t seconds, const date_picture& p, window w) noexcept
{
    return write_date_time(date_and_time{date, seconds}, p, w);
}

result<date_text> write_date_time(const date_and_time& d, const date_picture& p, window w) noexcept
{
    const std::chrono::year_month_day date = d.date;
    const int32_t seconds = d.seconds;
    // Every path returns r, so that it is built in the caller's place: a
    // date_text built apart and copied in is read back as a whole while its
    // bytes are still being stored, which stalls the copy.
    // Every writer below ends the text with its terminator: nothing is
    // cleared first.
    // Any failure here is the writing's.
    result<date_text> r{date_text(date_text::unfilled), failure::none, step::write};
    r.why = !w.valid() ? failure::invalid_argument : !date.ok() ? failure::not_a_calendar_date : failure::none;
    if (!r)
        return r;
    const int year = static_cast<int>(date.year());
    const auto month = static_cast<int>(static_cast<unsigned>(date.month()));
    const auto day = static_cast<int>(static_cast<unsigned>(date.day()));
    if (!picture_years.holds(year)) {
        r.why = failure::outside_years;
        return r;
    }
    if (const std::optional<picture> c = p.classic(); c && w == classic_window && classic_window.holds(year)) {
        // Every picture of the C functions holds these years: written at
        // fixed positions.
        const picture_layout& layout = layout_of(*c);
        write_civil(r.value.data, civil::date{year, month, day}, layout);
        r.value.size = layout.text.size();
        return r;
    }
    if (const token k = kind_at(p, 0); k == serial || k == serial_1904) {
        r.value.size = day_number_text(civil::days_from_civil(year, month, day), k == serial_1904, r.value.data);
        if (r.value.size == 0)
            r.why = failure::outside_years;
        return r;
    }
    // The day of the year, for DDD and for the window of YY beside it.
    const auto ordinal = [&] {
        return static_cast<int>(civil::days_from_civil(year, month, day) - civil::days_from_civil(year, 1, 1)) +
            1;  // [1, 366]
    };
    const auto has_ordinal = [&] {
        for (size_t i = 0; i < p.text().size(); ++i)
            if (kind_at(p, i) == ddd)
                return true;
        return false;
    };
    const std::string_view picture = p.text();
    date_text& out = r.value;
    size_t at = 0;
    // Two digits of value in [0, 99] at a time, from the table of pairs.
    const auto put2 = [&](int value) {
        std::memcpy(out.data + at, &digit_pairs[static_cast<size_t>(value) * 2], 2);
        at += 2;
    };
    const auto put = [&](int value, int width) {
        // width digits (1, 2 or 4), or (width 0) as many as the value has: [1, 2].
        if (width == 4)
            put2(value / 100);  // the year: [1, 9999]
        if (width == 1 || (width == 0 && value < 10))
            out.data[at++] = static_cast<char>('0' + value);
        else
            put2(value % 100);
    };
    const auto refuse = [&] {
        out = {};
        r.why = failure::outside_years;
        return r;
    };
    // The fields written by their digits alone; an ordinal, a weekday and
    // an ISO week date are worked out only where a picture has one.
    int values[compiled_fields] = {};  // year to second: the fields of digits alone
    values[static_cast<size_t>(date_field::year)] = year;
    values[static_cast<size_t>(date_field::month)] = month;
    values[static_cast<size_t>(date_field::day)] = day;
    if (seconds != 0) {  // [0, 86399]
        values[static_cast<size_t>(date_field::hour)] = seconds / 3600;
        values[static_cast<size_t>(date_field::minute)] = seconds / 60 % 60;
        values[static_cast<size_t>(date_field::second)] = seconds % 60;
    }
    for (size_t i = 0; i < picture.size();) {
        const token k = kind_at(p, i);
        const token_row& t = row_of(k);
        switch (k) {
        case literal:
            out.data[at++] = picture[i];
            break;
        case yy:
            // The window must read the two digits back as this year.
            if ((has_ordinal()
                        ? year_of_ordinal(w, year % 100, ordinal())
                        : w.year_of(year % 100, static_cast<unsigned>(month), static_cast<unsigned>(day))) != year)
                return refuse();
            put(year % 100, 2);
            break;
        case mon:
            at += write_name(out.data + at, month_names_full[month - 1], 3, case_of(picture.data() + i));
            break;
        case ddd: {
            const int n = ordinal();
            out.data[at++] = static_cast<char>('0' + n / 100);
            put(n % 100, 2);
            break;
        }
        case cyy:
            if (year < 1900 || year > 2099)  // the two centuries of the digit
                return refuse();
            out.data[at++] = static_cast<char>('0' + (year - 1900) / 100);
            put(year % 100, 2);
            break;
        case yyyy:
        case mm:
        case dd:
        case token::m:
        case token::d:
        case hh:
        case mi:
        case ss:
            // Digits of the field, padded or (M, D) not.
            put(values[static_cast<size_t>(t.what)], t.least < t.most ? 0 : t.most);
            break;
        case hh24:
            put(values[static_cast<size_t>(t.what)], 2);
            break;
        default: {
            // Names, clocks, week dates, fractions and offsets, apart: the
            // common pictures' loop stays small.
            failure why = failure::none;
            at += write_named(out.data + at, k, picture.data() + i, d, why);
            if (why != failure::none) {
                out = {};
                r.why = why;
                return r;
            }
            break;
        }
        }
        i += t.size;
    }
    // At most widest() characters, which the grammar keeps within data.
    out.data[at] = '\0';
    out.size = at;
    return r;
}

}  // namespace datelib
