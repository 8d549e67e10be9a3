// A conversion's failures in words, made once for the conversion.
#include <datelib/front.hpp>
#include <datelib/reasons.hpp>

namespace datelib::front {

namespace {

// The pictures read, as a list is written: "A|B", a literal | as ||.
std::string pictures_read(const conversion& c)
{
    std::string list;
    for (size_t k = 0; k <= c.alternatives.size(); ++k) {
        list += k == 0 ? "" : "|";
        for (const char ch : (k == 0 ? c.from : c.alternatives[k - 1]).text())
            list += ch == '|' ? std::string("||") : std::string(1, ch);
    }
    return list;
}

}  // namespace

wording::wording(const conversion& c)
    : c_(c)
    , several_(!c.alternatives.empty())
    , ambiguous_kind_("ambiguous (" + pictures_read(c) + ")")
    , no_picture_kind_("no picture reads it (" + pictures_read(c) + ")")
{
    static_assert(static_cast<size_t>(failure::offset_in_minutes) < std::tuple_size_v<decltype(read_)>);
    for (size_t k = 0; k <= static_cast<size_t>(failure::offset_in_minutes); ++k) {
        read_[k] = reason_words(static_cast<failure>(k), c.from, c.two_digit_years);
        written_[k] = reason_words(static_cast<failure>(k), c.to, c.two_digit_years);
    }
}

std::string_view wording::detail(failure why, std::string_view text) const
{
    detail_ = reading_words(text, why, c_);
    return detail_;
}

bool reads_trimmed(const converter& c, std::string_view text) noexcept
{
    const std::string_view t = trimmed(text);
    if (t.size() == text.size() || t.empty())
        return false;
    // A date, or a day number with a fraction (a date and a time of day).
    const result<std::chrono::sys_days> day = c.to_days(t);
    if (day || day.why == failure::not_a_whole_day)
        return true;
    if (day.why != failure::no_picture)
        return false;
    // Of several pictures, where none reads a date alone, those that read
    // a day number with a fraction: one such picture reads it, as the
    // conversion does; two day numbers of other epochs name other dates
    // (ambiguous), but for the first under first_match.
    const conversion& s = c.settings();
    std::string_view reader;
    for (size_t k = 0; k <= s.alternatives.size(); ++k) {
        const date_picture& p = k == 0 ? s.from : s.alternatives[k - 1];
        if (read_date(t, p, s.two_digit_years).why != failure::not_a_whole_day)
            continue;
        if (s.first_match)
            return true;
        if (!reader.empty() && reader != p.text())
            return false;
        reader = p.text();
    }
    return !reader.empty();
}

std::string trim_words(uint64_t count, std::string_view trim_name)
{
    return std::to_string(count) + (count == 1 ? " value would read with " : " values would read with ") +
        std::string(trim_name);
}

}  // namespace datelib::front
