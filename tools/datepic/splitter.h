// Splitting records into fields, in pieces of any size. A record is a
// line, or under --csv one RFC 4180 record, which may span lines inside
// quotes; without a field list a record is one field. Each call gives the
// bytes of the field at hand as they stand (quotes included), up to the
// delimiter or line feed that ends it or the end of the piece, and how it
// ended; the splitter keeps what it needs of the field's shape: whether it
// was quoted, whether its quoting is broken, and whether it is blank.
#pragma once

#include <cstdint>

#include "counter.h"

namespace datepic {

enum class ending : uint8_t { delimiter, line_feed, none };

class record_splitter {
public:
    // How a CSV field stands: before its first byte, in a bare field,
    // inside quotes, just after a quote inside quotes (the closing one, or
    // the first of a doubled one), and after a closing quote and a CR.
    enum class quote : uint8_t { start, bare, inside, closed, closed_cr };

    // csv: RFC 4180 quoting; fields: the record splits at the delimiter.
    record_splitter(bool csv, bool fields, char delimiter) noexcept;

    // A new piece of input: nothing found in the one before is kept.
    void start_piece() noexcept { lf_ = nullptr; }
    // A new field, before its first byte.
    void start_field() noexcept;

    // The bytes of the field at hand from p: the end of those that are
    // the field's (the delimiter or line feed that ends it, or end), and in
    // `how` which of the three. A line feed inside quotes goes to `lines`.
    const char* scan(const char* p, const char* end, ending& how, record_counter& lines) noexcept;

    // The input ended in the field at hand: a quote left open, or a CR
    // after the closing quote, makes it malformed.
    void end_of_input() noexcept;

    [[nodiscard]] bool quoted() const noexcept { return quoted_; }
    // After end_of_input: its quote was never closed.
    [[nodiscard]] bool unterminated() const noexcept { return quote_ == quote::inside; }
    // A quoted field with bytes after its closing quote.
    [[nodiscard]] bool malformed() const noexcept { return malformed_; }
    // Quoted, with nothing after its closing quote but a CR: the value is
    // what lies between the quotes.
    [[nodiscard]] bool well_quoted() const noexcept
    {
        return quoted_ && !malformed_ && (quote_ == quote::closed || quote_ == quote::closed_cr);
    }
    // The CR before the line feed that ended the field came after its
    // closing quote, and so was not counted as one of its bytes.
    [[nodiscard]] bool cr_after_quote() const noexcept { return quote_ == quote::closed_cr; }
    // The field's bytes other than space and tab (of a quoted field, the
    // value's), counted up to 2.
    [[nodiscard]] int nonblank() const noexcept { return nonblank_; }

private:
    const char* scan_csv(const char* p, const char* end, ending& how, record_counter& lines) noexcept;
    const char* bare_end(const char* p, const char* end, ending& how) noexcept;
    void count(char c) noexcept { nonblank_ += nonblank_ < 2 && c != ' ' && c != '\t' ? 1 : 0; }

    const bool csv_;
    const bool fields_;
    const char delimiter_;
    const char* lf_ = nullptr;  // the first LF at or after the last scan's start, in this piece
    quote quote_ = quote::start;
    bool quoted_ = false;
    bool malformed_ = false;
    int nonblank_ = 0;
};

}  // namespace datepic
