// What stands at each position of a date_picture's text, as its grammar
// (date_picture.cpp) recorded it: the table the reader, the writer and the
// overlap of two pictures walk.
#pragma once

#include <datelib/datelib.hpp>

#include <cstdint>

namespace datelib {

// A literal, the start of a token, or the rest of a token. ddd is the day
// of the year; cyy a century digit (0: 19xx, 1: 20xx) and two year digits;
// serial and serial_1904 a spreadsheet's day number, the picture's whole
// text; hh, mi and ss the time of day.
enum class token : uint8_t { literal, yyyy, yy, mm, dd, m, d, mon, rest, ddd, cyy, serial, serial_1904, hh, mi, ss };

// The characters each token takes in a picture's text.
inline constexpr uint8_t token_sizes[] = {1, 4, 2, 2, 2, 1, 1, 3, 1, 3, 3, 5, 9, 2, 2, 2};
constexpr size_t token_size(token t) noexcept { return token_sizes[static_cast<size_t>(t)]; }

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
