// The C functions' rare paths: the invalid-picture message, and texts that
// are not laid out exactly as their picture.
#include "c_semantics.h"

#include <cstring>

namespace datelib {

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

void report_invalid_picture(int times) noexcept
{
    for (int k = 0; k < times; ++k)
        report_invalid_picture();
}

bool read_c_day_general(const char* text, const picture_layout& p, rule_set rules, int64_t& day) noexcept
{
    const std::optional<std::string_view> t = c_date_text(text);
    if (!t)
        return false;
    day = read_day_general(*t, p, rules);
    return true;
}

}  // namespace datelib
