// Streaming lines through a converter: one pass, linear in the input
// whatever the shape of its lines, and memory bounded whatever their
// length. Bytes outside the field worked on go straight to the output; only
// the field itself is kept, up to a cap.
//
// One input line gives one output line. The field worked on is replaced by
// what it converts to; a field that is blank (and passes so), or that cannot
// be converted, is written back unchanged, so no input byte is ever lost.
// Under --invalid=abort the run stops at the first failing line instead,
// before writing that line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "convert.h"
#include "output.h"
#include "report.h"
#include "settings.h"

namespace datepic {

class line_filter {
public:
    // A field is kept up to this many bytes; a longer one cannot be a date
    // text, a time value or a year ("too long").
    static constexpr size_t field_cap = 64;

    line_filter(const settings& s, const converter& c, output& out, reporter& report);

    // The input is the files fed in order, each between start_file and
    // end_file, in pieces of any size.
    void start_file(std::string_view name);
    void feed(const char* data, size_t size);
    void end_file();

    // Nothing more is to be read: --invalid=abort met a failing line, or the
    // output failed.
    bool stopped() const { return stopped_; }

private:
    enum class state : uint8_t { before, target, after };
    enum class ending : uint8_t { delimiter, line_feed, none };

    // The first bytes of a text seen in pieces, and how long it was.
    struct prefix {
        char bytes[field_cap + 1];  // room for a full field and the CR of CR LF
        size_t kept = 0;
        size_t total = 0;
        char last = 0;

        void add(const char* data, size_t size) noexcept;
        void clear() noexcept { kept = total = 0, last = 0; }
    };

    static void count_nonblank(int& count, const char* data, ptrdiff_t size) noexcept;
    void take_field(const char* data, size_t size);
    void finish_field(std::string_view kept, size_t total, char last, ending how);
    void missing_field(bool terminated);
    void failed(std::string_view text, bool cut, const char* why);
    void reset_line() noexcept;
    void end_line();
    void check_output();

    const settings& settings_;
    const converter& converter_;
    output& out_;
    reporter& report_;
    const state first_state_;
    const bool split_;
    const std::string no_field_;  // "no field N"

    std::string file_;
    uint64_t line_ = 1;
    bool line_started_ = false;
    bool owe_line_feed_ = false;  // the last file ended in a line without one
    uint64_t line_mark_ = 0;      // the output's mark where this line began
    bool stop_at_line_end_ = false;
    bool stopped_ = false;

    state state_;
    size_t field_index_ = 1;
    prefix head_;  // the line before the field worked on
    prefix field_;
    bool spilled_ = false;   // too long to keep: its bytes have gone out as they came
    int nonblank_ = 0;       // bytes of the field other than space and tab, counted to 2
    int head_nonblank_ = 0;  // the same for the line before the field
};

}  // namespace datepic
