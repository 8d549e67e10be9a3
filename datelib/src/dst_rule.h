// The daylight-saving calendar rule: the window of a year. The zone itself
// and its TZ grammar (tz.cpp) are declared in <datelib/datelib.hpp>.
#pragma once

#include <datelib/datelib.hpp>

#include <cstdint>

namespace datelib {

// Daylight saving of one local year, as local standard seconds since
// 1970-01-01 00:00: it is in force on [begin, end). It begins at 02:00
// standard time on the first Sunday in April (the last Sunday in April up to
// 1986) and ends at 02:00 daylight time, 01:00 standard, on the last Sunday in
// October.
struct dst_window {
    int64_t begin;
    int64_t end;
};

dst_window dst_window_of(int64_t year) noexcept;

// Whether local standard seconds s fall in the daylight-saving window of
// their year.
bool in_dst_window(int64_t s) noexcept;

}  // namespace datelib
