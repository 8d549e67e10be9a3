#include "filter.h"

#include <datelib/front.hpp>
#include <datelib/hint.hpp>

#include <algorithm>
#include <cstring>

namespace datepic {

using datelib::front::quoted;

namespace {

// Said of a quote still open at the end of the input, at its line.
constexpr const char* unterminated_why = "unterminated quoted field";

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

constexpr char bom[] = "\xef\xbb\xbf";

}  // namespace

line_filter::line_filter(const settings& s, const field_converter& c, output& out, reporter& report)
    : settings_(s)
    , converter_(c)
    , out_(out)
    , report_(report)
    , split_(!s.fields.empty())
    , pair_(s.what == command::diff && s.fields.is_pair())
    , by_name_(!s.fields.names().empty())
    , fixed_lines_((c.fixed_size() > 0 || c.sized_lines().widest != 0) && !s.csv && !split_ && !s.append)
    , csv_records_(s.csv && split_ && !pair_ && !s.append)
    , sniff_lines_(s.what == command::sniff && !s.csv && !split_ && !s.append)
    , may_need_quotes_(
          s.csv && (may_write(s, s.delimiter) || may_write(s, '"') || may_write(s, '\r') || may_write(s, '\n')))
    , splitter_(s.csv, split_, s.delimiter)
{
    const std::vector<std::string>& names = s.fields.names();
    name_cap_ = datelib::front::quoted_bytes;  // header names are kept this far for a message that lists them
    for (size_t k = 0; k < names.size(); ++k) {
        names_[names[k]].push_back(k);
        name_cap_ = std::max(name_cap_, 2 * names[k].size() + 3);
    }
}

void line_filter::start_file(std::string_view name)
{
    file_.name = name == "-" ? "(standard input)" : std::string(name);
    counter_.start_file();
    file_.bom_matched = 0;
    file_.bom_open = true;
    file_.active = settings_.fields;
    file_.usable = true;
    file_.columns.assign(settings_.fields.names().size(), 0);
    file_.twice.clear();
    file_.header.clear();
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
    while (file_.bom_open && p < end) {
        if (*p != bom[file_.bom_matched]) {
            file_.bom_open = false;
            scan(bom, bom + file_.bom_matched);
            break;
        }
        ++p;
        if (++file_.bom_matched == 3) {
            file_.bom_open = false;
            out_.write({bom, 3});
        }
    }
    scan(p, end);
}

// Through the record's fields: the bytes of each go to field_bytes, and
// each delimiter or line feed that ends one to finish_field.
void line_filter::scan(const char* p, const char* end)
{
    splitter_.start_piece();
    while (p < end && !stopped_) {
        if (!record_.started && fixed_lines_ && counter_.records() >= settings_.header && !stop_at_line_end_) {
            p = convert_whole_lines(p, end);
            if (p == end || stopped_)
                break;
        }
        if (!record_.started && sniff_lines_ && counter_.records() >= settings_.header && !stop_at_line_end_) {
            p = sniff_whole_lines(p, end);
            if (p == end || stopped_)
                break;
        }
        if (!record_.started && csv_records_ && file_.usable && counter_.records() >= settings_.header &&
            !stop_at_line_end_) {
            while (p < end && !stopped_ && convert_csv_record(p, end)) {
            }
            if (p == end || stopped_)
                break;
        }
        if (!record_.started)
            start_record();
        if (!field_.open)
            start_field();
        ending how = ending::none;
        const char* const stop = splitter_.scan(p, end, how, counter_);
        const auto n = static_cast<size_t>(stop - p);
        if (how != ending::none && field_.target && field_.raw.total == 0 && n <= raw_cap && !settings_.csv) {
            // The whole field lies in this piece: read where it stands.
            field_.direct = std::string_view(p, n);
            record_bytes(p, n);
        } else {
            field_bytes(p, n);
        }
        if (how == ending::none) {
            if (field_.first.data() != nullptr) {  // the piece ends: keep what it held
                field_.start.add(field_.first.data(), field_.first.size());
                field_.first = {};
            }
            break;
        }
        p = stop + 1;
        finish_field(how);
        field_.direct = {};
        check_output();
    }
}

// Whole lines from p that take a fast path, converted in runs: of the
// fixed path's width (convert_fixed_lines), and, where the picture read
// or written has texts of several widths, of any (convert_sized_lines);
// gives where the first line neither takes (or the piece's end) begins.
const char* line_filter::convert_whole_lines(const char* p, const char* end)
{
    for (;;) {
        p = convert_fixed_lines(p, end);
        if (p == end || stopped_)
            return p;
        const char* const next = convert_sized_lines(p, end);
        if (next == p || next == end || stopped_)
            return next;
        p = next;
    }
}

// Whole lines from p that convert_fixed_field takes, each converted in place
// in the output's buffer and ended with its line feed, as the general path
// writes it; gives where the first other line (or the piece's end)
// begins. No picture taken here ends in a CR (field_converter), so a line
// taken here has none to hold back. The lines go in runs: as many as the piece holds
// and the buffer has room for, so that within a run a line costs its
// conversion and nothing else; line by line when each line is to go out
// as it is done.
const char* line_filter::convert_fixed_lines(const char* p, const char* end)
{
    const size_t n = converter_.fixed_size();         // a line read: n bytes and its LF
    const size_t m = converter_.fixed_size_to() + 1;  // a line written, its LF included
    if (n == 0)                                       // lines of several widths alone (convert_sized_lines)
        return p;
    for (;;) {
        const size_t lines_in = static_cast<size_t>(end - p) / (n + 1);
        if (lines_in == 0 || p[n] != '\n')
            break;
        char* at = out_.room(field_converter::fixed_room);
        if (at == nullptr)
            break;
        // Each line of a run but the last takes m bytes of the buffer; the
        // last needs fixed_room.
        const size_t lines_out = 1 + (out_.available() - field_converter::fixed_room) / m;
        const size_t lines = out_.line_buffered() ? 1 : std::min(lines_in, lines_out);
        const char* const start = p;
        // The converter held here, not reached through this, so that the
        // loop reads nothing again after each call but the call's target.
        const field_converter& converter = converter_;
        for (const char* const stop = p + lines * (n + 1); p < stop; p += n + 1) {
            if (p[n] != '\n' || !converter.convert_fixed_field(p, at))
                break;
            at += m;
            at[-1] = '\n';  // over the terminator
        }
        const auto done = static_cast<size_t>(p - start) / (n + 1);
        out_.wrote(done * m);
        counter_.whole_lines(done);
        converted_ += done;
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

// Whole lines from p that the path for texts of any width or the fixed path takes
// (a text of any width, of M, D, MONTH or DAY), converted in place as
// convert_fixed_lines converts them, until one neither takes.
const char* line_filter::convert_sized_lines(const char* p, const char* end)
{
    const size_t n = converter_.fixed_size();
    constexpr size_t room = field_converter::fixed_room;
    // Held here, not reached through this (as convert_fixed_lines holds
    // its converter), with whether each line goes out alone.
    const field_converter::line_path lines = converter_.sized_lines();
    if (lines.widest == 0)  // none: the fixed path's loop has stopped at a line it does not take
        return p;
    const bool line_buffered = out_.line_buffered();
    for (;;) {
        char* const start = out_.room(room);
        if (start == nullptr)
            return p;
        // Each line needs `room` bytes at most: the last starts by `last`;
        // a line that goes out alone, at the start.
        const char* const last = line_buffered ? start : start + (out_.available() - room);
        char* at = start;
        size_t done = 0;
        bool ended = false;  // at a line not taken, or the piece's end
        if (lines.narrowest == lines.widest) {
            // Texts read of one width (the target's have several): the
            // line feed is where it is or the line is not taken. As many
            // lines as the piece holds and the buffer has room for (each
            // in `room` bytes at most), counted first, as
            // convert_fixed_lines counts them.
            const size_t w = lines.widest;
            const size_t lines_in = static_cast<size_t>(end - p) / (w + 1);
            const size_t lines_out = 1 + static_cast<size_t>(last - start) / room;
            const char* const first = p;
            const char* const stop = p + std::min(lines_in, lines_out) * (w + 1);
            for (; p < stop; p += w + 1) {
                if (p[w] != '\n')
                    break;
                const size_t size = lines.convert(p, w, at);
                if (size == 0)
                    break;
                at[size] = '\n';
                at += size + 1;
            }
            done = static_cast<size_t>(p - first) / (w + 1);
            ended = p != stop || lines_in <= lines_out;
        } else {
            // A line of the fixed path's width is converted here by that
            // path too (for as little as in its own loop), so that a column
            // of widths that alternate does not go back and forth between
            // the two loops.
            const field_converter& converter = converter_;
            const size_t fixed_to = converter.fixed_size_to();
            // The line of width w converted: whether the next may be.
            const auto take = [&](size_t w) __attribute__((always_inline))
            {
                size_t size = 0;
                if (w == n) {
                    if (!converter.convert_fixed_field(p, at))
                        return false;
                    size = fixed_to;
                } else {
                    size = lines.convert(p, w, at);  // within fixed_room (whole_lines_)
                    if (size == 0)
                        return false;
                }
                at[size] = '\n';
                at += size + 1;
                p += w + 1;
                ++done;
                return true;
            };
            // The lines whose line feed is found at once (those that start
            // by end - at_once), then the piece's last few. Most lines are
            // as wide as the last: a line feed where its stood makes a line
            // so (or, where the line is shorter, a text with a line feed in
            // it, which no layout takes: the line then takes the general
            // path).
            const size_t at_once = lines.bytes_seen_at_once();
            bool more = true;
            size_t last_width = lines.widest;  // within at_once
            if (at_once <= static_cast<size_t>(end - p))
                for (const char* const seen = end - at_once; more && at <= last && p <= seen;) {
                    const size_t w = p[last_width] == '\n' ? last_width : lines.width_within(p);
                    more = take(w);
                    last_width = more ? w : last_width;
                }
            while (more && at <= last && p < end) {
                const size_t w = lines.width_of(p, end);
                more = w != 0 && take(w);
            }
            ended = at <= last;
        }
        out_.wrote(static_cast<size_t>(at - start));
        counter_.whole_lines(done);
        converted_ += done;
        if (done == 0)
            return p;
        out_.end_line();
        if (out_.error() != 0) {
            stopped_ = true;
            return p;
        }
        if (p == end || ended)
            return p;
    }
}

// Whole lines from p seen by sniff's sniffer, each as the field path
// would show it (without the CR of a CRLF ending, trimmed under --trim),
// until a line that path must judge (blank, too long to be a date text)
// or one the piece does not end; gives where that line begins. sniff
// writes nothing for a line.
const char* line_filter::sniff_whole_lines(const char* p, const char* end)
{
    sniffer* const sniff = converter_.sniffs();
    size_t done = 0;
    while (p < end && sniff != nullptr) {
        // Most lines are of the last one's shape: one is guessed to be as
        // long as it, and the sniffer, finding the shape, holds it to no
        // line feed within (a line ending in CR LF is left to the search).
        for (const size_t n = sniff->last_size(); n != 0 && static_cast<size_t>(end - p) > n && p[n] == '\n' &&
             p[n - 1] != '\r' && sniff->see_if_like_last(std::string_view(p, n));
             p += n + 1)
            ++done;
        if (p == end)
            break;
        const auto* const line_feed = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (line_feed == nullptr)
            break;
        std::string_view line(p, static_cast<size_t>(line_feed - p));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A blank line (most lines start with what is no blank) is the
        // field path's to judge.
        if (line.size() > field_cap || line.empty() ||
            ((line[0] == ' ' || line[0] == '\t') && line.find_first_not_of(" \t") == std::string_view::npos))
            break;
        sniff->see(settings_.trim ? datelib::front::trimmed(line) : line);
        p = line_feed + 1;
        ++done;
    }
    counter_.whole_lines(done);
    converted_ += done;
    return p;
}

void line_filter::start_record()
{
    record_.started = true;
    record_.line = counter_.line();
    record_.number = counter_.records() + 1;
    record_.mark = out_.mark();
    record_.header = counter_.records() < settings_.header;
    record_.failed = false;
    record_.nonblank = 0;
    record_.field_index = 1;
    record_.listed.restart(file_.active);
    record_.head.clear();
    record_.appended.clear();
    record_.pair_values[0].reset();
    record_.pair_values[1].reset();
    record_.pairs_seen = 0;
}

void line_filter::start_field()
{
    field_.open = true;
    field_.target = !record_.header && file_.usable && (!split_ || record_.listed.contains(record_.field_index));
    field_.name = record_.header && by_name_ && counter_.records() == 0;  // the names of the columns
    field_.name_too_long = false;
    field_.name_bytes.clear();
    field_.spilled = false;
    field_.line = counter_.line();
    splitter_.start_field();
    field_.raw.clear();
    field_.start.clear();
    field_.first = {};
}

// What a record with too few fields needs of its bytes: its start, for the
// message, and whether it is blank.
void line_filter::record_bytes(const char* data, size_t size) noexcept
{
    if (!split_)
        return;
    record_.head.add(data, size);
    for (size_t i = 0; i < size && record_.nonblank < 3; ++i)
        record_.nonblank += is_blank(data[i]) ? 0 : 1;
}

// The bytes of the field at hand.
void line_filter::field_bytes(const char* data, size_t size)
{
    if (size == 0)
        return;
    record_bytes(data, size);
    if (!field_.target) {
        // Under --csv, its first bytes, for a message about its quoting:
        // where they stand while the piece is at hand, copied only if the
        // field goes on into the next piece.
        if (settings_.csv) {
            if (field_.first.data() == nullptr && field_.start.total == 0)
                field_.first = std::string_view(data, size);
            else
                field_.start.add(data, size);
        }
        if (field_.name && !field_.name_too_long) {
            field_.name_too_long = field_.name_bytes.size() + size > name_cap_;
            if (field_.name_too_long)
                field_.name_bytes.clear();
            else
                field_.name_bytes.append(data, size);
        }
        emit(data, size);
        return;
    }
    if (!field_.spilled && field_.raw.total + size > raw_cap) {
        // Too long to keep: what was kept goes out, and from now on the
        // field's bytes go out as they come. Such a field is never
        // converted, so it is written back unchanged either way.
        emit(field_.raw.bytes, field_.raw.kept);
        field_.spilled = true;
    }
    field_.raw.add(data, size);  // the start is still kept, for the message
    if (field_.spilled)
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
    field_.open = false;
    if (!field_.target && !field_.name && how == ending::delimiter) {  // passed through: nothing to look at
        next_field();
        return;
    }
    // At the end of the input, a quote left open or a CR after the closing
    // quote makes the field malformed: it is taken as it stands. A quote
    // left open is said, at the line where it opened; the field, which
    // holds the rest of the input, goes out unchanged.
    if (how == ending::none)
        splitter_.end_of_input();
    const bool unterminated = how == ending::none && splitter_.unterminated();
    // A CR before the line feed belongs to the line's ending. A field that
    // went out has it held back; a kept one holds it last.
    const std::string_view kept = field_.direct.data() != nullptr ? field_.direct : field_.raw.view();
    const bool crlf_kept =
        how == ending::line_feed && field_.target && !field_.spilled && !kept.empty() && kept.back() == '\r';
    const bool crlf = crlf_kept || (how == ending::line_feed && pending_cr_);
    const std::string_view raw = kept.substr(0, kept.size() - (crlf_kept ? 1 : 0));
    // Blank: the value is nothing but spaces and tabs. The CR of the ending
    // was counted with the field's bytes, but after a closing quote; a
    // malformed quoted field is taken as it stands, quotes and all.
    const bool blank = splitter_.nonblank() - (crlf && !splitter_.cr_after_quote() ? 1 : 0) <= 0 &&
        !(splitter_.quoted() && splitter_.malformed());

    if (field_.target) {
        rewrite_target(raw, blank, unterminated);
        if (stopped_)
            return;
        pending_cr_ = pending_cr_ || crlf_kept;
    }

    if (field_.name && !unterminated)
        match_name(how);
    if (!field_.target && unterminated) {
        const std::string_view start =
            field_.first.data() != nullptr ? field_.first.substr(0, field_cap) : field_.start.view();
        const size_t total = field_.first.data() != nullptr ? field_.first.size() : field_.start.total;
        failed_at(field_.line, start, total > field_cap, unterminated_why);
        if (stopped_)
            return;
    }

    if (how == ending::delimiter) {
        next_field();
        return;
    }
    end_record(how);
}

// A field worked on, at its end: its value read out of its quoting, then
// converted (or, for diff across two fields, kept for the record's end)
// and written in its place or appended, or, where it cannot be, written
// back as it was and said.
void line_filter::rewrite_target(std::string_view raw, bool blank, bool unterminated)
{
    // The value: a well-formed quoted field without its quotes, and
    // each doubled quote as one; any other field as it stands.
    const bool well_quoted = splitter_.well_quoted();
    std::string_view value = raw;
    if (well_quoted) {
        // Between the quotes; of a field too long to keep, its start.
        const size_t end = field_.spilled ? raw.size() : raw.size() - 1;
        field_.value.clear();
        for (size_t i = 1; i < end; ++i) {
            field_.value += raw[i];
            i += raw[i] == '"' ? 1 : 0;  // the second of a doubled quote
        }
        value = field_.value;
    }
    const bool too_long = field_.spilled || value.size() > field_cap;
    if (!field_.spilled && (pair_ || settings_.append))
        out_.write(raw);
    if (unterminated) {
        failed_at(field_.line, value.substr(0, field_cap), too_long, unterminated_why);
        if (settings_.append && !pair_)  // diff's pair appends once, at the end
            record_.appended += settings_.delimiter;
        record_.pairs_seen += pair_ ? 1 : 0;
        if (!field_.spilled && !(pair_ || settings_.append))
            out_.write(raw);
    } else if (pair_) {
        // diff across two fields: the dates are read at the record's
        // end, each in the place of its field, a blank one left empty.
        std::optional<std::string>& slot = record_.pair_values[record_.pairs_seen++ == 0 ? 0 : 1];
        if (too_long)
            failed(value.substr(0, field_cap), true, "too long");
        else if (!(blank && converter_.passes_blank()))
            slot = std::string(value);
    } else {
        // What becomes of the field: converted, passed as it is (a
        // missing value, or the rest of a record under abort), or
        // failed, and then why.
        enum class fate : uint8_t { converted, passed, failed };
        char converted[field_converter::out_size];
        size_t converted_size = 0;
        const bool passes = (blank && converter_.passes_blank()) || stop_at_line_end_;
        const char* why = nullptr;
        // sniff counts a value too long to be a date text as one no
        // picture reads.
        if (!passes)
            why = too_long && settings_.what != command::sniff ? "too long"
                                                               : converter_.convert(value, converted, converted_size);
        const fate f = passes ? fate::passed : why == nullptr ? fate::converted : fate::failed;
        const std::string_view result(converted, converted_size);
        if (settings_.append) {
            record_.appended += settings_.delimiter;
            if (f == fate::converted)
                append_value(record_.appended, result, false, may_need_quotes_);
        } else if (f != fate::converted) {
            if (!field_.spilled)
                out_.write(raw);
        } else {
            field_.written.clear();  // not value's scratch: value may still stand there
            append_value(field_.written, result, well_quoted, may_need_quotes_);
            out_.write(field_.written);
        }
        if (f == fate::failed) {
            failed(value.substr(0, field_cap), too_long, why);
            // Counted for the summary where blanks around it alone fail it.
            if (!too_long && converter_.reads_trimmed(value))
                report_.would_read_trimmed();
        }
        if (f == fate::converted)
            ++converted_;
        else if (f == fate::failed && !stopped_)
            look_for_hint(value, why);
    }
}

// The delimiter after a field, and the next field's number.
void line_filter::next_field()
{
    if (pending_cr_) {  // a CR inside the line is the field's
        out_.put('\r');
        pending_cr_ = false;
    }
    out_.put(settings_.delimiter);
    record_bytes(&settings_.delimiter, 1);
    ++record_.field_index;
}

// A written value: under --csv quoted, its quotes doubled, when it was or
// when it holds the delimiter, a quote, CR or LF (RFC 4180); as it is
// otherwise (the command line has refused a delimiter it could hold).
void line_filter::append_value(std::string& to, std::string_view value, bool was_quoted, bool may_hold) const
{
    bool special = false;
    if (may_hold)
        for (const char c : value)
            special = special || c == settings_.delimiter || c == '"' || c == '\r' || c == '\n';
    const bool quote = settings_.csv && (was_quoted || special);
    if (!quote) {
        to += value;
        return;
    }
    to += '"';
    for (const char c : value) {
        if (c == '"')
            to += '"';
        to += c;
    }
    to += '"';
}

void line_filter::end_record(ending how)
{
    if (record_.header) {
        if (by_name_ && counter_.records() == 0)
            resolve_names();
    } else if (file_.usable && split_) {
        // Fewer fields than -f lists. A record of nothing but spaces and
        // tabs is a missing record, as a blank field is a missing value.
        const size_t missing = file_.active.first_required_from(record_.field_index + 1);
        const bool blank = record_.nonblank - (how == ending::line_feed && pending_cr_ ? 1 : 0) <= 0;
        if (missing != SIZE_MAX && !(blank && converter_.passes_blank())) {
            no_field_ = "no field " + std::to_string(missing);
            const size_t size = record_.head.total - (pending_cr_ && how == ending::line_feed ? 1 : 0);
            failed(record_.head.view().substr(0, std::min(record_.head.kept, size)), size > field_cap, no_field_);
            if (stopped_)
                return;
        }
        if (pair_) {
            char days[field_converter::out_size];
            size_t days_size = 0;
            record_.appended += settings_.delimiter;
            // Each date that is there is read, whatever its partner holds,
            // so that a bad one beside a blank one is said; the count is
            // written only when both read.
            bool both = true;
            for (const std::optional<std::string>& value : record_.pair_values) {
                if (!value)
                    both = false;
                else if (const char* why = converter_.check(*value)) {
                    failed(*value, false, why);
                    both = false;
                }
                if (stopped_)
                    return;
            }
            size_t which = 0;
            if (both &&
                converter_.diff(*record_.pair_values[0], *record_.pair_values[1], days, days_size, which) == nullptr)
                record_.appended.append(days, days_size);
            if (stopped_)
                return;
        }
    }
    // The first header record gains the name of the column --append adds.
    if (record_.header && counter_.records() == 0 && !settings_.append_name.empty()) {
        record_.appended += settings_.delimiter;
        append_value(record_.appended, settings_.append_name, false, true);
    }
    // A CR at the end of a line without a line feed is the field's.
    if (how == ending::none && pending_cr_) {
        out_.put('\r');
        pending_cr_ = false;
    }
    if (!stop_at_line_end_)
        out_.write(record_.appended);
    if (how == ending::line_feed) {
        if (pending_cr_)
            out_.put('\r');
        out_.put('\n');
    }
    counter_.end_record(how == ending::line_feed);
    pending_cr_ = false;
    record_.started = false;
    out_.end_line();
    if (stop_at_line_end_)
        stopped_ = true;
}

// The first header record has been read: the columns -f names are those of
// these names. A name not there makes the file a file error; it passes
// through unchanged.
// A field of the first header record: the column of each name -f gives
// that it is, whole, and not yet seen earlier in the record.
void line_filter::match_name(ending how)
{
    // The names as a message lists them: escaped, at most a line's worth.
    constexpr size_t header_shown = 160;
    const auto list = [&](std::string_view name, bool cut) {
        std::string& h = file_.header;
        if (h.size() > header_shown)
            return;
        const std::string q = quoted(name, cut);
        h += (h.empty() ? "" : ", ") + q.substr(1, q.size() - 2);
        if (h.size() > header_shown)
            h = h.substr(0, header_shown) + "...";
    };
    if (field_.name_too_long) {
        list("", true);
        return;
    }
    std::string_view raw = field_.name_bytes;
    if (how == ending::line_feed && !raw.empty() && raw.back() == '\r')  // the CR of CR LF
        raw.remove_suffix(1);
    std::string_view value = raw;
    if (splitter_.well_quoted()) {
        field_.value.clear();
        for (size_t i = 1; i + 1 < raw.size(); ++i) {
            field_.value += raw[i];
            i += raw[i] == '"' ? 1 : 0;  // the second of a doubled quote
        }
        value = field_.value;
    }
    list(value, false);
    const auto found = names_.find(value);
    if (found == names_.end())
        return;
    for (const size_t k : found->second) {
        if (file_.columns[k] == 0)
            file_.columns[k] = record_.field_index;
        else if (file_.twice.empty())
            file_.twice = value;
    }
}

// A name the header holds twice names no one column: the file passes
// unchanged, as for a name it lacks.
void line_filter::resolve_names()
{
    std::string missing;
    std::optional<field_list> resolved = settings_.fields.resolve(file_.columns, missing);
    if (resolved && file_.twice.empty()) {
        file_.active = std::move(*resolved);
        return;
    }
    file_.usable = false;
    if (!file_.twice.empty())
        report_.file_error(file_.name + ": the header has more than one column " + quoted(file_.twice) +
            "; the file passes unchanged");
    else
        report_.file_error(file_.name + ": no column " + quoted(missing) + "; the header has: " + file_.header +
            "; the file passes unchanged");
}

void line_filter::failed(std::string_view text, bool cut, std::string_view why)
{
    failed_at(record_.line, text, cut, why);
}

// A failure of the record at hand, said at `line`.
void line_filter::failed_at(uint64_t line, std::string_view text, bool cut, std::string_view why)
{
    if (stop_at_line_end_)
        return;  // under abort, the rest of the record goes out as it came
    report_.line_failed(file_.name, line, text, cut, why, converter_.kind_of(why), !record_.failed);
    report_.rejected(file_.name, record_.number, record_.field_index, text, cut, why);
    record_.failed = true;
    if (settings_.invalid != invalid_mode::abort)
        return;
    // Stop before this record: withdraw what of it is still in the buffer.
    // A record so long that part of it has already been written is
    // completed unchanged instead, so that the output never ends in part of
    // a record.
    if (out_.withdraw(record_.mark)) {
        stopped_ = true;
        pending_cr_ = false;
    } else {
        stop_at_line_end_ = true;
    }
}

// After the first `hint_after` failures of a run in which nothing has
// converted, all of them texts not laid out as the picture read: the
// picture of the same shape that reads them all, once, if there is one.
void line_filter::look_for_hint(std::string_view value, const char* why)
{
    constexpr size_t hint_after = 20;
    if (!settings_.hints || settings_.lenient() || failures_ >= hint_after ||
        !(settings_.invalid == invalid_mode::fail || settings_.invalid == invalid_mode::warn))
        return;
    ++failures_;
    if (converter_.layout_failure(why))
        hint_texts_.emplace_back(value);
    if (failures_ < hint_after || converted_ > 0 || hint_texts_.size() < hint_after)
        return;
    if (const std::optional<std::string> p = datelib::front::picture_that_reads(
            settings_.conversion.from, settings_.conversion.two_digit_years, hint_texts_))
        report_.note("the first " + std::to_string(hint_after) + " texts are not laid out as " +
            std::string(settings_.conversion.from.text()) + ", but " + *p + " reads them all: did you mean " + *p +
            "?");
    hint_texts_.clear();
}

void line_filter::end_file()
{
    if (file_.bom_open && file_.bom_matched > 0 && !stopped_) {
        file_.bom_open = false;
        scan(bom, bom + file_.bom_matched);
    }
    file_.bom_open = false;
    // A record cut short by a stop is read too (under --invalid=abort, the
    // one that failed), whether it was cut before or by its end here.
    const bool open = record_.started;
    const uint64_t ended_before = counter_.records();
    if (record_.started && !stopped_) {
        // A last record without a terminator ends here; its output line
        // gets a line feed only if more input follows. After a delimiter
        // it ends in an empty field.
        if (!field_.open)
            start_field();
        finish_field(ending::none);
        owe_line_feed_ = !stopped_;
    }
    record_.started = false;
    field_.open = false;
    pending_cr_ = false;
    if (stop_at_line_end_)
        stopped_ = true;
    report_.records_read(counter_.records() + (open && counter_.records() == ended_before ? 1 : 0));
    check_output();
}

void line_filter::check_output()
{
    if (out_.error() != 0)
        stopped_ = true;
}

}  // namespace datepic
