// Pictures of digits and separators, read in one pass: the sniffer's
// reading of the common pictures.
#include <datelib/numeric_form.hpp>

namespace datelib::front {

namespace {

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool is_letter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::optional<numeric_form> numeric_form::of(const date_picture& picture) noexcept
{
    const std::string_view p = picture.text();
    numeric_form f;
    bool seen[5] = {};
    for (size_t i = 0; i < p.size();) {
        part t;
        const std::string_view rest = p.substr(i);
        const bool name = (rest.starts_with("MON") || rest.starts_with("Mon") || rest.starts_with("mon")) &&
            !(rest.size() > 3 && (rest[3] == 'T' || rest[3] == 't'));  // MONTH is no name of three letters
        if (name)
            t = {field::month, 3, 0};
        else if (rest.starts_with("YYYY"))
            t = {field::year, 4, 0};
        else if (rest.starts_with("YY"))
            t = {field::two_digit_year, 2, 0};
        else if (rest.starts_with("MM"))
            t = {field::month, 2, 0};
        else if (rest.starts_with("DD"))
            t = {field::day, 2, 0};
        else if (rest[0] == 'M')
            t = {field::month, 1, 0};
        else if (rest[0] == 'D')
            t = {field::day, 1, 0};
        else if (!is_letter(rest[0]) && !is_digit(rest[0]))
            t = {field::literal, 0, rest[0]};
        else
            return std::nullopt;  // another token (MON, DDD, HH, ...) or a literal letter
        i += t.what == field::literal ? 1 : t.digits;
        if (t.what != field::literal) {
            // One field of each; a field of one or two digits ends where a
            // separator or the end says.
            const auto kind = static_cast<size_t>(t.what == field::two_digit_year ? field::year : t.what);
            if (seen[kind] || (t.digits == 1 && i < p.size() && (is_letter(p[i]) || is_digit(p[i]))))
                return std::nullopt;
            seen[kind] = true;
        }
        f.parts_[f.size_++] = t;
    }
    if (!seen[static_cast<size_t>(field::year)] || !seen[static_cast<size_t>(field::month)] ||
        !seen[static_cast<size_t>(field::day)])
        return std::nullopt;
    return f;
}

std::optional<numeric_form::placement> numeric_form::place(std::string_view text) const noexcept
{
    placement at;
    size_t i = 0;
    for (size_t k = 0; k < size_; ++k) {
        const part& t = parts_[k];
        if (t.what == field::literal) {
            if (i == text.size() || text[i] != t.literal)
                return std::nullopt;
            ++i;
            continue;
        }
        // Exactly `digits` digits; one or two for M and D; three letters
        // for a month's name.
        const bool name = t.what == field::month && t.digits == 3;
        const size_t n = t.digits == 1 ? (i + 1 < text.size() && is_digit(text[i + 1]) ? 2 : 1) : t.digits;
        if (text.size() - i < n)
            return std::nullopt;
        for (size_t j = i; j < i + n; ++j)
            if (name ? !is_letter(text[j]) : !is_digit(text[j]))
                return std::nullopt;
        // Three fields and at most 64 parts: a text of a form is under 80
        // bytes.
        const auto here = static_cast<uint8_t>(i);
        const auto digits = static_cast<uint8_t>(n);
        switch (t.what) {
        case field::year:
        case field::two_digit_year:
            at.year_at = here;
            at.year_digits = digits;
            break;
        case field::month:
            at.month_first = here;
            at.month_last = static_cast<uint8_t>(here + digits - 1);
            at.month_tens = digits == 2 ? 10 : 0;
            at.month_named = name;
            break;
        default:
            at.day_first = here;
            at.day_last = static_cast<uint8_t>(here + digits - 1);
            at.day_tens = digits == 2 ? 10 : 0;
            break;
        }
        i += n;
    }
    if (i != text.size())
        return std::nullopt;
    return at;
}

std::optional<std::chrono::year_month_day> numeric_form::read(std::string_view text, window w) const noexcept
{
    const std::optional<placement> at = place(text);
    const uint32_t d = at ? read_placed(*at, text.data(), w) : 0;
    if (d == 0)
        return std::nullopt;
    return std::chrono::year_month_day{
        std::chrono::year(static_cast<int>(d >> 9)), std::chrono::month(d >> 5 & 15), std::chrono::day(d & 31)};
}

}  // namespace datelib::front
