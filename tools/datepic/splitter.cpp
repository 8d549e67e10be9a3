#include "splitter.h"

#include <cstring>

namespace datepic {

record_splitter::record_splitter(bool csv, bool fields, char delimiter) noexcept
    : csv_(csv)
    , fields_(fields)
    , delimiter_(delimiter)
{
}

void record_splitter::start_field() noexcept
{
    quote_ = quote::start;
    quoted_ = false;
    malformed_ = false;
    nonblank_ = 0;
}

// The end of a bare field from p: its delimiter or line feed, or end.
const char* record_splitter::bare_end(const char* p, const char* end, ending& how) noexcept
{
    // The first LF at or after p (or end), searched for anew only once p
    // has passed it: every byte is looked at a bounded number of times, so
    // the time is linear however many delimiters a line holds. (No LF lies
    // between the search's start and lf_, so none between p and lf_.)
    if (lf_ == nullptr || lf_ < p) {
        const void* found = std::memchr(p, '\n', static_cast<size_t>(end - p));
        lf_ = found != nullptr ? static_cast<const char*>(found) : end;
    }
    const char* stop = lf_;
    if (fields_) {
        const void* d = std::memchr(p, delimiter_, static_cast<size_t>(lf_ - p));
        stop = d != nullptr ? static_cast<const char*>(d) : lf_;
    }
    if (stop != end)
        how = stop == lf_ ? ending::line_feed : ending::delimiter;
    // Only whether there are 0, 1 or more bytes other than blanks matters.
    for (const char* c = p; c < stop && nonblank_ < 2; ++c)
        count(*c);
    return stop;
}

const char* record_splitter::scan(const char* p, const char* end, ending& how, record_counter& lines) noexcept
{
    how = ending::none;
    if (csv_)
        return scan_csv(p, end, how, lines);
    return bare_end(p, end, how);
}

void record_splitter::end_of_input() noexcept
{
    if (quote_ == quote::inside || quote_ == quote::closed_cr)
        malformed_ = true;
}

// The bytes of a CSV field from p: up to the delimiter or line feed that
// ends it (`how` says which; none when the piece ends first).
const char* record_splitter::scan_csv(const char* p, const char* end, ending& how, record_counter& lines) noexcept
{
    const char delimiter = delimiter_;
    for (; p < end; ++p) {
        const char c = *p;
        switch (quote_) {
        case quote::start:
            if (c == '"') {
                quote_ = quote::inside;
                quoted_ = true;
                continue;
            }
            quote_ = quote::bare;
            [[fallthrough]];
        case quote::bare:  // quotes are the field's own bytes: to the delimiter or LF at once
            return bare_end(p, end, how);
        case quote::inside: {
            // To the next quote at once, counting the line feeds passed.
            const void* q = std::memchr(p, '"', static_cast<size_t>(end - p));
            const char* const stop = q != nullptr ? static_cast<const char*>(q) : end;
            for (const char* lf = p;
                 (lf = static_cast<const char*>(std::memchr(lf, '\n', static_cast<size_t>(stop - lf)))) != nullptr;
                 ++lf)
                lines.lines_inside_record(1);
            for (const char* b = p; b < stop && nonblank_ < 2; ++b)
                count(*b);
            if (stop == end)
                return end;
            p = stop;
            quote_ = quote::closed;
            continue;
        }
        case quote::closed:
            if (c == '"') {  // a doubled quote: one quote of the value
                quote_ = quote::inside;
                count(c);
                continue;
            }
            if (c == delimiter || c == '\n') {
                how = c == '\n' ? ending::line_feed : ending::delimiter;
                return p;
            }
            if (c == '\r') {  // the ending's, if a line feed follows
                quote_ = quote::closed_cr;
                continue;
            }
            malformed_ = true;
            quote_ = quote::bare;
            count(c);
            continue;
        case quote::closed_cr:
            if (c == '\n') {
                how = ending::line_feed;
                return p;
            }
            malformed_ = true;
            quote_ = quote::bare;
            count('\r');
            --p;  // this byte again, in a bare field
            continue;
        }
    }
    return p;
}

}  // namespace datepic
