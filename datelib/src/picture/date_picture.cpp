// Date pictures of any layout (datelib::date_picture): their grammar, and
// the strict reading and the writing of dates by them.
#include <datelib/datelib.hpp>

#include <cstring>

#include "base/ascii.h"
#include "calendar/civil.h"
#include "calendar/year_bounds.h"
#include "picture/classic.h"
#include "picture/fixed_layout.h"

namespace datelib {

namespace {

// What stands at a position of a picture's text: a literal, the start of a
// token, or the rest of a token.
enum kind : uint8_t { literal, yyyy, yy, mm, dd, m, d, mon, rest };

constexpr uint8_t token_size[] = {1, 4, 2, 2, 2, 1, 1, 3, 1};

constexpr const char* month_names = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

// The token that starts at text[i]; `rest` when there is none (a run of
// letters of no token's length).
kind token_at(std::string_view text, size_t i) noexcept
{
    const char c = text[i];
    if (c != 'Y' && c != 'M' && c != 'D')
        return literal;
    // Not substr(), which may throw and so would pull in the C++ runtime.
    if (c == 'M' && i + 2 < text.size() && text[i + 1] == 'O' && text[i + 2] == 'N')
        return mon;
    size_t run = 1;
    while (i + run < text.size() && text[i + run] == c)
        ++run;
    if (c == 'Y')
        return run == 4 ? yyyy : run == 2 ? yy : rest;
    if (run > 2)
        return rest;
    if (c == 'M')
        return run == 2 ? mm : m;
    return run == 2 ? dd : d;
}

}  // namespace

// The parts of a date_picture the reader and the writer walk.
class date_picture_access {
public:
    static kind kind_at(const date_picture& p, size_t i) noexcept { return static_cast<kind>(p.kinds_[i]); }
};

namespace {

kind kind_at(const date_picture& p, size_t i) noexcept { return date_picture_access::kind_at(p, i); }

// The five pictures of the C functions, read strictly with the window of
// 1980 at their fixed positions: the same result as the general path, in a
// fraction of its steps. Nothing when the text is not laid out as p.
std::optional<civil::date> read_classic(std::string_view text, const picture_layout& p) noexcept
{
    return read_calendar_date<true>(text, p);  // the separators where the picture has them
}

}  // namespace

std::optional<date_picture> date_picture::parse(std::string_view text) noexcept
{
    if (text.empty() || text.size() > longest)
        return std::nullopt;
    int years = 0;
    int months = 0;
    int days = 0;
    for (size_t i = 0; i < text.size();) {
        const kind k = token_at(text, i);
        if (k == rest)
            return std::nullopt;
        years += k == yyyy || k == yy ? 1 : 0;
        months += k == mm || k == m || k == mon ? 1 : 0;
        days += k == dd || k == d ? 1 : 0;
        i += token_size[k];
        // One or two digits need a non-digit literal, or the end, after them.
        if ((k == m || k == d) && i < text.size() && (token_at(text, i) != literal || is_digit(text[i])))
            return std::nullopt;
    }
    if (years != 1 || months != 1 || days != 1)
        return std::nullopt;
    date_picture p;
    std::memcpy(p.text_, text.data(), text.size());
    p.size_ = static_cast<uint8_t>(text.size());
    for (size_t i = 0; i < text.size();) {
        const kind k = token_at(text, i);
        p.kinds_[i] = k;
        for (size_t r = 1; r < token_size[k]; ++r)
            p.kinds_[i + r] = rest;
        i += token_size[k];
    }
    if (const std::optional<picture> c = picture_named(text))
        p.classic_ = static_cast<int8_t>(*c);
    return p;
}

bool date_picture::two_digit_year() const noexcept
{
    for (size_t i = 0; i < size_; ++i)
        if (kinds_[i] == yy)
            return true;
    return false;
}

date_picture::date_picture(picture p) noexcept
    : date_picture(*parse(picture_text(p)))
{
}

result<std::chrono::year_month_day> read_date(std::string_view text, const date_picture& p, int first) noexcept
{
    return read_date(text, p, window(first));
}

result<std::chrono::year_month_day> read_date(std::string_view text, const date_picture& p, window w) noexcept
{
    if (!w.valid())
        return {{}, failure::invalid_argument};
    if (const std::optional<picture> c = p.classic(); c && w == classic_window) {
        const picture_layout& layout = layout_of(*c);
        if (const std::optional<civil::date> d = read_classic(text, layout); d && picture_years.holds(d->year))
            return {std::chrono::year(static_cast<int>(d->year)) / d->month / d->day, failure::none};
        // Any other text takes the general path, which says why.
    }
    const std::string_view picture = p.text();
    int year = 0;
    int month = 0;
    int day = 0;
    bool two_digit_year = false;
    size_t at = 0;
    const auto digits = [&](size_t least, size_t most, int& value) {
        size_t n = 0;
        while (n < most && at < text.size() && is_digit(text[at])) {
            value = value * 10 + (text[at] - '0');  // four digits at most: [0, 9999]
            ++at;
            ++n;
        }
        return n >= least;
    };
    for (size_t i = 0; i < picture.size();) {
        const kind k = kind_at(p, i);
        bool ok = true;
        switch (k) {
        case literal:
            ok = at < text.size() && text[at] == picture[i];
            at += ok ? 1 : 0;
            break;
        case yyyy:
            ok = digits(4, 4, year);
            break;
        case yy:
            ok = digits(2, 2, year);
            two_digit_year = true;
            break;
        case mm:
            ok = digits(2, 2, month);
            break;
        case dd:
            ok = digits(2, 2, day);
            break;
        case m:
            ok = digits(1, 2, month);
            break;
        case d:
            ok = digits(1, 2, day);
            break;
        case mon: {
            ok = false;
            if (text.size() - at >= 3)
                for (size_t n = 0; n < 12 && !ok; ++n)
                    if (to_upper(text[at]) == month_names[3 * n] && to_upper(text[at + 1]) == month_names[3 * n + 1] &&
                        to_upper(text[at + 2]) == month_names[3 * n + 2]) {
                        month = static_cast<int>(n) + 1;
                        ok = true;
                    }
            at += ok ? 3 : 0;
            break;
        }
        case rest:
            ok = false;
            break;
        }
        if (!ok)
            return {{}, failure::not_laid_out};
        i += token_size[k];
    }
    if (at != text.size())
        return {{}, failure::not_laid_out};
    if (two_digit_year)
        year = w.year_of(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    if (month < 1 || month > 12 || day < 1 || day > civil::days_in_month(year, month))
        return {{}, failure::not_a_calendar_date};
    if (!picture_years.holds(year))
        return {{}, failure::outside_years};
    return {std::chrono::year(year) / month / day, failure::none};
}

result<date_text> write_date(std::chrono::year_month_day date, const date_picture& p, int first) noexcept
{
    return write_date(date, p, window(first));
}

result<date_text> write_date(std::chrono::year_month_day date, const date_picture& p, window w) noexcept
{
    // Every path returns r, so that it is built in the caller's place: a
    // date_text built apart and copied in is read back as a whole while its
    // bytes are still being stored, which stalls the copy.
    result<date_text> r;
    r.why = !w.valid() ? failure::invalid_argument : !date.ok() ? failure::not_a_calendar_date : failure::none;
    if (!r)
        return r;
    const int year = static_cast<int>(date.year());
    const auto month = static_cast<int>(static_cast<unsigned>(date.month()));
    const auto day = static_cast<int>(static_cast<unsigned>(date.day()));
    if (!picture_years.holds(year)) {
        r.why = failure::outside_years;
        return r;
    }
    if (const std::optional<picture> c = p.classic(); c && w == classic_window && classic_window.holds(year)) {
        // Every picture of the C functions holds these years: written at
        // fixed positions.
        const picture_layout& layout = layout_of(*c);
        write_civil(r.value.data, civil::date{year, month, day}, layout);
        r.value.size = layout.text.size();
        return r;
    }
    const std::string_view picture = p.text();
    date_text& out = r.value;
    size_t at = 0;
    // Two digits of value in [0, 99] at a time, from the table of pairs.
    const auto put2 = [&](int value) {
        std::memcpy(out.data + at, &digit_pairs[static_cast<size_t>(value) * 2], 2);
        at += 2;
    };
    const auto put = [&](int value, int width) {
        // width digits (2 or 4), or (width 0) as many as the value has: [1, 2].
        if (width == 4)
            put2(value / 100);  // the year: [1, 9999]
        if (width == 0 && value < 10)
            out.data[at++] = static_cast<char>('0' + value);
        else
            put2(value % 100);
    };
    for (size_t i = 0; i < picture.size();) {
        const kind k = kind_at(p, i);
        switch (k) {
        case literal:
            out.data[at++] = picture[i];
            break;
        case yyyy:
            put(year, 4);
            break;
        case yy:
            if (w.year_of(year % 100, static_cast<unsigned>(month), static_cast<unsigned>(day)) != year) {
                out = {};
                r.why = failure::outside_years;
                return r;
            }
            put(year % 100, 2);
            break;
        case mm:
            put(month, 2);
            break;
        case dd:
            put(day, 2);
            break;
        case m:
            put(month, 0);
            break;
        case d:
            put(day, 0);
            break;
        case mon:
            std::memcpy(out.data + at, month_names + 3 * static_cast<size_t>(month - 1), 3);
            at += 3;
            break;
        case rest:
            break;
        }
        i += token_size[k];
    }
    // At most 2 characters for each of the picture's 16: within data.
    out.data[at] = '\0';
    out.size = at;
    return r;
}

}  // namespace datelib
