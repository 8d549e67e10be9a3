// Reading date texts as date_to_time reads them: fields at fixed positions, carried.
#include "civil.h"
#include "core.h"
#include "local_time.h"
#include "rules.h"

namespace datelib {

namespace {

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

constexpr bool is_space(char c, rule_set rules) noexcept
{
    if (c == ' ' || c == '\t')
        return true;
    return traits_of(rules).line_space && (c == '\n' || c == '\v' || c == '\f' || c == '\r');
}

// The characters of the field that starts at `at`: two of them, or up to
// the end of the text for the picture's last field. Empty when the text
// ends at or before `at`.
constexpr std::string_view field_text(std::string_view text, int at, bool last) noexcept
{
    const auto from = static_cast<size_t>(at);
    if (from >= text.size())
        return {};
    const size_t rest = text.size() - from;
    // Not substr(), which may throw and so would pull in the C++ runtime.
    return {text.data() + from, last || rest < 2 ? rest : 2};
}

}  // namespace

int16_t read_number(std::string_view text, rule_set rules) noexcept
{
    size_t i = 0;
    while (i < text.size() && is_space(text[i], rules))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned, so that a long run of digits wraps instead of overflowing;
    // only the low 16 bits are kept, and they do not depend on the width the
    // digits were accumulated in.
    uint32_t value = 0;
    for (; i < text.size() && is_digit(text[i]); ++i)
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    if (negative)
        value = 0u - value;
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

namespace {

// The fields of a text laid out exactly as its picture, with two digits in
// every field; false for any other text. The year is the full year.
bool exact_fields(std::string_view text, const picture_layout& p, int& year, int& month, int& day) noexcept
{
    if (text.size() != p.text.size())
        return false;
    const char* s = text.data();
    const auto two = [s](int at) {
        const auto tens = static_cast<unsigned>(s[at] - '0');
        const auto ones = static_cast<unsigned>(s[at + 1] - '0');
        return tens < 10 && ones < 10 ? static_cast<int>(tens * 10 + ones) : -1;  // [-1, 99]
    };
    const int yy = two(p.year_at);
    const int century = p.century_at >= 0 ? two(p.century_at) : 0;
    month = two(p.month_at);
    day = two(p.day_at);
    if (yy < 0 || century < 0 || month < 0 || day < 0)
        return false;
    year = p.century_at >= 0 ? century * 100 + yy : windowed_year(yy);
    return true;
}

// The usual text: laid out exactly as its picture, a month from 1 to 12 and
// a day from 1 on. Gives the day count such a text reads as, or nothing for
// any other text, which then takes the general path (with the same result
// for the texts taken here).
std::optional<int64_t> read_exact(std::string_view text, const picture_layout& p) noexcept
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!exact_fields(text, p, year, month, day) || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    // A day past the month's end carries on into the next months, as day
    // counts add.
    return civil::days_from_civil(year, month, 1) + day - 1;
}

}  // namespace

std::optional<civil::date> read_calendar_date(std::string_view text, const picture_layout& p) noexcept
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!exact_fields(text, p, year, month, day) || month < 1 || month > 12 || day < 1 ||
        day > civil::days_in_month(year, month))
        return std::nullopt;
    return civil::date{year, month, day};
}

int64_t read_day(std::string_view text, const picture_layout& p, rule_set rules) noexcept
{
    if (const std::optional<int64_t> days = read_exact(text, p))
        return *days;

    const auto read = [&](int at, field f) -> int32_t { return read_number(field_text(text, at, p.last == f), rules); };

    const int32_t year_field = read(p.year_at, field::year);
    int32_t year;
    if (p.century_at >= 0)
        year = read(p.century_at, field::year) * 100 + year_field;  // the full year as written
    else
        year = windowed_year(year_field);

    // What mktime does with a record of this day, month - 1 and year, without
    // building the record.
    return civil::days_from_carried(year, read(p.month_at, field::month) - 1, read(p.day_at, field::day));
}

int32_t read_time_value(std::string_view text, const picture_layout& p, const zone& z, rule_set rules) noexcept
{
    return local_midnight(read_day(text, p, rules), z, rules);
}

}  // namespace datelib
