#include "picture.h"

#include <cstdio>

namespace datelib {

const picture_layout* find_picture(std::string_view text) noexcept
{
    // string_view equality compares the lengths first, so a row of another
    // length costs one comparison.
    for (const picture_layout& p : pictures)
        if (p.text == text)
            return &p;
    return nullptr;
}

void report_invalid_picture() noexcept
{
    // A message that cannot be printed changes nothing else, so its
    // failure is not reported in turn.
    (void)std::fputs("Invalid date picture.\r\n", stdout);
}

}  // namespace datelib
