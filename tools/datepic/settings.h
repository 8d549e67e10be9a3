// What one run of datepic does, as the command line gives it.
#pragma once

#include <datelib/datelib.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace datepic {

enum class command { convert, to_time, from_time, add, diff, leap };

struct settings {
    command what = command::convert;
    datelib::picture from = datelib::picture::yymmdd;  // the picture read (or written, for from-time)
    datelib::picture to = datelib::picture::yymmdd;    // the picture written by convert
    int32_t days = 0;                                  // for add
    std::vector<int64_t> years;                        // leap's YEAR arguments
    std::vector<std::string> files;                    // empty: standard input
    char delimiter = '\t';
    size_t field = 0;  // 1-based; 0: the whole line
    datelib::rule_set rules = datelib::rule_set::a;
    bool strict = false;
};

}  // namespace datepic
