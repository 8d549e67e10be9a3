// The --strict test of a date text, derived from the picture's own text: a
// digit under every Y, M and D, "/" under every "/", and a real calendar
// date.
#pragma once

#include <datelib/datelib.hpp>

#include <string_view>

namespace datepic {

// Exactly the picture's length, with a digit under every letter of the
// picture and "/" under every "/".
bool laid_out_as(std::string_view text, datelib::picture p) noexcept;

// For a text laid out as p: whether its month is 1 to 12 and its day lies
// within that month of its year (two-digit years through the window).
bool is_calendar_date(std::string_view text, datelib::picture p) noexcept;

}  // namespace datepic
