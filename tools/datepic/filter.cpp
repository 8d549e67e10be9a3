#include "filter.h"

#include <algorithm>
#include <cstring>

namespace datepic {

namespace {

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

}  // namespace

void line_filter::prefix::add(const char* data, size_t size) noexcept
{
    if (size == 0)
        return;
    if (kept < sizeof bytes) {
        const size_t n = std::min(size, sizeof bytes - kept);
        std::memcpy(bytes + kept, data, n);
        kept += n;
    }
    total += size;
    last = data[size - 1];
}

line_filter::line_filter(const settings& s, const converter& c, output& out, reporter& report)
    : settings_(s)
    , converter_(c)
    , out_(out)
    , report_(report)
    , first_state_(s.field > 1 ? state::before : state::target)
    , split_(s.field > 0)
    , no_field_("no field " + std::to_string(s.field))
    , state_(first_state_)
{
}

void line_filter::start_file(std::string_view name)
{
    file_ = name == "-" ? "(standard input)" : std::string(name);
    line_ = 1;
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
        line_mark_ = out_.mark();
    }
    const char* p = data;
    const char* const end = data + size;
    // The first LF at or after p (or end), searched for anew only once p
    // has passed it: every byte is scanned a bounded number of times, so
    // the time is linear however many delimiters a line holds.
    const char* lf = nullptr;
    const auto line_limit = [&] {
        if (lf == nullptr || lf < p) {
            const void* found = std::memchr(p, '\n', static_cast<size_t>(end - p));
            lf = found != nullptr ? static_cast<const char*>(found) : end;
        }
        return lf;
    };
    const auto delimiter_before = [&](const char* limit) {
        const void* found = std::memchr(p, settings_.delimiter, static_cast<size_t>(limit - p));
        return found != nullptr ? static_cast<const char*>(found) : limit;
    };

    while (p < end && !stopped_) {
        line_started_ = true;
        const char* const limit = line_limit();
        switch (state_) {
        case state::before: {
            const char* const stop = delimiter_before(limit);
            const auto n = static_cast<size_t>(stop - p);
            out_.write({p, n});
            head_.add(p, n);
            count_nonblank(head_nonblank_, p, stop - p + (stop == limit ? 0 : 1));
            if (stop == end) {
                p = end;
                break;
            }
            p = stop + 1;
            if (stop == limit) {
                // Too few fields: the line goes out as it came, and fails.
                out_.put('\n');
                missing_field(true);
                if (!stopped_)
                    end_line();
            } else {
                out_.put(settings_.delimiter);
                head_.add(stop, 1);
                if (++field_index_ == settings_.field)
                    state_ = state::target;
            }
            break;
        }
        case state::target: {
            const char* const stop = split_ ? delimiter_before(limit) : limit;
            const auto n = static_cast<size_t>(stop - p);
            if (stop == end) {
                take_field(p, n);
                p = end;
                break;
            }
            const ending how = stop == limit ? ending::line_feed : ending::delimiter;
            if (field_.total == 0 && n <= sizeof field_.bytes) {
                // The whole field lies in this piece: no copy.
                count_nonblank(nonblank_, p, static_cast<ptrdiff_t>(n));
                finish_field({p, n}, n, n > 0 ? p[n - 1] : '\0', how);
            } else {
                take_field(p, n);
                finish_field({field_.bytes, field_.kept}, field_.total, field_.last, how);
            }
            p = stop + 1;
            break;
        }
        case state::after: {
            out_.write({p, static_cast<size_t>(limit - p)});
            if (limit == end) {
                p = end;
                break;
            }
            out_.put('\n');
            p = limit + 1;
            end_line();
            break;
        }
        }
        check_output();
    }
}

void line_filter::count_nonblank(int& count, const char* data, ptrdiff_t size) noexcept
{
    for (ptrdiff_t i = 0; i < size && count < 2; ++i)
        count += is_blank(data[i]) ? 0 : 1;
}

void line_filter::take_field(const char* data, size_t size)
{
    if (size == 0)
        return;
    count_nonblank(nonblank_, data, static_cast<ptrdiff_t>(size));
    if (!spilled_ && field_.total + size > sizeof field_.bytes) {
        // Too long to keep: what was kept goes out, and from now on the
        // field's bytes go out as they come. Such a field is never
        // converted, so it is written back unchanged either way.
        out_.write({field_.bytes, field_.kept});
        spilled_ = true;
    }
    field_.add(data, size);  // the start is still kept, for the message
    if (spilled_)
        out_.write({data, size});
}

// The field is complete: `kept` holds its first bytes (all of them unless
// total is larger), `last` its last byte. When a line feed ends it, a CR
// before the line feed belongs to the line's ending, not to the field.
void line_filter::finish_field(std::string_view kept, size_t total, char last, ending how)
{
    const bool crlf = how == ending::line_feed && total > 0 && last == '\r';
    const size_t size = total - (crlf ? 1 : 0);
    const bool blank = nonblank_ - (crlf ? 1 : 0) <= 0;
    const std::string_view text = kept.substr(0, std::min(kept.size(), size));
    const bool passes = blank && converter_.passes_blank();

    if (spilled_) {
        if (!passes)
            failed(text, true, "too long");
    } else if (passes) {
        out_.write(text);
    } else if (size > field_cap) {
        out_.write(text);
        failed(text, true, "too long");
    } else {
        char converted[converter::out_size];
        size_t converted_size = 0;
        if (const char* why = converter_.convert(text, converted, converted_size)) {
            out_.write(text);
            failed(text, false, why);
        } else {
            out_.write({converted, converted_size});
        }
    }
    if (stopped_)
        return;

    // A spilled field has already written its CR.
    if (crlf && !spilled_)
        out_.put('\r');
    field_.clear();
    spilled_ = false;
    nonblank_ = 0;
    switch (how) {
    case ending::delimiter:
        out_.put(settings_.delimiter);
        state_ = state::after;
        break;
    case ending::line_feed:
        out_.put('\n');
        end_line();
        break;
    case ending::none:
        break;
    }
}

// The line has fewer fields than the one worked on. `terminated`: a line
// feed ended it, and a CR before that belongs to the ending. A line of
// nothing but spaces and tabs is a missing record, as a blank field is a
// missing value.
void line_filter::missing_field(bool terminated)
{
    const bool crlf = terminated && head_.total > 0 && head_.last == '\r';
    const size_t size = head_.total - (crlf ? 1 : 0);
    if (head_nonblank_ - (crlf ? 1 : 0) <= 0 && converter_.passes_blank())
        return;
    failed({head_.bytes, std::min(head_.kept, size)}, size > field_cap, no_field_.c_str());
}

void line_filter::failed(std::string_view text, bool cut, const char* why)
{
    report_.line_failed(file_, line_, text, cut, why);
    if (settings_.invalid != invalid_mode::abort)
        return;
    // Stop before this line: withdraw what of it is still in the buffer. A
    // line so long that part of it has already been written is completed
    // unchanged instead, so that the output never ends in part of a line.
    if (out_.withdraw(line_mark_))
        stopped_ = true;
    else
        stop_at_line_end_ = true;
}

// Ready for the next line: nothing of this one is kept.
void line_filter::reset_line() noexcept
{
    line_started_ = false;
    state_ = first_state_;
    field_index_ = 1;
    head_.clear();
    head_nonblank_ = 0;
    field_.clear();
    spilled_ = false;
    nonblank_ = 0;
}

void line_filter::end_line()
{
    ++line_;
    reset_line();
    out_.end_line();
    line_mark_ = out_.mark();
    if (stop_at_line_end_)
        stopped_ = true;
}

void line_filter::end_file()
{
    if (line_started_ && !stopped_) {
        // A last line without a terminator ends here; its output line gets
        // a line feed only if more input follows.
        switch (state_) {
        case state::before:
            missing_field(false);
            break;
        case state::target:
            finish_field({field_.bytes, field_.kept}, field_.total, field_.last, ending::none);
            break;
        case state::after:
            break;
        }
        owe_line_feed_ = !stopped_;
    }
    reset_line();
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
