// The years a two-digit year names: fixed (from a first year), or the
// hundred years up to or from a reference date.
#pragma once

#if __cplusplus < 202002L
#error "datelib's C++ headers need C++20 (-std=c++20); C programs use <datelib/datelib.h>"
#endif

#include <chrono>
#include <cstdint>

namespace datelib {

// The first year a two-digit year names: YY is one of `first` to
// first + 99. 1980 is the library's window (80-99 are 1980-1999, 00-79
// 2000-2079).
inline constexpr int default_window = 1980;

// The years a two-digit year names. Every reader and writer of a two-digit
// year takes one. Of three kinds:
//  - fixed (the default, 1980): YY is the one year of first() to
//    first() + 99 that ends in those digits; valid() when first() lies in
//    [1, 9900], so that each year is one of the calendar's 1 to 9999;
//  - past(reference): YY names the latest year that puts the date on or
//    before the reference date (birth dates, transactions);
//  - future(reference): the earliest that puts it on or after the
//    reference date (expiry and due dates);
//    valid() when the reference lies in the years 100 to 9899.
// The year is chosen from the year's digits, month and day; the calendar
// then judges the date (29 February of a year the rule picks that is no
// leap year is not a calendar date). A function given a window that is not
// valid() fails with failure::invalid_argument.
class window {
public:
    enum class kind : uint8_t { fixed, past, future };

    constexpr window() noexcept = default;  // the library's: 1980 to 2079
    // From its first year, so that a year stands for its window:
    // read_date(text, p, 1930) reads two-digit years as 1930 to 2029.
    constexpr window(int first) noexcept  // NOLINT(google-explicit-constructor)
        : first_(first)
    {
    }
    [[nodiscard]] static constexpr window past(std::chrono::sys_days reference) noexcept
    {
        return {kind::past, reference};
    }
    [[nodiscard]] static constexpr window future(std::chrono::sys_days reference) noexcept
    {
        return {kind::future, reference};
    }

    [[nodiscard]] constexpr kind type() const noexcept { return kind_; }
    [[nodiscard]] constexpr std::chrono::sys_days reference() const noexcept
    {
        return std::chrono::sys_days(std::chrono::days(static_cast<std::chrono::days::rep>(reference_)));
    }
    [[nodiscard]] constexpr bool valid() const noexcept
    {
        if (kind_ == kind::fixed)
            return first_ >= 1 && first_ <= 9900;
        // Years 100 to 9899: days -616,000 to 2,896,000 or so, checked as days
        // first so that no far count reaches the calendar.
        if (reference_ < -1000000 || reference_ > 3000000)
            return false;
        const int y = static_cast<int>(std::chrono::year_month_day(reference()).year());
        return y >= 100 && y <= 9899;
    }

    // For a fixed window: its first and last year, whether a year is one of
    // them, and the year yy names (yy in [0, 99] gives a year of the window;
    // a number outside, which the lenient reading's fields can give, is
    // carried the same way: first() % 100 splits the numbers into those of
    // the window's first century and those of the century after, so that
    // under 1980's -1 is 1999 and 230 is 2130), and its century.
    [[nodiscard]] constexpr int first() const noexcept { return first_; }
    [[nodiscard]] constexpr int last() const noexcept { return first_ + 99; }
    [[nodiscard]] constexpr bool holds(int64_t year) const noexcept { return year >= first_ && year <= first_ + 99; }
    [[nodiscard]] constexpr int year_of(int yy) const noexcept
    {
        return first_ - first_ % 100 + (yy < first_ % 100 ? 100 : 0) + yy;
    }
    [[nodiscard]] constexpr int century_of(int yy) const noexcept { return first_ / 100 + (yy < first_ % 100 ? 1 : 0); }

    // For any valid window: the year two digits yy (in [0, 99]) name in a
    // date of that month (1 to 12) and day.
    [[nodiscard]] constexpr int year_of(int yy, unsigned month, unsigned day) const noexcept
    {
        if (kind_ == kind::fixed)
            return year_of(yy);
        const std::chrono::year_month_day r(reference());
        const int ry = static_cast<int>(r.year());
        const auto after = [&] {  // the date lies after the reference within its year
            return month > static_cast<unsigned>(r.month()) ||
                (month == static_cast<unsigned>(r.month()) && day > static_cast<unsigned>(r.day()));
        };
        const auto before = [&] {
            return month < static_cast<unsigned>(r.month()) ||
                (month == static_cast<unsigned>(r.month()) && day < static_cast<unsigned>(r.day()));
        };
        if (kind_ == kind::past) {
            const int y = ry - ((ry - yy) % 100 + 100) % 100;  // the latest year ending in yy, up to ry
            return y == ry && after() ? y - 100 : y;
        }
        const int y = ry + ((yy - ry) % 100 + 100) % 100;  // the earliest from ry
        return y == ry && before() ? y + 100 : y;
    }

    friend constexpr bool operator==(const window&, const window&) = default;

private:
    constexpr window(kind k, std::chrono::sys_days reference) noexcept
        : kind_(k)
        , reference_(reference.time_since_epoch().count())
    {
    }

    int first_ = default_window;
    kind kind_ = kind::fixed;
    int64_t reference_ = 0;  // of past and future: the reference date, as days from 1970-01-01
};

}  // namespace datelib
