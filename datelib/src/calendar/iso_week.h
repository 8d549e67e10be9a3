// ISO 8601 week dates: a year of 52 or 53 weeks from the Monday of the week
// that holds its 4 January, each week Monday (1) to Sunday (7). Day counts
// are from 1970-01-01, as civil.h's.
#pragma once

#include <cstdint>

#include "calendar/civil.h"

namespace datelib::civil {

// 1 for Monday to 7 for Sunday.
constexpr int iso_weekday(int64_t z) noexcept { return (weekday(z) + 6) % 7 + 1; }

// The day count of the Monday that starts ISO year y's week 1.
constexpr int64_t first_iso_monday(int64_t y) noexcept
{
    const int64_t jan4 = days_from_civil(y, 1, 4);
    return jan4 - (iso_weekday(jan4) - 1);
}

// 52 or 53.
constexpr int iso_weeks_in(int64_t y) noexcept
{
    return static_cast<int>((first_iso_monday(y + 1) - first_iso_monday(y)) / 7);
}

struct iso_week_date {
    int64_t year;
    int week;  // [1, 53]
    int day;   // [1, 7]
};

// The ISO week date of day z, whose calendar year is y: one of y - 1, y and
// y + 1 (the days of late December and early January that belong to the
// neighbouring ISO year).
constexpr iso_week_date iso_week_of(int64_t z, int64_t y) noexcept
{
    if (z < first_iso_monday(y))
        y -= 1;
    else if (z >= first_iso_monday(y + 1))
        y += 1;
    return {y, static_cast<int>((z - first_iso_monday(y)) / 7) + 1, iso_weekday(z)};
}

// The day count of week `week`, day `day` of ISO year y, for a week in
// [1, iso_weeks_in(y)] and a day in [1, 7].
constexpr int64_t days_from_iso(int64_t y, int week, int day) noexcept
{
    return first_iso_monday(y) + int64_t{7} * (week - 1) + (day - 1);
}

static_assert(iso_weeks_in(2004) == 53 && iso_weeks_in(1999) == 52 && iso_weeks_in(2020) == 53);
static_assert(days_from_iso(2009, 1, 1) == days_from_civil(2008, 12, 29));
static_assert(iso_week_of(days_from_civil(2010, 1, 3), 2010).year == 2009);

}  // namespace datelib::civil
