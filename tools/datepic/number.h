// Whole numbers as datepic reads them, in arguments and in fields alike:
//
//   number = [ "+" | "-" ] digit { digit }
//
// and nothing else: no white space, no second sign. A number of that form
// too large for its type is still a number, only too large; the caller
// says what that means ("outside the span of time values").
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

namespace datepic {

enum class number_status : uint8_t { ok, not_a_number, too_large };

template <class T> struct number {
    number_status status = number_status::not_a_number;
    T value{};
};

template <class T> number<T> parse_number(std::string_view text) noexcept
{
    static_assert(std::is_integral_v<T>);
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        i = 1;
    if (i == text.size())
        return {};
    // The magnitude, in 64 bits; `huge` once it passes every T.
    uint64_t magnitude = 0;
    bool huge = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return {};
        const auto digit = static_cast<uint64_t>(c - '0');
        if (magnitude > (UINT64_MAX - digit) / 10)
            huge = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    using limits = std::numeric_limits<T>;
    // The largest magnitude T holds on each side: |min| is max + 1 for signed T.
    const auto largest_positive = static_cast<uint64_t>(limits::max());
    const uint64_t largest_negative = limits::is_signed ? largest_positive + 1 : 0;
    if (huge || magnitude > (negative ? largest_negative : largest_positive))
        return {number_status::too_large, {}};
    if (!negative)
        return {number_status::ok, static_cast<T>(magnitude)};
    // -magnitude without overflow: magnitude is at most |min|.
    return {number_status::ok, static_cast<T>(-static_cast<int64_t>(magnitude - 1) - 1)};
}

}  // namespace datepic
