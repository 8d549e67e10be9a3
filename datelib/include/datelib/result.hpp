// Why a call gave no value, and which step failed: the results of the
// strict readers and writers, of zone_rules::make and of the converter.
#pragma once

#if __cplusplus < 202002L
#error "datelib's C++ headers need C++20 (-std=c++20); C programs use <datelib/datelib.h>"
#endif

#include <cstdint>

namespace datelib {

// Why a conversion gave no date.
enum class failure : uint8_t {
    none,
    not_a_date_text,      // 10 or more characters: date_to_time's limit
    not_laid_out,         // not laid out as the picture
    not_a_calendar_date,  // a month or day that does not exist, or a time of day past 23:59:59
    no_time_value,        // the date's local midnight lies outside the span
    outside_years,        // a year the picture cannot hold (or the window)
    blank,                // empty, or only spaces and tabs: a missing value (converter, strict reading)
    invalid_argument,     // an argument outside its documented range (a window, a zone, a size)
    ambiguous,            // two of several pictures read it as different dates (converter)
    no_picture,           // none of several pictures reads it (converter)
    not_a_local_time,     // a time of day the change to daylight saving skips (converter)
    not_a_whole_day,      // a day number with a fraction, where only a date is wanted (EXCEL)
    outside_span,         // a time value outside 0 to 2147483647 (converter::from_time)
    not_that_weekday,     // a weekday name (DY, DAY) that is not the date's; the result holds the date
    offset_in_minutes,    // a UTC offset of hours and minutes, where the picture writes hours (TZH)
};

// Of a conversion that reads and then writes: the step that failed.
enum class step : uint8_t {
    read,   // the text (or value) given did not read
    write,  // it read, but the target picture cannot hold what it names
};

// A value, or the reason there is none, and of a failure of the
// converter's calls that write, whether the reading or the writing failed
// (`at` says nothing of a success).
template <class T> struct result {
    T value{};
    failure why = failure::none;
    step at = step::read;

    constexpr explicit operator bool() const noexcept { return why == failure::none; }
    constexpr const T& operator*() const noexcept { return value; }
    constexpr const T* operator->() const noexcept { return &value; }
};

}  // namespace datelib
