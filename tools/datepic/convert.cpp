#include "convert.h"

#include <charconv>
#include <cstring>

#include "exact.h"
#include "number.h"

namespace datepic {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr const char* outside_span = "outside the span of time values";

void write_number(int64_t value, char (&out)[converter::out_size], size_t& size) noexcept
{
    // Every int64_t fits: 20 characters at most with its sign.
    static_assert(converter::out_size >= 20);
    const auto [end, error] = std::to_chars(out, out + converter::out_size, value);
    size = error == std::errc() ? static_cast<size_t>(end - out) : 0;
}

void write_text(const datelib::date_text& text, char (&out)[converter::out_size], size_t& size) noexcept
{
    std::memcpy(out, text.data, text.size);
    size = text.size;
}

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

// The day count of a calendar date, from 1970-01-01.
int64_t day_of(const year_month_day& d) noexcept { return sys_days(d).time_since_epoch().count(); }

year_month_day date_of(int64_t day) noexcept { return year_month_day(sys_days(days(day))); }

// The strict conversions of whole date texts between the library's own
// pictures, by pair: each takes the years the picture written holds with
// the default window, 1 to 9999 for four digits, 1980 to 2079 for two.
constexpr auto strict_conversions = datelib::pair_table([](auto from, auto to) {
    constexpr size_t f = decltype(from)::value;
    constexpr size_t t = decltype(to)::value;
    constexpr bool four_digits = datelib::pictures[t].century_at >= 0;
    constexpr int first = four_digits ? 1 : 1980;
    constexpr int last = four_digits ? 9999 : 2079;
    return &datelib::exact_convert<f, t, first, last>;
});

// "outside the years of PICTURE", with the window's years for a two-digit
// year.
std::string outside_years(const datelib::date_picture& p, int window)
{
    std::string s = "outside the years of " + std::string(p.text());
    if (p.text().find("YYYY") == std::string_view::npos)
        s += " (" + std::to_string(window) + " to " + std::to_string(window + 99) + ")";
    return s;
}

}  // namespace

converter::converter(const settings& s, const datelib::zone& z)
    : settings_(s)
    , zone_(z)
    , passes_blank_(!s.lenient || s.what == command::from_time || s.what == command::leap)
    , not_laid_out_("not laid out as " + std::string(s.from.text()))
    , outside_from_(outside_years(s.from, s.window))
    , outside_to_(outside_years(s.what == command::convert ? s.to : s.from, s.window))
    , no_target_(s.lenient ? "no time value " + std::to_string(s.days) + " days later"
                           : std::to_string(s.days) + " days later is " + outside_years(s.from, s.window))
{
    const std::optional<datelib::picture> from = s.from.classic();
    const std::optional<datelib::picture> to = s.to.classic();
    if (s.what == command::convert && !s.lenient && s.window == datelib::default_window && from && to) {
        // The strict reading: separators as they stand, and the years the
        // picture written holds with the default window.
        exact_ = strict_conversions[datelib::pair_index(static_cast<size_t>(*from), static_cast<size_t>(*to))];
        exact_size_ = datelib::picture_text(*from).size();
        exact_size_to_ = datelib::picture_text(*to).size();
    }
}

const char* converter::reason(datelib::failure why, const std::string& outside) const noexcept
{
    switch (why) {
    case datelib::failure::none:
        return nullptr;
    case datelib::failure::not_a_date_text:
        return "not a date text (10 or more characters)";
    case datelib::failure::not_laid_out:
        return not_laid_out_.c_str();
    case datelib::failure::not_a_calendar_date:
        return "not a calendar date";
    case datelib::failure::no_time_value:
        return "no time value";
    case datelib::failure::outside_years:
        return outside.c_str();
    }
    return "not a date";
}

// The day a date text names. Strictly: any picture, no time value needed.
// Under --lenient: as date_to_time reads it, and only a day with a time
// value (the library's semantics).
const char* converter::read_day(std::string_view text, int64_t& day) const noexcept
{
    if (settings_.lenient) {
        const datelib::result<int32_t> t = datelib::read_time(text, *settings_.from.classic(), zone_, settings_.rules);
        if (!t)
            return reason(t.why, outside_from_);
        day = day_of(*datelib::to_year_month_day(*t, zone_));
        return nullptr;
    }
    const datelib::result<year_month_day> d = datelib::read_date(text, settings_.from, settings_.window);
    if (!d)
        return reason(d.why, outside_from_);
    day = day_of(*d);
    return nullptr;
}

// Writes the date of `day` in picture p. Under --lenient only a day with a
// time value is written, as the library's writer writes it.
const char* converter::write_day(int64_t day, const datelib::date_picture& p, const std::string& outside,
    char (&out)[out_size], size_t& size) const noexcept
{
    constexpr int64_t first = -719162;  // 0001-01-01
    constexpr int64_t last = 2932896;   // 9999-12-31
    if (day < first || day > last)
        return outside.c_str();
    const year_month_day d = date_of(day);
    if (settings_.lenient) {
        const datelib::result<int32_t> t = datelib::to_time(d, zone_, settings_.rules);
        if (!t)
            return reason(t.why, outside);
        write_text(*datelib::to_date(*t, *p.classic(), zone_), out, size);
        return nullptr;
    }
    const datelib::result<datelib::date_text> text = datelib::write_date(d, p, settings_.window);
    if (!text)
        return reason(text.why, outside);
    write_text(*text, out, size);
    return nullptr;
}

// The time value of a date read strictly, or the read's failure.
datelib::result<int32_t> converter::time_of(const datelib::result<year_month_day>& d) const noexcept
{
    if (!d)
        return {{}, d.why};
    return datelib::to_time(*d, zone_, settings_.rules);
}

const char* converter::convert(std::string_view field, char (&out)[out_size], size_t& size) const noexcept
{
    int64_t day = 0;
    switch (settings_.what) {
    case command::convert:
        if (!settings_.lenient) {
            // Calendar to calendar, each failure from the step that failed.
            const datelib::result<year_month_day> d = datelib::read_date(field, settings_.from, settings_.window);
            if (!d)
                return reason(d.why, outside_from_);
            const datelib::result<datelib::date_text> text = datelib::write_date(*d, settings_.to, settings_.window);
            if (!text)
                return reason(text.why, outside_to_);
            write_text(*text, out, size);
            return nullptr;
        }
        {
            // As the library converts: the time value read, and its date
            // written.
            const datelib::result<int32_t> t =
                datelib::read_time(field, *settings_.from.classic(), zone_, settings_.rules);
            if (!t)
                return reason(t.why, outside_from_);
            write_text(*datelib::to_date(*t, *settings_.to.classic(), zone_), out, size);
            return nullptr;
        }
    case command::to_time: {
        const datelib::result<int32_t> t = settings_.lenient
            ? datelib::read_time(field, *settings_.from.classic(), zone_, settings_.rules)
            : time_of(datelib::read_date(field, settings_.from, settings_.window));
        if (!t)
            return reason(t.why, outside_from_);
        write_number(*t, out, size);
        return nullptr;
    }
    case command::from_time: {
        const number<int64_t> value = parse_number<int64_t>(field);
        if (value.status == number_status::not_a_number)
            return "not a number";
        if (value.status == number_status::too_large || value.value < 0 || value.value > INT32_MAX)
            return outside_span;
        const auto t = static_cast<int32_t>(value.value);
        if (settings_.lenient) {  // as time_to_date writes it
            write_text(*datelib::to_date(t, *settings_.from.classic(), zone_), out, size);
            return nullptr;
        }
        // Within the span, a date of 1969 to 2038: the window alone can
        // refuse it.
        const datelib::result<datelib::date_text> text =
            datelib::write_date(*datelib::to_year_month_day(t, zone_), settings_.from, settings_.window);
        if (!text)
            return reason(text.why, outside_from_);
        write_text(*text, out, size);
        return nullptr;
    }
    case command::add: {
        if (const char* why = read_day(field, day))
            return why;
        // Whatever the target, it is said as the target's failure.
        if (write_day(day + settings_.days, settings_.from, outside_from_, out, size) != nullptr)
            return no_target_.c_str();
        return nullptr;
    }
    case command::diff: {
        // Two date texts separated by spaces or tabs, and nothing else.
        size_t i = 0;
        const auto next_text = [&] {
            while (i < field.size() && is_blank(field[i]))
                ++i;
            const size_t begin = i;
            while (i < field.size() && !is_blank(field[i]))
                ++i;
            return field.substr(begin, i - begin);
        };
        const std::string_view first = next_text();
        const std::string_view second = next_text();
        if (first.empty() || second.empty() || !next_text().empty())
            return "not two date texts";
        size_t which = 0;
        return diff(first, second, out, size, which);
    }
    case command::leap: {
        const number<int64_t> year = parse_number<int64_t>(field);
        if (year.status == number_status::not_a_number)
            return "not a year";
        if (year.status == number_status::too_large)
            return outside_span;
        out[0] = datelib::is_leap(year.value) ? '1' : '0';
        size = 1;
        return nullptr;
    }
    }
    return "unknown command";
}

const char* converter::diff(
    std::string_view first, std::string_view second, char (&out)[out_size], size_t& size, size_t& which) const noexcept
{
    int64_t a = 0;
    int64_t b = 0;
    which = 0;
    if (const char* why = read_day(first, a))
        return why;
    which = 1;
    if (const char* why = read_day(second, b))
        return why;
    write_number(b - a, out, size);
    return nullptr;
}

}  // namespace datepic
