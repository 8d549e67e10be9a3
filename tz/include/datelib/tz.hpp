// Real zones for datelib's converter: what a TZ text means, and the rules
// of a zone name (the system's zone files, read by cctz) or of a POSIX TZ
// rule string, as a datelib::zone_rules a conversion takes. The library
// datelib-tz, apart from the core so that the core needs nothing but libc.
//
//     datelib::conversion c;
//     c.from = datelib::picture::yyyymmdd;
//     const datelib::chosen_zone z = datelib::choose_zone("Europe/Paris", c.rules);
//     z.apply_to(c);
//     datelib::converter::make(c)->to_time("20240331");  // 1711839600: 00:00 +01
//
// A TZ text means, in this order:
//  - the classic grammar of parse_tz ("EST5EDT", "PST8PDT", "UTC", "CET-1CEST"):
//    its zone of the classic rules, as everywhere in datelib; but three
//    letters alone ("HST", "CET", "EST"), which the classic grammar reads as
//    UTC, are the zone file of that name where there is one;
//  - a POSIX TZ rule string ("EST5EDT,M3.2.0,M11.1.0", "<+0530>-5:30",
//    "CET-1CEST,M3.5.0,M10.5.0/3"), read as glibc reads it;
//  - a zone name, ":" before it or not ("America/New_York", ":Asia/Kolkata",
//    "Etc/UTC"): a zone file under TZDIR, else /usr/share/zoneinfo;
//  - nothing: the rule set's default zone, and a problem that names what
//    was tried.
#pragma once

#include <datelib/datelib.hpp>

#include <string>
#include <string_view>

namespace datelib {

// What a TZ text was taken for.
enum class zone_source : uint8_t { classic, posix, zone_file, none };

struct chosen_zone {
    zone_source source = zone_source::none;
    zone classic{};       // classic; none: the rule set's default zone
    zone_rules rules{};   // posix and zone_file
    std::string problem;  // none: why the text is no zone, in words a warning can quote

    [[nodiscard]] bool understood() const noexcept { return source != zone_source::none; }
    // The zone in the conversion: `classic_zone`, or `real_zone`.
    void apply_to(conversion& c) const noexcept
    {
        c.classic_zone = classic;
        c.real_zone = rules;
    }
};

// The zone a TZ text means, as above. Allocates (the problem's words), so
// it is made once, before a batch.
DATELIB_API chosen_zone choose_zone(std::string_view tz, rule_set rules);

// The zone the TZ variable names now: choose_zone of its value, or the
// rule set's default zone (classic, understood) when TZ is not set.
DATELIB_API chosen_zone zone_of_environment(rule_set rules);

// The directory zone names are looked up in: TZDIR when set and not empty,
// else /usr/share/zoneinfo.
DATELIB_API std::string zone_directory();

}  // namespace datelib
