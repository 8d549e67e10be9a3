// The C functions' semantics, with the rule set as a value: the arguments
// as C callers pass them (null pointers, texts that may be long or
// unterminated), the invalid-picture message, and TZ read on every call.
// c_api.cpp binds them to the build's rule set.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core.h"

namespace datelib {

// A date text as the C functions take it: the characters before the
// terminator, when there are at most 9 of them. Nothing for a null pointer or
// a longer text, which is read no further than its tenth byte.
std::optional<std::string_view> c_date_text(const char* text) noexcept;

int32_t date_to_time(const char* text, const char* picture, rule_set rules) noexcept;
int16_t time_to_date(char* out, int32_t t, const char* picture, rule_set rules) noexcept;
int32_t date_diff_days(const char* first, const char* second, const char* picture, rule_set rules) noexcept;
int16_t date_add_days(char* out, const char* text, const char* picture, int32_t days, rule_set rules) noexcept;
int16_t is_leap_year(int16_t year) noexcept;

}  // namespace datelib
