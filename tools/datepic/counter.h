// Where the input is: the line a message names and the records of the
// file so far. The one count of both, advanced by the record splitter (a
// line feed inside quotes), by the end of each record, and by the run of
// whole lines converted in place.
#pragma once

#include <cstdint>

namespace datepic {

class record_counter {
public:
    void start_file() noexcept
    {
        line_ = 1;
        records_ = 0;
    }
    // Line feeds inside a quoted CSV field: new lines, the same record.
    void lines_inside_record(uint64_t n) noexcept { line_ += n; }
    // The end of a record, ended by a line feed or by the end of the input.
    void end_record(bool line_feed) noexcept
    {
        line_ += line_feed ? 1 : 0;
        ++records_;
    }
    // n whole records of one line each, ended by their line feeds.
    void whole_lines(uint64_t n) noexcept
    {
        line_ += n;
        records_ += n;
    }

    [[nodiscard]] uint64_t line() const noexcept { return line_; }
    [[nodiscard]] uint64_t records() const noexcept { return records_; }

private:
    uint64_t line_ = 1;
    uint64_t records_ = 0;
};

}  // namespace datepic
