/*
 * datelib: date conversions driven by date pictures.
 *
 * A date picture is one of the five texts "YY/MM/DD", "MM/DD/YY", "YYMMDD",
 * "MMDDYY" and "YYYYMMDD", matched exactly (byte for byte, case-sensitive).
 * A date text is at most 9 characters laid out by a picture. A time value is
 * a count of seconds since 1970-01-01 00:00:00 UTC, from 0 to 2147483647;
 * -1 is never a time value and always means failure.
 *
 * Local time follows the rule set the library was built with (libdatelib-a
 * or libdatelib-b) and the zone the environment variable TZ names, read on
 * every call. Two-digit years 80 to 99 are 1980 to 1999, 00 to 79 are 2000
 * to 2079.
 *
 * An invalid picture (a null pointer included) makes the operation write
 * "Invalid date picture." and CR LF to standard output and give its failure
 * result; no other failure prints anything. The functions keep no state and
 * may be called from several threads at once.
 *
 * Valid C99 and C++.
 */
#ifndef DATELIB_DATELIB_H
#define DATELIB_DATELIB_H

#include <stdint.h> /* NOLINT(modernize-deprecated-headers): this header is C too */

#include <datelib/export.h>
#include <datelib/version.h>

#ifdef __cplusplus
extern "C" {
#endif

/*
 * The time value of the local midnight that starts the date `text` gives
 * in `picture`.
 *
 * Fields stand at fixed positions; separators are not looked at. Each field
 * reads as an optional sign and digits after leading white space, keeping
 * the low 16 bits, and a field without digits reads 0. Every field is two
 * characters wide except the picture's rightmost, which runs to the end of
 * the text; a field that starts at or beyond the end of the text reads 0.
 * Fields are not range-checked: days and months carry into the neighbouring
 * months and years ("99/02/00" is 31 January 1999). "YYYYMMDD" reads its
 * year in full.
 *
 * Returns -1 for an invalid picture (after the message), a null text, a
 * text of 10 or more characters, or a date without a time value. `text` is
 * never written nor read past its terminator.
 */
DATELIB_API int32_t date_to_time(const char* text, const char* picture);

/*
 * Writes the local date of time value `t` into `out` (at least 10 bytes) in
 * `picture`, with its terminator: 8 characters for "YY/MM/DD", "MM/DD/YY"
 * and "YYYYMMDD", 6 for "YYMMDD" and "MMDDYY". Two-digit pictures write the
 * last two digits of the year.
 *
 * Returns 0 when written; 1 for an invalid picture (after the message), a
 * null `out`, or a `t` outside the span. On failure `out` is unchanged.
 */
DATELIB_API int16_t time_to_date(char* out, int32_t t, const char* picture);

/*
 * The number of calendar days from the date `first` to the date `second`,
 * both in `picture`: negative when `second` is the earlier.
 *
 * Returns 0 when either date has no time value, or for an invalid picture
 * (both reads then print the message: two lines).
 */
DATELIB_API int32_t date_diff_days(const char* first, const char* second, const char* picture);

/*
 * Writes into `out` (at least 10 bytes) the date `days` calendar days after
 * the date `text`, in the same `picture`.
 *
 * Returns the writer's status: 0 when written; 1 when `text` has no time
 * value, the target date has none, or the picture is invalid (the read and
 * the write then print the message: two lines). On failure `out` is
 * unchanged.
 */
DATELIB_API int16_t date_add_days(char* out, const char* text, const char* picture, int32_t days);

/* 1 when `year` (in full, as in 1992) is a Gregorian leap year, else 0. */
DATELIB_API int16_t is_leap_year(int16_t year);

#ifdef __cplusplus
}
#endif

#endif /* DATELIB_DATELIB_H */
