// Reference helpers shared by the tests and the fuzz targets, written from
// the documentation rather than from the library: a plain calendar, the
// text of a date in one of the five pictures, and zones with the glibc rule
// string that models the library's daylight-saving rule for each era.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace datelib_reference {

constexpr bool is_leap(int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

constexpr int month_days(int64_t y, int m)
{
    constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return lengths[m - 1] + (m == 2 && is_leap(y) ? 1 : 0);
}

// y-m-d in one of the five pictures, formatted with the C library.
inline std::string text_in(std::string_view picture, int y, int m, int d)
{
    char s[48];
    const int yy = y % 100;
    if (picture == "YY/MM/DD")
        std::snprintf(s, sizeof s, "%02d/%02d/%02d", yy, m, d);
    else if (picture == "MM/DD/YY")
        std::snprintf(s, sizeof s, "%02d/%02d/%02d", m, d, yy);
    else if (picture == "YYMMDD")
        std::snprintf(s, sizeof s, "%02d%02d%02d", yy, m, d);
    else if (picture == "MMDDYY")
        std::snprintf(s, sizeof s, "%02d%02d%02d", m, d, yy);
    else
        std::snprintf(s, sizeof s, "%04d%02d%02d", y, m, d);
    return s;
}

// A zone as TZ names it to the library, and what glibc needs to model it.
struct zone {
    const char* tz;        // as datelib reads it; nullptr: unset
    const char* std_name;  // nullptr: the rule set's default zone
    int west_hours;
    const char* dst_name;  // nullptr: no daylight saving
};

// Zones of every kind the TZ grammar has: west and east, with and without
// daylight saving, offsets of one and two digits and a sign.
inline constexpr zone zones[] = {
    {"UTC", "UTC", 0, nullptr},
    {"EST5EDT", "EST", 5, "EDT"},
    {"PST8PDT", "PST", 8, "PDT"},
    {"HST10", "HST", 10, nullptr},
    {"CET-1CES", "CET", -1, "CES"},
    {"JST-9", "JST", -9, nullptr},
    {"AAA+12BBB", "AAA", 12, "BBB"},
    {"NZS-12NZD", "NZS", -12, "NZD"},
};

// glibc's TZ for a zone: the library's rule, first Sunday in April to last
// Sunday in October at 02:00, or from the last Sunday in April up to 1986.
inline std::string glibc_tz(const zone& z, bool before_1987)
{
    std::string s = std::string(z.std_name) + std::to_string(z.west_hours);
    if (z.dst_name != nullptr)
        s += std::string(z.dst_name) + (before_1987 ? ",M4.5.0/2,M10.5.0/2" : ",M4.1.0/2,M10.5.0/2");
    return s;
}

}  // namespace datelib_reference
