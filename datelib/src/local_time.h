// The library's own local time: mktime and localtime with the rules of the
// two rule sets, in place of the C library's. The operations use
// local_midnight and local_day; mktime and localtime over std::tm are the
// same rules in the C library's shape, for the tests, the fuzz target and
// the benchmark, which compare them with glibc's. Nothing is kept between
// calls; results come back by value, so every function may be called from
// several threads at once.
//
// Time values span 0 to 2147483647 (1970-01-01 00:00:00 UTC to 2038-01-19
// 03:14:07 UTC) under both rule sets. -1 is outside the span and so always
// means failure.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

#include "dst_rule.h"

namespace datelib {

inline constexpr int64_t first_time_value = 0;
inline constexpr int64_t last_time_value = INT32_MAX;
inline constexpr int32_t no_time_value = -1;

// The time value of a moment given in seconds since 1970, or -1 outside the
// span.
constexpr int32_t to_time_value(int64_t seconds) noexcept
{
    return seconds >= first_time_value && seconds <= last_time_value ? static_cast<int32_t>(seconds) : no_time_value;
}

// The local time of day `days` (counted from 1970-01-01) at `seconds` after
// its midnight, as a time value; -1 outside the span. Rule set A decides
// daylight or standard time from the calendar and ignores is_dst; rule set B
// takes standard time when is_dst is 0, daylight time when it is positive,
// and decides from the calendar when it is negative. A time in the hour
// skipped in spring reads as standard time; one in the hour repeated in
// autumn as daylight time.
int32_t local_to_time(int64_t days, int64_t seconds, int is_dst, const zone& z, rule_set rules) noexcept;

// The time value of the start of local day `days`, as the reader takes it: a
// summer midnight is daylight time under rule set A and standard time under
// rule set B. -1 outside the span.
inline int32_t local_midnight(int64_t days, const zone& z, rule_set rules) noexcept
{
    return local_to_time(days, 0, 0, z, rules);
}

// Whether daylight saving is in force at time value t (seconds since 1970)
// in zone z.
bool in_dst(int64_t t, const zone& z) noexcept;

// mktime: the record's fields are carried into their neighbours (day 0 is
// the last day of the month before, month 12 January of the next year, 61
// minutes an hour and a minute) and the record is read as local time in the
// zone TZ names now. Returns -1 where the moment has no time value. The
// record is not changed.
int32_t mktime(const std::tm& record, rule_set rules) noexcept;
int32_t mktime(const std::tm& record, const zone& z, rule_set rules) noexcept;

// localtime: the local calendar record of t in the zone TZ names now, all
// nine standard fields set; nothing for a value outside the span.
std::optional<std::tm> localtime(int32_t t, rule_set rules) noexcept;
std::optional<std::tm> localtime(int32_t t, const zone& z) noexcept;

// The local date of t, without the rest of the record; nothing outside the
// span.
std::optional<int64_t> local_day(int32_t t, const zone& z) noexcept;

}  // namespace datelib
