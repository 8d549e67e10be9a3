/*
 * Builds each CSV record value by value through put(), which ends a value with a comma, or with a
 * line feed when it is the last. The first error is kept, and a file that did not open turns every
 * put() into a no-op.
 */
#include "rejects.h"

#include <cerrno>

namespace datepic {

rejects::rejects(const std::string& path)
    : out_(std::fopen(path.c_str(), "w"))
{
    if (out_ == nullptr) {
        error_ = errno;
        return;
    }
    for (const std::string_view name : {"file", "record", "field", "text"})
        put(name, false);
    put("reason", true);
}

rejects::~rejects()
{
    if (out_ != nullptr)
        (void)std::fclose(out_);
}

void rejects::put(std::string_view value, bool last)
{
    if (out_ == nullptr)
        return;
    // The value 1/2,"x" goes out as "1/2,""x""" and then its separator.
    const bool quoted = value.find_first_of(",\"\r\n") != std::string_view::npos;
    std::string s;
    s.reserve(value.size() + 3);
    if (quoted)
        s += '"';
    for (const char c : value) {
        if (c == '"')
            s += '"';
        s += c;
    }
    if (quoted)
        s += '"';
    s += last ? '\n' : ',';
    if (std::fwrite(s.data(), 1, s.size(), out_) != s.size() && error_ == 0)
        error_ = errno != 0 ? errno : EIO;
}

void rejects::add(
    std::string_view file, uint64_t record, uint64_t field, std::string_view text, bool cut, std::string_view reason)
{
    put(file, false);
    put(std::to_string(record), false);
    put(std::to_string(field), false);
    put(cut ? std::string(text) + "..." : std::string(text), false);
    put(reason, true);
}

int rejects::finish()
{
    if (out_ != nullptr) {
        // Closing writes what stdio still buffers, so a full disk may show only here.
        if (std::fclose(out_) != 0 && error_ == 0)
            error_ = errno != 0 ? errno : EIO;
        // Null keeps the destructor from closing the file twice.
        out_ = nullptr;
    }
    return error_;
}

}  // namespace datepic
