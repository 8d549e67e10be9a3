// Streaming lines through a converter: large buffers, one pass, and memory
// bounded whatever the length of a line. Bytes outside the field worked on
// go straight to the output; only the field itself is kept, up to a cap.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert.h"
#include "settings.h"

namespace datepic {

// Buffered writes to a file descriptor.
class output {
public:
    explicit output(int fd, size_t capacity = size_t{1} << 20);
    ~output();
    output(const output&) = delete;
    output& operator=(const output&) = delete;

    void write(std::string_view bytes)
    {
        if (bytes.size() > buffer_.size() - used_)
            write_slow(bytes);
        else {
            bytes.copy(buffer_.data() + used_, bytes.size());
            used_ += bytes.size();
        }
    }
    void put(char c)
    {
        if (used_ == buffer_.size())
            flush();
        buffer_[used_++] = c;
    }
    void flush();
    bool failed() const { return failed_; }

private:
    void write_slow(std::string_view bytes);

    int fd_;
    std::vector<char> buffer_;
    size_t used_ = 0;
    bool failed_ = false;
};

// Messages about lines that failed, on standard error: the first 20 in
// full, then only a count at the end.
class reporter {
public:
    static constexpr uint64_t shown = 20;

    void line_failed(std::string_view file, uint64_t line, std::string_view text, bool cut, std::string_view reason);
    void missing_field(std::string_view file, uint64_t line, size_t field);
    void error(const std::string& message);  // not a line's: always shown
    void finish();                           // the count of messages not shown
    uint64_t failures() const { return failures_; }

private:
    bool take();

    uint64_t failures_ = 0;
};

class line_filter {
public:
    // A field is kept up to this many bytes; a longer one cannot be a date
    // text, a time value or a year.
    static constexpr size_t field_cap = 64;

    line_filter(const settings& s, const converter& c, output& out, reporter& report);

    void start_file(std::string_view name);
    void feed(const char* data, size_t size);
    void end_file();  // ends a last line that has no terminator

private:
    enum class state { before, target, after };

    void end_field(std::string_view kept, size_t total, char last, bool line_ends);
    void write_converted(std::string_view kept, size_t total);
    void end_line();
    void keep(const char* data, size_t size);

    const settings& settings_;
    const converter& converter_;
    output& out_;
    reporter& report_;
    std::string file_;
    uint64_t line_ = 1;
    bool line_started_ = false;

    state state_;
    size_t field_index_ = 1;
    char field_[field_cap];
    size_t field_size_ = 0;   // bytes kept
    size_t field_total_ = 0;  // bytes seen
    char field_last_ = 0;     // the field's last byte, kept or not
};

}  // namespace datepic
