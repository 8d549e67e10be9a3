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
    // converted (out is then undefined). Each reason comes from the step
    // that failed.
    const char* convert(std::string_view field, char (&out)[out_size], size_t& size) const noexcept;

    // Whether a field of only spaces and tabs (or none) is a missing value
    // that passes through unchanged, rather than a text to convert: always,
    // but for a date text under --lenient, which date_to_time reads.
    bool passes_blank() const noexcept { return passes_blank_; }

private:
    // A date text, read as the settings ask, to its time value.
    const char* read_date(std::string_view text, int32_t& t) const noexcept;
    const char* check_strict(std::string_view text) const noexcept;

    settings settings_;
    datelib::zone zone_;
    bool passes_blank_;
    std::string not_laid_out_;  // "not laid out as PICTURE"
    std::string no_target_;     // "no time value N days later"
};

}  // namespace datepic
