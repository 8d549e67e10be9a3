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

const char* record_splitter::scan(const char* p, const char* end, ending& how, record_counter& lines) noexcept
{
    how = ending::none;
    if (csv_)
        return scan_csv(p, end, how, lines);
    // The first LF at or after p (or end), searched for anew only once p
    // has passed it: every byte is looked at a bounded number of times, so
    // the time is linear however many delimiters a line holds.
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
    for (const char* c = p; c < stop && nonblank_ < 2; ++c)
        count(*c);
    return stop;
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
        case quote::bare:
            if (c == delimiter || c == '\n') {
                how = c == '\n' ? ending::line_feed : ending::delimiter;
                return p;
            }
            count(c);
            continue;
        case quote::inside:
            if (c == '"') {
                quote_ = quote::closed;
                continue;
            }
            if (c == '\n')
                lines.line_inside_record();
            count(c);
            continue;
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
