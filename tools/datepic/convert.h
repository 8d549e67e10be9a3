// The conversion of one field of one record, as the command asks. By
// default date texts are read strictly by any date picture, and convert,
// add and diff are calendar operations (years 1 to 9999); under --lenient
// they are read as date_to_time reads them, in the five pictures.
#pragma once

#include <datelib/datelib.hpp>

#include <string>
#include <string_view>

#include "settings.h"

namespace datepic {

class converter {
public:
    // Room for the longest output: a date text of a date picture.
    static constexpr size_t out_size = 40;
    static_assert(out_size > sizeof datelib::date_text{}.data);

    converter(const settings& s, const datelib::zone& z);

    // Converts one field's value into out and gives nullptr, or gives why
    // it cannot be converted (out is then undefined). Each reason is the
    // library's, said for the picture at hand.
    const char* convert(std::string_view field, char (&out)[out_size], size_t& size) const noexcept;

    // The length of a field that convert_exact may take; 0 when the
    // command has no such path (only convert in the default reading, from
    // and to the library's own pictures with the default window).
    size_t exact_size() const noexcept { return exact_size_; }

    // convert for a field of exact_size() bytes laid out exactly as the
    // picture read (its separators included) that names a calendar date
    // the picture written holds: true, with out filled as convert fills
    // it. False for any other field, which convert then takes. out must
    // have room for exact_room bytes: the text and its terminator.
    static constexpr size_t exact_room = 16;
    // The length of the text convert_exact writes.
    size_t exact_size_to() const noexcept { return exact_size_to_; }
    bool convert_exact(const char* field, char* out, size_t& size) const noexcept
    {
        size = exact_size_to_;
        return exact_(field, out);
    }

    // diff across two fields: the days from the first date to the second;
    // `which` says which of the two (0 or 1) a failure is about.
    const char* diff(std::string_view first, std::string_view second, char (&out)[out_size], size_t& size,
        size_t& which) const noexcept;

    // Whether a field of only spaces and tabs (or none) is a missing value
    // that passes through unchanged, rather than a text to convert: always,
    // but for a date text under --lenient, which date_to_time reads.
    bool passes_blank() const noexcept { return passes_blank_; }

private:
    // A date text to its day, or why not.
    const char* read_day(std::string_view text, int64_t& day) const noexcept;
    const char* write_day(int64_t day, const datelib::date_picture& p, const std::string& outside,
        char (&out)[out_size], size_t& size) const noexcept;
    datelib::result<int32_t> time_of(const datelib::result<std::chrono::year_month_day>& d) const noexcept;
    const char* reason(datelib::failure why, const std::string& outside) const noexcept;

    settings settings_;
    datelib::zone zone_;
    bool passes_blank_;
    std::string not_laid_out_;  // "not laid out as PICTURE"
    std::string outside_from_;  // "outside the years of PICTURE (1980 to 2079)"
    std::string outside_to_;
    std::string no_target_;  // "N days later is outside the years of PICTURE", and the like
    bool (*exact_)(const char*, char*) noexcept = nullptr;  // when exact_size_ > 0
    size_t exact_size_ = 0;
    size_t exact_size_to_ = 0;
};

}  // namespace datepic
