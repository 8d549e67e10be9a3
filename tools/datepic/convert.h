// The conversion of one field of one line, as the command asks.
#pragma once

#include <datelib/datelib.hpp>

#include <string>
#include <string_view>

#include "settings.h"

namespace datepic {

class converter {
public:
    // Room for the longest output: a time value or a day count with its sign.
    static constexpr size_t out_size = 16;

    converter(const settings& s, const datelib::zone& z);

    // Converts field into out and gives nullptr, or gives why it cannot be
    // converted (out is then undefined). A field longer than the caller
    // kept is passed as too_long.
    const char* convert(std::string_view field, bool too_long, char (&out)[out_size], size_t& size) const noexcept;

private:
    // Reads a date text as --strict asks; nullptr, or why it cannot be read.
    const char* read_date(std::string_view text, int32_t& t) const noexcept;
    // Why --strict, when given, refuses the text; nullptr otherwise.
    const char* check_strict(std::string_view text) const noexcept;
    static const char* no_value_reason(std::string_view text) noexcept;

    settings settings_;
    datelib::zone zone_;
    std::string not_laid_out_;  // "not laid out as PICTURE"
    std::string no_target_;     // "no time value N days later"
};

}  // namespace datepic
