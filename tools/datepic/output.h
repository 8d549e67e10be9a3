// Where datepic's bytes go, and the buffer in front of standard output.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace datepic {

// A destination for bytes: a file descriptor, or memory in tests.
class sink {
public:
    virtual ~sink() = default;
    // Writes all of bytes; 0, or the errno of the write that failed.
    virtual int write(std::string_view bytes) noexcept = 0;
};

class fd_sink final : public sink {
public:
    explicit fd_sink(int fd)
        : fd_(fd)
    {
    }
    int write(std::string_view bytes) noexcept override;

private:
    int fd_;
};

// Bytes that go nowhere: the records sniff reads but does not write.
class null_sink final : public sink {
public:
    int write(std::string_view /*bytes*/) noexcept override { return 0; }
};

// Buffered writes to a sink. The first failed write is kept (its errno)
// and every later write is dropped: the caller stops at error() != 0.
class output {
public:
    output(sink& to, size_t capacity, bool line_buffered);
    ~output() { flush(); }
    output(const output&) = delete;
    output& operator=(const output&) = delete;

    void write(std::string_view bytes)
    {
        if (bytes.size() > buffer_.size() - used_) {
            write_slow(bytes);
        } else {
            bytes.copy(buffer_.data() + used_, bytes.size());
            used_ += bytes.size();
        }
    }
    void put(char c)
    {
        if (used_ == buffer_.size())
            flush();
        if (used_ < buffer_.size())
            buffer_[used_++] = c;
    }
    // Room for n bytes at the end of the buffer, flushing it first when
    // there is not, for a writer that fills them in place and then says
    // how many it wrote; nullptr when the buffer is smaller than n or a
    // write has failed.
    char* room(size_t n)
    {
        if (buffer_.size() - used_ < n)
            flush();
        if (error_ != 0 || buffer_.size() - used_ < n)
            return nullptr;
        return buffer_.data() + used_;
    }
    void wrote(size_t n) { used_ += n; }
    // The room left at the end of the buffer.
    [[nodiscard]] size_t available() const { return buffer_.size() - used_; }
    // A line is complete: out it goes, when line-buffered.
    void end_line()
    {
        if (line_buffered_)
            flush();
    }
    [[nodiscard]] bool line_buffered() const { return line_buffered_; }
    void flush();

    // Bytes accepted so far.
    [[nodiscard]] uint64_t mark() const { return flushed_ + used_; }
    // Drops the bytes accepted after `mark`; false when some of them have
    // already been written.
    bool withdraw(uint64_t mark);

    [[nodiscard]] int error() const { return error_; }

private:
    void write_slow(std::string_view bytes);

    sink& sink_;
    std::vector<char> buffer_;
    size_t used_ = 0;
    uint64_t flushed_ = 0;  // bytes handed to the sink (or dropped after an error)
    int error_ = 0;
    bool line_buffered_;
};

}  // namespace datepic
