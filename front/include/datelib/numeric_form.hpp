// A picture of digits and separators alone, read in one pass over the
// text: the sniffer tries every common picture on every value of a column,
// and most of them are of this kind. It reads exactly what read_date reads
// in the same picture and window (front's tests hold the two together).
#pragma once

#include <datelib/datelib.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace datelib::front {

class numeric_form {
public:
    // The form of `picture` when it is one; nothing for any other:
    //
    //     form      = { field | separator }   (a year, a month and a day, each once)
    //     field     = "YYYY" | "YY" | "MM" | "DD" | "M" | "D"
    //     separator = any character but a letter or a digit
    //
    // where M and D (one or two digits) stand before a separator or at the
    // end, so that where they end is never in doubt.
    [[nodiscard]] static std::optional<numeric_form> of(const date_picture& picture) noexcept;

    // The date `text` names, as read_date(text, picture, w) gives it;
    // nothing where that fails.
    [[nodiscard]] std::optional<std::chrono::year_month_day> read(std::string_view text, window w) const noexcept;

private:
    // A part: a field of `digits` digits (1: one or two), or a literal
    // character.
    enum class field : uint8_t { literal, year, two_digit_year, month, day };
    struct part {
        field what = field::literal;
        uint8_t digits = 0;
        char literal = 0;
    };
    static constexpr size_t most_parts = date_picture::longest;
    part parts_[most_parts];
    uint8_t size_ = 0;
};

}  // namespace datelib::front
