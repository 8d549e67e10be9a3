// The rewriter: records from the splitter (splitter.h) through a field
// converter, in one pass, linear in the input
// whatever the shape of its lines, and memory bounded whatever their
// length. Bytes outside the fields worked on go straight to the output;
// only a field worked on is kept, up to a cap.
//
// A record is a line, or under --csv one RFC 4180 record, which may span
// lines inside quotes. One input record gives one output record. A field
// worked on is replaced by what it converts to (quoted if it was), or kept
// and followed by a new field at the end of the record under --append; a
// field that is blank (and passes so), or that cannot be converted, is
// written back unchanged, so no input byte is ever lost. Under
// --invalid=abort the run stops at the first failing record instead,
// before writing that record. The first --header records of each file pass
// unchanged, and a byte-order mark at the start of a file passes too.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "counter.h"
#include "field_converter.h"
#include "fields.h"
#include "output.h"
#include "report.h"
#include "settings.h"
#include "splitter.h"

namespace datepic {

class line_filter {
public:
    // A field's value is kept up to this many bytes; a longer one cannot be
    // a date text, a time value or a year ("too long").
    static constexpr size_t field_cap = 80;  // past the longest date text: 66 bytes

    line_filter(const settings& s, const field_converter& c, output& out, reporter& report);

    // The input is the files fed in order, each between start_file and
    // end_file, in pieces of any size.
    void start_file(std::string_view name);
    void feed(const char* data, size_t size);
    void end_file();

    // Nothing more is to be read: --invalid=abort met a failing record, or
    // the output failed.
    bool stopped() const { return stopped_; }

private:
    // The first bytes of a text seen in pieces, and how long it was.
    template <size_t N> struct prefix {
        char bytes[N];
        size_t kept = 0;
        size_t total = 0;
        char last = 0;

        // In line: once the start is kept, a run costs two stores.
        void add(const char* data, size_t size) noexcept
        {
            if (size == 0)
                return;
            if (kept < N) {
                const size_t n = size < N - kept ? size : N - kept;
                std::memcpy(bytes + kept, data, n);
                kept += n;
            }
            total += size;
            last = data[size - 1];
        }
        void clear() noexcept { kept = total = 0, last = 0; }
        [[nodiscard]] std::string_view view() const noexcept { return {bytes, kept}; }
    };
    // A field quoted with every quote doubled, and the CR of CR LF.
    static constexpr size_t raw_cap = 2 * field_cap + 3;

    // What holds for one file.
    struct file_state {
        std::string name;
        size_t bom_matched = 0;       // bytes of a byte-order mark seen at the file's start
        bool bom_open = false;        // the start of the file is still being looked at
        field_list active;            // the fields worked on in this file
        bool usable = true;           // false: a column named by -f is not in the header
        std::vector<size_t> columns;  // of each name -f gives, from the header; 0: not yet seen
        std::string twice;            // a name -f gives that the header holds more than once
        std::string header;           // the header's names, for a message: "id, Born, city", cut
    };
    // What holds for the record at hand.
    struct record_state {
        bool started = false;
        uint64_t line = 1;                          // the line it began on
        uint64_t number = 1;                        // its place in the file, from 1
        uint64_t mark = 0;                          // the output's mark where it began
        bool header = false;                        // one of the --header records
        bool failed = false;                        // a message has been said of it
        int nonblank = 0;                           // bytes other than space and tab, counted to 3
        size_t field_index = 1;                     // the field at hand
        field_cursor listed;                        // whether it is one -f lists
        prefix<field_cap + 1> head;                 // the first bytes, for "no field N"
        std::string appended;                       // what --append adds at the end
        std::optional<std::string> pair_values[2];  // diff's two fields, in their order
        int pairs_seen = 0;
    };
    // What holds for the field at hand, besides its shape (the splitter's).
    struct field_state {
        bool open = false;
        bool name = false;            // in the first header record, read for the names -f gives
        bool name_too_long = false;   // longer than any of them can be written
        std::string name_bytes;       // its bytes, as they stand, up to name_cap_
        uint64_t line = 1;            // the line it began on
        bool target = false;          // worked on (or, in the first header record, a name read)
        bool spilled = false;         // too long to keep: its bytes have gone out as they came
        prefix<raw_cap> raw;          // its bytes, as they stand, quotes included
        prefix<field_cap + 1> start;  // under --csv, the first bytes of one not worked on
        std::string_view first;       // or where they stand in the piece at hand
        std::string_view direct;      // or, when it lies whole in the piece at hand, where it stands
        std::string value;            // scratch: the field without its quotes
        std::string written;          // scratch: a written value, quoted
    };

    void scan(const char* p, const char* end);
    const char* convert_whole_lines(const char* p, const char* end);
    const char* convert_fixed_lines(const char* p, const char* end);
    const char* convert_sized_lines(const char* p, const char* end);
    const char* sniff_whole_lines(const char* p, const char* end);
    bool convert_csv_record(const char*& p, const char* end);
    void start_record();
    void start_field();
    void record_bytes(const char* data, size_t size) noexcept;
    void field_bytes(const char* data, size_t size);
    void emit(const char* data, size_t size);
    void finish_field(ending how);
    void rewrite_target(std::string_view raw, bool blank, bool unterminated);
    void next_field();
    void end_record(ending how);
    // may_hold: value may hold what must be quoted (what the command
    // writes may, by may_need_quotes_; a name from the command line may).
    void append_value(std::string& to, std::string_view value, bool was_quoted, bool may_hold) const;
    void failed(std::string_view text, bool cut, std::string_view why);
    void failed_at(uint64_t line, std::string_view text, bool cut, std::string_view why);
    void resolve_names();
    void look_for_hint(std::string_view value, const char* why);
    void match_name(ending how);
    void check_output();

    const settings& settings_;
    const field_converter& converter_;
    output& out_;
    reporter& report_;
    const bool split_;    // fields, not whole lines
    const bool pair_;     // diff across two fields
    const bool by_name_;  // -f names columns of the header
    // The names -f gives, each with where it stands in the list; a header
    // field is kept only up to the longest of them quoted, its quotes
    // doubled, with a CR.
    std::unordered_map<std::string_view, std::vector<size_t>> names_;
    size_t name_cap_ = 0;
    const bool fixed_lines_;      // whole lines that are one date text may take the converter's fixed path
    const bool csv_records_;      // whole CSV records may go at once (csv_records.cpp)
    const bool sniff_lines_;      // sniff of whole lines: each line is seen as it stands
    const bool may_need_quotes_;  // under --csv, what the command writes can hold what is quoted
    std::string no_field_;        // scratch for "no field N"

    record_splitter splitter_;
    record_counter counter_;
    file_state file_;
    record_state record_;
    field_state field_;

    // The run.
    bool pending_cr_ = false;     // a CR written last is held back: it may be the line's ending
    bool owe_line_feed_ = false;  // the last file ended in a line without one
    bool stop_at_line_end_ = false;
    bool stopped_ = false;
    uint64_t converted_ = 0;               // fields converted in the run
    uint64_t failures_ = 0;                // fields that failed, counted up to the hint's
    std::vector<std::string> hint_texts_;  // those of them not laid out as the picture
};

}  // namespace datepic
