#include "convert.h"

#include <charconv>
#include <cstring>

#include "strict.h"

namespace datepic {

namespace {

constexpr const char* too_long_reason = "too long";
constexpr const char* no_time_value = "no time value";
constexpr const char* not_a_date_text = "not a date text (10 or more characters)";

bool write_number(int64_t value, char (&out)[converter::out_size], size_t& size) noexcept
{
    const auto [end, error] = std::to_chars(out, out + converter::out_size, value);
    size = static_cast<size_t>(end - out);
    return error == std::errc();
}

bool write_text(const datelib::date_text& text, char (&out)[converter::out_size], size_t& size) noexcept
{
    std::memcpy(out, text.data, text.size);
    size = text.size;
    return true;
}

// A whole number: an optional sign and digits, nothing else.
template <class T> bool parse_number(std::string_view s, T& value) noexcept
{
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && first != last;
}

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

}  // namespace

converter::converter(const settings& s, const datelib::zone& z)
    : settings_(s)
    , zone_(z)
    , not_laid_out_("not laid out as " + std::string(datelib::picture_text(s.from)))
    , no_target_("no time value " + std::to_string(s.days) + " days later")
{
}

const char* converter::check_strict(std::string_view text) const noexcept
{
    if (!laid_out_as(text, settings_.from))
        return not_laid_out_.c_str();
    if (!is_calendar_date(text, settings_.from))
        return "not a calendar date";
    return nullptr;
}

const char* converter::no_value_reason(std::string_view text) noexcept
{
    return text.size() >= 10 && text.find('\0') >= 10 ? not_a_date_text : no_time_value;
}

const char* converter::read_date(std::string_view text, int32_t& t) const noexcept
{
    if (settings_.strict)
        if (const char* why = check_strict(text))
            return why;
    const std::optional<int32_t> value = datelib::to_time(text, settings_.from, zone_, settings_.rules);
    if (!value)
        return no_value_reason(text);
    t = *value;
    return nullptr;
}

const char* converter::convert(
    std::string_view field, bool too_long, char (&out)[out_size], size_t& size) const noexcept
{
    if (too_long)
        return too_long_reason;
    int32_t t = 0;
    switch (settings_.what) {
    case command::convert: {
        if (settings_.strict)
            if (const char* why = check_strict(field))
                return why;
        const std::optional<datelib::date_text> text =
            datelib::convert(field, settings_.from, settings_.to, zone_, settings_.rules);
        if (!text)
            return no_value_reason(field);
        return write_text(*text, out, size) ? nullptr : no_time_value;
    }
    case command::to_time:
        if (const char* why = read_date(field, t))
            return why;
        return write_number(t, out, size) ? nullptr : too_long_reason;
    case command::from_time: {
        int64_t value = 0;
        if (!parse_number(field, value))
            return "not a number";
        if (value < 0 || value > INT32_MAX)
            return "outside the span of time values";
        const std::optional<datelib::date_text> text =
            datelib::to_date(static_cast<int32_t>(value), settings_.from, zone_);
        return text && write_text(*text, out, size) ? nullptr : "outside the span of time values";
    }
    case command::add: {
        if (const char* why = read_date(field, t))
            return why;
        const std::optional<datelib::date_text> text =
            datelib::add_days(field, settings_.days, settings_.from, zone_, settings_.rules);
        return text && write_text(*text, out, size) ? nullptr : no_target_.c_str();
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
        const std::optional<int32_t> days = datelib::diff_days(first, second, settings_.from, zone_, settings_.rules);
        return days && write_number(*days, out, size) ? nullptr : no_time_value;
    }
    case command::leap: {
        int64_t year = 0;
        if (!parse_number(field, year))
            return "not a year";
        out[0] = datelib::is_leap(year) ? '1' : '0';
        size = 1;
        return nullptr;
    }
    }
    return "unknown command";
}

}  // namespace datepic
