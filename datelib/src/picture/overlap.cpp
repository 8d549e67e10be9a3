#include "picture/overlap.h"

#include <algorithm>
#include <cstddef>

#include "base/ascii.h"
#include "picture/tokens.h"

namespace datelib {

using enum token;

namespace {

// What a text holds at one position: a digit, a letter, or a literal.
struct slot {
    enum : uint8_t { digit, letter, literal } what;
    char c;  // of a literal
};

constexpr bool clash(slot a, slot b) noexcept
{
    if (a.what == slot::literal && b.what == slot::literal)
        return a.c != b.c;
    if (a.what == slot::literal || b.what == slot::literal) {
        const slot lit = a.what == slot::literal ? a : b;
        const slot other = a.what == slot::literal ? b : a;
        return other.what == slot::digit ? !is_digit(lit.c) : !is_letter(lit.c);
    }
    return a.what != b.what;
}

// A picture as the positions fixed from its start (up to its first token
// of one or two digits) and from its end, and the lengths of its texts.
struct shape {
    slot head[2 * date_picture::longest];
    size_t heads = 0;
    slot tail[2 * date_picture::longest];  // from the end
    size_t tails = 0;
    size_t least = 0;
    size_t most = 0;
    bool digits_only = false;  // a day number
    bool has_nondigit = false;

    explicit shape(const date_picture& p) noexcept
    {
        const std::string_view text = p.text();
        const token first = kind_at(p, 0);
        if (first == serial || first == serial_1904) {
            digits_only = true;
            least = 1;
            most = 7;
            return;
        }
        bool variable = false;
        for (size_t i = 0; i < text.size(); i += token_size(kind_at(p, i))) {
            const token k = kind_at(p, i);
            if (k == m || k == d) {
                variable = true;
                least += 1;
                most += 2;
                tails = 0;  // the tail starts after the last variable token
                continue;
            }
            // Names, clocks, week dates, fractions and offsets: of widths
            // that vary or differ from their spelling, and of letters or
            // signs, so that they are taken as able to meet anything.
            if (k > ss) {
                variable = true;
                has_nondigit = true;
                least += 1;
                most += row_of(k).widest;
                tails = 0;
                continue;
            }
            const size_t width = k == literal ? 1 : token_size(k);
            for (size_t w = 0; w < width; ++w) {
                const slot s = k == literal ? slot{slot::literal, text[i]}
                    : k == mon              ? slot{slot::letter, 0}
                                            : slot{slot::digit, 0};
                has_nondigit = has_nondigit || s.what == slot::letter || (s.what == slot::literal && !is_digit(s.c));
                if (!variable)
                    head[heads++] = s;
                tail[tails++] = s;
            }
            least += width;
            most += width;
        }
        std::reverse(tail, tail + tails);
    }
};

}  // namespace

bool may_read_alike(const date_picture& a, const date_picture& b) noexcept
{
    const shape x(a);
    const shape y(b);
    if (x.digits_only || y.digits_only)
        return !(x.digits_only ? y.has_nondigit : x.has_nondigit);
    if (x.most < y.least || y.most < x.least)
        return false;
    for (size_t k = 0; k < std::min(x.heads, y.heads); ++k)
        if (clash(x.head[k], y.head[k]))
            return false;
    for (size_t k = 0; k < std::min(x.tails, y.tails); ++k)
        if (clash(x.tail[k], y.tail[k]))
            return false;
    return true;
}

}  // namespace datelib
