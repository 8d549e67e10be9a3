/*
 * Gathers bytes in one buffer and passes them to a sink in order; after the first write error,
 * which is kept, later bytes are dropped.
 */
#include "output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace datepic {

int fd_sink::write(std::string_view bytes) noexcept
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;  // a write that makes no progress would loop forever
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// At least one byte of buffer, or write_slow would loop without progress.
output::output(sink& to, size_t capacity, bool line_buffered)
    : sink_(to)
    , buffer_(std::max<size_t>(capacity, 1))
    , line_buffered_(line_buffered)
{
}

void output::flush()
{
    if (used_ > 0 && error_ == 0)
        error_ = sink_.write({buffer_.data(), used_});
    // Counted even after an error, so marks still compare correctly.
    flushed_ += used_;
    used_ = 0;
}

void output::write_slow(std::string_view bytes)
{
    while (!bytes.empty() && error_ == 0) {
        // Flushing waits until more bytes need room, so a buffer just filled can still be
        // withdrawn.
        if (used_ == buffer_.size())
            flush();
        const size_t n = std::min(bytes.size(), buffer_.size() - used_);
        bytes.copy(buffer_.data() + used_, n);
        used_ += n;
        bytes.remove_prefix(n);
    }
}

bool output::withdraw(uint64_t mark)
{
    // With 100 bytes flushed and 50 held, mark 120 keeps 20; mark 90 is refused.
    if (mark < flushed_)
        return false;
    used_ = static_cast<size_t>(std::min<uint64_t>(used_, mark - flushed_));
    return true;
}

}  // namespace datepic
