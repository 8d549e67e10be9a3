// Writing dates at the fixed positions of the picture table.
#include <array>
#include <cstring>

#include "civil.h"
#include "core.h"
#include "local_time.h"

namespace datelib {

namespace {

// "00" to "99", two characters a number.
constexpr auto digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Two decimal digits of value, [0, 99].
void put2(char* at, int value) noexcept { std::memcpy(at, &digit_pairs[static_cast<size_t>(value) * 2], 2); }

}  // namespace

bool write_date(char* out, int32_t t, const picture_layout& p, const zone& z) noexcept
{
    const std::optional<int64_t> day = local_day(t, z);
    return day && write_day(out, *day, p);
}

bool write_day(char* out, int64_t day, const picture_layout& p) noexcept
{
    const civil::date d = civil::civil_from_days(day);
    // Four digits at most for the year: [1969, 2038] within the span.
    if (d.year < 0 || d.year > 9999)
        return false;
    write_civil(out, d, p);
    return true;
}

void write_civil(char* out, const civil::date& d, const picture_layout& p) noexcept
{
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
}

}  // namespace datelib
