// Date pictures: the five of the C functions, any layout (date_picture),
// several tried in order (picture_list), and the text written in one
// (date_text).
#pragma once

#if __cplusplus < 202002L
#error "datelib's C++ headers need C++20 (-std=c++20); C programs use <datelib/datelib.h>"
#endif

#include <datelib/export.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace datelib {

// The five date pictures, in the order the README lists them.
enum class picture : uint8_t { yy_mm_dd, mm_dd_yy, yymmdd, mmddyy, yyyymmdd };

inline constexpr picture all_pictures[] = {
    picture::yy_mm_dd, picture::mm_dd_yy, picture::yymmdd, picture::mmddyy, picture::yyyymmdd};

// "YY/MM/DD", "MM/DD/YY", "YYMMDD", "MMDDYY" or "YYYYMMDD".
DATELIB_API std::string_view picture_text(picture p) noexcept;

// The picture whose text is exactly `text`; nothing for any other text.
DATELIB_API std::optional<picture> picture_named(std::string_view text) noexcept;

// A written date text and its terminator: 8 or 6 characters in the five
// pictures, up to 66 in a date_picture (the most its grammar lets it
// write). It reads as a std::string_view,
// compares with == (with another date_text or a text), prints with << and
// converts to std::string.
struct date_text {
    char data[67];
    size_t size = 0;

    // The empty text: every byte zero.
    constexpr date_text() noexcept
        : data{}
    {
    }
    // For a writer that then fills data up to its terminator itself: the
    // bytes are left as they are, but for an empty text's terminator, so
    // that a text written at fixed places costs no clearing first.
    struct unfilled_t {
        explicit unfilled_t() = default;
    };
    static constexpr unfilled_t unfilled{};
    constexpr explicit date_text(unfilled_t /*tag*/) noexcept  // NOLINT(cppcoreguidelines-pro-type-member-init)
    {
        data[0] = '\0';
    }

    [[nodiscard]] constexpr std::string_view view() const noexcept { return {data, size}; }
    [[nodiscard]] constexpr const char* c_str() const noexcept { return data; }
    [[nodiscard]] std::string str() const { return std::string(view()); }

    constexpr operator std::string_view() const noexcept { return view(); }  // NOLINT(google-explicit-constructor)
    explicit operator std::string() const { return str(); }

    friend constexpr bool operator==(const date_text& a, const date_text& b) noexcept { return a.view() == b.view(); }
    friend constexpr bool operator==(const date_text& a, std::string_view b) noexcept { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& out, const date_text& t) { return out << t.view(); }
};

// A date picture of any layout, up to 64 bytes:
//   picture = { token | literal } | "EXCEL" | "EXCEL1904"
//   token   = "YYYY" | "YY" | "CYY" | "MM" | "M" | "MON" | "MONTH" | "DD" | "D"
//           | "DDD" | "DY" | "DAY" | "TH" | "HH" | "HH24" | "HH12" | "AM"
//           | "A.M." | "MI" | "SS" | "FF" | "FF1" ... "FF9" | "TZH:TZM"
//           | "TZHTZM" | "TZH" | "OF" | "IYYY" | "IW" | "ID"
// with a year (YYYY, YY or CYY) once, and a month (MM, M, MON or MONTH) and a
// day (DD or D) once each or a day of the year (DDD, 001 to 366) once; or
// else an ISO 8601 week date, IYYY (its year), IW (its week, 01 to 52, or 53
// in a year that has it) and ID (the day, 1 for Monday to 7) once each, and
// none of the others. A time of day is HH (00-23; HH24 the same) or HH12
// (01-12) with AM (or PM, the same token; A.M. or P.M. with dots), then MI
// (00-59), then SS (00-59), then a fraction of a second: FF1 to FF9 exactly
// that many digits, FF 1 to 9 (read to the nanosecond, written cut to the
// digits the picture has: FF as many as the fraction needs, one at least).
// With a time of day, a UTC offset: TZH:TZM (+05:30), TZHTZM (+0530), TZH
// (+05; an offset in minutes fails to be written as offset_in_minutes), or
// OF, ISO 8601's, which reads Z, +05, +0530 and +05:30 and writes Z or
// +05:30; hours 00-23, minutes 00-59. A text with an offset is an exact
// instant; a target with one and a time without (a text without an offset, a
// time value) writes the zone's offset at that time, and write_date, which
// knows no zone, fails with invalid_argument. Every other character is a
// literal that stands in the text as it is. M, D and FF are of a varying
// number of digits ("M/D/YY" reads 2/3/99 and 12/31/99, and writes without
// padding), so a literal (or TH, or an offset) must follow each. MON is an
// English month in three letters, MONTH in full; DY a weekday in three
// letters, DAY in full, which must be the date's (a text naming another fails
// as not_that_weekday); TH after DD or D is the day's ordinal suffix (1st,
// 2nd, 3rd, 4th, 11th, 21st, 22nd, 23rd), but in DDTHH, which is DD, a
// literal T and HH. Names, AM and TH are read in any case and written as the
// picture spells them: "Month", "MONTH" or "month" write "February",
// "FEBRUARY" or "february" (so do Mon, Dy, Day and their upper and lower
// cases); AM and TH write upper case, am and th lower. AM and PM are tokens
// only in a picture with HH12 (elsewhere A and P are literals, as I is but in
// IYYY, IW and ID). CYY is a century digit, 0 for 19xx and 1 for 20xx, and
// two year digits (C elsewhere, as H and S but in HH and SS, is a literal). A
// picture may name no field twice, and its texts are at most 66 characters
// (widest()).
// EXCEL and EXCEL1904 are spreadsheet day numbers, 1 to 7 digits: the 1900
// system (1 is 1900-01-01, 60 the 29 February 1900 it counts, which never
// was, and fails as not a calendar date; 61 is 1900-03-01; up to 2958465,
// 9999-12-31) and the 1904 system (0 is 1904-01-01), read with a fraction too
// ("36214.5", "36214.0"): the fraction is a time of day, to the second (its
// first 12 digits, rounded half up; 86400 seconds carry into the next day),
// which a target with a time of day writes and anything that wants only a
// date refuses as not_a_whole_day; a fraction of 0 seconds is a whole day.
// They are written as whole numbers. The five pictures of the C functions are
// date pictures too: "YY/MM/DD" and the others read here strictly, as laid
// out.
class date_picture {
public:
    static constexpr size_t longest = 64;

    // The picture `text` describes; nothing when it is not one.
    DATELIB_API static std::optional<date_picture> parse(std::string_view text) noexcept;
    // Why `text` is not a date picture, in words that follow its quoted
    // text ("names the month twice", "mixes an ISO week date (IYYY, IW,
    // ID) with a calendar's year, month or day"); empty when it is one.
    DATELIB_API static std::string_view refusal(std::string_view text) noexcept;
    // One of the five.
    DATELIB_API date_picture(picture p) noexcept;  // NOLINT(google-explicit-constructor)

    [[nodiscard]] std::string_view text() const noexcept { return {text_, size_}; }
    // Whether its year has two digits (YY), read and written through a
    // window.
    [[nodiscard]] DATELIB_API bool two_digit_year() const noexcept;
    // Whether it has a time of day (HH, and MI and SS if any).
    [[nodiscard]] DATELIB_API bool has_time() const noexcept;
    // Whether a text in it may give a time of day: it has one, or it is
    // EXCEL or EXCEL1904, whose fraction of a day is one.
    [[nodiscard]] DATELIB_API bool reads_time() const noexcept;
    // The digits of its fraction of a second: n for FFn, 9 for FF (which
    // reads 1 to 9), 0 without one.
    [[nodiscard]] DATELIB_API int fraction_digits() const noexcept;
    // Whether it names a UTC offset (TZH:TZM, TZHTZM, TZH or OF).
    [[nodiscard]] DATELIB_API bool has_offset() const noexcept;
    // The most characters a text in this picture has: its own length, one
    // more for each M and D (which may take two digits), and a name's
    // longest (SEPTEMBER, WEDNESDAY) for MONTH and DAY; 7 for EXCEL and
    // EXCEL1904 (9999-12-31 is 2958465). Room for any text it writes.
    [[nodiscard]] DATELIB_API size_t widest() const noexcept;
    // The fewest characters a text in this picture has: a digit for M and
    // D, a name's shortest (MAY, MONDAY) for MONTH and DAY, one for FF,
    // EXCEL, EXCEL1904 and OF (which reads "Z").
    [[nodiscard]] DATELIB_API size_t narrowest() const noexcept;
    // The picture of the C functions this is, if it is one.
    [[nodiscard]] std::optional<picture> classic() const noexcept
    {
        return classic_ < 0 ? std::nullopt : std::optional<picture>(static_cast<picture>(classic_));
    }

    friend bool operator==(const date_picture& a, const date_picture& b) noexcept { return a.text() == b.text(); }

private:
    friend class date_picture_access;
    friend class picture_list;
    date_picture() = default;
    char text_[longest] = {};
    uint8_t kinds_[longest] = {};  // what stands at each position: a literal, a token, or a token's rest
    uint8_t size_ = 0;
    int8_t classic_ = -1;  // the picture of the C functions, as its enumerator; -1: none
};

// Pictures tried in order, for a column written in several layouts:
//   list    = picture { "|" picture }
//   picture = { "||" | any character but "|" }
// read from the left, "||" standing for a literal "|" within a picture:
// "MM/DD/YY|YYYYMMDD" is two pictures, "YYYY||MM||DD" one. At most `most`
// pictures, each a date_picture.
class picture_list {
public:
    static constexpr size_t most = 8;

    // The pictures `text` lists; nothing when one is not a picture, or for
    // more than `most`.
    DATELIB_API static std::optional<picture_list> parse(std::string_view text) noexcept;

    constexpr picture_list() noexcept = default;  // none
    picture_list(const date_picture& p) noexcept  // NOLINT(google-explicit-constructor): one
    {
        items_[0] = p;
        size_ = 1;
    }

    [[nodiscard]] constexpr size_t size() const noexcept { return size_; }
    [[nodiscard]] constexpr bool empty() const noexcept { return size_ == 0; }
    [[nodiscard]] const date_picture& operator[](size_t k) const noexcept { return items_[k]; }
    [[nodiscard]] const date_picture* begin() const noexcept { return items_; }
    [[nodiscard]] const date_picture* end() const noexcept { return items_ + size_; }
    // The pictures after the first.
    [[nodiscard]] picture_list rest() const noexcept
    {
        picture_list r;
        for (size_t k = 1; k < size_; ++k)
            r.items_[r.size_++] = items_[k];
        return r;
    }
    // p after the others; false, with nothing added, when there are `most`.
    bool push_back(const date_picture& p) noexcept
    {
        if (size_ == most)
            return false;
        items_[size_++] = p;
        return true;
    }

private:
    date_picture items_[most];
    uint8_t size_ = 0;
};

}  // namespace datelib
