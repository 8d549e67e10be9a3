// The one table of date pictures, walked by both the reader and the writer.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <utility>

#include <datelib/datelib.hpp>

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

// The five pictures read two-digit years through the library's window:
// 80-99 are 1980-1999, 00-79 2000-2079 (window's year_of and century_of).
inline constexpr window classic_window{};
static_assert(classic_window.year_of(79) == 2079 && classic_window.year_of(80) == 1980);

// The picture whose text equals `text`; nullptr for any other text.
const picture_layout* find_picture(std::string_view text) noexcept;

namespace picture_match {

// Character k of row I's text, its terminator at the text's length.
constexpr char char_at(size_t row, size_t k) noexcept
{
    return k < pictures[row].text.size() ? pictures[row].text[k] : '\0';
}

// The rows of the set `rows` (bit I for row I) whose character k is c.
constexpr uint32_t rows_with(uint32_t rows, size_t k, char c) noexcept
{
    uint32_t with = 0;
    for (size_t row = 0; row < pictures.size(); ++row)
        if ((rows >> row & 1) != 0 && char_at(row, k) == c)
            with |= uint32_t{1} << row;
    return with;
}

// Whether text from character K on equals row I's, terminator included.
// The fold stops at the first unequal byte, so no byte past a terminator is
// read.
template <size_t I, size_t K, size_t... J>
constexpr bool rest_equals(const char* text, std::index_sequence<J...> /*positions*/) noexcept
{
    return ((text[K + J] == char_at(I, K + J)) && ...);
}

// The match among `Rows`, the rows whose first K characters are text's (so
// text holds no terminator before K, and text[K] may be read). With one row
// left, the rest of it is compared; with more, text[K] is tested against
// each character the rows have there, in the table's order, and the rows
// that have it are followed. Every byte of text is so tested once, as it
// would be against the one right picture.
template <size_t K, uint32_t Rows, class Found, class Missing>
constexpr decltype(auto) match_from(const char* text, Found& found, Missing& missing) noexcept
{
    if constexpr (Rows == 0) {
        return missing();
    } else if constexpr (std::has_single_bit(Rows)) {
        constexpr size_t row = std::countr_zero(Rows);
        constexpr size_t rest = pictures[row].text.size() + 1 - K;
        if (rest_equals<row, K>(text, std::make_index_sequence<rest>{}))
            return found(std::integral_constant<size_t, row>{});
        return missing();
    } else {
        constexpr char c = char_at(static_cast<size_t>(std::countr_zero(Rows)), K);
        constexpr uint32_t with_c = rows_with(Rows, K, c);
        static_assert(c != '\0', "no picture is a prefix of another");
        if (text[K] == c)
            return match_from<K + 1, with_c>(text, found, missing);
        return match_from<K, Rows & ~with_c>(text, found, missing);
    }
}

}  // namespace picture_match

// The picture whose text equals `text` exactly, byte for byte, as a row
// number fixed at compile time: found(std::integral_constant<size_t, row>)
// for it, missing() for any other text, a null pointer included. Reads
// `text` no further than its terminator or its ninth byte. A C function
// that calls its work so has every position of the picture fixed where it
// is compiled.
template <class Found, class Missing>
constexpr decltype(auto) with_picture(const char* text, Found&& found, Missing&& missing) noexcept
{
    if (text == nullptr)
        return missing();
    constexpr uint32_t all_rows = (uint32_t{1} << pictures.size()) - 1;
    return picture_match::match_from<0, all_rows>(text, found, missing);
}

// The same as a pointer into the table, or nullptr.
constexpr const picture_layout* find_picture(const char* text) noexcept
{
    return with_picture(
        text, [](auto row) { return &pictures[decltype(row)::value]; },
        []() -> const picture_layout* { return nullptr; });
}

// make(row) for each row of the table, the row a compile-time constant
// (std::integral_constant): a table of the instances of a function template
// for each picture, indexed by row.
template <class Make> constexpr auto row_table(Make make) noexcept
{
    return [&]<size_t... I>(std::index_sequence<I...> /*rows*/)
    {
        return std::array{make(std::integral_constant<size_t, I>{})...};
    }
    (std::make_index_sequence<pictures.size()>{});
}

// make(from, to) likewise for each pair of rows, indexed by pair_index.
template <class Make> constexpr auto pair_table(Make make) noexcept
{
    return [&]<size_t... R>(std::index_sequence<R...> /*pairs*/)
    {
        constexpr size_t n = pictures.size();
        return std::array{make(std::integral_constant<size_t, R / n>{}, std::integral_constant<size_t, R % n>{})...};
    }
    (std::make_index_sequence<pictures.size() * pictures.size()>{});
}

constexpr size_t pair_index(size_t from, size_t to) noexcept { return from * pictures.size() + to; }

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

// The row of the public enumerator p: they follow the table.
constexpr const picture_layout& layout_of(picture p) noexcept { return pictures[static_cast<size_t>(p)]; }
static_assert(layout_of(picture::yy_mm_dd).text == "YY/MM/DD" && layout_of(picture::mm_dd_yy).text == "MM/DD/YY" &&
    layout_of(picture::yymmdd).text == "YYMMDD" && layout_of(picture::mmddyy).text == "MMDDYY" &&
    layout_of(picture::yyyymmdd).text == "YYYYMMDD");

}  // namespace datelib
