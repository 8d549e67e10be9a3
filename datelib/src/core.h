// The core of the library's operations: a recognised picture, a resolved
// zone and the rule set as a value. Nothing here prints or reads the
// environment; the C functions (c_semantics.h) and the C++ interface
// (cpp_api.cpp) are both built on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "civil.h"
#include "dst_rule.h"
#include "picture.h"

namespace datelib {

// The number a field of a date text reads as:
//   number = space* [ "+" | "-" ] digit*    (the rest of the field is ignored)
// space is space, tab, LF, VT, FF and CR under rule set A, space and tab
// under B. The value is kept to its low 16 bits, as a signed number; a field
// without digits reads 0.
int16_t read_number(std::string_view text, rule_set rules) noexcept;

// The day (counted from 1970-01-01) that `text` gives in picture p. Fields
// are not range-checked: out-of-range days and months carry into the
// neighbouring months and years.
int64_t read_day(std::string_view text, const picture_layout& p, rule_set rules) noexcept;

// The date of a text laid out exactly as picture p (its length, two digits
// in every field) that names a real calendar date, as read_day reads it;
// nothing for any other text.
std::optional<civil::date> read_calendar_date(std::string_view text, const picture_layout& p) noexcept;

// The time value of the local midnight that starts the day `text` gives in
// picture p (read_day's), or -1 where it has no time value.
int32_t read_time_value(std::string_view text, const picture_layout& p, const zone& z, rule_set rules) noexcept;

// Writes the local date of t in picture p into out (p.text.size() + 1
// bytes, terminator included) and gives true; gives false and leaves out
// alone when t has no local date.
bool write_date(char* out, int32_t t, const picture_layout& p, const zone& z) noexcept;

// Writes day (counted from 1970-01-01) in picture p, likewise; false for a
// year outside 0 to 9999.
bool write_day(char* out, int64_t day, const picture_layout& p) noexcept;

// Writes date d in picture p, likewise; d.year must lie in [0, 9999].
void write_civil(char* out, const civil::date& d, const picture_layout& p) noexcept;

// Whole calendar days from the date of time value a to that of b; 0 when
// either is -1.
int32_t diff_days(int32_t a, int32_t b) noexcept;

// The time value of the local midnight `days` calendar days after the date
// of t; -1 when t is -1 or the target date has no time value.
int32_t shift_days(int32_t t, int32_t days, const zone& z, rule_set rules) noexcept;

}  // namespace datelib
