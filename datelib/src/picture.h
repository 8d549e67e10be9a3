// The one table of date pictures, walked by both the reader and the writer.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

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

// The picture whose text equals `text`; nullptr for any other text.
const picture_layout* find_picture(std::string_view text) noexcept;

namespace picture_match {

// Whether text equals row I of the table, terminator included. The fold
// stops at the first unequal byte, so no byte past a terminator is read.
template <size_t I, size_t... K>
constexpr bool equals_row(const char* text, std::index_sequence<K...> /*positions*/) noexcept
{
    return ((text[K] == pictures[I].text[K]) && ...) && text[sizeof...(K)] == '\0';
}

template <size_t I> constexpr bool matches(const char* text) noexcept
{
    return equals_row<I>(text, std::make_index_sequence<pictures[I].text.size()>{});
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
    using picture_match::matches;
    // The third character tells the five pictures apart but for the two
    // slashed ones, which the first tells apart (see the static_asserts
    // below); the row it names is then compared whole. text[2] is read only
    // once text[0] and text[1] are known to be no terminator.
    if (text == nullptr || text[0] == '\0' || text[1] == '\0')
        return missing();
    switch (text[2]) {
    case '/':
        if (text[0] == 'Y')
            return matches<0>(text) ? found(std::integral_constant<size_t, 0>{}) : missing();
        return matches<1>(text) ? found(std::integral_constant<size_t, 1>{}) : missing();
    case 'M':
        return matches<2>(text) ? found(std::integral_constant<size_t, 2>{}) : missing();
    case 'D':
        return matches<3>(text) ? found(std::integral_constant<size_t, 3>{}) : missing();
    case 'Y':
        return matches<4>(text) ? found(std::integral_constant<size_t, 4>{}) : missing();
    default:
        return missing();
    }
}

// The same as a pointer into the table, or nullptr.
constexpr const picture_layout* find_picture(const char* text) noexcept
{
    return with_picture(
        text, [](auto row) { return &pictures[decltype(row)::value]; },
        []() -> const picture_layout* { return nullptr; });
}

// with_picture picks its candidate by these characters of the table's rows.
static_assert(pictures[0].text[2] == '/' && pictures[0].text[0] == 'Y');
static_assert(pictures[1].text[2] == '/' && pictures[1].text[0] == 'M');
static_assert(pictures[2].text[2] == 'M');
static_assert(pictures[3].text[2] == 'D');
static_assert(pictures[4].text[2] == 'Y');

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

// Writes "Invalid date picture." and CR LF to standard output.
void report_invalid_picture() noexcept;

}  // namespace datelib
