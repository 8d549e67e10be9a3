// The C functions' semantics: arguments as C callers pass them, the
// invalid-picture message, TZ read on every call.
#include <cstring>

#include "c_semantics.h"
#include "exact.h"
#include "local_time.h"
#include "tz.h"

namespace datelib {

namespace {

// The picture a C caller names, or nullptr after the invalid-picture
// message, said `reports` times: once for each read and write the
// operation would have made with it.
const picture_layout* recognise(const char* picture, int reports) noexcept
{
    const picture_layout* p = find_picture(picture);
    if (p == nullptr)
        for (int k = 0; k < reports; ++k)
            report_invalid_picture();
    return p;
}

// The day a C caller's date text gives in picture p; false for a null
// pointer or a text of 10 or more characters. A text laid out exactly as
// its picture is read in place, its terminator found on the way.
bool read_c_day(const char* text, const picture_layout& p, rule_set rules, int64_t& day) noexcept
{
    if (text == nullptr)
        return false;
    if (exact_day(text, p, day))
        return true;
    const std::optional<std::string_view> t = c_date_text(text);
    if (!t)
        return false;
    day = read_day_general(*t, p, rules);
    return true;
}

// The time value of a date text as date_to_time gives it, with the picture
// recognised and the zone read once by the caller.
int32_t read_text(const char* text, const picture_layout& p, const zone& z, rule_set rules) noexcept
{
    int64_t day = 0;
    return read_c_day(text, p, rules, day) ? local_midnight(day, z, rules) : no_time_value;
}

}  // namespace

std::optional<std::string_view> c_date_text(const char* text) noexcept
{
    if (text == nullptr)
        return std::nullopt;
    // A tenth character is enough to refuse a text, so none past it is read.
    const size_t length = strnlen(text, 10);
    if (length == 10)
        return std::nullopt;
    return std::string_view(text, length);
}

[[gnu::flatten]] int32_t date_to_time(const char* text, const char* picture, rule_set rules) noexcept
{
    const picture_layout* p = recognise(picture, 1);
    if (p == nullptr)
        return no_time_value;
    return read_text(text, *p, zone_now(rules), rules);
}

[[gnu::flatten]] int16_t time_to_date(char* out, int32_t t, const char* picture, rule_set rules) noexcept
{
    const picture_layout* p = recognise(picture, 1);
    if (p == nullptr || out == nullptr)
        return 1;
    return write_date(out, t, *p, zone_now(rules)) ? 0 : 1;
}

[[gnu::flatten]] int32_t date_diff_days(
    const char* first, const char* second, const char* picture, rule_set rules) noexcept
{
    // Each of the two reads reports an invalid picture.
    const picture_layout* p = recognise(picture, 2);
    if (p == nullptr)
        return 0;
    const zone z = zone_now(rules);
    return diff_days(read_text(first, *p, z, rules), read_text(second, *p, z, rules));
}

[[gnu::flatten]] int16_t date_add_days(
    char* out, const char* text, const char* picture, int32_t days, rule_set rules) noexcept
{
    // The read reports an invalid picture, and so does the write, which
    // then fails.
    const picture_layout* p = recognise(picture, 2);
    if (p == nullptr || out == nullptr)
        return 1;
    const zone z = zone_now(rules);
    // A text without a time value is not shifted, and the write then fails,
    // leaving out as it was.
    int64_t day = 0;
    if (!read_c_day(text, *p, rules, day))
        return 1;
    return add_to_day(out, day, days, *p, z, rules) ? 0 : 1;
}

int16_t is_leap_year(int16_t year) noexcept { return civil::is_leap(year) ? 1 : 0; }

}  // namespace datelib
