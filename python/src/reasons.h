// Why a text gave no date, in the words datepic uses, so that a column
// through Python and the same lines through datepic fail alike.
#pragma once

#include <datelib/datelib.hpp>

#include <cstdint>
#include <string>

namespace datelib::python {

// A failure's code: the library's reason, with `written` set where the
// writing step failed (the target picture cannot hold the date), or one of
// the two reasons of the binding's own.
namespace code {
inline constexpr uint8_t written = 8;
inline constexpr uint8_t outside_span = 16;     // a time value outside 0 to 2147483647
inline constexpr uint8_t beyond_datetime = 17;  // a date pandas' datetime64[ns] cannot hold
inline constexpr uint8_t count = 18;
}  // namespace code

constexpr uint8_t code_of(failure why, bool written) noexcept
{
    return static_cast<uint8_t>(static_cast<uint8_t>(why) | (written ? code::written : 0));
}

// "outside the years of PICTURE", with the window's years for a picture
// whose year has two digits.
inline std::string outside_years(const date_picture& p, window w)
{
    std::string s = "outside the years of " + std::string(p.text());
    if (!p.two_digit_year())
        return s;
    if (w.type() == window::kind::fixed)
        return s + " (" + std::to_string(w.first()) + " to " + std::to_string(w.last()) + ")";
    const result<date_text> day =
        write_date(std::chrono::year_month_day(w.reference()), *date_picture::parse("YYYY-MM-DD"));
    s += w.type() == window::kind::past ? " (the 100 years up to " : " (the 100 years from ";
    s += day ? std::string(day->view()) : std::string("?");
    return s + ")";
}

// The words of a code, for texts read in `from` and dates written in `to`.
inline std::string reason(uint8_t c, const date_picture& from, const date_picture& to, window w)
{
    if (c == code::outside_span)
        return "outside the span of time values";
    if (c == code::beyond_datetime)
        return "outside the dates of a pandas datetime (1677-09-22 to 2262-04-11)";
    const date_picture& p = (c & code::written) != 0 ? to : from;
    switch (static_cast<failure>(c & (code::written - 1))) {
    case failure::not_a_date_text:
        return "not a date text (10 or more characters)";
    case failure::not_laid_out:
        return "not laid out as " + std::string(p.text());
    case failure::not_a_calendar_date:
        return "not a calendar date";
    case failure::no_time_value:
        return "no time value";
    case failure::outside_years:
        return outside_years(p, w);
    case failure::blank:
        return "blank";
    case failure::none:
    case failure::invalid_argument:
        break;
    }
    return "not a date";
}

}  // namespace datelib::python
