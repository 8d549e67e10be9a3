#include "stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace datepic {

// ---- output ----

output::output(int fd, size_t capacity)
    : fd_(fd)
    , buffer_(capacity)
{
}

output::~output() { flush(); }

void output::flush()
{
    size_t done = 0;
    while (done < used_ && !failed_) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            failed_ = true;
        else
            done += static_cast<size_t>(n);
    }
    used_ = 0;
}

void output::write_slow(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (used_ == buffer_.size())
            flush();
        const size_t n = std::min(bytes.size(), buffer_.size() - used_);
        bytes.copy(buffer_.data() + used_, n);
        used_ += n;
        bytes.remove_prefix(n);
    }
}

// ---- reporter ----

namespace {

// The text as a quoted string: printable ASCII as it is, anything else
// (control characters, bytes above 127) as \xNN, so that a message cannot
// carry terminal controls.
std::string quoted(std::string_view text, bool cut)
{
    std::string q = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            q += '\\';
            q += c;
        } else if (u >= 0x20 && u < 0x7f) {
            q += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            q += hex;
        }
    }
    if (cut)
        q += "...";
    return q + "\"";
}

}  // namespace

bool reporter::take() { return ++failures_ <= shown; }

void reporter::line_failed(
    std::string_view file, uint64_t line, std::string_view text, bool cut, std::string_view reason)
{
    if (!take())
        return;
    std::fprintf(stderr, "datepic: %.*s:%llu: %s: %.*s\n", static_cast<int>(file.size()), file.data(),
        static_cast<unsigned long long>(line), quoted(text, cut).c_str(), static_cast<int>(reason.size()),
        reason.data());
}

void reporter::missing_field(std::string_view file, uint64_t line, size_t field)
{
    if (!take())
        return;
    std::fprintf(stderr, "datepic: %.*s:%llu: no field %zu\n", static_cast<int>(file.size()), file.data(),
        static_cast<unsigned long long>(line), field);
}

void reporter::error(const std::string& message)
{
    ++failures_;
    std::fprintf(stderr, "datepic: %s\n", message.c_str());
}

void reporter::finish()
{
    if (failures_ > shown)
        std::fprintf(
            stderr, "datepic: %llu more failed lines not shown\n", static_cast<unsigned long long>(failures_ - shown));
}

// ---- line_filter ----

line_filter::line_filter(const settings& s, const converter& c, output& out, reporter& report)
    : settings_(s)
    , converter_(c)
    , out_(out)
    , report_(report)
    , state_(s.field > 1 ? state::before : state::target)
{
}

void line_filter::start_file(std::string_view name)
{
    file_ = name == "-" ? "(standard input)" : std::string(name);
    line_ = 1;
}

void line_filter::keep(const char* data, size_t size)
{
    if (size == 0)
        return;
    if (field_size_ < field_cap) {
        const size_t n = std::min(size, field_cap - field_size_);
        std::memcpy(field_ + field_size_, data, n);
        field_size_ += n;
    }
    field_total_ += size;
    field_last_ = data[size - 1];
}

void line_filter::feed(const char* data, size_t size)
{
    const char* p = data;
    const char* const end = data + size;
    const bool split = settings_.field > 0;
    // The next line feed, or (when fields are split) delimiter, from p on.
    const auto next_stop = [&](bool with_delimiter) {
        const auto* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* limit = nl != nullptr ? nl : end;
        if (with_delimiter) {
            const auto* d =
                static_cast<const char*>(std::memchr(p, settings_.delimiter, static_cast<size_t>(limit - p)));
            if (d != nullptr)
                return d;
        }
        return limit;
    };

    while (p < end) {
        line_started_ = true;
        switch (state_) {
        case state::before: {
            const char* stop = next_stop(true);
            out_.write({p, static_cast<size_t>(stop - p)});
            if (stop == end)
                return;
            p = stop + 1;
            if (*stop == '\n') {
                // Too few fields: the line goes out as it came, and fails.
                out_.put('\n');
                report_.missing_field(file_, line_, settings_.field);
                end_line();
            } else {
                out_.put(settings_.delimiter);
                if (++field_index_ == settings_.field)
                    state_ = state::target;
            }
            break;
        }
        case state::target: {
            const char* stop = next_stop(split);
            const auto size = static_cast<size_t>(stop - p);
            if (stop != end && field_total_ == 0 && size > 0) {
                // The whole field is in this chunk: no copy.
                end_field({p, size}, size, p[size - 1], *stop == '\n');
            } else {
                keep(p, size);
                if (stop == end)
                    return;
                end_field({field_, field_size_}, field_total_, field_last_, *stop == '\n');
            }
            p = stop + 1;
            break;
        }
        case state::after: {
            const char* stop = next_stop(false);
            out_.write({p, static_cast<size_t>(stop - p)});
            if (stop == end)
                return;
            out_.put('\n');
            p = stop + 1;
            end_line();
            break;
        }
        }
    }
}

// The field is complete: write what it converts to. `kept` holds its first
// bytes (all of them unless total is larger), `last` its last byte. When the
// line ends with it, a CR before the line feed belongs to the line's ending,
// not to the field.
void line_filter::end_field(std::string_view kept, size_t total, char last, bool line_ends)
{
    const bool crlf = line_ends && total > 0 && last == '\r';
    if (crlf) {
        --total;
        if (kept.size() > total)
            kept = kept.substr(0, total);
    }
    write_converted(kept, total);
    if (line_ends) {
        if (crlf)
            out_.put('\r');
        out_.put('\n');
        end_line();
    } else {
        out_.put(settings_.delimiter);
        state_ = state::after;
    }
}

// Writes what the field converts to, or reports why it cannot be.
void line_filter::write_converted(std::string_view kept, size_t total)
{
    const bool cut = total > field_cap;
    const std::string_view field = cut ? kept.substr(0, field_cap) : kept;
    char converted[converter::out_size];
    size_t converted_size = 0;
    if (const char* why = converter_.convert(field, cut, converted, converted_size))
        report_.line_failed(file_, line_, field, cut, why);
    else
        out_.write({converted, converted_size});
}

void line_filter::end_line()
{
    ++line_;
    line_started_ = false;
    state_ = settings_.field > 1 ? state::before : state::target;
    field_index_ = 1;
    field_size_ = 0;
    field_total_ = 0;
    field_last_ = 0;
}

void line_filter::end_file()
{
    if (line_started_) {
        // A last line without a terminator: it ends here, and so does its
        // output line, without one either.
        switch (state_) {
        case state::before:
            report_.missing_field(file_, line_, settings_.field);
            break;
        case state::target:
            write_converted({field_, field_size_}, field_total_);
            break;
        case state::after:
            break;
        }
    }
    end_line();
    line_ = 1;
}

}  // namespace datepic
