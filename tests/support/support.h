// Helpers shared by the tests: a scoped TZ, captured standard output, and
// reference values taken from the C library rather than from datelib.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace datelib_test {

// Sets TZ (unsets it for nullptr) for the object's lifetime, then puts the
// previous value back.
class scoped_tz {
public:
    explicit scoped_tz(const char* value)
    {
        if (const char* old = std::getenv("TZ"))
            saved_ = old;
        set(value);
    }
    ~scoped_tz() { set(saved_ ? saved_->c_str() : nullptr); }
    scoped_tz(const scoped_tz&) = delete;
    scoped_tz& operator=(const scoped_tz&) = delete;

    static void set(const char* value)
    {
        if (value)
            setenv("TZ", value, 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

// Seconds of 00:00 UTC on y-m-d, from glibc's timegm (which carries
// out-of-range days and months the same way).
inline int64_t utc_midnight(int y, int m, int d)
{
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    return static_cast<int64_t>(timegm(&t));
}

// What f writes to standard output.
template <class F> std::string stdout_of(F&& f)
{
    ::testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

inline constexpr const char* message = "Invalid date picture.\r\n";

// The number of invalid-picture messages in out, which must hold nothing
// else.
inline int messages_in(const std::string& out)
{
    const std::string m = message;
    int n = 0;
    size_t at = 0;
    while (out.compare(at, m.size(), m) == 0) {
        ++n;
        at += m.size();
    }
    EXPECT_EQ(at, out.size()) << "unexpected output: " << out;
    return n;
}

}  // namespace datelib_test
