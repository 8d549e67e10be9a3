// The C++ interface of <datelib/datelib.hpp>, on the same core as the C
// functions.
#include <datelib/datelib.hpp>

#include "local_time.h"
#include "operations.h"

namespace datelib {

namespace {

// The enumerators follow the table's rows.
static_assert(pictures[static_cast<size_t>(picture::yy_mm_dd)].text == "YY/MM/DD");
static_assert(pictures[static_cast<size_t>(picture::mm_dd_yy)].text == "MM/DD/YY");
static_assert(pictures[static_cast<size_t>(picture::yymmdd)].text == "YYMMDD");
static_assert(pictures[static_cast<size_t>(picture::yyyymmdd)].text == "YYYYMMDD");
static_assert(pictures[static_cast<size_t>(picture::mmddyy)].text == "MMDDYY");

// The value indexes the table with no range check, so p must be one of the enumerators. with_row
// later takes the row number from this reference's address, so it must refer to the table's own
// row, not to a copy.
const picture_layout& layout(picture p) noexcept { return pictures[static_cast<size_t>(p)]; }

// The text as the C functions would see the same bytes: up to the first
// NUL, and nothing when that leaves 10 or more characters.
std::optional<std::string_view> as_date_text(std::string_view text) noexcept
{
    // Ten bytes are enough to tell that a text is too long, so a longer one is not scanned to its
    // end.
    constexpr size_t longest = 9;
    const size_t scanned = text.size() < longest + 1 ? text.size() : longest + 1;
    size_t size = 0;
    // The bound is tested before the byte is read, since a string_view need not end in a NUL.
    while (size < scanned && text[size] != '\0')
        ++size;
    if (size > longest)
        return std::nullopt;
    // Eight bytes "260115", NUL, "x" give the six characters "260115".
    return std::string_view(text.data(), size);
}

}  // namespace

std::string_view picture_text(picture p) noexcept { return layout(p).text; }

std::optional<picture> picture_named(std::string_view text) noexcept
{
    const picture_layout* found = find_picture(text);
    if (found == nullptr)
        return std::nullopt;
    // The distance from the table's first row is the row number, which the assertions above tie to
    // the enumerators.
    return static_cast<picture>(found - pictures.data());
}

std::optional<int32_t> to_time(std::string_view text, picture p, const zone& z, rule_set rules) noexcept
{
    const std::optional<std::string_view> t = as_date_text(text);
    if (!t)
        return std::nullopt;
    const int32_t value = read_date(*t, layout(p), z, rules);
    // -1 lies below first_time_value, so it cannot be mistaken for a date's time value.
    if (value == no_time_value)
        return std::nullopt;
    return value;
}

std::optional<date_text> to_date(int32_t t, picture p, const zone& z) noexcept
{
    date_text out;
    if (!write_date(out.data, t, layout(p), z))
        return std::nullopt;
    out.size = layout(p).text.size();
    return out;
}

std::optional<int32_t> diff_days(
    std::string_view first, std::string_view second, picture p, const zone& z, rule_set rules) noexcept
{
    const std::optional<int32_t> a = to_time(first, p, z, rules);
    const std::optional<int32_t> b = to_time(second, p, z, rules);
    if (!a || !b)
        return std::nullopt;
    // Two int32_t arguments select the overload for time values, so this does not call itself.
    return datelib::diff_days(*a, *b);
}

std::optional<date_text> add_days(
    std::string_view text, int32_t days, picture p, const zone& z, rule_set rules) noexcept
{
    const std::optional<int32_t> start = to_time(text, p, z, rules);
    if (!start)
        return std::nullopt;
    // The shifted value is not tested here: to_date alone decides whether it can be written.
    return to_date(shift_days(*start, days, z, rules), p, z);
}

}  // namespace datelib
