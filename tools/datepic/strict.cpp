#include "strict.h"

#include <cstdint>

namespace datepic {

namespace {

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// The number made of the digits of text that stand under `letter` in the
// picture, left to right.
int digits_under(std::string_view text, std::string_view picture, char letter) noexcept
{
    int value = 0;
    for (size_t i = 0; i < picture.size(); ++i)
        if (picture[i] == letter)
            value = value * 10 + (text[i] - '0');
    return value;
}

int days_in_month(int64_t year, int month) noexcept
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return days[month - 1] + (month == 2 && datelib::is_leap(year) ? 1 : 0);
}

}  // namespace

bool laid_out_as(std::string_view text, datelib::picture p) noexcept
{
    const std::string_view picture = datelib::picture_text(p);
    if (text.size() != picture.size())
        return false;
    for (size_t i = 0; i < picture.size(); ++i)
        if (picture[i] == '/' ? text[i] != '/' : !is_digit(text[i]))
            return false;
    return true;
}

bool is_calendar_date(std::string_view text, datelib::picture p) noexcept
{
    const std::string_view picture = datelib::picture_text(p);
    const int month = digits_under(text, picture, 'M');
    const int day = digits_under(text, picture, 'D');
    int year = digits_under(text, picture, 'Y');
    if (picture.find("YYYY") == std::string_view::npos)
        year += year < 80 ? 2000 : 1900;
    return month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month);
}

}  // namespace datepic
