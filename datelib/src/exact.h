// The fast path: date texts laid out exactly as their picture (its length,
// a digit at each field letter, a month from 1 to 12 and a day from 1 to 31)
// read and written at positions fixed when the library is compiled, one
// instance per picture. Every other text takes the general path in read.cpp,
// which gives the same result for the texts taken here (the fuzz target
// checks that on random bytes).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "civil.h"
#include "picture.h"

namespace datelib {

namespace exact_detail {

constexpr bool is_field_letter(char c) noexcept { return c == 'Y' || c == 'M' || c == 'D'; }

// Byte K of a text in picture I: a digit where the picture has a field
// letter (its value into d[K]), anything but a terminator elsewhere, as the
// general path ignores the separators and a terminator ends a text.
template <size_t I, size_t K, size_t N> constexpr bool fits(const char* s, std::array<uint32_t, N>& d) noexcept
{
    if constexpr (is_field_letter(pictures[I].text[K])) {
        d[K] = static_cast<uint32_t>(static_cast<unsigned char>(s[K])) - '0';
        return d[K] < 10;
    } else {
        return s[K] != '\0';
    }
}

// The fold stops at the first byte that does not fit, so s is read no
// further than a terminator among the picture's positions.
template <size_t I, size_t... K>
constexpr bool all_fit(const char* s, std::array<uint32_t, sizeof...(K)>& d, std::index_sequence<K...> /*k*/) noexcept
{
    return (fits<I, K>(s, d) && ...);
}

template <size_t I> constexpr size_t length = pictures[I].text.size();

}  // namespace exact_detail

// The day count (from 1970-01-01) of the first length<I> bytes of s if they
// are laid out exactly as picture I; false, day untouched, otherwise. A day
// past the month's end carries into the next month, as the general path
// does, and so stays within the year.
template <size_t I> constexpr bool exact_day(const char* s, int64_t& day) noexcept
{
    using namespace exact_detail;
    constexpr picture_layout p = pictures[I];
    std::array<uint32_t, length<I>> d{};
    if (!all_fit<I>(s, d, std::make_index_sequence<length<I>>{}))
        return false;
    const auto two = [&d](int at) { return d[static_cast<size_t>(at)] * 10 + d[static_cast<size_t>(at) + 1]; };
    const uint32_t month = two(p.month_at);  // [0, 99]
    const uint32_t mday = two(p.day_at);     // [0, 99]
    if (month - 1 >= 12 || mday - 1 >= 31)
        return false;
    int year;
    if constexpr (p.century_at >= 0)
        year = static_cast<int>(two(p.century_at) * 100 + two(p.year_at));  // [0, 9999]
    else
        year = windowed_year(static_cast<int>(two(p.year_at)));  // [1980, 2079]
    day = civil::days_from_civil_ns(year, static_cast<int>(month), static_cast<int>(mday));
    return true;
}

// Calls f with picture p's row number as a compile-time constant.
template <class F> constexpr decltype(auto) with_row(const picture_layout& p, F&& f) noexcept
{
    static_assert(pictures.size() == 5);
    switch (&p - pictures.data()) {
    case 0:
        return f(std::integral_constant<size_t, 0>{});
    case 1:
        return f(std::integral_constant<size_t, 1>{});
    case 2:
        return f(std::integral_constant<size_t, 2>{});
    case 3:
        return f(std::integral_constant<size_t, 3>{});
    default:
        return f(std::integral_constant<size_t, 4>{});
    }
}

// "00" to "99", two characters a number.
inline constexpr auto digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes date d in picture I into out, its terminator included; d.year in
// [0, 9999]. The picture's own text (a literal, terminator and all)
// supplies the separators, and the digits are written over it.
template <size_t I> inline void exact_write(char* out, const civil::date& d) noexcept
{
    constexpr picture_layout p = pictures[I];
    const auto put2 = [out](int at, uint32_t value) {  // value in [0, 99]
        std::memcpy(out + at, &digit_pairs[value * 2], 2);
    };
    std::memcpy(out, p.text.data(), p.text.size() + 1);
    const auto year = static_cast<uint32_t>(d.year);
    if constexpr (p.century_at >= 0)
        put2(p.century_at, year / 100);
    put2(p.year_at, year % 100);
    put2(p.month_at, static_cast<uint32_t>(d.month));
    put2(p.day_at, static_cast<uint32_t>(d.day));
}

// A terminated text laid out exactly as p, as a day count; false for any
// other text. Reads no byte past the terminator.
constexpr bool exact_day(const char* text, const picture_layout& p, int64_t& day) noexcept
{
    return with_row(p, [&](auto row) {
        constexpr size_t i = decltype(row)::value;
        return exact_day<i>(text, day) && text[exact_detail::length<i>] == '\0';
    });
}

// A text of known size laid out exactly as p, likewise.
constexpr bool exact_day(std::string_view text, const picture_layout& p, int64_t& day) noexcept
{
    return text.size() == p.text.size() &&
        with_row(p, [&](auto row) { return exact_day<decltype(row)::value>(text.data(), day); });
}

}  // namespace datelib
