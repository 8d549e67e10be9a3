// The run of whole CSV records: a record that lies whole in the piece at
// hand, on one line, whose fields are bare or quoted without doubled quotes,
// and whose listed fields all convert, is read and written at once: the
// bytes between the fields worked on go out as one write each. Any other
// record (one that fails, is cut by the piece's end, spans lines, has too
// few fields or a doubled quote) is left to the field path, which gives the
// same output and says what failed; the datepic fuzz target checks that the
// two agree.
#include <cstring>
#include <iterator>

#include "filter.h"

namespace datepic {

namespace {

const char* find(const char* p, const char* end, char c) noexcept
{
    const void* found = std::memchr(p, c, static_cast<size_t>(end - p));
    return found != nullptr ? static_cast<const char*>(found) : end;
}

bool is_blank_value(std::string_view v) noexcept { return v.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

// One record from p, if it is one the run takes: true, the record written
// and p past its line feed. False, nothing written, for any other.
bool line_filter::convert_csv_record(const char*& p, const char* end)
{
    const char* const lf = find(p, end, '\n');
    if (lf == end)
        return false;
    const bool crlf = lf > p && lf[-1] == '\r';
    const char* const stop = crlf ? lf - 1 : lf;  // the record's bytes end here
    const char delimiter = settings_.delimiter;

    // The fields worked on: where each stands and what it converts to.
    struct done {
        const char* begin;
        const char* end;  // of the field as it stands, quotes included
        bool quoted;
        char text[field_converter::out_size];
        size_t size;
    };
    done converted[4];
    size_t count = 0;
    field_cursor listed;
    listed.restart(file_.active);
    // Past the last field listed (none when a range is open) the fields
    // need no splitting, but for a quote, which may open a field that runs
    // past the line.
    const std::vector<field_list::range>& ranges = file_.active.listed();
    const size_t last_listed = ranges.empty() ? 0 : ranges.back().last;
    size_t index = 1;
    for (const char* f = p;; ++index) {
        const char* field_end;
        std::string_view value;
        const bool quoted = f < stop && *f == '"';
        bool doubled = false;
        if (quoted) {
            const char* close = f;
            for (;;) {
                close = find(close + 1, stop, '"');
                if (close + 1 < stop && close[1] == '"') {  // one quote of the value
                    doubled = true;
                    ++close;
                    continue;
                }
                break;
            }
            if (close == stop || (close + 1 < stop && close[1] != delimiter))
                return false;  // open to the line's end, or bytes after its closing quote
            value = std::string_view(f + 1, static_cast<size_t>(close - f - 1));
            field_end = close + 1;
        } else {
            field_end = find(f, stop, delimiter);
            value = std::string_view(f, static_cast<size_t>(field_end - f));
        }
        if (listed.contains(index)) {
            const bool passes = is_blank_value(value) && converter_.passes_blank();
            if (!passes) {
                if (count == std::size(converted) || value.size() > field_cap || doubled)
                    return false;
                done& d = converted[count];
                if (converter_.convert(value, d.text, d.size) != nullptr)
                    return false;
                d.begin = f;
                d.end = field_end;
                d.quoted = quoted;
                ++count;
            }
        }
        if (field_end == stop)
            break;
        if (index >= last_listed) {
            // Only a quote can still make the record one this run does not
            // take: the fields before the first are bare, and the one that
            // holds it is read from its start.
            const char* const quote = find(field_end, stop, '"');
            if (quote == stop)
                break;
            f = static_cast<const char*>(memrchr(field_end, delimiter, static_cast<size_t>(quote - field_end))) + 1;
            continue;
        }
        f = field_end + 1;  // past the delimiter
    }
    // A record with fewer fields than the list requires fails: the field
    // path says so.
    if (file_.active.first_required_from(index + 1) != SIZE_MAX)
        return false;

    const char* from = p;
    for (size_t k = 0; k < count; ++k) {
        const done& d = converted[k];
        out_.write({from, static_cast<size_t>(d.begin - from)});
        if (d.quoted || may_need_quotes_) {
            field_.written.clear();
            append_value(field_.written, {d.text, d.size}, d.quoted, may_need_quotes_);
            out_.write(field_.written);
        } else {
            out_.write({d.text, d.size});
        }
        from = d.end;
    }
    out_.write({from, static_cast<size_t>(lf + 1 - from)});  // the rest, CR LF or LF included
    counter_.end_record(true);
    converted_ += count;
    out_.end_line();
    if (out_.error() != 0)
        stopped_ = true;
    p = lf + 1;
    return true;
}

}  // namespace datepic
