#include "field_converter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "number.h"

namespace datepic {

namespace {

void write_number(int64_t value, char (&out)[field_converter::out_size], size_t& size) noexcept
{
    // Every int64_t fits: 20 characters at most with its sign.
    static_assert(field_converter::out_size >= 20);
    const auto [end, error] = std::to_chars(out, out + field_converter::out_size, value);
    size = error == std::errc() ? static_cast<size_t>(end - out) : 0;
}

void write_text(const datelib::date_text& text, char (&out)[field_converter::out_size], size_t& size) noexcept
{
    std::memcpy(out, text.data, text.size);
    size = text.size;
}

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

// The runs of spaces and tabs in a text.
size_t blank_runs(std::string_view text)
{
    size_t runs = 0;
    for (size_t i = 0; i < text.size(); ++i)
        runs += is_blank(text[i]) && (i == 0 || !is_blank(text[i - 1])) ? 1 : 0;
    return runs;
}

constexpr const char* no_conversion = "the pictures and settings make no conversion";
// The lenient reading, as date_to_time's, would end a text at a NUL and
// convert what stands before it; a field goes on past it, so it is no text.
constexpr const char* holds_nul = "not a date text (it holds a NUL)";

}  // namespace

bool may_write(const settings& s, char c)
{
    const bool digit = c >= '0' && c <= '9';
    const datelib::date_picture* written = nullptr;
    switch (s.what) {
    case command::convert:
    case command::from_time:
    case command::add:
        written = &s.conversion.to;
        break;
    case command::to_time:  // time values are not negative
        return digit;
    case command::diff:
        return digit || c == '-';
    case command::leap:
        return c == '0' || c == '1';
    case command::sniff:  // writes no field
        return false;
    }
    if (digit)
        return true;
    // The first week and the 28th of each month of a year the window holds
    // whole, in the morning and the afternoon, show every literal, month and
    // weekday name, ordinal suffix, AM and PM, and (in the run's zone) UTC
    // offset the picture writes.
    const datelib::window w = s.conversion.two_digit_years;
    const int year = datelib::front::year_held_whole(w);
    datelib::conversion shown = s.conversion;
    shown.from = *datelib::date_picture::parse("YYYY-MM-DD HH24:MI:SS");
    shown.alternatives = {};
    shown.to = *written;
    shown.read = datelib::reading::strict;
    const datelib::result<datelib::converter> conv = datelib::converter::make(shown);
    for (unsigned m = 1; m <= 12; ++m)
        for (const unsigned d : {1U, 2U, 3U, 4U, 5U, 6U, 7U, 28U})
            for (const char* time : {"00:00:00", "13:00:00"}) {
                char text[32];
                (void)std::snprintf(text, sizeof text, "%04d-%02u-%02u %s", year, m, d, time);
                const datelib::result<datelib::date_text> out = conv
                    ? conv->convert(text)
                    : datelib::write_date(
                          std::chrono::year(year) / std::chrono::month(m) / std::chrono::day(d), *written, w);
                if (out && out->view().find(c) != std::string_view::npos)
                    return true;
            }
    return false;
}

field_converter::field_converter(const settings& s, sniffer* sniff)
    : field_converter(s, datelib::converter::make(s.conversion), sniff)
{
}

// A conversion the command line has checked; should the library refuse it
// all the same, the default converter stands in and every field fails
// rather than be converted by the wrong pictures.
field_converter::field_converter(const settings& s, const datelib::result<datelib::converter>& made, sniffer* sniff)
    : converter_(made ? *made : datelib::converter())
    , made_(static_cast<bool>(made))
    , trim_(s.trim)
    // The whole-line paths take --trim too: a line with blanks around its
    // text is laid out as no compiled layout, and so goes to convert(),
    // which trims it.
    , whole_lines_(made_ && s.what == command::convert &&
          converter_.settings().from.text().find('\n') == std::string_view::npos &&
          converter_.settings().from.text().back() != '\r' && converter_.fixed_size_to() + 1 <= fixed_room &&
          converter_.settings().to.widest() + 17 <= fixed_room)
    , lines_{converter_.sized(), converter_.settings().from.narrowest(),
          whole_lines_ && converter_.sized() != nullptr &&
                  (converter_.settings().from.widest() > converter_.settings().from.narrowest() ||
                      converter_.fixed_size() == 0)
              ? converter_.settings().from.widest()
              : 0}
    , command_(s.what)
    , days_(s.days)
    , passes_blank_(!s.lenient() || s.what == command::from_time || s.what == command::leap)
    , lenient_(s.lenient())
    , words_(converter_.settings())
    , not_laid_out_(words_.kind_of(datelib::failure::not_laid_out, datelib::step::read).data())
    , outside_span_(words_.kind_of(datelib::failure::outside_span, datelib::step::read).data())
    , blanks_in_picture_(blank_runs(converter_.settings().from.text()))
    , sniff_(sniff)
{
}

// The words of a failure, datelib-front's; of one that quotes the text's
// own dates, its kind is kept for the summary.
const char* field_converter::reason(datelib::failure why, datelib::step at, std::string_view text) const
{
    const std::string_view words = words_.of(why, at, text);
    if (words_.quotes_text(why, at)) {
        detail_ = words.data();
        detail_kind_ = words_.kind_of(why, at);
    }
    return words.data();
}

const char* field_converter::convert(std::string_view field, char (&out)[out_size], size_t& size) const noexcept
{
    if (!made_ && command_ != command::leap)
        return no_conversion;
    if (trim_)
        field = datelib::front::trimmed(field);
    // Each date text, as the command reads it, is first looked at for a NUL.
    if (nul_in(field) && (command_ == command::convert || command_ == command::to_time || command_ == command::add))
        return holds_nul;
    switch (command_) {
    case command::convert: {
        const datelib::result<datelib::date_text> text = converter_.convert(field);
        if (!text)
            return reason(text.why, text.at, field);
        write_text(*text, out, size);
        return nullptr;
    }
    case command::to_time: {
        const datelib::result<int32_t> t = converter_.to_time(field);
        if (!t)
            return reason(t.why, t.at, field);
        write_number(*t, out, size);
        return nullptr;
    }
    case command::from_time: {
        const number<int64_t> value = parse_number<int64_t>(field);
        if (value.status == number_status::not_a_number)
            return "not a number";
        if (value.status == number_status::too_large)
            return outside_span_;
        // Within the span, a date of 1969 to 2038: the window alone can
        // refuse it.
        const datelib::result<datelib::date_text> text = converter_.from_time(value.value);
        if (!text)
            return reason(text.why, text.at, field);
        write_text(*text, out, size);
        return nullptr;
    }
    case command::add: {
        // The time of day, if the picture has one, is kept.
        const datelib::result<datelib::date_text> text = converter_.add_days(field, days_);
        if (!text)
            return reason(text.why, text.at, field);
        write_text(*text, out, size);
        return nullptr;
    }
    case command::diff: {
        if (blanks_in_picture_ > 0)
            return diff_in_one(field, out, size);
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
        size_t which = 0;
        return diff(first, second, out, size, which);
    }
    case command::sniff:
        // Seen, not converted: sniff writes its table at the end.
        if (sniff_ != nullptr)
            sniff_->see(field);
        size = 0;
        return nullptr;
    case command::leap: {
        const number<int64_t> year = parse_number<int64_t>(field);
        if (year.status == number_status::not_a_number)
            return "not a year";
        if (year.status == number_status::too_large)
            return outside_span_;
        out[0] = datelib::is_leap(year.value) ? '1' : '0';
        size = 1;
        return nullptr;
    }
    }
    return "unknown command";
}

// diff in one field, for a picture with blanks of its own ("D MON YYYY"):
// the first date is the part before a run of blanks that reads by the
// picture, the second is all after that run. When no such part reads, the
// reason is that of the part with as many runs of blanks as the picture.
const char* field_converter::diff_in_one(std::string_view field, char (&out)[out_size], size_t& size) const noexcept
{
    const size_t begin = std::min(field.find_first_not_of(" \t"), field.size());
    const size_t end = field.find_last_not_of(" \t") + 1;  // 0 for a blank field
    const std::string_view text = begin < end ? field.substr(begin, end - begin) : std::string_view();
    size_t runs = 0;
    std::string_view expected_first;
    for (size_t at = text.find_first_of(" \t"); at != std::string_view::npos;) {
        const size_t after = text.find_first_not_of(" \t", at);  // a run ends before the text's end
        const std::string_view first = text.substr(0, at);
        if (converter_.to_days(first)) {
            size_t which = 0;
            return diff(first, text.substr(after), out, size, which);
        }
        if (runs++ == blanks_in_picture_)
            expected_first = first;
        at = text.find_first_of(" \t", after);
    }
    if (runs <= blanks_in_picture_)
        return "not two date texts";
    return check(expected_first);
}

const char* field_converter::check(std::string_view text) const noexcept
{
    if (!made_)
        return no_conversion;
    if (trim_)
        text = datelib::front::trimmed(text);
    if (nul_in(text))
        return holds_nul;
    const datelib::result<std::chrono::sys_days> day = converter_.to_days(text);
    return day ? nullptr : reason(day.why, day.at, text);
}

const char* field_converter::diff(
    std::string_view first, std::string_view second, char (&out)[out_size], size_t& size, size_t& which) const noexcept
{
    which = 0;
    if (!made_)
        return no_conversion;
    if (nul_in(first))
        return holds_nul;
    const datelib::result<std::chrono::sys_days> a = converter_.to_days(first);
    if (!a)
        return reason(a.why, a.at, first);
    which = 1;
    if (nul_in(second))
        return holds_nul;
    const datelib::result<std::chrono::sys_days> b = converter_.to_days(second);
    if (!b)
        return reason(b.why, b.at, second);
    write_number((*b - *a).count(), out, size);
    return nullptr;
}

}  // namespace datepic
