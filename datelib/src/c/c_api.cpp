// The C functions of <datelib/datelib.h>, bound to the rule set this
// library is built with: the one place where the rule set is chosen. The
// build defines DATELIB_RULE_SET as a or b.
#include <datelib/datelib.h>

#include "c/c_semantics.h"

#ifndef DATELIB_RULE_SET
#error "DATELIB_RULE_SET must be defined as a or b"
#endif

namespace {
constexpr datelib::rule_set build_rules = datelib::rule_set::DATELIB_RULE_SET;
}

extern "C" {

[[gnu::flatten]] int32_t date_to_time(const char* text, const char* picture)
{
    return datelib::date_to_time(text, picture, build_rules);
}

[[gnu::flatten]] int16_t time_to_date(char* out, int32_t t, const char* picture)
{
    return datelib::time_to_date(out, t, picture, build_rules);
}

[[gnu::flatten]] int32_t date_diff_days(const char* first, const char* second, const char* picture)
{
    return datelib::date_diff_days(first, second, picture, build_rules);
}

[[gnu::flatten]] int16_t date_add_days(char* out, const char* text, const char* picture, int32_t days)
{
    return datelib::date_add_days(out, text, picture, days, build_rules);
}

int16_t is_leap_year(int16_t year) { return datelib::is_leap_year(year); }

}  // extern "C"
