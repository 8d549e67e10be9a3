// The lenient reading of the five pictures, as date_to_time reads a text:
// fields at fixed positions, separators ignored, numbers carried into the
// neighbouring months and years. A text laid out exactly as its picture
// takes the fixed-layout path (fixed_layout.h); every other text the
// general path here, which gives the same day for the texts both take (the
// fuzz target checks that on random bytes).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "picture/classic.h"
#include "picture/fixed_layout.h"
#include "zone/rule_sets.h"

namespace datelib {

// The longest date text: 9 characters, a 10-byte buffer with its terminator.
inline constexpr size_t longest_date_text = 9;

// A date text as the lenient reading takes it: the characters of
// [data, data + size) before the first NUL, when there are at most
// longest_date_text of them; nothing for a null pointer or a longer text.
// No byte past the tenth is read, so a C caller's terminated text may be
// passed with a size of 10.
std::optional<std::string_view> lenient_text(const char* data, size_t size) noexcept;

// The number a field of a date text reads as:
//   number = space* [ "+" | "-" ] digit*    (the rest of the field is ignored)
// space is space, tab, LF, VT, FF and CR under rule set A, space and tab
// under B. The value is kept to its low 16 bits, as a signed number; a field
// without digits reads 0.
int16_t read_number(std::string_view text, rule_set rules) noexcept;

// The day (counted from 1970-01-01) that `text` gives in picture p. Fields
// are not range-checked: out-of-range days and months carry into the
// neighbouring months and years, within +-2^31 days of 1970 (lenient.cpp
// checks the extremes). read_day takes the fixed-layout path for a text
// laid out exactly as its picture, read_day_general none: the same result
// for every text.
int64_t read_day_general(std::string_view text, const picture_layout& p, rule_set rules) noexcept;

inline int64_t read_day(std::string_view text, const picture_layout& p, rule_set rules) noexcept
{
    int64_t day = 0;
    if (fixed_day(text, p, day))
        return day;
    return read_day_general(text, p, rules);
}

}  // namespace datelib
