// The core of the library's operations: a recognised picture, a resolved
// zone and the rule set as a value. Nothing here prints or reads the
// environment; the C functions (c_semantics.h) and the C++ interface
// (cpp_api.cpp) are both built on it. What every call runs is in line here;
// the general reading (read.cpp) and the shifts (days.cpp) are not.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "civil.h"
#include "dst_rule.h"
#include "exact.h"
#include "local_time.h"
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
// neighbouring months and years, within +-2^31 days of 1970 (read.cpp
// checks the extremes). read_day takes the fast path (exact.h) for a text
// laid out exactly as its picture, read_day_general none: the same result
// for every text.
int64_t read_day_general(std::string_view text, const picture_layout& p, rule_set rules) noexcept;

inline int64_t read_day(std::string_view text, const picture_layout& p, rule_set rules) noexcept
{
    int64_t day = 0;
    if (exact_day(text, p, day))
        return day;
    return read_day_general(text, p, rules);
}

// The date of a text laid out exactly as picture p (its length, two digits
// in every field, and with Separators each separator as it stands in p)
// that names a real calendar date, as read_day reads it; nothing for any
// other text.
template <bool Separators = false>
inline std::optional<civil::date> read_calendar_date(std::string_view text, const picture_layout& p) noexcept
{
    exact_date d{};
    if (!exact_fields<Separators, /*Calendar=*/true>(text, p, d))
        return std::nullopt;
    return d.civil();
}

// The time value of the local midnight that starts the day `text` gives in
// picture p (read_day's), or -1 where it has no time value.
inline int32_t read_time_value(std::string_view text, const picture_layout& p, const zone& z, rule_set rules) noexcept
{
    return local_midnight(read_day(text, p, rules), z, rules);
}

// Writes date d in picture p into out (p.text.size() + 1 bytes, terminator
// included); d.year must lie in [0, 9999].
inline void write_civil(char* out, const civil::date& d, const picture_layout& p) noexcept
{
    with_row(p, [&](auto row) { exact_write<decltype(row)::value>(out, d); });
}

// Writes day (counted from 1970-01-01) in picture p, likewise, and gives
// true; gives false and leaves out alone for a year outside 0 to 9999.
inline bool write_day(char* out, int64_t day, const picture_layout& p) noexcept
{
    const civil::date d = civil::civil_from_days(day);
    if (d.year < 0 || d.year > 9999)
        return false;
    write_civil(out, d, p);
    return true;
}

// Writes the local date of t in picture p, likewise; false, out alone, when
// t has no local date. (Within the span the year lies in [1969, 2038].)
inline bool write_date(char* out, int32_t t, const picture_layout& p, const zone& z) noexcept
{
    if (t < 0)
        return false;
    // A day of the span: within the century from 1968.
    write_civil(out, civil::civil_from_days_1968(local_day_of(t, z)), p);
    return true;
}

// Whole calendar days from the date of time value a to that of b; 0 when
// either is -1.
int32_t diff_days(int32_t a, int32_t b) noexcept;

// The time value of the local midnight `days` calendar days after the date
// of t; -1 when t is -1 or the target date has no time value.
int32_t shift_days(int32_t t, int32_t days, const zone& z, rule_set rules) noexcept;

// diff_days(local_midnight(a), local_midnight(b)) in days: the two
// midnights' offsets from UTC differ by at most the daylight-saving hour,
// so the rounded difference of their time values is that of their days.
// 0 when either has no time value; within the span the result fits.
inline int32_t diff_of_days(int64_t a, int64_t b, const zone& z) noexcept
{
    if (!midnights_in_span(a, b, z))
        return 0;
    return static_cast<int32_t>(b - a);
}

// Writes, as write_date(out, shift_days(local_midnight(day), days), p, z)
// does, the date `days` days after `day`: its local midnight is that day
// itself, so the sum is of day counts. False, out untouched, when either
// day's midnight has no time value.
inline bool add_to_day(char* out, int64_t day, int64_t days, const picture_layout& p, const zone& z) noexcept
{
    // A day count from a date text and days both lie within +-2^31, so
    // the sum lies within midnight_in_span's bound.
    if (!midnights_in_span(day, day + days, z))
        return false;
    write_civil(out, civil::civil_from_days_1968(day + days), p);  // a day of the span
    return true;
}

}  // namespace datelib
