// Which zone a TZ text means: the classic grammar, else a POSIX rule
// string, else a zone name; else the rule set's default zone, with the
// reasons each reading failed.
#include <datelib/tz.hpp>

#include <cstdlib>

#include "posix_tz.h"
#include "zone_file.h"

namespace datelib {

std::string zone_directory()
{
    const char* dir = std::getenv("TZDIR");
    return dir != nullptr && *dir != '\0' ? std::string(dir) : std::string("/usr/share/zoneinfo");
}

chosen_zone choose_zone(std::string_view tz, rule_set rules)
{
    chosen_zone z;
    z.classic = default_zone(rules);
    if (const std::optional<zone> classic = parse_tz(tz)) {
        // Three letters alone would be UTC in the classic grammar; where a
        // zone file has that name (HST, CET, EST, PRC...), it is what the
        // text means, as glibc reads it. UTC and GMT are UTC either way, and
        // keep the classic zone's quicker path.
        if (tz.size() == 3 && tz != "UTC" && tz != "GMT") {
            const tz::file_reading f = tz::read_zone_file(tz, zone_directory());
            if (f.problem.empty()) {
                z.source = zone_source::zone_file;
                z.rules = f.rules;
                return z;
            }
        }
        z.source = zone_source::classic;
        z.classic = *classic;
        return z;
    }
    // A leading ':' asks for a zone name alone, as in glibc.
    const bool name_only = !tz.empty() && tz.front() == ':';
    std::string posix_problem;
    if (!name_only) {
        const tz::posix_reading p = tz::read_posix_tz(tz);
        if (p.problem.empty()) {
            z.source = zone_source::posix;
            z.rules = tz::rules_of(p.tz);
            return z;
        }
        posix_problem = p.problem;
    }
    const tz::file_reading f = tz::read_zone_file(name_only ? tz.substr(1) : tz, zone_directory());
    if (f.problem.empty()) {
        z.source = zone_source::zone_file;
        z.rules = f.rules;
        return z;
    }
    z.problem = name_only ? f.problem : "not a POSIX rule string (" + posix_problem + "), " + f.problem;
    return z;
}

chosen_zone zone_of_environment(rule_set rules)
{
    const char* tz = std::getenv("TZ");
    if (tz == nullptr) {
        chosen_zone z;
        z.source = zone_source::classic;
        z.classic = default_zone(rules);
        return z;
    }
    return choose_zone(tz, rules);
}

}  // namespace datelib
