// The conversions as free functions: the C functions' readings of the
// five pictures, with the zone and the rule set as arguments and <chrono>
// dates; and any date picture read and written strictly, with the reason
// of a failure.
#pragma once

#if __cplusplus < 202002L
#error "datelib's C++ headers need C++20 (-std=c++20); C programs use <datelib/datelib.h>"
#endif

#include <datelib/export.h>
#include <datelib/picture.hpp>
#include <datelib/result.hpp>
#include <datelib/window.hpp>
#include <datelib/zone.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace datelib {

// The time value of the local midnight that starts the date `text` gives in
// picture p, read exactly as date_to_time reads it: fixed positions,
// separators ignored, fields carried, two-digit years 80-99 as 1980-1999 and
// the rest as 2000 + the number. `text` ends at its first NUL, if any.
// Nothing for a text of 10 or more characters or a date without a time
// value.
DATELIB_API std::optional<int32_t> to_time(std::string_view text, picture p, const zone& z, rule_set rules) noexcept;

// The local date of time value t in picture p; nothing for t outside 0 to
// 2147483647.
DATELIB_API std::optional<date_text> to_date(int32_t t, picture p, const zone& z) noexcept;

// The date `text` gives in picture `from`, written in picture `to`: what
// to_date(*to_time(text, from, ...), to, ...) gives, without the time value
// in between. Nothing when the date has no time value.
DATELIB_API std::optional<date_text> convert(
    std::string_view text, picture from, picture to, const zone& z, rule_set rules) noexcept;

// Calendar days from the date `first` to the date `second`; nothing when
// either has no time value.
DATELIB_API std::optional<int32_t> diff_days(
    std::string_view first, std::string_view second, picture p, const zone& z, rule_set rules) noexcept;

// The date `days` calendar days after the date `text`, in the same picture;
// nothing when either date has no time value. The arguments stand in the
// order of date_add_days.
DATELIB_API std::optional<date_text> add_days(
    std::string_view text, picture p, int32_t days, const zone& z, rule_set rules) noexcept;

// Dates as <chrono> holds them. The calendar date a text names, read as
// to_time reads it (fixed positions, carrying, the two-digit window) but
// without a zone, so also for dates without a time value; nothing for a
// text of 10 or more characters or a year beyond std::chrono::year.
DATELIB_API std::optional<std::chrono::year_month_day> to_year_month_day(
    std::string_view text, picture p, rule_set rules) noexcept;
DATELIB_API std::optional<std::chrono::sys_days> to_sys_days(std::string_view text, picture p, rule_set rules) noexcept;

// The date d in picture p, written as the time-value writer writes dates;
// nothing for a date that is not valid or whose year the picture does not
// read back: two-digit pictures hold 1980 to 2079, YYYYMMDD 0 to 9999.
DATELIB_API std::optional<date_text> to_date(std::chrono::year_month_day d, picture p) noexcept;
DATELIB_API std::optional<date_text> to_date(std::chrono::sys_days d, picture p) noexcept;

// ---- Any date picture, read strictly, with the reason of a failure ----

// The date `text` names in picture p, read strictly: laid out exactly as
// the picture (a digit under every digit token, the literals in place),
// a real calendar date, a year from 1 to 9999 (two-digit years through the
// window). Fails with not_laid_out, not_a_calendar_date or outside_years.
// Fails with invalid_argument for a window that is not valid().
DATELIB_API result<std::chrono::year_month_day> read_date(
    std::string_view text, const date_picture& p, window w = {}) noexcept;

// Date d written in picture p: digit tokens zero-padded but M and D.
// Fails with not_a_calendar_date for a date that is not valid, and with
// outside_years for a year the picture does not read back as itself (a
// two-digit year outside the window, a year outside 1 to 9999), and with
// invalid_argument for a window that is not valid().
DATELIB_API result<date_text> write_date(std::chrono::year_month_day d, const date_picture& p, window w = {}) noexcept;

// The time value of the local midnight that starts date d; fails with
// not_a_calendar_date or no_time_value.
DATELIB_API result<int32_t> to_time(std::chrono::year_month_day d, const zone& z, rule_set rules) noexcept;

// The local date of time value t; nothing for t outside 0 to 2147483647.
DATELIB_API std::optional<std::chrono::year_month_day> to_year_month_day(int32_t t, const zone& z) noexcept;

// to_time with its reason: not_a_date_text or no_time_value.
DATELIB_API result<int32_t> read_time(std::string_view text, picture p, const zone& z, rule_set rules) noexcept;

// The Gregorian rule: divisible by 4, except centuries not divisible by 400.
constexpr bool is_leap(int64_t year) noexcept { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

}  // namespace datelib
