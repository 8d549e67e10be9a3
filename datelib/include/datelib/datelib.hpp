// datelib's C++ interface, all of it; each part may be included alone:
// result.hpp (failure, step, result), zone.hpp (rule sets, classic zones,
// zones of real rules), picture.hpp (date pictures and date texts),
// window.hpp (two-digit years), functions.hpp (the free functions: the C
// functions' conversions and strict reading and writing) and converter.hpp
// (a conversion compiled once for many texts). Pictures and rule sets are
// values, a zone is resolved once and passed in, texts are
// std::string_view, and a failure is an empty std::optional or a result
// that says why. Nothing here prints, reads the environment (but
// current_zone) or allocates; every function may be called from several
// threads at once.
//
//     const datelib::zone z = datelib::current_zone(datelib::rule_set::a);  // reads TZ once
//     const auto t = datelib::to_time("99/02/23", datelib::picture::yy_mm_dd, z, datelib::rule_set::a);
//     if (t)
//         if (const auto text = datelib::to_date(*t, datelib::picture::yyyymmdd, z))
//             std::cout << text->view() << '\n';  // 19990223
//
// The two libraries (libdatelib-a, libdatelib-b) both provide it; the rule
// set is the caller's choice here, whatever the library's own.
#pragma once

#if __cplusplus < 202002L
#error "<datelib/datelib.hpp> needs C++20 (-std=c++20); C programs use <datelib/datelib.h>"
#endif

#include <datelib/version.h>

#include <datelib/converter.hpp>  // conversion, converter
#include <datelib/functions.hpp>  // to_time, to_date, convert, read_date, write_date...
#include <datelib/picture.hpp>    // picture, date_picture, picture_list, date_text
#include <datelib/result.hpp>     // failure, step, result
#include <datelib/window.hpp>     // window
#include <datelib/zone.hpp>       // rule_set, zone, zone_rules
