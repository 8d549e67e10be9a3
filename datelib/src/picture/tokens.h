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
// text; hh, mi and ss the time of day.
enum class token : uint8_t { literal, yyyy, yy, mm, dd, m, d, mon, rest, ddd, cyy, serial, serial_1904, hh, mi, ss };

// The field of a date and time a token stands for.
enum class date_field : uint8_t { none, year, month, day, ordinal, hour, minute, second, count };

// What the grammar, the reader and the writer know of each token, one row
// a token in its order: the characters it takes in a picture's text, the
// field it stands for, and its digits, `least` to `most` of them read and,
// written, padded to `most`, or as few as the value has where least < most
// (M and D). A token without digits of its own has none: a literal, MON (a
// month's name), CYY (a century's digit and a year's two), the rest of a
// token, a day number (the whole picture).
struct token_row {
    uint8_t size;
    date_field what;
    uint8_t least;
    uint8_t most;
};
inline constexpr token_row token_rows[] = {
    {1, date_field::none, 0, 0},     // literal
    {4, date_field::year, 4, 4},     // yyyy
    {2, date_field::year, 2, 2},     // yy, through the window
    {2, date_field::month, 2, 2},    // mm
    {2, date_field::day, 2, 2},      // dd
    {1, date_field::month, 1, 2},    // m
    {1, date_field::day, 1, 2},      // d
    {3, date_field::month, 0, 0},    // mon
    {1, date_field::none, 0, 0},     // rest
    {3, date_field::ordinal, 3, 3},  // ddd, 001 to 366
    {3, date_field::year, 0, 0},     // cyy
    {5, date_field::none, 0, 0},     // serial ("EXCEL")
    {9, date_field::none, 0, 0},     // serial_1904 ("EXCEL1904")
    {2, date_field::hour, 2, 2},     // hh
    {2, date_field::minute, 2, 2},   // mi
    {2, date_field::second, 2, 2},   // ss
};
static_assert(std::size(token_rows) == static_cast<size_t>(token::ss) + 1, "a row for every token");

constexpr const token_row& row_of(token t) noexcept { return token_rows[static_cast<size_t>(t)]; }
constexpr size_t token_size(token t) noexcept { return row_of(t).size; }

class date_picture_access {
public:
    static token kind_at(const date_picture& p, size_t i) noexcept { return static_cast<token>(p.kinds_[i]); }
    static void set_kind(date_picture& p, size_t i, token t) noexcept { p.kinds_[i] = static_cast<uint8_t>(t); }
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
