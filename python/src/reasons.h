// A failure's code, as the native part hands it to the Python layer: the
// library's reason, flagged where the writing step failed, or the
// package's own reason; and its words, datelib-front's, so that a column
// through Python and the same lines through datepic or SQL fail alike.
#pragma once

#include <datelib/datelib.hpp>
#include <datelib/front.hpp>

#include <cstdint>
#include <string_view>

namespace datelib::python {

namespace code {
inline constexpr uint8_t written = 16;             // with a failure: the writing step's
inline constexpr uint8_t beyond_datetime = 32;     // a date pandas' datetime64[ns] cannot hold
inline constexpr uint8_t beyond_nanoseconds = 33;  // a time of day datetime64[ns] cannot hold
inline constexpr uint8_t count = 34;
inline constexpr uint8_t missing = 255;  // check_rows' code of a missing value
}  // namespace code
static_assert(static_cast<uint8_t>(failure::offset_in_minutes) < code::written, "a failure fits below the flag");

constexpr uint8_t code_of(failure why, step at) noexcept
{
    return static_cast<uint8_t>(static_cast<uint8_t>(why) | (at == step::write ? code::written : 0));
}

constexpr failure failure_of(uint8_t c) noexcept { return static_cast<failure>(c & (code::written - 1)); }
constexpr step step_of(uint8_t c) noexcept { return (c & code::written) != 0 ? step::write : step::read; }

// The words of code c as a count of failures names them, and those of one
// text's failure of code c.
inline std::string_view kind_words(const front::wording& w, uint8_t c)
{
    if (c == code::beyond_datetime)
        return "outside the dates of a pandas datetime (1677-09-22 to 2262-04-11)";
    if (c == code::beyond_nanoseconds)
        return "outside the times of a datetime64[ns] (1677-09-21 00:12:43 to 2262-04-11 23:47:16)";
    return w.kind_of(failure_of(c), step_of(c));
}
inline std::string_view text_words(const front::wording& w, uint8_t c, std::string_view text)
{
    if (c == code::beyond_datetime || c == code::beyond_nanoseconds)
        return kind_words(w, c);
    return w.of(failure_of(c), step_of(c), text);
}

}  // namespace datelib::python
