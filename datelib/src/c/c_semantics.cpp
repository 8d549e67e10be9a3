// The C functions' rare paths: the invalid-picture message, and texts that
// are not laid out exactly as their picture.
#include "c/c_semantics.h"

#include <cstdio>

namespace datelib {

void report_invalid_picture(int times) noexcept
{
    // A message that cannot be printed changes nothing else, so its
    // failure is not reported in turn.
    for (int k = 0; k < times; ++k)
        (void)std::fputs("Invalid date picture.\r\n", stdout);
}

bool read_c_day_general(const char* text, const picture_layout& p, rule_set rules, int64_t& day) noexcept
{
    // A terminated text: its tenth byte is enough to refuse it.
    const std::optional<std::string_view> t = lenient_text(text, longest_date_text + 1);
    if (!t)
        return false;
    day = read_day_general(*t, p, rules);
    return true;
}

}  // namespace datelib
