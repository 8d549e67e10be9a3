// The C++ interface of <datelib/datelib.hpp>, on the same core as the C
// functions.
#include <datelib/datelib.hpp>

#include "calendar/year_bounds.h"
#include "ops/operations.h"

namespace datelib {

namespace {

// The text as the C functions would see the same bytes: up to the first
// NUL, and nothing when that leaves 10 or more characters.
std::optional<std::string_view> as_date_text(std::string_view text) noexcept
{
    return lenient_text(text.data(), text.size());
}

// Time value t as to_time gives it, nothing for -1.
std::optional<int32_t> time_or_nothing(int32_t t) noexcept
{
    return t != no_time_value ? std::optional<int32_t>(t) : std::nullopt;
}

}  // namespace

std::string_view picture_text(picture p) noexcept { return layout_of(p).text; }

std::optional<picture> picture_named(std::string_view text) noexcept
{
    const picture_layout* found = find_picture(text);
    if (found == nullptr)
        return std::nullopt;
    return static_cast<picture>(found - pictures.data());
}

namespace {

// read_time for any text but one laid out exactly as its picture.
[[gnu::noinline]] result<int32_t> read_time_general(
    std::string_view text, picture p, const zone& z, rule_set rules) noexcept
{
    const std::optional<std::string_view> t = as_date_text(text);
    if (!t)
        return {{}, failure::not_a_date_text};
    const int32_t value = read_time_value(*t, layout_of(p), z, rules);
    if (value == no_time_value)
        return {{}, failure::no_time_value};
    return {value, failure::none};
}

// to_time likewise, a call of its own so that the usual text's path ends
// in a jump to it.
[[gnu::noinline]] std::optional<int32_t> to_time_general(
    std::string_view text, picture p, const zone& z, rule_set rules) noexcept
{
    const std::optional<std::string_view> t = as_date_text(text);
    return time_or_nothing(t ? read_time_value(*t, layout_of(p), z, rules) : no_time_value);
}

// Whether text is laid out exactly as picture row I, every position fixed
// where it is compiled; if so, `value` is the time value of its midnight or
// -1. Such a text holds no terminator, so it is the date text as it
// stands. z must be valid().
template <size_t I> bool fixed_time(std::string_view text, const zone& z, rule_set rules, int32_t& value) noexcept
{
    fixed_date d{};
    if (text.size() != pictures[I].text.size() || !fixed_fields_sized<I>(text.data(), d))
        return false;
    value = local_midnight_of(d.days(), z, rules);
    return true;
}

// read_time and to_time in picture row I, with their arguments, so that
// the call through the table of rows passes them on as they are.
template <size_t I>
[[gnu::flatten]] result<int32_t> read_time_in(std::string_view text, picture p, const zone& z, rule_set rules) noexcept
{
    if (int32_t value = 0; fixed_time<I>(text, z, rules, value)) {
        if (value == no_time_value)
            return {{}, failure::no_time_value};
        return {value, failure::none};
    }
    return read_time_general(text, p, z, rules);
}

template <size_t I>
[[gnu::flatten]] std::optional<int32_t> to_time_in(
    std::string_view text, picture p, const zone& z, rule_set rules) noexcept
{
    if (int32_t value = 0; fixed_time<I>(text, z, rules, value))
        return time_or_nothing(value);
    return to_time_general(text, p, z, rules);
}

constexpr auto read_time_rows = row_table([](auto row) { return &read_time_in<decltype(row)::value>; });
constexpr auto to_time_rows = row_table([](auto row) { return &to_time_in<decltype(row)::value>; });

}  // namespace

[[gnu::flatten]] std::optional<int32_t> to_time(
    std::string_view text, picture p, const zone& z, rule_set rules) noexcept
{
    if (!z.valid())
        return std::nullopt;
    return to_time_rows[static_cast<size_t>(p)](text, p, z, rules);
}

namespace {

// to_date in picture row I, every position fixed where it is compiled. One
// object throughout, built where the caller wants it.
template <size_t I> [[gnu::flatten]] std::optional<date_text> to_date_in(int32_t t, const zone& z) noexcept
{
    if (t < 0 || !z.valid())
        return std::nullopt;
    // Within the span the year lies in [1969, 2038]. Written whole,
    // terminator and all, so nothing is cleared first.
    std::optional<date_text> out(std::in_place, date_text::unfilled);
    fixed_write<I>(out->data, civil::civil_from_days_1968(local_day_of(t, z)));
    out->size = pictures[I].text.size();
    return out;
}

constexpr auto to_date_rows = row_table([](auto row) { return &to_date_in<decltype(row)::value>; });

}  // namespace

std::optional<date_text> to_date(int32_t t, picture p, const zone& z) noexcept
{
    return to_date_rows[static_cast<size_t>(p)](t, z);
}

namespace {

// convert from picture row F to row T for any text but the usual one, into
// out; out of line so that the usual one's path stays short, and with the
// same arguments, so that the row's call of it is its last.
template <size_t F, size_t T>
[[gnu::noinline]] void convert_general(
    std::optional<date_text>& out, std::string_view text, const zone& z, rule_set rules) noexcept
{
    const std::optional<std::string_view> t = as_date_text(text);
    const int64_t day = t ? read_day(*t, pictures[F], rules) : 0;
    // The local date of a local midnight is that day itself: only whether
    // the midnight has a time value needs the zone.
    if (!t || !z.valid() || !midnight_in_span(day, z) || !write_day(out->data, day, pictures[T])) {
        out.reset();
        return;
    }
    out->size = pictures[T].text.size();
}

// convert from picture row F to row T into out, engaged (its bytes unset)
// by the caller, who returns it: so no other call needs out kept, and the
// general path is the row's last call. The usual text names a calendar
// date of a year well inside the span, which is written as it was read;
// laid out exactly as its picture, separators and all, it holds no
// terminator.
template <size_t F, size_t T>
[[gnu::flatten]] void convert_rows(
    std::optional<date_text>& out, std::string_view text, const zone& z, rule_set rules) noexcept
{
    constexpr size_t size = pictures[F].text.size();
    // The zone is tested only once the usual text is taken: a zone that is
    // not valid() then goes the general way too, which refuses it.
    if (text.size() != size)
        convert_general<F, T>(out, text, z, rules);
    else if (fixed_convert<F, T, 1971, 2037>(text.data(), out->data) && z.valid())
        out->size = pictures[T].text.size();
    else  // the size as a constant: the text's size need not be kept
        convert_general<F, T>(out, {text.data(), size}, z, rules);
}

constexpr auto convert_pairs =
    pair_table([](auto from, auto to) { return &convert_rows<decltype(from)::value, decltype(to)::value>; });

}  // namespace

std::optional<date_text> convert(
    std::string_view text, picture from, picture to, const zone& z, rule_set rules) noexcept
{
    std::optional<date_text> out(std::in_place, date_text::unfilled);
    convert_pairs[pair_index(static_cast<size_t>(from), static_cast<size_t>(to))](out, text, z, rules);
    return out;
}

[[gnu::flatten]] std::optional<int32_t> diff_days(
    std::string_view first, std::string_view second, picture p, const zone& z, rule_set rules) noexcept
{
    const std::optional<int32_t> a = to_time(first, p, z, rules);
    const std::optional<int32_t> b = to_time(second, p, z, rules);
    if (!a || !b)
        return std::nullopt;
    return days_between(*a, *b);
}

[[gnu::flatten]] std::optional<date_text> add_days(
    std::string_view text, picture p, int32_t days, const zone& z, rule_set rules) noexcept
{
    const std::optional<int32_t> start = to_time(text, p, z, rules);
    if (!start)
        return std::nullopt;
    return to_date(shift_days(*start, days, z, rules), p, z);
}

std::optional<std::chrono::sys_days> to_sys_days(std::string_view text, picture p, rule_set rules) noexcept
{
    const std::optional<std::string_view> t = as_date_text(text);
    if (!t)
        return std::nullopt;
    // read_day's years reach about +-3.3 million (a YYYYMMDD century of
    // 16 bits).
    const int64_t day = read_day(*t, layout_of(p), rules);
    if (!chrono_years.holds_day(day))
        return std::nullopt;
    return std::chrono::sys_days(std::chrono::days(day));
}

std::optional<std::chrono::year_month_day> to_year_month_day(std::string_view text, picture p, rule_set rules) noexcept
{
    const std::optional<std::chrono::sys_days> day = to_sys_days(text, p, rules);
    if (!day)
        return std::nullopt;
    return std::chrono::year_month_day(*day);
}

std::optional<date_text> to_date(std::chrono::year_month_day d, picture p) noexcept
{
    if (!d.ok())
        return std::nullopt;
    const civil::date c{static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
        static_cast<int>(static_cast<unsigned>(d.day()))};
    // Only years the picture reads back as themselves.
    const bool four_digits = layout_of(p).century_at >= 0;
    if (four_digits ? !four_digit_years.holds(c.year) : !classic_window.holds(c.year))
        return std::nullopt;
    date_text out;
    write_civil(out.data, c, layout_of(p));
    out.size = layout_of(p).text.size();
    return out;
}

std::optional<date_text> to_date(std::chrono::sys_days d, picture p) noexcept
{
    return to_date(std::chrono::year_month_day(d), p);
}

result<int32_t> to_time(std::chrono::year_month_day d, const zone& z, rule_set rules) noexcept
{
    if (!d.ok())
        return {{}, failure::not_a_calendar_date};
    const int64_t day = std::chrono::sys_days(d).time_since_epoch().count();
    const int32_t t = local_midnight(day, z, rules);
    if (t == no_time_value)
        return {{}, failure::no_time_value};
    return {t, failure::none};
}

std::optional<std::chrono::year_month_day> to_year_month_day(int32_t t, const zone& z) noexcept
{
    if (!z.valid())
        return std::nullopt;
    const std::optional<int64_t> day = local_day(t, z);
    if (!day)
        return std::nullopt;
    return std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(*day)));
}

[[gnu::flatten]] result<int32_t> read_time(std::string_view text, picture p, const zone& z, rule_set rules) noexcept
{
    if (!z.valid())
        return {{}, failure::no_time_value};
    return read_time_rows[static_cast<size_t>(p)](text, p, z, rules);
}

}  // namespace datelib
