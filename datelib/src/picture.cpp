#include "picture.h"

#include <cstdio>
#include <utility>

namespace datelib {

// find_picture picks its candidate by these characters of the table's rows.
static_assert(pictures[0].text[2] == '/' && pictures[0].text[0] == 'Y');
static_assert(pictures[1].text[2] == '/' && pictures[1].text[0] == 'M');
static_assert(pictures[2].text[2] == 'M');
static_assert(pictures[3].text[2] == 'D');
static_assert(pictures[4].text[2] == 'Y');

const picture_layout* find_picture(std::string_view text) noexcept
{
    // string_view equality compares the lengths first, so a row of another
    // length costs one comparison.
    for (const picture_layout& p : pictures)
        if (p.text == text)
            return &p;
    return nullptr;
}

namespace {

// Whether text equals row I of the table, terminator included. The fold
// stops at the first unequal byte, so no byte past a terminator is read.
template <size_t I, size_t... K>
constexpr bool equals_row(const char* text, std::index_sequence<K...> /*positions*/) noexcept
{
    return ((text[K] == pictures[I].text[K]) && ...) && text[sizeof...(K)] == '\0';
}

template <size_t I> constexpr const picture_layout* match(const char* text) noexcept
{
    return equals_row<I>(text, std::make_index_sequence<pictures[I].text.size()>{}) ? &pictures[I] : nullptr;
}

}  // namespace

const picture_layout* find_picture(const char* text) noexcept
{
    // The third character tells the five pictures apart but for the two
    // slashed ones, which the first tells apart (see the static_asserts
    // above); the row it names is then compared whole. text[2] is read only
    // once text[0] and text[1] are known to be no terminator.
    if (text == nullptr || text[0] == '\0' || text[1] == '\0')
        return nullptr;
    switch (text[2]) {
    case '/':
        return text[0] == 'Y' ? match<0>(text) : match<1>(text);
    case 'M':
        return match<2>(text);
    case 'D':
        return match<3>(text);
    case 'Y':
        return match<4>(text);
    default:
        return nullptr;
    }
}

void report_invalid_picture() noexcept
{
    // A message that cannot be printed changes nothing else, so its
    // failure is not reported in turn.
    (void)std::fputs("Invalid date picture.\r\n", stdout);
}

}  // namespace datelib
