// Why a text gave no date, in the words datepic uses (datelib/reasons.hpp),
// so that a column through Python and the same lines through datepic fail
// alike; and the package's own two reasons.
#pragma once

#include <datelib/datelib.hpp>
#include <datelib/reasons.hpp>

#include <cstdint>
#include <string>

namespace datelib::python {

// A failure's code: the library's reason, with `written` set where the
// writing step failed (the target picture cannot hold the date), or one of
// the two reasons of the binding's own.
namespace code {
inline constexpr uint8_t written = 16;
inline constexpr uint8_t outside_span = 32;     // a time value outside 0 to 2147483647
inline constexpr uint8_t beyond_datetime = 33;  // a date pandas' datetime64[ns] cannot hold
inline constexpr uint8_t count = 34;
}  // namespace code
static_assert(static_cast<uint8_t>(failure::no_picture) < code::written, "a failure fits below the flag");

constexpr uint8_t code_of(failure why, bool written) noexcept
{
    return static_cast<uint8_t>(static_cast<uint8_t>(why) | (written ? code::written : 0));
}

// The words of a code, for texts read in `from` and dates written in `to`.
inline std::string reason(uint8_t c, const date_picture& from, const date_picture& to, window w)
{
    if (c == code::outside_span)
        return "outside the span of time values";
    if (c == code::beyond_datetime)
        return "outside the dates of a pandas datetime (1677-09-22 to 2262-04-11)";
    return reason_words(static_cast<failure>(c & (code::written - 1)), (c & code::written) != 0 ? to : from, w);
}

}  // namespace datelib::python
