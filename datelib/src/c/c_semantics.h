// The C functions' semantics, with the rule set as a value: the arguments
// as C callers pass them (null pointers, texts that may be long or
// unterminated), the invalid-picture message, and TZ read on every call.
// In line, so that c_api.cpp compiles each function whole for the build's
// rule set; the rare paths (a message, a text that is not laid out as its
// picture) are in c_semantics.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ops/operations.h"
#include "zone/tz.h"

namespace datelib {

// The invalid-picture message, "Invalid date picture." and CR LF on
// standard output, said `times` times.
[[gnu::cold]] void report_invalid_picture(int times) noexcept;

// The day of a non-null text that is not laid out exactly as its picture,
// by the general path; false for a text of 10 or more characters.
bool read_c_day_general(const char* text, const picture_layout& p, rule_set rules, int64_t& day) noexcept;

namespace c_detail {

// The day a C caller's date text gives in picture row I; false for a null
// pointer or a text of 10 or more characters. A text laid out exactly as
// its picture is read in place, its terminator found on the way.
template <size_t I> inline bool read_c_day(const char* text, rule_set rules, int64_t& day) noexcept
{
    if (text == nullptr)
        return false;
    if (fixed_date d{}; fixed_c_fields<I>(text, d)) {
        day = d.days();
        return true;
    }
    return read_c_day_general(text, pictures[I], rules, day);
}

// The time value of a date text as date_to_time gives it, with the zone
// read once by the caller.
template <size_t I> inline int32_t read_text(const char* text, const zone& z, rule_set rules) noexcept
{
    if (text == nullptr)
        return no_time_value;
    // The usual text: its day count straight from its fields.
    if (fixed_date d{}; fixed_c_fields<I>(text, d))
        return local_midnight_of(d.days(), z, rules);
    int64_t day = 0;
    return read_c_day_general(text, pictures[I], rules, day) ? local_midnight(day, z, rules) : no_time_value;
}

}  // namespace c_detail

// Each function finds its picture first, and does its work with the
// picture's row fixed (with_picture); an unknown picture is reported once
// for each read and write the operation would have made with it.

inline int32_t date_to_time(const char* text, const char* picture, rule_set rules) noexcept
{
    return with_picture(
        picture, [&](auto row) { return c_detail::read_text<decltype(row)::value>(text, zone_now(rules), rules); },
        [] {
            report_invalid_picture(1);
            return no_time_value;
        });
}

inline int16_t time_to_date(char* out, int32_t t, const char* picture, rule_set rules) noexcept
{
    return with_picture(
        picture,
        [&](auto row) -> int16_t {
            if (out == nullptr)
                return 1;
            return write_local_date(out, t, pictures[decltype(row)::value], zone_now(rules)) ? 0 : 1;
        },
        []() -> int16_t {
            report_invalid_picture(1);
            return 1;
        });
}

inline int32_t date_diff_days(const char* first, const char* second, const char* picture, rule_set rules) noexcept
{
    return with_picture(
        picture,
        [&](auto row) -> int32_t {
            constexpr size_t i = decltype(row)::value;
            const zone z = zone_now(rules);
            int64_t a = 0;
            int64_t b = 0;
            if (!c_detail::read_c_day<i>(first, rules, a) || !c_detail::read_c_day<i>(second, rules, b))
                return 0;
            return diff_of_days(a, b, z);
        },
        []() -> int32_t {
            report_invalid_picture(2);
            return 0;
        });
}

inline int16_t date_add_days(char* out, const char* text, const char* picture, int32_t days, rule_set rules) noexcept
{
    return with_picture(
        picture,
        [&](auto row) -> int16_t {
            constexpr size_t i = decltype(row)::value;
            if (out == nullptr)
                return 1;
            const zone z = zone_now(rules);
            // A text without a time value is not shifted, and the write then
            // fails, leaving out as it was.
            int64_t day = 0;
            if (!c_detail::read_c_day<i>(text, rules, day))
                return 1;
            return add_to_day(out, day, days, pictures[i], z) ? 0 : 1;
        },
        []() -> int16_t {
            report_invalid_picture(2);
            return 1;
        });
}

inline int16_t is_leap_year(int16_t year) noexcept { return is_leap(year) ? 1 : 0; }

}  // namespace datelib
