#include "civil.h"
#include "local_time.h"
#include "operations.h"

namespace datelib {

int32_t diff_days(int32_t a, int32_t b) noexcept
{
    if (a == no_time_value || b == no_time_value)
        return 0;
    // Both are local midnights, whose offsets from UTC differ by at most the
    // daylight-saving hour, so rounding to the nearest day gives the
    // calendar count. |b - a| < 2^31 keeps the result in 32 bits.
    return static_cast<int32_t>(civil::floor_div(int64_t{b} - int64_t{a} + 43200, 86400));
}

int32_t shift_days(int32_t t, int32_t days, const zone& z, rule_set rules) noexcept
{
    const std::optional<int64_t> day = local_day(t, z);
    if (!day)
        return no_time_value;
    return local_midnight(*day + days, z, rules);
}

namespace {

// The time value of a date text as date_to_time gives it, with the picture
// recognised and the zone read once by the caller.
int32_t read_text(const char* text, const picture_layout& p, const zone& z, rule_set rules) noexcept
{
    const std::optional<std::string_view> t = c_date_text(text);
    return t ? read_date(*t, p, z, rules) : no_time_value;
}

}  // namespace

int32_t date_diff_days(const char* first, const char* second, const char* picture, rule_set rules) noexcept
{
    const picture_layout* p = find_picture(picture);
    if (p == nullptr) {
        // Each of the two reads reports it.
        report_invalid_picture();
        report_invalid_picture();
        return 0;
    }
    const zone z = current_zone(rules);
    return diff_days(read_text(first, *p, z, rules), read_text(second, *p, z, rules));
}

int16_t date_add_days(char* out, const char* text, const char* picture, int32_t days, rule_set rules) noexcept
{
    const picture_layout* p = find_picture(picture);
    if (p == nullptr) {
        // The read reports it, and so does the write, which then fails.
        report_invalid_picture();
        report_invalid_picture();
        return 1;
    }
    if (out == nullptr)
        return 1;
    const zone z = current_zone(rules);
    // A text without a time value is not shifted; the shift and the write
    // fail in turn, leaving out as it was.
    const int32_t target = shift_days(read_text(text, *p, z, rules), days, z, rules);
    return write_date(out, target, *p, z) ? 0 : 1;
}

int16_t is_leap_year(int16_t year) noexcept { return civil::is_leap(year) ? 1 : 0; }

}  // namespace datelib
