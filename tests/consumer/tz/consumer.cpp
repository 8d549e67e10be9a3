// 23 February 1999 in Paris, through datelib-tz: 919724400.
#include <datelib/tz.hpp>

#include <iostream>

// Builds a converter for a named zone and prints one date's midnight there, 23:00 UTC the day
// before.
int main()
{
    datelib::conversion c;
    c.from = datelib::picture::yyyymmdd;
    const datelib::chosen_zone z = datelib::choose_zone("Europe/Paris", c.rules);
    if (!z.understood()) {
        std::cerr << z.problem << '\n';
        return 1;
    }
    // Must come before make, which takes its settings from c.
    z.apply_to(c);
    const auto made = datelib::converter::make(c);
    std::cout << made->to_time("19990223").value << '\n';
}
