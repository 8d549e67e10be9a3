// The TZ grammar and the environment scan, inline: the C functions read TZ
// on every call, so this is on every call's path.
#pragma once

#include <datelib/datelib.hpp>

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/ascii.h"
#include "zone/rule_sets.h"

namespace datelib {

namespace tz_text {

// Three ASCII letters at p; each test fails at a terminator, so p is read
// no further than the first character that does not fit.
constexpr bool is_name(const char* p) noexcept { return is_letter(p[0]) && is_letter(p[1]) && is_letter(p[2]); }

}  // namespace tz_text

// The zone of a terminated TZ text, in the grammar parse_tz documents, into
// z; false, with z untouched, for a text of any other form (a null pointer
// too). Every zone it gives is valid().
constexpr bool read_tz(const char* tz, zone& z) noexcept
{
    using tz_text::is_name;
    if (tz == nullptr || !is_name(tz))
        return false;
    // The usual text, a one-digit offset with no sign between two names
    // ("EST5EDT"), as one run of tests; any other takes the steps below.
    if (is_digit(tz[3]) && is_name(tz + 4) && tz[7] == '\0') {
        z = zone{(tz[3] - '0') * 3600, true};
        return true;
    }
    const char* p = tz + 3;
    // The usual offset has no sign, so the digit is tested first.
    bool negative = false;
    if (!is_digit(*p)) {
        if (*p == '\0') {
            z = zone{0, false};
            return true;
        }
        if (*p != '-' && *p != '+')
            return false;
        negative = *p++ == '-';
        if (!is_digit(*p))
            return false;
    }
    int hours = *p++ - '0';
    if (is_digit(*p)) {
        hours = hours * 10 + (*p++ - '0');  // [0, 99]
        if (hours > 24)
            return false;
    }
    const int west = (negative ? -hours : hours) * 3600;
    if (*p == '\0') {
        z = zone{west, false};
        return true;
    }
    if (!is_name(p) || p[3] != '\0')
        return false;
    z = zone{west, true};
    return true;
}

// The value of TZ in the environment, or nullptr: what getenv("TZ") gives,
// by the same unlocked scan of environ, with the name compared in line
// rather than through strlen and strncmp. Each test stops at a terminator,
// so no entry is read past its end.
inline const char* tz_value() noexcept
{
    const auto is_tz = [](const char* entry) { return entry[0] == 'T' && entry[1] == 'Z' && entry[2] == '='; };
    char* const* e = environ;
    if (e == nullptr)
        return nullptr;
    // Four entries a round (unrolled by the compiler): each then costs a
    // load, a test for the end of the list and a test of its first byte.
    for (;; e += 4)
#pragma GCC unroll 4
        for (size_t k = 0; k < 4; ++k) {
            if (e[k] == nullptr)
                return nullptr;
            if (is_tz(e[k]))
                return e[k] + 3;
        }
}

// The zone TZ names now: current_zone, in line.
inline zone zone_now(rule_set rules) noexcept
{
    const char* tz = tz_value();
    if (zone z; tz != nullptr && read_tz(tz, z))
        return z;
    return traits_of(rules).default_zone;
}

}  // namespace datelib
