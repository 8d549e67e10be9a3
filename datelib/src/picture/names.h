// The English words the pictures read and write: month and weekday names,
// the meridiem of a twelve-hour clock and the ordinal suffix of a day.
// Read in any case; written in the case the picture's token is spelt in
// ("MONTH", "Month" or "month").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/ascii.h"

namespace datelib {

inline constexpr std::string_view month_names_full[12] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE",
    "JULY", "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// By ISO weekday less 1: Monday first.
inline constexpr std::string_view weekday_names[7] = {
    "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};

// How a name is written: as the picture spells its token.
enum class letter_case : uint8_t { upper, capitalized, lower };

// The case of the token spelt by the letters at `at` (two at least): all
// lower, capitalized (an upper then a lower), or upper.
constexpr letter_case case_of(const char* at) noexcept
{
    if (at[0] >= 'a' && at[0] <= 'z')
        return letter_case::lower;
    return at[1] >= 'a' && at[1] <= 'z' ? letter_case::capitalized : letter_case::upper;
}

// Writes the first `size` letters of upper-case `name` at out in case c;
// gives the letters written.
inline size_t write_name(char* out, std::string_view name, size_t size, letter_case c) noexcept
{
    for (size_t i = 0; i < size; ++i) {
        const bool lower = c == letter_case::lower || (c == letter_case::capitalized && i > 0);
        out[i] = lower && is_letter(name[i]) ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
    }
    return size;
}

// Whether `text` from `at` starts with the first `size` letters of
// upper-case `name`, in any case.
constexpr bool starts_with_name(std::string_view text, size_t at, std::string_view name, size_t size) noexcept
{
    if (text.size() - at < size)
        return false;
    for (size_t i = 0; i < size; ++i)
        if (to_upper(text[at + i]) != name[i])
            return false;
    return true;
}

// Which of `names` (upper case, none the start of another) `text` has at
// `at`, each cut to `size` letters (0: whole), in any case: its index and
// its letters, or -1.
template <size_t N>
constexpr int name_at(
    std::string_view text, size_t at, const std::string_view (&names)[N], size_t size, size_t& letters) noexcept
{
    for (size_t n = 0; n < N; ++n) {
        const size_t k = size == 0 ? names[n].size() : size;
        if (starts_with_name(text, at, names[n], k)) {
            letters = k;
            return static_cast<int>(n);
        }
    }
    return -1;
}

// The suffix of day d as an ordinal, upper case: 1ST, 2ND, 3RD, 4TH, 11TH,
// 12TH, 13TH, 21ST, 22ND, 23RD, 31ST.
constexpr std::string_view ordinal_suffix(int d) noexcept
{
    if (d % 100 / 10 == 1)
        return "TH";
    switch (d % 10) {
    case 1:
        return "ST";
    case 2:
        return "ND";
    case 3:
        return "RD";
    default:
        return "TH";
    }
}

}  // namespace datelib
