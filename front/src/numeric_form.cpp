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
        if (rest.starts_with("YYYY"))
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

std::optional<std::chrono::year_month_day> numeric_form::read(std::string_view text, window w) const noexcept
{
    int year = -1;
    int yy = -1;
    unsigned month = 0;
    unsigned day = 0;
    size_t at = 0;
    for (size_t k = 0; k < size_; ++k) {
        const part& t = parts_[k];
        if (t.what == field::literal) {
            if (at == text.size() || text[at] != t.literal)
                return std::nullopt;
            ++at;
            continue;
        }
        // Exactly `digits` digits; one or two for M and D.
        const size_t n = t.digits == 1 ? (at + 1 < text.size() && is_digit(text[at + 1]) ? 2 : 1) : t.digits;
        if (text.size() - at < n)
            return std::nullopt;
        int v = 0;
        for (size_t j = at; j < at + n; ++j) {
            if (!is_digit(text[j]))
                return std::nullopt;
            v = v * 10 + (text[j] - '0');
        }
        at += n;
        switch (t.what) {
        case field::year:
            year = v;
            break;
        case field::two_digit_year:
            yy = v;
            break;
        case field::month:
            month = static_cast<unsigned>(v);
            break;
        default:
            day = static_cast<unsigned>(v);
            break;
        }
    }
    if (at != text.size() || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    if (yy >= 0)
        year = w.year_of(yy, month, day);
    const std::chrono::year_month_day d{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    if (year < 1 || year > 9999 || !d.ok())
        return std::nullopt;
    return d;
}

}  // namespace datelib::front
