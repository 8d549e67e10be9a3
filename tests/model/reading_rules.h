// date_to_time's reading rules as the README states them, written for the
// tests apart from the library: used by the reading-model test (against
// glibc's mktime) and by datepic's fuzz model.
//
// Each field stands at a fixed position, two characters wide but the
// picture's rightmost, which runs to the end of the text. A field reads as
// white space (space and tab; under rule set A also LF, VT, FF and CR), one
// sign, digits, keeping the low 16 bits; no digits, or a field that starts
// at or past the end, read 0. Two-digit years 80 and up are 1900 + the
// number, the rest 2000 + it; YYYYMMDD reads its year in full.
#pragma once

#include <cstdint>
#include <string_view>

namespace reading_model {

// The five pictures in the order of datelib::picture: where each field
// starts, and which field runs to the end of the text.
struct picture {
    std::string_view text;
    int century_at;  // -1: a two-digit year
    int year_at;
    int month_at;
    int day_at;
    char last;  // 'Y', 'M' or 'D'
};

inline constexpr picture pictures[5] = {
    {"YY/MM/DD", -1, 0, 3, 6, 'D'},
    {"MM/DD/YY", -1, 6, 0, 3, 'Y'},
    {"YYMMDD", -1, 0, 2, 4, 'D'},
    {"MMDDYY", -1, 4, 0, 2, 'Y'},
    {"YYYYMMDD", 0, 2, 4, 6, 'D'},
};

// The number the field at `at` reads as.
inline int64_t read_field(std::string_view text, int at, bool last, bool rules_b)
{
    const auto from = static_cast<size_t>(at);
    if (from >= text.size())
        return 0;
    const std::string_view f = text.substr(from, last ? std::string_view::npos : 2);
    size_t i = 0;
    const auto space = [&](char c) {
        return c == ' ' || c == '\t' || (!rules_b && (c == '\n' || c == '\v' || c == '\f' || c == '\r'));
    };
    while (i < f.size() && space(f[i]))
        ++i;
    int64_t sign = 1;
    if (i < f.size() && (f[i] == '+' || f[i] == '-'))
        sign = f[i++] == '-' ? -1 : 1;
    int64_t v = 0;  // nine digits at most: no overflow
    while (i < f.size() && f[i] >= '0' && f[i] <= '9')
        v = v * 10 + (f[i++] - '0');
    v = (sign * v) & 0xffff;
    return v >= 0x8000 ? v - 0x10000 : v;
}

// The fields of a text, before any carrying: the year in full, the month
// from 0, the day as read.
struct fields {
    int64_t year;
    int64_t month0;
    int64_t day;
};

inline fields fields_of(std::string_view text, const picture& p, bool rules_b)
{
    const int64_t yy = read_field(text, p.year_at, p.last == 'Y', rules_b);
    const int64_t year = p.century_at >= 0 ? read_field(text, p.century_at, false, rules_b) * 100 + yy
        : yy < 80                          ? 2000 + yy
                                           : 1900 + yy;
    return {year, read_field(text, p.month_at, p.last == 'M', rules_b) - 1,
        read_field(text, p.day_at, p.last == 'D', rules_b)};
}

}  // namespace reading_model
