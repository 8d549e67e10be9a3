#include <cstring>
#include <ctime>

#include "local_time.h"
#include "operations.h"

namespace datelib {

namespace {

constexpr bool is_space(char c, rule_set rules) noexcept
{
    if (c == ' ' || c == '\t')
        return true;
    return rules == rule_set::a && (c == '\n' || c == '\v' || c == '\f' || c == '\r');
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
    const std::string_view s = text;
    size_t i = 0;
    while (i < s.size() && is_space(s[i], rules))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // Unsigned, so that a long run of digits wraps instead of overflowing;
    // only the low 16 bits are kept, and they do not depend on the width the
    // digits were accumulated in.
    uint32_t value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        value = value * 10 + static_cast<uint32_t>(s[i] - '0');
    if (negative)
        value = 0u - value;
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

int32_t read_date(std::string_view text, const picture& p, const zone& z, rule_set rules) noexcept
{
    const auto read = [&](int at, field f) { return int32_t{read_number(field_text(text, at, p.last == f), rules)}; };

    const int32_t year_field = read(p.year_at, field::year);
    int32_t year;
    if (p.century_at >= 0)
        year = read(p.century_at, field::year) * 100 + year_field;  // the full year as written
    else
        year = year_field < 80 ? 2000 + year_field : 1900 + year_field;  // the two-digit window

    std::tm record{};
    record.tm_mday = read(p.day_at, field::day);
    record.tm_mon = read(p.month_at, field::month) - 1;
    record.tm_year = year - 1900;
    return mktime(record, z, rules);
}

std::optional<std::string_view> date_text(const char* text) noexcept
{
    if (text == nullptr)
        return std::nullopt;
    const size_t length = strnlen(text, 10);
    if (length > 9)
        return std::nullopt;
    return std::string_view(text, length);
}

int32_t date_to_time(const char* text, const char* picture, rule_set rules) noexcept
{
    const datelib::picture* p = find_picture(picture);
    if (p == nullptr) {
        report_invalid_picture();
        return no_time_value;
    }
    const std::optional<std::string_view> t = date_text(text);
    if (!t)
        return no_time_value;
    return read_date(*t, *p, current_zone(rules), rules);
}

}  // namespace datelib
