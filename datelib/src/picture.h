// The one table of date pictures, walked by both the reader and the writer.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace datelib {

enum class field : uint8_t { year, month, day };

// Where the fields of one picture stand. Every field is two characters wide
// except the picture's last (rightmost) field, which the reader takes to the
// end of the text. The writer fills the picture's own text, so its
// separators come out as they stand in it.
struct picture_layout {
    std::string_view text;  // the picture itself, and the writer's template
    int8_t century_at;      // first two digits of a four-digit year; -1 for a two-digit year
    int8_t year_at;         // two-digit year, or the year of the century
    int8_t month_at;
    int8_t day_at;
    field last;
};

// Texts of 6 and 8 characters only: the writer copies a text with its
// terminator in one of those two sizes.
inline constexpr std::array<picture_layout, 5> pictures{{
    {"YY/MM/DD", -1, 0, 3, 6, field::day},
    {"MM/DD/YY", -1, 6, 0, 3, field::year},
    {"YYMMDD", -1, 0, 2, 4, field::day},
    {"MMDDYY", -1, 4, 0, 2, field::year},
    {"YYYYMMDD", 0, 2, 4, 6, field::day},
}};

static_assert(
    std::ranges::all_of(pictures, [](const picture_layout& p) { return p.text.size() == 6 || p.text.size() == 8; }));

// The library's two-digit window, for any number a year field reads as:
// below 80 is 2000 + y, the rest 1900 + y (so -1 is 1999, 80 is 1980).
constexpr int windowed_year(int y) noexcept { return y < 80 ? 2000 + y : 1900 + y; }

// The picture whose text equals `text` exactly, byte for byte; nullptr for
// any other text, a null pointer included. Reads `text` no further than its
// terminator or its ninth byte.
const picture_layout* find_picture(const char* text) noexcept;
const picture_layout* find_picture(std::string_view text) noexcept;

// Writes "Invalid date picture." and CR LF to standard output.
void report_invalid_picture() noexcept;

}  // namespace datelib
