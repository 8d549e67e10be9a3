// Reading date texts as date_to_time reads them: fields at fixed positions, carried.
#include "picture/lenient.h"

#include <cstring>

#include "base/ascii.h"
#include "calendar/civil.h"

namespace datelib {

namespace {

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

std::optional<std::string_view> lenient_text(const char* data, size_t size) noexcept
{
    if (data == nullptr)
        return std::nullopt;
    // A tenth character is enough to refuse a text, so none past it is read;
    // memchr stops at the first NUL.
    const size_t scanned = size < longest_date_text + 1 ? size : longest_date_text + 1;
    const void* nul = scanned > 0 ? std::memchr(data, '\0', scanned) : nullptr;
    const size_t length = nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - data) : scanned;
    if (length > longest_date_text)
        return std::nullopt;
    return std::string_view(data, length);
}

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

int64_t read_day_general(std::string_view text, const picture_layout& p, rule_set rules) noexcept
{
    const auto read = [&](int at, field f) -> int32_t { return read_number(field_text(text, at, p.last == f), rules); };

    const int32_t year_field = read(p.year_at, field::year);
    int32_t year;
    if (p.century_at >= 0)
        year = read(p.century_at, field::year) * 100 + year_field;  // the full year as written
    else
        year = classic_window.year_of(year_field);

    // What mktime does with a record of this day, month - 1 and year, without
    // building the record.
    return civil::days_from_carried(year, read(p.month_at, field::month) - 1, read(p.day_at, field::day));
}

// The farthest days a text can give, from fields of 16 bits: a year of
// -32768 centuries and -32768, month -32768 and day -32768; and the same
// at 32767. They lie within +-2^31, the bound lenient.h states.
static_assert(civil::days_from_carried(-32768 * 100 - 32768, -32768 - 1, -32768) > -(int64_t{1} << 31));
static_assert(civil::days_from_carried(32767 * 100 + 32767, 32767 - 1, 32767) < int64_t{1} << 31);

}  // namespace datelib
