// The C functions' semantics: arguments as C callers pass them, the
// invalid-picture message, TZ read on every call.
#include <cstring>

#include "c_semantics.h"
#include "local_time.h"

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

// The time value of a date text as date_to_time gives it, with the picture
// recognised and the zone read once by the caller.
int32_t read_text(const char* text, const picture_layout& p, const zone& z, rule_set rules) noexcept
{
    const std::optional<std::string_view> t = c_date_text(text);
    return t ? read_time_value(*t, p, z, rules) : no_time_value;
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

int32_t date_to_time(const char* text, const char* picture, rule_set rules) noexcept
{
    const picture_layout* p = recognise(picture, 1);
    if (p == nullptr)
        return no_time_value;
    return read_text(text, *p, current_zone(rules), rules);
}

int16_t time_to_date(char* out, int32_t t, const char* picture, rule_set rules) noexcept
{
    const picture_layout* p = recognise(picture, 1);
    if (p == nullptr || out == nullptr)
        return 1;
    return write_date(out, t, *p, current_zone(rules)) ? 0 : 1;
}

int32_t date_diff_days(const char* first, const char* second, const char* picture, rule_set rules) noexcept
{
    // Each of the two reads reports an invalid picture.
    const picture_layout* p = recognise(picture, 2);
    if (p == nullptr)
        return 0;
    const zone z = current_zone(rules);
    return diff_days(read_text(first, *p, z, rules), read_text(second, *p, z, rules));
}

int16_t date_add_days(char* out, const char* text, const char* picture, int32_t days, rule_set rules) noexcept
{
    // The read reports an invalid picture, and so does the write, which
    // then fails.
    const picture_layout* p = recognise(picture, 2);
    if (p == nullptr || out == nullptr)
        return 1;
    const zone z = current_zone(rules);
    // A text without a time value is not shifted; the shift and the write
    // fail in turn, leaving out as it was.
    const int32_t target = shift_days(read_text(text, *p, z, rules), days, z, rules);
    return write_date(out, target, *p, z) ? 0 : 1;
}

int16_t is_leap_year(int16_t year) noexcept { return civil::is_leap(year) ? 1 : 0; }

}  // namespace datelib
