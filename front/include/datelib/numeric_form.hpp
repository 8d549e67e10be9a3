// A picture of digits, separators and a month's three-letter name alone,
// read in one pass over the text: the sniffer tries every common picture
// on every value of a column, and most of them are of this kind. It reads exactly what read_date reads
// in the same picture and window (front's tests hold the two together).
#pragma once

#include <datelib/datelib.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace datelib::front {

// The English months' names in lower case, by their slot: (word * 26596)
// >> 28 of a name's three letters (the first the lowest byte) is distinct
// for the twelve (checked below).
struct month_name_key {
    uint32_t word = 0;
    unsigned month = 0;  // 1 to 12; 0: a free slot
};
constexpr size_t month_name_slot(uint32_t word) noexcept { return (word * 26596U) >> 28; }
inline constexpr std::array<month_name_key, 16> month_name_keys = [] {
    constexpr const char* names[12] = {
        "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    std::array<month_name_key, 16> keys{};
    for (unsigned m = 0; m < 12; ++m) {
        const uint32_t word = uint32_t{static_cast<unsigned char>(names[m][0])} |
            uint32_t{static_cast<unsigned char>(names[m][1])} << 8 |
            uint32_t{static_cast<unsigned char>(names[m][2])} << 16;
        keys[month_name_slot(word)] = {word, m + 1};
    }
    return keys;
}();
static_assert([] {
    unsigned found = 0;
    for (const month_name_key& k : month_name_keys)
        found += k.month != 0 ? 1U : 0U;
    return found == 12;
}());

class numeric_form {
public:
    // The form of `picture` when it is one; nothing for any other:
    //
    //     form      = { field | separator }   (a year, a month and a day, each once)
    //     field     = "YYYY" | "YY" | "MM" | "DD" | "M" | "D" | name
    //     name      = "MON" | "Mon" | "mon"   (the month's three letters, in any case)
    //     separator = any character but a letter or a digit
    //
    // where M and D (one or two digits) stand before a separator or at the
    // end, so that where they end is never in doubt.
    [[nodiscard]] static std::optional<numeric_form> of(const date_picture& picture) noexcept;

    // The date `text` names, as read_date(text, picture, w) gives it;
    // nothing where that fails: place(text), then read_placed.
    [[nodiscard]] std::optional<std::chrono::year_month_day> read(std::string_view text, window w) const noexcept;

    // Where a text holds its fields: which bytes are digits and what the
    // others are (its shape) decide whether it is laid out as the form and
    // where each field stands, so that texts of one shape (a column's
    // "99/99/99") are placed once and then read by their digits alone.
    struct placement {
        uint8_t year_at = 0;
        uint8_t year_digits = 0;  // 4, or 2 for a two-digit year
        // A month or day of one or two digits: the first and the last, and
        // the first's weight (10, or 0 where it is the last too).
        uint8_t month_first = 0;
        uint8_t month_last = 0;
        uint8_t month_tens = 0;
        bool month_named = false;  // the month's name, its three letters from month_first
        uint8_t day_first = 0;
        uint8_t day_last = 0;
        uint8_t day_tens = 0;

        friend constexpr bool operator==(const placement&, const placement&) = default;
    };
    // The placement of a text of the shape of `text` (a text, or one with
    // its digits written alike: only whether a byte is a digit counts);
    // nothing where that shape is not laid out as the form.
    [[nodiscard]] std::optional<placement> place(std::string_view text) const noexcept;
    // The date of a text placed by `at` (its digits where `at` says), as
    // read gives it, packed: year << 9 | month << 5 | day; 0 where it does
    // not read. Inline, whole: the sniffer reads every value so, by every
    // place of its shape.
    [[nodiscard, gnu::always_inline]] static inline uint32_t read_placed(
        const placement& at, const char* text, const window& w) noexcept
    {
        // A fixed window's year at hand: year_of(yy, month, day) asks the
        // same, but is not inlined whole.
        return read_placed_by(at, text, [&w](unsigned yy, unsigned month, unsigned day) {
            return w.type() == window::kind::fixed ? w.year_of(static_cast<int>(yy))
                                                   : w.year_of(static_cast<int>(yy), month, day);
        });
    }
    // The same, with the year a two-digit year names in a date of that
    // month and day given by year_of(yy, month, day), as the window names
    // it (the sniffer's table of them); Named false where `at` is known to
    // have no month's name.
    template <class YearOf, bool Named = true>
    [[nodiscard, gnu::always_inline]] static inline uint32_t read_placed_by(
        const placement& at, const char* text, YearOf year_of) noexcept
    {
        const auto digit = [text](size_t k) { return static_cast<unsigned>(text[k] - '0'); };
        const unsigned month = Named && at.month_named ? month_of_name(text + at.month_first)
                                                       : digit(at.month_first) * at.month_tens + digit(at.month_last);
        const unsigned day = digit(at.day_first) * at.day_tens + digit(at.day_last);
        if (month - 1 >= 12 || day - 1 >= 31)
            return 0;
        const size_t year_end = size_t{at.year_at} + at.year_digits;
        const unsigned yy = digit(year_end - 2) * 10 + digit(year_end - 1);
        int year = 0;
        if (at.year_digits == 4) {
            year = static_cast<int>((digit(at.year_at) * 10 + digit(at.year_at + 1)) * 100 + yy);
            if (year == 0)
                return 0;
        } else {
            year = year_of(yy, month, day);
            if (year < 1 || year > 9999)
                return 0;
        }
        // Past the 28th, the month's length: 30 days hath September...
        if (day > 28 && day > (month == 2 ? (is_leap(year) ? 29U : 28U) : 30U + ((month + month / 8) & 1)))
            return 0;
        return pack(year, month, day);
    }
    [[nodiscard]] static constexpr uint32_t pack(int year, unsigned month, unsigned day) noexcept
    {
        return static_cast<uint32_t>(year) << 9 | month << 5 | day;
    }
    [[nodiscard]] static constexpr uint32_t pack(const std::chrono::year_month_day& d) noexcept
    {
        return pack(static_cast<int>(d.year()), static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    }

    // The month three letters name (English, in any case), 1 to 12; 0
    // for any other three letters. By a perfect hash of their lower case.
    [[nodiscard]] static unsigned month_of_name(const char* letters) noexcept
    {
        const uint32_t word =
            (uint32_t{static_cast<unsigned char>(letters[0])} | uint32_t{static_cast<unsigned char>(letters[1])} << 8 |
                uint32_t{static_cast<unsigned char>(letters[2])} << 16) |
            0x202020U;
        const month_name_key& k = month_name_keys[month_name_slot(word)];
        return k.word == word ? k.month : 0;
    }

private:
    // A part: a field of `digits` digits (1: one or two; 3: a month's
    // name), or a literal character.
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
