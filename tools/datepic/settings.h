// What one run of datepic does, as the command line gives it.
#pragma once

#include <datelib/datelib.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "fields.h"

namespace datepic {

enum class command : uint8_t { convert, to_time, from_time, add, diff, leap, sniff };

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
    // The conversion the settings make (datelib-front's): the pictures
    // read (`from`, then its alternatives), the one written (from-time and add write
    // in the one read), the window, the zone, the rule set, the reading.
    datelib::conversion conversion;
    // Not empty: a note for the start of the run (TZ names no zone).
    std::string zone_note;
    std::vector<datelib::date_picture> tries;  // sniff --try: pictures besides the common ones
    int32_t days = 0;                          // for add
    std::vector<int64_t> years;                // leap's YEAR arguments
    std::vector<std::string> files;            // empty: standard input
    char delimiter = '\t';
    field_list fields;           // empty: the whole line
    bool csv = false;            // fields as RFC 4180 has them
    uint64_t header = 0;         // lines (records) at the start of each file that pass unchanged
    bool append = false;         // results as new fields at the end of the record
    std::string append_name;     // --append=NAME: the new column's name, added to the first header record
    bool line_buffered = false;  // write each line out as it is done
    invalid_mode invalid = invalid_mode::fail;
    uint64_t max_messages = 20;  // messages about failed lines shown (UINT64_MAX: all)
    bool quiet = false;          // no summary line at the end
    bool hints = true;           // a hint when the first texts all fail to be laid out (off in the fuzz target)
    bool trim = false;           // spaces and tabs around a field's text are not part of it
    std::string rejects;         // --rejects=FILE: where each failed field goes as a CSV record; empty: nowhere

    [[nodiscard]] bool lenient() const noexcept { return conversion.read == datelib::reading::lenient; }
};

}  // namespace datepic
