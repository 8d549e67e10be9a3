#include "picture.h"

#include <cstdio>
#include <cstring>

namespace datelib {

const picture* find_picture(std::string_view text) noexcept
{
    // string_view equality compares the lengths first, so a row of another
    // length costs one comparison.
    for (const picture& p : pictures)
        if (p.text == text)
            return &p;
    return nullptr;
}

const picture* find_picture(const char* text) noexcept
{
    if (text == nullptr)
        return nullptr;
    // No picture is longer than 8 characters; a ninth is enough to refuse.
    return find_picture(std::string_view(text, strnlen(text, 9)));
}

void report_invalid_picture() noexcept
{
    // A message that cannot be printed changes nothing else, so its
    // failure is not reported in turn.
    (void)std::fputs("Invalid date picture.\r\n", stdout);
}

}  // namespace datelib
