#include <cstring>

#include "civil.h"
#include "local_time.h"
#include "operations.h"

namespace datelib {

namespace {

// Two decimal digits of value, [0, 99].
constexpr void put2(char* at, int value) noexcept
{
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

bool write_date(char* out, int32_t t, const picture_layout& p, const zone& z) noexcept
{
    const std::optional<int64_t> day = local_day(t, z);
    if (!day)
        return false;
    const civil::date d = civil::civil_from_days(*day);
    // Within the span the local year lies in [1969, 2038], so every number
    // has exactly the digits of its field.
    const auto year = static_cast<int>(d.year);

    // Success is settled before the first byte is written: out is either
    // left alone or filled whole. The picture's own text, terminator
    // included (the table's texts are literals), supplies the separators;
    // every digit is then written over it. Constant sizes keep the copy
    // inline.
    if (p.text.size() == 8)
        std::memcpy(out, p.text.data(), 9);
    else
        std::memcpy(out, p.text.data(), 7);
    if (p.century_at >= 0)
        put2(out + p.century_at, year / 100);
    put2(out + p.year_at, year % 100);
    put2(out + p.month_at, d.month);
    put2(out + p.day_at, d.day);
    return true;
}

int16_t time_to_date(char* out, int32_t t, const char* picture, rule_set rules) noexcept
{
    const picture_layout* p = find_picture(picture);
    if (p == nullptr) {
        report_invalid_picture();
        return 1;
    }
    if (out == nullptr)
        return 1;
    return write_date(out, t, *p, current_zone(rules)) ? 0 : 1;
}

}  // namespace datelib
