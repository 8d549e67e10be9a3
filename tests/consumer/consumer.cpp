// A C++ program of another project, which sets no C++ standard itself:
// prints the time value of 23 February 1999 under the library's own rule
// set without TZ, through the C++ interface.
#include <datelib/datelib.hpp>

#include <iostream>

#ifndef RULES
#error "RULES must be a or b"
#endif

int main()
{
    constexpr datelib::rule_set rules = datelib::rule_set::RULES;
    const datelib::zone zone = datelib::current_zone(rules);
    const auto text = datelib::convert("02/23/99", datelib::picture::mm_dd_yy, datelib::picture::yyyymmdd, zone, rules);
    if (!text || *text != "19990223")
        return 1;
    std::cout << datelib::to_time(*text, datelib::picture::yyyymmdd, zone, rules).value_or(-1) << '\n';
    return 0;
}
