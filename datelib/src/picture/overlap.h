// Whether two pictures may both read one text: the converter of several
// pictures reads a text again in a later picture, to find an ambiguity,
// only when they may.
#pragma once

#include <datelib/datelib.hpp>

namespace datelib {

// False only when no text is laid out as both a and b: their lengths
// cannot agree, or a position fixed from the start or from the end holds a
// literal in one and a digit, a letter or another literal in the other, or
// one is a day number (digits only) and the other has a letter or a
// literal that is no digit. True otherwise, which may still be no text.
bool may_read_alike(const date_picture& a, const date_picture& b) noexcept;

}  // namespace datelib
