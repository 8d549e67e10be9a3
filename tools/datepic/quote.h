// Outside text as it appears in a message: in double quotes, printable
// ASCII as it is, '"' and '\' behind a backslash, every other byte (control
// characters, bytes above 127) as \xNN, so that a message cannot carry
// terminal controls; past `shown` bytes it is cut and ends in "...".
#pragma once

#include <string>
#include <string_view>

namespace datepic {

inline constexpr size_t quoted_bytes = 64;

// `cut` adds the "..." also when the caller has already cut the text.
std::string quoted(std::string_view text, bool cut = false, size_t shown = quoted_bytes);

}  // namespace datepic
