// What stands at each position of a date_picture's text, as its grammar
// (date_picture.cpp) recorded it: the table the reader, the writer and the
// overlap of two pictures walk.
#pragma once

#include <datelib/datelib.hpp>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace datelib {

// A literal, the start of a token, or the rest of a token. ddd is the day
// of the year; cyy a century digit (0: 19xx, 1: 20xx) and two year digits;
// serial and serial_1904 a spreadsheet's day number, the picture's whole
// text; hh, mi and ss the time of day. After them the tokens of names and
// of other calendars, which the general reader and writer take in helpers
// of their own, apart from the common tokens' loops: month_name a month's English name (MONTH), dy and day_name a
// weekday's (DY, DAY); hh12 an hour of a twelve-hour clock with its meridiem (AM or PM, or A.M. or P.M.:
// meridiem_dots), hh24 the same as hh; iyyy, iw and id an ISO 8601 week date; th the ordinal suffix of the day before
// it
// ("23rd"); ff and ffn a fraction of a second (FF: 1 to 9 digits; FF1 to
// FF9: that many); tzh_tzm, tzhtzm and tzh a UTC offset (+05:30, +0530,
// +05), and of ISO 8601's, which also reads Z.
enum class token : uint8_t {
    literal,
    yyyy,
    yy,
    mm,
    dd,
    m,
    d,
    mon,
    rest,
    ddd,
    cyy,
    serial,
    serial_1904,
    hh,
    mi,
    ss,
    month_name,
    dy,
    day_name,
    hh12,
    hh24,
    meridiem,
    meridiem_dots,
    iyyy,
    iw,
    id,
    th,
    ff,
    ffn,
    tzh_tzm,
    tzhtzm,
    tzh,
    of,
};

// The spreadsheet pictures' day numbers: of the 1900 system (1 is
// 1900-01-01; 60 the 29 February 1900 the spreadsheet counts, that never
// was) and of the 1904 system (0 is 1904-01-01), at most 7 digits, as day
// counts from 1970-01-01.
inline constexpr size_t serial_digits = 7;
inline constexpr int64_t serial_day_0 = -25569;       // 1899-12-30: day 61 of the 1900 system is 1900-03-01
inline constexpr int64_t serial_1904_day_0 = -24107;  // 1904-01-01
inline constexpr int64_t serial_leap_day = 60;        // 1900-02-29, which the 1900 system counts

// The day count of day number n (0 to 9999999) of its system into day;
// false for the 1900 system's 0 and 60, which name no date. The 1900
// system starts at 1 and counts a 29 February 1900 (60): from 61 on its
// days are one behind the calendar's.
constexpr bool serial_day(int64_t n, bool system_1904, int64_t& day) noexcept
{
    if (!system_1904 && (n == 0 || n == serial_leap_day))
        return false;
    day = system_1904 ? serial_1904_day_0 + n : serial_day_0 + n + (n < serial_leap_day ? 1 : 0);  // within 2^24
    return true;
}

// The day number of day count `day` in its system, the other way,
// written into out (serial_digits + 1 bytes) without padding and
// terminated: its size, or 0 for a day before the system's first (1, or
// 0 for the 1904 system). The 1900 system counts its 29 February 1900
// from 1 March on.
constexpr size_t day_number_text(int64_t day, bool system_1904, char* out) noexcept
{
    const int64_t n =
        system_1904 ? day - serial_1904_day_0 : day - serial_day_0 - (day - serial_day_0 <= serial_leap_day ? 1 : 0);
    if (n < (system_1904 ? 0 : 1) || n > 9999999)
        return 0;
    char digits[serial_digits] = {};
    size_t size = 0;
    for (auto rest = static_cast<uint32_t>(n); rest > 0 || size == 0; rest /= 10)
        digits[size++] = static_cast<char>('0' + rest % 10);  // 9999-12-31 has 7 digits
    for (size_t k = 0; k < size; ++k)
        out[k] = digits[size - 1 - k];
    out[size] = '\0';
    return size;
}

// The field of a date and time a token stands for. Those up to second are
// the fields of the tokens that compile (compiled_layout.h), in a table of
// `compiled_fields`.
enum class date_field : uint8_t {
    none,
    year,
    month,
    day,
    ordinal,
    hour,
    minute,
    second,
    weekday,
    meridiem,
    iso_year,
    iso_week,
    iso_day,
    fraction,
    offset,
    count,
};
inline constexpr size_t compiled_fields = static_cast<size_t>(date_field::weekday);

// What the grammar, the reader and the writer know of each token, one row
// a token in its order: the characters it takes in a picture's text, the
// field it stands for, its digits, `least` to `most` of them read and,
// written, padded to `most`, or as few as the value has where least < most
// (M and D), and the most and fewest characters it takes in a text (FFn:
// n, as its third character says). A token without
// digits of its own has none: a literal, a name (MON, MONTH, DY, DAY),
// CYY (a century's digit and a year's two), AM, TH, the rest of a token, a
// day number (the whole picture); so have the tokens after ss, whose
// digits (HH12, HH24, IYYY, IW, ID, FF) their own reader and writer
// take, apart from the common tokens' loops.
struct token_row {
    uint8_t size;
    date_field what;
    uint8_t least;
    uint8_t most;
    uint8_t widest;
    uint8_t narrowest;
};
inline constexpr token_row token_rows[] = {
    {1, date_field::none, 0, 0, 1, 1},      // literal
    {4, date_field::year, 4, 4, 4, 4},      // yyyy
    {2, date_field::year, 2, 2, 2, 2},      // yy, through the window
    {2, date_field::month, 2, 2, 2, 2},     // mm
    {2, date_field::day, 2, 2, 2, 2},       // dd
    {1, date_field::month, 1, 2, 2, 1},     // m
    {1, date_field::day, 1, 2, 2, 1},       // d
    {3, date_field::month, 0, 0, 3, 3},     // mon
    {1, date_field::none, 0, 0, 0, 0},      // rest
    {3, date_field::ordinal, 3, 3, 3, 3},   // ddd, 001 to 366
    {3, date_field::year, 0, 0, 3, 3},      // cyy
    {5, date_field::none, 0, 0, 7, 1},      // serial ("EXCEL"), 1 to 2958465
    {9, date_field::none, 0, 0, 7, 1},      // serial_1904 ("EXCEL1904")
    {2, date_field::hour, 2, 2, 2, 2},      // hh
    {2, date_field::minute, 2, 2, 2, 2},    // mi
    {2, date_field::second, 2, 2, 2, 2},    // ss
    {5, date_field::month, 0, 0, 9, 3},     // month_name, "SEPTEMBER" the longest
    {2, date_field::weekday, 0, 0, 3, 3},   // dy
    {3, date_field::weekday, 0, 0, 9, 6},   // day_name, "WEDNESDAY" the longest
    {4, date_field::hour, 0, 0, 2, 2},      // hh12, 01 to 12
    {4, date_field::hour, 0, 0, 2, 2},      // hh24, as hh
    {2, date_field::meridiem, 0, 0, 2, 2},  // meridiem, AM or PM
    {4, date_field::meridiem, 0, 0, 4, 4},  // meridiem_dots, A.M. or P.M.
    {4, date_field::iso_year, 0, 0, 4, 4},  // iyyy
    {2, date_field::iso_week, 0, 0, 2, 2},  // iw, 01 to 53
    {2, date_field::iso_day, 0, 0, 1, 1},   // id, 1 (Monday) to 7
    {2, date_field::none, 0, 0, 2, 2},      // th
    {2, date_field::fraction, 0, 0, 9, 1},  // ff
    {3, date_field::fraction, 0, 0, 9, 9},  // ffn: the digits its third character says
    {7, date_field::offset, 0, 0, 6, 6},    // tzh_tzm, +05:30
    {6, date_field::offset, 0, 0, 5, 5},    // tzhtzm, +0530
    {3, date_field::offset, 0, 0, 3, 3},    // tzh, +05
    {2, date_field::offset, 0, 0, 6, 1},    // of, Z or +05:30 (read: Z, +05, +0530 or +05:30)
};
static_assert(std::size(token_rows) == static_cast<size_t>(token::of) + 1, "a row for every token");

constexpr const token_row& row_of(token t) noexcept { return token_rows[static_cast<size_t>(t)]; }
constexpr size_t token_size(token t) noexcept { return row_of(t).size; }

class date_picture_access {
public:
    static token kind_at(const date_picture& p, size_t i) noexcept { return static_cast<token>(p.kinds_[i]); }
    static void set_kind(date_picture& p, size_t i, token t) noexcept { p.kinds_[i] = static_cast<uint8_t>(t); }
    static char* text(date_picture& p) noexcept { return p.text_; }
    static void set_size(date_picture& p, size_t n) noexcept { p.size_ = static_cast<uint8_t>(n); }
};

inline token kind_at(const date_picture& p, size_t i) noexcept { return date_picture_access::kind_at(p, i); }

// Whether p is EXCEL or EXCEL1904: day numbers, whose fraction is a time of
// day though the picture has no HH.
inline bool is_day_number(const date_picture& p) noexcept
{
    const token k = kind_at(p, 0);
    return k == token::serial || k == token::serial_1904;
}

}  // namespace datelib
