#include "picture/classic.h"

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

}  // namespace datelib
