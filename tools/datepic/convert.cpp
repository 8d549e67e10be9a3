#include "convert.h"

#include <charconv>
#include <cstring>

#include "number.h"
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
    if (!settings_.strict)
        return nullptr;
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
        const std::optional<int64_t> value = parse_number<int64_t>(field);
        if (!value)
            return "not a number";
        if (*value < 0 || *value > INT32_MAX)
            return "outside the span of time values";
        const std::optional<datelib::date_text> text =
            datelib::to_date(static_cast<int32_t>(*value), settings_.from, zone_);
        return text && write_text(*text, out, size) ? nullptr : "outside the span of time values";
    }
    case command::add: {
        if (const char* why = check_strict(field))
            return why;
        const std::optional<datelib::date_text> text =
            datelib::add_days(field, settings_.days, settings_.from, zone_, settings_.rules);
        if (!text)  // the start date or the target has no time value: read again to tell which
            return read_date(field, t) != nullptr ? no_value_reason(field) : no_target_.c_str();
        return write_text(*text, out, size) ? nullptr : no_target_.c_str();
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
        if (const char* why = check_strict(first))
            return why;
        if (const char* why = check_strict(second))
            return why;
        const std::optional<int32_t> days = datelib::diff_days(first, second, settings_.from, zone_, settings_.rules);
        if (!days)  // read again to name the first date without a time value
            return no_value_reason(read_date(first, t) != nullptr ? first : second);
        return write_number(*days, out, size) ? nullptr : no_time_value;
    }
    case command::leap: {
        const std::optional<int64_t> year = parse_number<int64_t>(field);
        if (!year)
            return "not a year";
        out[0] = datelib::is_leap(*year) ? '1' : '0';
        size = 1;
        return nullptr;
    }
    }
    return "unknown command";
}

}  // namespace datepic
