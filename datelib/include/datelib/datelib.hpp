// datelib's C++ interface: the same conversions as <datelib/datelib.h>, with
// the picture and the rule set as values, a zone resolved once and passed
// in, texts as std::string_view, and failure as an empty std::optional.
// Nothing here prints, reads the environment (but current_zone) or
// allocates; every function may be called from several threads at once.
//
//     const datelib::zone z = datelib::current_zone(datelib::rule_set::a);  // reads TZ once
//     const auto t = datelib::to_time("99/02/23", datelib::picture::yy_mm_dd, z, datelib::rule_set::a);
//     if (t)
//         if (const auto text = datelib::to_date(*t, datelib::picture::yyyymmdd, z))
//             std::cout << text->view() << '\n';  // 19990223
//
// The two libraries (libdatelib-a, libdatelib-b) both provide it; the rule
// set is the caller's choice here, whatever the library's own.
#pragma once

#if __cplusplus < 202002L
#error "<datelib/datelib.hpp> needs C++20 (-std=c++20); C programs use <datelib/datelib.h>"
#endif

#include <datelib/export.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace datelib {

// The two sets of local-time rules. They differ in the zone used when TZ
// names none (A: 5 hours west, B: 8 hours west, both with daylight saving),
// in how a summer midnight is read (A: daylight time, decided from the
// calendar; B: standard time) and in the white space skipped before a
// number (A: space, tab, LF, VT, FF, CR; B: space and tab).
enum class rule_set : uint8_t { a, b };

// A local time zone: whole hours west of UTC, and whether daylight saving
// (one hour, first Sunday in April to last Sunday in October; last Sunday in
// April up to 1986) is observed.
struct zone {
    int32_t west = 0;      // seconds west of UTC, [-86400, 86400]
    bool has_dst = false;  // daylight saving observed

    friend constexpr bool operator==(const zone&, const zone&) = default;
};

constexpr zone default_zone(rule_set rules) noexcept
{
    return rules == rule_set::a ? zone{5 * 3600, true} : zone{8 * 3600, true};
}

// TZ grammar, the whole text and nothing else:
//   tz     = letter{3} [ offset [ letter{3} ] ]
//   offset = [ "+" | "-" ] digit [ digit ]      whole hours west, at most 24
// letter is an ASCII letter of either case. Three letters alone are 0 hours
// west; the daylight name turns daylight saving on. Gives nothing for a text
// of any other form.
DATELIB_API std::optional<zone> parse_tz(std::string_view tz) noexcept;
DATELIB_API std::optional<zone> parse_tz(const char* tz) noexcept;  // a terminated text

// The zone of a TZ value: parse_tz's, or the rule set's default zone when tz
// is null, empty or malformed.
DATELIB_API zone zone_from_tz(const char* tz, rule_set rules) noexcept;

// The zone TZ names now, read from the environment as getenv("TZ") reads it.
DATELIB_API zone current_zone(rule_set rules) noexcept;

// The five date pictures, in the order the README lists them.
enum class picture : uint8_t { yy_mm_dd, mm_dd_yy, yymmdd, mmddyy, yyyymmdd };

inline constexpr picture all_pictures[] = {
    picture::yy_mm_dd, picture::mm_dd_yy, picture::yymmdd, picture::mmddyy, picture::yyyymmdd};

// "YY/MM/DD", "MM/DD/YY", "YYMMDD", "MMDDYY" or "YYYYMMDD".
DATELIB_API std::string_view picture_text(picture p) noexcept;

// The picture whose text is exactly `text`; nothing for any other text.
DATELIB_API std::optional<picture> picture_named(std::string_view text) noexcept;

// A written date text and its terminator: 8 or 6 characters in the five
// pictures, up to 32 in a date_picture. It reads as a std::string_view,
// compares with == (with another date_text or a text), prints with << and
// converts to std::string.
struct date_text {
    char data[33] = {};
    size_t size = 0;

    [[nodiscard]] constexpr std::string_view view() const noexcept { return {data, size}; }
    [[nodiscard]] constexpr const char* c_str() const noexcept { return data; }
    [[nodiscard]] std::string str() const { return std::string(view()); }

    constexpr operator std::string_view() const noexcept { return view(); }  // NOLINT(google-explicit-constructor)
    explicit operator std::string() const { return str(); }

    friend constexpr bool operator==(const date_text& a, const date_text& b) noexcept { return a.view() == b.view(); }
    friend constexpr bool operator==(const date_text& a, std::string_view b) noexcept { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& out, const date_text& t) { return out << t.view(); }
};

// The time value of the local midnight that starts the date `text` gives in
// picture p, read exactly as date_to_time reads it: fixed positions,
// separators ignored, fields carried, two-digit years 80-99 as 1980-1999 and
// the rest as 2000 + the number. `text` ends at its first NUL, if any.
// Nothing for a text of 10 or more characters or a date without a time
// value.
DATELIB_API std::optional<int32_t> to_time(std::string_view text, picture p, const zone& z, rule_set rules) noexcept;

// The local date of time value t in picture p; nothing for t outside 0 to
// 2147483647.
DATELIB_API std::optional<date_text> to_date(int32_t t, picture p, const zone& z) noexcept;

// The date `text` gives in picture `from`, written in picture `to`: what
// to_date(*to_time(text, from, ...), to, ...) gives, without the time value
// in between. Nothing when the date has no time value.
DATELIB_API std::optional<date_text> convert(
    std::string_view text, picture from, picture to, const zone& z, rule_set rules) noexcept;

// Calendar days from the date `first` to the date `second`; nothing when
// either has no time value.
DATELIB_API std::optional<int32_t> diff_days(
    std::string_view first, std::string_view second, picture p, const zone& z, rule_set rules) noexcept;

// The date `days` calendar days after the date `text`, in the same picture;
// nothing when either date has no time value. The arguments stand in the
// order of date_add_days.
DATELIB_API std::optional<date_text> add_days(
    std::string_view text, picture p, int32_t days, const zone& z, rule_set rules) noexcept;

[[deprecated("add_days takes the picture before the days: add_days(text, picture, days, zone, rules)")]] inline std::
    optional<date_text>
    add_days(std::string_view text, int32_t days, picture p, const zone& z, rule_set rules) noexcept
{
    return add_days(text, p, days, z, rules);
}

// Dates as <chrono> holds them. The calendar date a text names, read as
// to_time reads it (fixed positions, carrying, the two-digit window) but
// without a zone, so also for dates without a time value; nothing for a
// text of 10 or more characters or a year beyond std::chrono::year.
DATELIB_API std::optional<std::chrono::year_month_day> to_year_month_day(
    std::string_view text, picture p, rule_set rules) noexcept;
DATELIB_API std::optional<std::chrono::sys_days> to_sys_days(std::string_view text, picture p, rule_set rules) noexcept;

// The date d in picture p, written as the time-value writer writes dates;
// nothing for a date that is not valid or whose year the picture does not
// read back: two-digit pictures hold 1980 to 2079, YYYYMMDD 0 to 9999.
DATELIB_API std::optional<date_text> to_date(std::chrono::year_month_day d, picture p) noexcept;
DATELIB_API std::optional<date_text> to_date(std::chrono::sys_days d, picture p) noexcept;

// ---- Any date picture, read strictly, with the reason of a failure ----

// Why a conversion gave no date.
enum class failure : uint8_t {
    none,
    not_a_date_text,      // 10 or more characters: date_to_time's limit
    not_laid_out,         // not laid out as the picture
    not_a_calendar_date,  // a month or day that does not exist
    no_time_value,        // the date's local midnight lies outside the span
    outside_years,        // a year the picture cannot hold (or the window)
};

// A value, or the reason there is none.
template <class T> struct result {
    T value{};
    failure why = failure::none;

    constexpr explicit operator bool() const noexcept { return why == failure::none; }
    constexpr const T& operator*() const noexcept { return value; }
    constexpr const T* operator->() const noexcept { return &value; }
};

// A date picture of any layout, up to 16 characters:
//   picture = { token | literal }
//   token   = "YYYY" | "YY" | "MM" | "DD" | "M" | "D" | "MON"
// with a year, a month (MM, M or MON) and a day each exactly once; every
// other character is a literal that stands in the text as it is. M and D
// are one or two digits ("M/D/YY" reads 2/3/99 and 12/31/99, and writes
// without padding), so a literal must follow each; MON is an English month
// in three letters, of any case when read, upper case when written. The
// five pictures of the C functions are date pictures too: "YY/MM/DD" and
// the others read here strictly, as laid out.
class date_picture {
public:
    static constexpr size_t longest = 16;

    // The picture `text` describes; nothing when it is not one.
    DATELIB_API static std::optional<date_picture> parse(std::string_view text) noexcept;
    // One of the five.
    DATELIB_API date_picture(picture p) noexcept;  // NOLINT(google-explicit-constructor)

    [[nodiscard]] std::string_view text() const noexcept { return {text_, size_}; }
    // The picture of the C functions this is, if it is one.
    [[nodiscard]] std::optional<picture> classic() const noexcept
    {
        return classic_ < 0 ? std::nullopt : std::optional<picture>(static_cast<picture>(classic_));
    }

    friend bool operator==(const date_picture& a, const date_picture& b) noexcept { return a.text() == b.text(); }

private:
    friend class date_picture_access;
    date_picture() = default;
    char text_[longest] = {};
    uint8_t kinds_[longest] = {};  // what stands at each position: a literal, a token, or a token's rest
    uint8_t size_ = 0;
    int8_t classic_ = -1;  // the picture of the C functions, as its enumerator; -1: none
};

// The first year a two-digit year names: YY is one of `first` to
// first + 99. 1980 is the library's window (80-99 are 1980-1999, 00-79
// 2000-2079).
inline constexpr int default_window = 1980;

// The date `text` names in picture p, read strictly: laid out exactly as
// the picture (a digit under every digit token, the literals in place),
// a real calendar date, a year from 1 to 9999 (two-digit years through the
// window). Fails with not_laid_out, not_a_calendar_date or outside_years.
DATELIB_API result<std::chrono::year_month_day> read_date(
    std::string_view text, const date_picture& p, int window = default_window) noexcept;

// Date d written in picture p: digit tokens zero-padded but M and D.
// Fails with not_a_calendar_date for a date that is not valid, and with
// outside_years for a year the picture does not read back as itself (a
// two-digit year outside the window, a year outside 1 to 9999).
DATELIB_API result<date_text> write_date(
    std::chrono::year_month_day d, const date_picture& p, int window = default_window) noexcept;

// The time value of the local midnight that starts date d; fails with
// not_a_calendar_date or no_time_value.
DATELIB_API result<int32_t> to_time(std::chrono::year_month_day d, const zone& z, rule_set rules) noexcept;

// The local date of time value t; nothing for t outside 0 to 2147483647.
DATELIB_API std::optional<std::chrono::year_month_day> to_year_month_day(int32_t t, const zone& z) noexcept;

// to_time with its reason: not_a_date_text or no_time_value.
DATELIB_API result<int32_t> read_time(std::string_view text, picture p, const zone& z, rule_set rules) noexcept;

// The Gregorian rule: divisible by 4, except centuries not divisible by 400.
constexpr bool is_leap(int64_t year) noexcept { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

}  // namespace datelib
