// Date pictures of any layout (datelib::date_picture): their grammar, and
// the strict reading and the writing of dates by them.
#include <datelib/datelib.hpp>

#include <algorithm>
#include <cstring>

#include "base/ascii.h"
#include "calendar/civil.h"
#include "calendar/year_bounds.h"
#include "picture/classic.h"
#include "picture/date_time.h"
#include "picture/fixed_layout.h"
#include "picture/tokens.h"

namespace datelib {

using enum token;

namespace {

// The spreadsheet pictures: day numbers of the 1900 system (1 is
// 1900-01-01; 60 the 29 February 1900 the spreadsheet counts, that never
// was) and of the 1904 system (0 is 1904-01-01), at most 7 digits.
constexpr std::string_view serial_text = "EXCEL";
constexpr std::string_view serial_1904_text = "EXCEL1904";
constexpr size_t serial_digits = 7;
constexpr int64_t serial_day_0 = -25569;       // 1899-12-30: day 61 of the 1900 system is 1900-03-01
constexpr int64_t serial_1904_day_0 = -24107;  // 1904-01-01
constexpr int64_t serial_leap_day = 60;        // 1900-02-29, which the 1900 system counts
static_assert(civil::days_from_civil(1899, 12, 30) == serial_day_0);
static_assert(civil::days_from_civil(1904, 1, 1) == serial_1904_day_0);

constexpr const char* month_names = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

// The token that starts at text[i]; `rest` when there is none (a run of
// letters of no token's length).
token token_at(std::string_view text, size_t i) noexcept
{
    const char c = text[i];
    // C is a token only before YY, so that a C elsewhere ("UTC") stays a
    // literal as it always was; so are HH and SS only as pairs.
    if (c == 'C') {
        const bool yy_after = i + 2 < text.size() && text[i + 1] == 'Y' && text[i + 2] == 'Y' &&
            (i + 3 == text.size() || text[i + 3] != 'Y');
        return yy_after ? cyy : literal;
    }
    if (c == 'H' || c == 'S') {
        const bool pair = i + 1 < text.size() && text[i + 1] == c && (i + 2 == text.size() || text[i + 2] != c);
        return pair ? (c == 'H' ? hh : ss) : literal;
    }
    if (c == 'M' && i + 1 < text.size() && text[i + 1] == 'I')
        return mi;
    if (c != 'Y' && c != 'M' && c != 'D')
        return literal;
    // Not substr(), which may throw and so would pull in the C++ runtime.
    if (c == 'M' && i + 2 < text.size() && text[i + 1] == 'O' && text[i + 2] == 'N')
        return mon;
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
result<date_and_time> read_serial(std::string_view text, bool system_1904) noexcept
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
    // The 1900 system starts at 1 and counts a 29 February 1900 (60); from
    // 61 on its days are one behind the calendar's.
    if (!system_1904 && (n == 0 || n == serial_leap_day))
        return {{}, failure::not_a_calendar_date};
    const int64_t day =
        system_1904 ? serial_1904_day_0 + n : serial_day_0 + n + (n < serial_leap_day ? 1 : 0);  // within 2^24
    if (!picture_years.holds_day(day))
        return {{}, failure::outside_years};
    return {{std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(day))), static_cast<int32_t>(seconds)},
        failure::none};
}

}  // namespace

std::optional<date_picture> date_picture::parse(std::string_view text) noexcept
{
    if (text.empty() || text.size() > longest)
        return std::nullopt;
    // A spreadsheet's day number is a picture alone.
    const bool whole_serial = text == serial_text || text == serial_1904_text;
    const auto kind_of = [&](size_t i) {
        return whole_serial ? (text == serial_text ? serial : serial_1904) : token_at(text, i);
    };
    // How many tokens stand for each field.
    int fields[static_cast<size_t>(date_field::count)] = {};
    for (size_t i = 0; i < text.size() && !whole_serial;) {
        const token k = token_at(text, i);
        if (k == rest)
            return std::nullopt;
        ++fields[static_cast<size_t>(row_of(k).what)];
        i += token_size(k);
        // One or two digits need a non-digit literal, or the end, after them.
        if ((k == m || k == d) && i < text.size() && (token_at(text, i) != literal || is_digit(text[i])))
            return std::nullopt;
    }
    const auto count = [&](date_field f) { return fields[static_cast<size_t>(f)]; };
    const int years = count(date_field::year);
    const int months = count(date_field::month);
    const int days = count(date_field::day);
    const int ordinals = count(date_field::ordinal);
    const int hours = count(date_field::hour);
    const int minutes = count(date_field::minute);
    const int seconds = count(date_field::second);
    // A year, and a month and a day or a day of the year.
    const bool dated = months == 1 && days == 1 && ordinals == 0;
    const bool ordinal = months == 0 && days == 0 && ordinals == 1;
    // A time of day, if any: HH, HH and MI, or HH, MI and SS, once each.
    const bool timed = hours <= 1 && minutes <= hours && seconds <= minutes;
    if (!whole_serial && (years != 1 || !(dated || ordinal) || !timed))
        return std::nullopt;
    date_picture p;
    std::memcpy(p.text_, text.data(), text.size());
    p.size_ = static_cast<uint8_t>(text.size());
    for (size_t i = 0; i < text.size();) {
        const token k = kind_of(i);
        date_picture_access::set_kind(p, i, k);
        for (size_t r = 1; r < token_size(k); ++r)
            date_picture_access::set_kind(p, i + r, rest);
        i += token_size(k);
    }
    if (const std::optional<picture> c = picture_named(text))
        p.classic_ = static_cast<int8_t>(*c);
    return p;
}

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
        if (kind_at(*this, i) == hh)
            return true;
    return false;
}

size_t date_picture::widest() const noexcept
{
    if (is_day_number(*this))
        return serial_digits;
    size_t n = size_;
    for (size_t i = 0; i < size_; ++i)
        n += kind_at(*this, i) == m || kind_at(*this, i) == d ? 1U : 0U;
    return n;
}

bool date_picture::reads_time() const noexcept { return has_time() || is_day_number(*this); }

date_picture::date_picture(picture p) noexcept
    : date_picture(*parse(picture_text(p)))
{
}

result<std::chrono::year_month_day> read_date(std::string_view text, const date_picture& p, window w) noexcept
{
    const result<date_and_time> r = read_date_time(text, p, w);
    if (r && is_fraction_of_day(*r, p))
        return {{}, failure::not_a_whole_day};
    return {r.value.date, r.why};
}

result<date_and_time> read_date_time(std::string_view text, const date_picture& p, window w) noexcept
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
    int values[static_cast<size_t>(date_field::count)] = {};  // by field: four digits at most each, [0, 9999]
    int century = -1;                                         // of a picture with C: its digit
    bool two_digit_year = false;
    bool by_ordinal = false;
    size_t at = 0;
    const auto digits = [&](size_t least, size_t most, int& value) {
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
    };
    for (size_t i = 0; i < picture.size();) {
        const token k = kind_at(p, i);
        const token_row& t = row_of(k);
        bool ok = false;
        if (t.most > 0) {  // digits of the token's field
            ok = digits(t.least, t.most, values[static_cast<size_t>(t.what)]);
            two_digit_year = two_digit_year || k == yy;
            by_ordinal = by_ordinal || k == ddd;
        } else if (k == literal) {
            ok = at < text.size() && text[at] == picture[i];
            at += ok ? 1 : 0;
        } else if (k == mon) {
            if (text.size() - at >= 3)
                for (size_t n = 0; n < 12 && !ok; ++n)
                    if (to_upper(text[at]) == month_names[3 * n] && to_upper(text[at + 1]) == month_names[3 * n + 1] &&
                        to_upper(text[at + 2]) == month_names[3 * n + 2]) {
                        values[static_cast<size_t>(date_field::month)] = static_cast<int>(n) + 1;
                        ok = true;
                    }
            at += ok ? 3 : 0;
        } else if (k == cyy) {
            century = 0;
            ok = digits(1, 1, century) && digits(2, 2, values[static_cast<size_t>(date_field::year)]);
        }
        if (!ok)
            return {{}, failure::not_laid_out};
        i += t.size;
    }
    int year = values[static_cast<size_t>(date_field::year)];
    const int month = values[static_cast<size_t>(date_field::month)];
    const int day = values[static_cast<size_t>(date_field::day)];
    const int ordinal = values[static_cast<size_t>(date_field::ordinal)];
    const int hour = values[static_cast<size_t>(date_field::hour)];
    const int minute = values[static_cast<size_t>(date_field::minute)];
    const int second = values[static_cast<size_t>(date_field::second)];
    if (at != text.size())
        return {{}, failure::not_laid_out};
    // 00:00:00 to 23:59:59; a time that is none is no calendar date either.
    if (hour > 23 || minute > 59 || second > 59)
        return {{}, failure::not_a_calendar_date};
    const int seconds = hour * 3600 + minute * 60 + second;  // [0, 86399]
    if (century >= 0) {
        // 0 and 1 are the two centuries of the digit; any other is one it
        // does not name.
        if (century > 1)
            return {{}, failure::outside_years};
        year += 1900 + 100 * century;
    }
    if (by_ordinal) {
        // A day of the year: 001 to 365, or 366 in a leap year.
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

result<date_text> write_date(std::chrono::year_month_day date, const date_picture& p, window w) noexcept
{
    return write_date_time(date, 0, p, w);
}

result<date_text> write_date_time(
    std::chrono::year_month_day date, int32_t seconds, const date_picture& p, window w) noexcept
{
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
        const int64_t day_count = civil::days_from_civil(year, month, day);
        // The day's number, without padding; the 1900 system counts its
        // 29 February 1900 from 1 March on.
        const int64_t n = k == serial_1904
            ? day_count - serial_1904_day_0
            : day_count - serial_day_0 - (day_count - serial_day_0 <= serial_leap_day ? 1 : 0);
        if (n < (k == serial_1904 ? 0 : 1)) {
            r.why = failure::outside_years;
            return r;
        }
        char digits[serial_digits];
        size_t size = 0;
        for (int64_t rest = n; rest > 0 || size == 0; rest /= 10)
            digits[size++] = static_cast<char>('0' + rest % 10);  // 9999-12-31 has 7 digits
        for (size_t i = 0; i < size; ++i)
            r.value.data[i] = digits[size - 1 - i];
        r.value.data[size] = '\0';
        r.value.size = size;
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
        // width digits (2 or 4), or (width 0) as many as the value has: [1, 2].
        if (width == 4)
            put2(value / 100);  // the year: [1, 9999]
        if (width == 0 && value < 10)
            out.data[at++] = static_cast<char>('0' + value);
        else
            put2(value % 100);
    };
    // The fields written by their digits alone; an ordinal is worked out
    // only where a picture has one.
    int values[static_cast<size_t>(date_field::count)] = {};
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
        if (t.most > 0 && k != yy && k != ddd) {  // digits of the field, padded or (M, D) not
            put(values[static_cast<size_t>(t.what)], t.least < t.most ? 0 : t.most);
        } else if (k == literal) {
            out.data[at++] = picture[i];
        } else if (k == yy) {
            // The window must read the two digits back as this year.
            if ((has_ordinal()
                        ? year_of_ordinal(w, year % 100, ordinal())
                        : w.year_of(year % 100, static_cast<unsigned>(month), static_cast<unsigned>(day))) != year) {
                out = {};
                r.why = failure::outside_years;
                return r;
            }
            put(year % 100, 2);
        } else if (k == mon) {
            std::memcpy(out.data + at, month_names + 3 * static_cast<size_t>(month - 1), 3);
            at += 3;
        } else if (k == ddd) {
            const int n = ordinal();
            out.data[at++] = static_cast<char>('0' + n / 100);
            put(n % 100, 2);
        } else if (k == cyy) {
            if (year < 1900 || year > 2099) {  // the two centuries of the digit
                out = {};
                r.why = failure::outside_years;
                return r;
            }
            out.data[at++] = static_cast<char>('0' + (year - 1900) / 100);
            put(year % 100, 2);
        }
        i += t.size;
    }
    // At most 2 characters for each of the picture's 16: within data.
    out.data[at] = '\0';
    out.size = at;
    return r;
}

}  // namespace datelib
