// Whole numbers as datepic reads them, in arguments and in fields alike.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace datepic {

// An optional sign ("+" or "-") and digits, nothing else, within T's range.
template <class T> std::optional<T> parse_number(std::string_view text) noexcept
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    T value{};
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

}  // namespace datepic
