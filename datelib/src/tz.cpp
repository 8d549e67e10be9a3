// The TZ grammar: a TZ text to a zone, and the zone TZ names now.
#include <datelib/datelib.hpp>

#include <cstdlib>

#include "rules.h"

namespace datelib {

namespace {

// ASCII letters of either case: setting bit 5 folds upper case onto lower.
constexpr bool is_ascii_letter(char c) noexcept { return static_cast<unsigned>((c | 0x20) - 'a') < 26; }

constexpr bool is_digit(char c) noexcept { return static_cast<unsigned>(c - '0') < 10; }

// Three ASCII letters at p; each test fails at a terminator, so p is read
// no further than the first character that does not fit.
constexpr bool is_name(const char* p) noexcept
{
    return is_ascii_letter(p[0]) && is_ascii_letter(p[1]) && is_ascii_letter(p[2]);
}

}  // namespace

std::optional<zone> parse_tz(const char* tz) noexcept
{
    const char* p = tz;
    if (!is_name(p))
        return std::nullopt;
    p += 3;
    if (*p == '\0')
        return zone{0, false};

    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    if (!is_digit(*p))
        return std::nullopt;
    int hours = *p++ - '0';
    if (is_digit(*p))
        hours = hours * 10 + (*p++ - '0');  // [0, 99]
    if (hours > 24)
        return std::nullopt;

    bool has_dst = false;
    if (*p != '\0') {
        if (!is_name(p) || p[3] != '\0')
            return std::nullopt;
        has_dst = true;
    }
    return zone{(negative ? -hours : hours) * 3600, has_dst};
}

std::optional<zone> parse_tz(std::string_view tz) noexcept
{
    // The longest well-formed text has 9 characters. A terminated copy lets
    // the character-by-character parser serve; an embedded terminator then
    // ends the copy early and so fails to match.
    constexpr size_t longest = 9;
    if (tz.size() > longest)
        return std::nullopt;
    char text[longest + 1] = {};
    for (size_t i = 0; i < tz.size(); ++i) {
        if (tz[i] == '\0')
            return std::nullopt;
        text[i] = tz[i];
    }
    return parse_tz(static_cast<const char*>(text));
}

zone zone_from_tz(const char* tz, rule_set rules) noexcept
{
    if (tz == nullptr)
        return traits_of(rules).default_zone;
    const std::optional<zone> parsed = parse_tz(tz);
    return parsed ? *parsed : traits_of(rules).default_zone;
}

zone current_zone(rule_set rules) noexcept { return zone_from_tz(std::getenv("TZ"), rules); }

}  // namespace datelib
