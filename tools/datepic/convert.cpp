#include "convert.h"

#include <charconv>
#include <cstring>

#include "number.h"
#include "strict.h"

namespace datepic {

namespace {

constexpr const char* no_time_value = "no time value";
constexpr const char* not_a_date_text = "not a date text (10 or more characters)";
constexpr const char* outside_span = "outside the span of time values";

void write_number(int64_t value, char (&out)[converter::out_size], size_t& size) noexcept
{
    // Every int64_t fits: 20 characters at most with its sign, out_size is
    // for the 11 of an int32_t and the room is checked here.
    static_assert(converter::out_size >= 11);
    const auto [end, error] = std::to_chars(out, out + converter::out_size, value);
    size = error == std::errc() ? static_cast<size_t>(end - out) : 0;
}

void write_text(const datelib::date_text& text, char (&out)[converter::out_size], size_t& size) noexcept
{
    std::memcpy(out, text.data, text.size);
    size = text.size;
}

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

// The length date_to_time sees: the text up to its first NUL.
size_t c_length(std::string_view text) noexcept
{
    const size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text.size() : nul;
}

}  // namespace

converter::converter(const settings& s, const datelib::zone& z)
    : settings_(s)
    , zone_(z)
    , passes_blank_(!s.lenient || s.what == command::from_time || s.what == command::leap)
    , not_laid_out_("not laid out as " + std::string(datelib::picture_text(s.from)))
    , no_target_("no time value " + std::to_string(s.days) + " days later")
{
}

// Under the default reading: why the text is not a date in its picture, or
// nullptr. Under --lenient: why date_to_time would not take it at all.
const char* converter::check_strict(std::string_view text) const noexcept
{
    if (settings_.lenient)
        return c_length(text) >= 10 ? not_a_date_text : nullptr;
    switch (read_strict(text, settings_.from).status) {
    case strict_status::ok:
        return nullptr;
    case strict_status::not_laid_out:
        return not_laid_out_.c_str();
    case strict_status::not_calendar_date:
        return "not a calendar date";
    }
    return not_laid_out_.c_str();
}

const char* converter::read_date(std::string_view text, int32_t& t) const noexcept
{
    if (const char* why = check_strict(text))
        return why;
    const std::optional<int32_t> value = datelib::to_time(text, settings_.from, zone_, settings_.rules);
    if (!value)
        return no_time_value;
    t = *value;
    return nullptr;
}

const char* converter::convert(std::string_view field, char (&out)[out_size], size_t& size) const noexcept
{
    int32_t t = 0;
    switch (settings_.what) {
    case command::convert: {
        if (const char* why = check_strict(field))
            return why;
        // The text is one the reader takes: only the time value can be missing.
        const std::optional<datelib::date_text> text =
            datelib::convert(field, settings_.from, settings_.to, zone_, settings_.rules);
        if (!text)
            return no_time_value;
        write_text(*text, out, size);
        return nullptr;
    }
    case command::to_time:
        if (const char* why = read_date(field, t))
            return why;
        write_number(t, out, size);
        return nullptr;
    case command::from_time: {
        const number<int64_t> value = parse_number<int64_t>(field);
        if (value.status == number_status::not_a_number)
            return "not a number";
        if (value.status == number_status::too_large || value.value < 0 || value.value > INT32_MAX)
            return outside_span;
        const std::optional<datelib::date_text> text =
            datelib::to_date(static_cast<int32_t>(value.value), settings_.from, zone_);
        if (!text)
            return outside_span;
        write_text(*text, out, size);
        return nullptr;
    }
    case command::add: {
        if (const char* why = read_date(field, t))
            return why;
        // The start has a time value: only the target can lack one.
        const std::optional<datelib::date_text> text =
            datelib::add_days(field, settings_.from, settings_.days, zone_, settings_.rules);
        if (!text)
            return no_target_.c_str();
        write_text(*text, out, size);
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
        int32_t a = 0;
        int32_t b = 0;
        if (const char* why = read_date(first, a))
            return why;
        if (const char* why = read_date(second, b))
            return why;
        // Two local midnights lie a whole number of days apart, give or take
        // the hour of a daylight-saving change: round to the nearest day.
        const int64_t shifted = int64_t{b} - a + 43200;  // [-2^31 + 43200, 2^31 + 43200]
        write_number(shifted >= 0 ? shifted / 86400 : -((-shifted + 86399) / 86400), out, size);
        return nullptr;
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

}  // namespace datepic
