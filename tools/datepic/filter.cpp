#include "filter.h"

#include <algorithm>
#include <cstring>

#include "quote.h"

namespace datepic {

namespace {

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

constexpr char bom[] = "\xef\xbb\xbf";

}  // namespace

template <size_t N> void line_filter::prefix<N>::add(const char* data, size_t size) noexcept
{
    if (size == 0)
        return;
    if (kept < N) {
        const size_t n = std::min(size, N - kept);
        std::memcpy(bytes + kept, data, n);
        kept += n;
    }
    total += size;
    last = data[size - 1];
}

line_filter::line_filter(const settings& s, const field_converter& c, output& out, reporter& report)
    : settings_(s)
    , converter_(c)
    , out_(out)
    , report_(report)
    , split_(!s.fields.empty())
    , pair_(s.what == command::diff && s.fields.is_pair())
    , by_name_(!s.fields.names().empty())
    , exact_lines_(c.exact_size() > 0 && !s.csv && !split_ && !s.append)
{
}

void line_filter::start_file(std::string_view name)
{
    file_ = name == "-" ? "(standard input)" : std::string(name);
    line_ = 1;
    records_ = 0;
    bom_matched_ = 0;
    bom_open_ = true;
    active_ = settings_.fields;
    file_usable_ = true;
    header_names_.clear();
}

void line_filter::feed(const char* data, size_t size)
{
    if (stopped_ || size == 0)
        return;
    if (owe_line_feed_) {
        // The file before ended in a line without a terminator, and more
        // input follows: that line ends here, as sed and awk end it.
        owe_line_feed_ = false;
        out_.put('\n');
        out_.end_line();
    }
    const char* p = data;
    const char* const end = data + size;
    // A UTF-8 byte-order mark at the start of a file passes through and
    // is no part of the first field.
    while (bom_open_ && p < end) {
        if (*p != bom[bom_matched_]) {
            bom_open_ = false;
            scan(bom, bom + bom_matched_);
            break;
        }
        ++p;
        if (++bom_matched_ == 3) {
            bom_open_ = false;
            out_.write({bom, 3});
        }
    }
    scan(p, end);
}

void line_filter::count(char c) noexcept { nonblank_ += nonblank_ < 2 && !is_blank(c) ? 1 : 0; }

// Through the record's fields: the bytes of each go to field_bytes, and
// each delimiter or line feed that ends one to finish_field.
void line_filter::scan(const char* p, const char* end)
{
    // The first LF at or after p (or end), searched for anew only once p
    // has passed it: every byte is looked at a bounded number of times, so
    // the time is linear however many delimiters a line holds.
    const char* lf = nullptr;
    while (p < end && !stopped_) {
        if (!record_started_ && exact_lines_ && records_ >= settings_.header && !stop_at_line_end_) {
            p = convert_whole_lines(p, end);
            if (p == end || stopped_)
                break;
        }
        if (!record_started_)
            start_record();
        if (!field_open_)
            start_field();
        ending how = ending::none;
        const char* stop = end;
        if (settings_.csv) {
            stop = scan_csv(p, end, how);
        } else {
            if (lf == nullptr || lf < p) {
                const void* found = std::memchr(p, '\n', static_cast<size_t>(end - p));
                lf = found != nullptr ? static_cast<const char*>(found) : end;
            }
            stop = lf;
            if (split_) {
                const void* d = std::memchr(p, settings_.delimiter, static_cast<size_t>(lf - p));
                stop = d != nullptr ? static_cast<const char*>(d) : lf;
            }
            if (stop != end)
                how = stop == lf ? ending::line_feed : ending::delimiter;
            for (const char* c = p; c < stop && nonblank_ < 2; ++c)
                count(*c);
        }
        const auto n = static_cast<size_t>(stop - p);
        if (how != ending::none && target_ && raw_.total == 0 && n <= raw_cap && !settings_.csv) {
            // The whole field lies in this piece: read where it stands.
            direct_ = std::string_view(p, n);
            record_bytes(p, n);
        } else {
            field_bytes(p, n);
        }
        if (how == ending::none)
            break;
        p = stop + 1;
        finish_field(how);
        direct_ = {};
        check_output();
    }
}

// Whole lines from p that convert_exact takes, each converted in place
// in the output's buffer and ended with its line feed, as the general path
// writes it; gives where the first other line (or the piece's end)
// begins. The last byte of every picture is a digit, so a line taken here
// has no CR to hold back. The lines go in runs: as many as the piece holds
// and the buffer has room for, so that within a run a line costs its
// conversion and nothing else; line by line when each line is to go out
// as it is done.
const char* line_filter::convert_whole_lines(const char* p, const char* end)
{
    const size_t n = converter_.exact_size();         // a line read: n bytes and its LF
    const size_t m = converter_.exact_size_to() + 1;  // a line written, its LF included
    for (;;) {
        const size_t lines_in = static_cast<size_t>(end - p) / (n + 1);
        if (lines_in == 0 || p[n] != '\n')
            break;
        char* at = out_.room(field_converter::exact_room);
        if (at == nullptr)
            break;
        // Each line of a run but the last takes m bytes of the buffer; the
        // last needs exact_room.
        const size_t lines_out = 1 + (out_.available() - field_converter::exact_room) / m;
        const size_t lines = out_.line_buffered() ? 1 : std::min(lines_in, lines_out);
        const char* const start = p;
        size_t size = 0;
        for (const char* const stop = p + lines * (n + 1); p < stop; p += n + 1, at += m) {
            if (p[n] != '\n' || !converter_.convert_exact(p, at, size))
                break;
            at[size] = '\n';
        }
        const auto done = static_cast<size_t>(p - start) / (n + 1);
        out_.wrote(done * m);
        line_ += done;
        records_ += done;
        if (done == 0)
            break;
        out_.end_line();
        if (out_.error() != 0) {
            stopped_ = true;
            break;
        }
        if (done < lines)
            break;
    }
    return p;
}

// The bytes of a CSV field from p: up to the delimiter or line feed that
// ends it (`how` says which; none when the piece ends first).
const char* line_filter::scan_csv(const char* p, const char* end, ending& how)
{
    const char delimiter = settings_.delimiter;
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
            line_ += c == '\n' ? 1 : 0;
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

void line_filter::start_record()
{
    record_started_ = true;
    record_line_ = line_;
    line_mark_ = out_.mark();
    header_record_ = records_ < settings_.header;
    record_failed_ = false;
    record_nonblank_ = 0;
    field_index_ = 1;
    head_.clear();
    appended_.clear();
    pair_values_[0].reset();
    pair_values_[1].reset();
}

void line_filter::start_field()
{
    field_open_ = true;
    if (header_record_)
        target_ = by_name_ && records_ == 0;  // the names of the columns
    else
        target_ = file_usable_ && (!split_ || active_.contains(field_index_));
    spilled_ = false;
    quote_ = quote::start;
    quoted_ = false;
    malformed_ = false;
    nonblank_ = 0;
    raw_.clear();
}

// What a record with too few fields needs of its bytes: its start, for the
// message, and whether it is blank.
void line_filter::record_bytes(const char* data, size_t size) noexcept
{
    if (!split_)
        return;
    head_.add(data, size);
    for (size_t i = 0; i < size && record_nonblank_ < 3; ++i)
        record_nonblank_ += is_blank(data[i]) ? 0 : 1;
}

// The bytes of the field at hand.
void line_filter::field_bytes(const char* data, size_t size)
{
    if (size == 0)
        return;
    record_bytes(data, size);
    if (!target_) {
        emit(data, size);
        return;
    }
    if (!spilled_ && raw_.total + size > raw_cap) {
        // Too long to keep: what was kept goes out, and from now on the
        // field's bytes go out as they come. Such a field is never
        // converted, so it is written back unchanged either way.
        emit(raw_.bytes, raw_.kept);
        spilled_ = true;
    }
    raw_.add(data, size);  // the start is still kept, for the message
    if (spilled_)
        emit(data, size);
}

// Writes bytes of the input unchanged, holding back a CR at their end: it
// belongs to the line's ending if a line feed follows.
void line_filter::emit(const char* data, size_t size)
{
    if (size == 0)
        return;
    if (pending_cr_) {
        out_.put('\r');
        pending_cr_ = false;
    }
    pending_cr_ = data[size - 1] == '\r';
    out_.write({data, size - (pending_cr_ ? 1 : 0)});
}

void line_filter::finish_field(ending how)
{
    field_open_ = false;
    // At the end of the input, a quote left open or a CR after the closing
    // quote makes the field malformed: it is taken as it stands.
    if (how == ending::none && (quote_ == quote::inside || quote_ == quote::closed_cr))
        malformed_ = true;
    // A CR before the line feed belongs to the line's ending. A field that
    // went out has it held back; a kept one holds it last.
    const std::string_view kept = direct_.data() != nullptr ? direct_ : raw_.view();
    const bool crlf_kept = how == ending::line_feed && target_ && !spilled_ && !kept.empty() && kept.back() == '\r';
    const bool crlf = crlf_kept || (how == ending::line_feed && pending_cr_);
    const std::string_view raw = kept.substr(0, kept.size() - (crlf_kept ? 1 : 0));
    // Blank: the value is nothing but spaces and tabs. The CR of the ending
    // was counted with the field's bytes, but after a closing quote; a
    // malformed quoted field is taken as it stands, quotes and all.
    const bool blank = nonblank_ - (crlf && quote_ != quote::closed_cr ? 1 : 0) <= 0 && !(quoted_ && malformed_);

    if (target_) {
        // The value: a well-formed quoted field without its quotes, and
        // each doubled quote as one; any other field as it stands.
        const bool well_quoted = quoted_ && !malformed_ && (quote_ == quote::closed || quote_ == quote::closed_cr);
        std::string_view value = raw;
        if (well_quoted) {
            // Between the quotes; of a field too long to keep, its start.
            const size_t end = spilled_ ? raw.size() : raw.size() - 1;
            value_.clear();
            for (size_t i = 1; i < end; ++i) {
                value_ += raw[i];
                i += raw[i] == '"' ? 1 : 0;  // the second of a doubled quote
            }
            value = value_;
        }
        const bool too_long = spilled_ || value.size() > field_cap;
        if (!spilled_ && (header_record_ || pair_ || settings_.append))
            out_.write(raw);
        if (header_record_) {
            header_names_.emplace_back(value.substr(0, field_cap));
        } else if (pair_) {
            // diff across two fields: the dates are read at the record's end.
            std::optional<std::string>& slot = pair_values_[pair_values_[0] ? 1 : 0];
            if (too_long)
                failed(value.substr(0, field_cap), true, "too long");
            else if (!(blank && converter_.passes_blank()))
                slot = std::string(value);
        } else {
            char converted[field_converter::out_size];
            size_t converted_size = 0;
            const char* why = nullptr;
            if ((blank && converter_.passes_blank()) || stop_at_line_end_)
                why = "";  // a missing value, or the rest of a record under abort: nothing to say
            else if (too_long)
                why = "too long";
            else
                why = converter_.convert(value, converted, converted_size);
            if (settings_.append) {
                appended_ += settings_.delimiter;
                if (why == nullptr)
                    appended_.append(converted, converted_size);
            } else if (why != nullptr) {
                if (!spilled_)
                    out_.write(raw);
            } else if (well_quoted) {
                out_.put('"');
                out_.write({converted, converted_size});
                out_.put('"');
            } else {
                out_.write({converted, converted_size});
            }
            if (why != nullptr && *why != '\0')
                failed(value.substr(0, field_cap), too_long, why);
        }
        if (stopped_)
            return;
        pending_cr_ = pending_cr_ || crlf_kept;
    }

    if (how == ending::delimiter) {
        if (pending_cr_) {  // a CR inside the line is the field's
            out_.put('\r');
            pending_cr_ = false;
        }
        out_.put(settings_.delimiter);
        record_bytes(&settings_.delimiter, 1);
        ++field_index_;
        return;
    }
    end_record(how);
}

void line_filter::end_record(ending how)
{
    if (header_record_) {
        if (by_name_ && records_ == 0)
            resolve_names();
    } else if (file_usable_ && split_) {
        // Fewer fields than -f lists. A record of nothing but spaces and
        // tabs is a missing record, as a blank field is a missing value.
        const size_t missing = active_.first_required_from(field_index_ + 1);
        const bool blank = record_nonblank_ - (how == ending::line_feed && pending_cr_ ? 1 : 0) <= 0;
        if (missing != SIZE_MAX && !(blank && converter_.passes_blank())) {
            no_field_ = "no field " + std::to_string(missing);
            const size_t size = head_.total - (pending_cr_ && how == ending::line_feed ? 1 : 0);
            failed(head_.view().substr(0, std::min(head_.kept, size)), size > field_cap, no_field_);
            if (stopped_)
                return;
        }
        if (pair_) {
            char days[field_converter::out_size];
            size_t days_size = 0;
            appended_ += settings_.delimiter;
            if (pair_values_[0] && pair_values_[1]) {
                size_t which = 0;
                if (const char* why = converter_.diff(*pair_values_[0], *pair_values_[1], days, days_size, which))
                    failed(*pair_values_[which], false, why);
                else
                    appended_.append(days, days_size);
            }
            if (stopped_)
                return;
        }
    }
    // A CR at the end of a line without a line feed is the field's.
    if (how == ending::none && pending_cr_) {
        out_.put('\r');
        pending_cr_ = false;
    }
    if (!stop_at_line_end_)
        out_.write(appended_);
    if (how == ending::line_feed) {
        if (pending_cr_)
            out_.put('\r');
        out_.put('\n');
        ++line_;
    }
    pending_cr_ = false;
    record_started_ = false;
    ++records_;
    out_.end_line();
    if (stop_at_line_end_)
        stopped_ = true;
}

// The first header record has been read: the columns -f names are those of
// these names. A name not there makes the file a file error; it passes
// through unchanged.
void line_filter::resolve_names()
{
    std::string missing;
    if (std::optional<field_list> resolved = settings_.fields.resolve(header_names_, missing)) {
        active_ = std::move(*resolved);
        return;
    }
    file_usable_ = false;
    report_.file_error(file_ + ": no column " + quoted(missing) + " in the header; the file passes unchanged");
}

void line_filter::failed(std::string_view text, bool cut, std::string_view why)
{
    if (stop_at_line_end_)
        return;  // under abort, the rest of the record goes out as it came
    report_.line_failed(file_, record_line_, text, cut, why, !record_failed_);
    record_failed_ = true;
    if (settings_.invalid != invalid_mode::abort)
        return;
    // Stop before this record: withdraw what of it is still in the buffer.
    // A record so long that part of it has already been written is
    // completed unchanged instead, so that the output never ends in part of
    // a record.
    if (out_.withdraw(line_mark_)) {
        stopped_ = true;
        pending_cr_ = false;
    } else {
        stop_at_line_end_ = true;
    }
}

void line_filter::end_file()
{
    if (bom_open_ && bom_matched_ > 0 && !stopped_) {
        bom_open_ = false;
        scan(bom, bom + bom_matched_);
    }
    bom_open_ = false;
    if (record_started_ && !stopped_) {
        // A last record without a terminator ends here; its output line
        // gets a line feed only if more input follows. After a delimiter
        // it ends in an empty field.
        if (!field_open_)
            start_field();
        finish_field(ending::none);
        owe_line_feed_ = !stopped_;
    }
    record_started_ = false;
    field_open_ = false;
    pending_cr_ = false;
    if (stop_at_line_end_)
        stopped_ = true;
    check_output();
}

void line_filter::check_output()
{
    if (out_.error() != 0)
        stopped_ = true;
}

}  // namespace datepic
