// The library's local-time rules for any time of day, in the C library's
// std::tm shape: what the tests, the fuzz target and the benchmark compare
// with glibc's mktime and localtime_r, and with the library's own
// midnights and local days. Test support only; the libraries hold just the
// midnights and days they use (zone/local_time.h).
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

#include "zone/local_time.h"

namespace datelib {

// Whether daylight saving is in force at time value t (seconds since 1970)
// in zone z.
bool in_dst(int64_t t, const zone& z) noexcept;

// The local time of day `days` (counted from 1970-01-01) at `seconds` after
// its midnight, as a time value; -1 outside the span. Rule set A decides
// daylight or standard time from the calendar and ignores is_dst; rule set B
// takes standard time when is_dst is 0, daylight time when it is positive,
// and decides from the calendar when it is negative. A time in the hour
// skipped in spring reads as standard time; one in the hour repeated in
// autumn as daylight time.
int32_t local_to_time(int64_t days, int64_t seconds, int is_dst, const zone& z, rule_set rules) noexcept;

// As mktime: the record's fields are carried into their neighbours (day 0
// is the last day of the month before, month 12 January of the next year,
// 61 minutes an hour and a minute) and the record is read as local time in
// zone z, or the zone TZ names now. -1 where the moment has no time value.
int32_t tm_to_time(const std::tm& record, rule_set rules) noexcept;
int32_t tm_to_time(const std::tm& record, const zone& z, rule_set rules) noexcept;

// As localtime: the local calendar record of t, all nine standard fields
// set; nothing for a value outside the span.
std::optional<std::tm> time_to_tm(int32_t t, rule_set rules) noexcept;
std::optional<std::tm> time_to_tm(int32_t t, const zone& z) noexcept;

}  // namespace datelib
