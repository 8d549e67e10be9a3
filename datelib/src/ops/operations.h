// The operations with a known picture and a resolved zone: the time value
// of a date text, the date text of a time value, and day arithmetic.
// Nothing here prints or reads the environment; the C functions
// (c/c_semantics.h), the C++ interface (cpp/) and the converter are all
// built on it. What every call runs is in line here; the shifts
// (operations.cpp) are not.
#pragma once

#include <cstdint>

#include "calendar/civil.h"
#include "picture/classic.h"
#include "picture/fixed_layout.h"
#include "picture/lenient.h"
#include "zone/local_time.h"

namespace datelib {

// The time value of the local midnight that starts the day `text` gives in
// picture p (read_day's), or -1 where it has no time value.
inline int32_t read_time_value(std::string_view text, const picture_layout& p, const zone& z, rule_set rules) noexcept
{
    return local_midnight(read_day(text, p, rules), z, rules);
}

// Writes the local date of t in picture p into out (p.text.size() + 1
// bytes) and gives true; false, out alone, when t has no local date. z must
// be valid(). (Within the span the year lies in [1969, 2038].)
inline bool write_local_date(char* out, int32_t t, const picture_layout& p, const zone& z) noexcept
{
    if (t < 0)
        return false;
    // A day of the span: within the century from 1968.
    write_civil(out, civil::civil_from_days_1968(local_day_of(t, z)), p);
    return true;
}

// Whole calendar days from the date of time value a to that of b; 0 when
// either is -1.
int32_t days_between(int32_t a, int32_t b) noexcept;

// The time value of the local midnight `days` calendar days after the date
// of t; -1 when t is -1 or the target date has no time value.
int32_t shift_days(int32_t t, int32_t days, const zone& z, rule_set rules) noexcept;

// days_between(local_midnight(a), local_midnight(b)): the two midnights'
// offsets from UTC differ by at most the daylight-saving hour, so the
// rounded difference of their time values is that of their days. 0 when
// either has no time value; within the span the result fits.
inline int32_t diff_of_days(int64_t a, int64_t b, const zone& z) noexcept
{
    if (!midnights_in_span(a, b, z))
        return 0;
    return static_cast<int32_t>(b - a);
}

// Writes, as write_local_date(out, shift_days(local_midnight(day), days), p,
// z) does, the date `days` days after `day`: its local midnight is that day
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
