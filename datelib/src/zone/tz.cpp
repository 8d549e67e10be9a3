// The TZ grammar: a TZ text to a zone, and the zone TZ names now.
#include "zone/tz.h"

namespace datelib {

std::optional<zone> parse_tz(const char* tz) noexcept
{
    zone z;
    if (!read_tz(tz, z))
        return std::nullopt;
    return z;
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
    zone z = traits_of(rules).default_zone;
    if (tz != nullptr)
        (void)read_tz(tz, z);
    return z;
}

zone current_zone(rule_set rules) noexcept { return zone_now(rules); }

}  // namespace datelib
