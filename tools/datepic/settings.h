// What one run of datepic does, as the command line gives it.
#pragma once

#include <datelib/datelib.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace datepic {

enum class command : uint8_t { convert, to_time, from_time, add, diff, leap };

// What becomes of a line that cannot be converted (it is always written
// back unchanged, except under abort): after coreutils numfmt.
enum class invalid_mode : uint8_t {
    fail,   // a message (up to the cap), go on, exit 1
    abort,  // a message, stop before writing that line, exit 1
    warn,   // a message (up to the cap), go on, exit 0
    ignore  // no message, go on, exit 0
};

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
    bool lenient = false;        // read date texts as date_to_time reads them
    bool line_buffered = false;  // write each line out as it is done
    invalid_mode invalid = invalid_mode::fail;
};

}  // namespace datepic
