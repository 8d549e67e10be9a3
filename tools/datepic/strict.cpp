/*
 * Walks a date text and its picture side by side, gathering year, month and day, then widens a
 * two-digit year and tests the date against the calendar; an early return leaves the status at
 * not_laid_out.
 */
#include "strict.h"

namespace datepic {

namespace {

constexpr int days_in_month(int year, int month) noexcept
{
    // Bit m-1 of 0xad5 is set for the months of 31 days.
    return month == 2 ? (datelib::is_leap(year) ? 29 : 28) : 30 + ((0xad5 >> (month - 1)) & 1);
}

}  // namespace

strict_date read_strict(std::string_view text, datelib::picture p) noexcept
{
    const std::string_view picture = datelib::picture_text(p);
    strict_date d;
    // Equal lengths keep text[i] in range below.
    if (text.size() != picture.size())
        return d;
    int year_digits = 0;
    for (size_t i = 0; i < picture.size(); ++i) {
        const char letter = picture[i];
        const char c = text[i];
        int* target = letter == 'Y' ? &d.year : letter == 'M' ? &d.month : letter == 'D' ? &d.day : nullptr;
        if (target == nullptr) {
            if (c != letter)
                return d;
            continue;
        }
        if (c < '0' || c > '9')
            return d;
        *target = *target * 10 + (c - '0');  // at most four digits: [0, 9999]
        year_digits += letter == 'Y' ? 1 : 0;
    }
    // So 79 becomes 2079 and 80 becomes 1980.
    if (year_digits == 2)
        d.year += d.year < 80 ? 2000 : 1900;
    // The month is tested first, so that the shift in days_in_month stays within 0 to 11.
    const bool real = d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= days_in_month(d.year, d.month);
    d.status = real ? strict_status::ok : strict_status::not_calendar_date;
    return d;
}

}  // namespace datepic
