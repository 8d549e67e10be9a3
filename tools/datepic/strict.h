// The default reading of a date text: laid out exactly as its picture and
// naming a real calendar date. The picture's own text says the layout: a
// digit under every Y, M and D, and every other character of the picture in
// its place.
#pragma once

#include <datelib/datelib.hpp>

#include <cstdint>
#include <string_view>

namespace datepic {

enum class strict_status : uint8_t { ok, not_laid_out, not_calendar_date };

struct strict_date {
    strict_status status = strict_status::not_laid_out;
    int year = 0;  // in full: two-digit years through the window 1980-2079
    int month = 0;
    int day = 0;
};

// One pass over the picture: the layout and the digits together, then the
// calendar test of the date they give.
strict_date read_strict(std::string_view text, datelib::picture p) noexcept;

}  // namespace datepic
