// Character classes of date texts and TZ values: ASCII only, whatever the
// C library's locale says. One table lookup a test, as the TZ scan on every
// C call wants.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace datelib {

namespace ascii_detail {

enum : uint8_t { letter = 1, digit = 2, blank = 4 };

inline constexpr auto classes = [] {
    std::array<uint8_t, 256> table{};
    for (int c = 'A'; c <= 'Z'; ++c)
        table[static_cast<size_t>(c)] = table[static_cast<size_t>(c + 'a' - 'A')] = letter;
    for (int c = '0'; c <= '9'; ++c)
        table[static_cast<size_t>(c)] = digit;
    table[' '] = table['\t'] = blank;
    return table;
}();

constexpr bool has(char c, uint8_t what) noexcept { return (classes[static_cast<unsigned char>(c)] & what) != 0; }

}  // namespace ascii_detail

constexpr bool is_digit(char c) noexcept { return ascii_detail::has(c, ascii_detail::digit); }

// An ASCII letter of either case.
constexpr bool is_letter(char c) noexcept { return ascii_detail::has(c, ascii_detail::letter); }

// The blanks around a missing value: space and tab.
constexpr bool is_blank(char c) noexcept { return ascii_detail::has(c, ascii_detail::blank); }

constexpr char to_upper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace datelib
