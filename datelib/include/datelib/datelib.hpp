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
#include <span>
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
// A zone with `west` outside [-86400, 86400] is not valid(): every function
// given one fails (an empty result), as for a date without a time value.
struct zone {
    int32_t west = 0;      // seconds west of UTC, [-86400, 86400]
    bool has_dst = false;  // daylight saving observed

    [[nodiscard]] constexpr bool valid() const noexcept { return west >= -86400 && west <= 86400; }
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
// of any other form, and for a null pointer.
DATELIB_API std::optional<zone> parse_tz(std::string_view tz) noexcept;
DATELIB_API std::optional<zone> parse_tz(const char* tz) noexcept;  // a terminated text, or null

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
// pictures, up to 66 in a date_picture (its 64 and a second digit for each
// of M and D). It reads as a std::string_view,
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
    not_a_calendar_date,  // a month or day that does not exist, or a time of day past 23:59:59
    no_time_value,        // the date's local midnight lies outside the span
    outside_years,        // a year the picture cannot hold (or the window)
    blank,                // empty, or only spaces and tabs: a missing value (converter, strict reading)
    invalid_argument,     // an argument outside its documented range (a window, a zone, a size)
    ambiguous,            // two of several pictures read it as different dates (converter)
    no_picture,           // none of several pictures reads it (converter)
    not_a_local_time,     // a time of day the change to daylight saving skips (converter)
    not_a_whole_day,      // a day number with a fraction, where only a date is wanted (EXCEL)
    outside_span,         // a time value outside 0 to 2147483647 (converter::from_time)
};

// Of a conversion that reads and then writes: the step that failed.
enum class step : uint8_t {
    read,   // the text (or value) given did not read
    write,  // it read, but the target picture cannot hold what it names
};

// A value, or the reason there is none, and of a failure of the
// converter's calls that write, whether the reading or the writing failed
// (`at` says nothing of a success).
template <class T> struct result {
    T value{};
    failure why = failure::none;
    step at = step::read;

    constexpr explicit operator bool() const noexcept { return why == failure::none; }
    constexpr const T& operator*() const noexcept { return value; }
    constexpr const T* operator->() const noexcept { return &value; }
};

// A date picture of any layout, up to 64 bytes:
//   picture = { token | literal } | "EXCEL" | "EXCEL1904"
//   token   = "YYYY" | "YY" | "CYY" | "MM" | "M" | "MON" | "DD" | "D" | "DDD"
//           | "HH" | "MI" | "SS"
// with a year (YYYY, YY or CYY) once, and a month (MM, M or MON) and a day
// (DD or D) once each or a day of the year (DDD, 001 to 366) once; a time
// of day is HH (00-23), HH and MI (00-59), or HH, MI and SS (00-59). Every
// other character is a literal that stands in the text as it is. M and D
// are one or two digits ("M/D/YY" reads 2/3/99 and 12/31/99, and writes
// without padding), so a literal must follow each; MON is an English month
// in three letters, of any case when read, upper case when written. CYY is
// a century digit, 0 for 19xx and 1 for 20xx, and two year digits (C
// elsewhere, as H and S but in HH and SS, is a literal). EXCEL and
// EXCEL1904 are spreadsheet day numbers, 1 to 7 digits: the 1900 system (1
// is 1900-01-01, 60 the 29 February 1900 it counts, which never was, and
// fails as not a calendar date; 61 is 1900-03-01; up to 2958465,
// 9999-12-31) and the 1904 system (0 is 1904-01-01), read with a fraction
// too ("36214.5", "36214.0"): the fraction is a time of day, to the second
// (its first 12 digits, rounded half up; 86400 seconds carry into the next
// day), which a target with a time of day writes and anything that wants
// only a date refuses as not_a_whole_day; a fraction of 0 seconds is a
// whole day. They are written as whole numbers. The five pictures of
// the C functions are date pictures too: "YY/MM/DD" and the others read
// here strictly, as laid out.
class date_picture {
public:
    static constexpr size_t longest = 64;

    // The picture `text` describes; nothing when it is not one.
    DATELIB_API static std::optional<date_picture> parse(std::string_view text) noexcept;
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
    // The most characters a text in this picture has: its own length, and
    // one more for each M and D (which may take two digits); 7 for EXCEL
    // and EXCEL1904 (9999-12-31 is 2958465). Room for any text it writes.
    [[nodiscard]] DATELIB_API size_t widest() const noexcept;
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

// The first year a two-digit year names: YY is one of `first` to
// first + 99. 1980 is the library's window (80-99 are 1980-1999, 00-79
// 2000-2079).
inline constexpr int default_window = 1980;

// The years a two-digit year names. Every reader and writer of a two-digit
// year takes one. Of three kinds:
//  - fixed (the default, 1980): YY is the one year of first() to
//    first() + 99 that ends in those digits; valid() when first() lies in
//    [1, 9900], so that each year is one of the calendar's 1 to 9999;
//  - past(reference): YY names the latest year that puts the date on or
//    before the reference date (birth dates, transactions);
//  - future(reference): the earliest that puts it on or after the
//    reference date (expiry and due dates);
//    valid() when the reference lies in the years 100 to 9899.
// The year is chosen from the year's digits, month and day; the calendar
// then judges the date (29 February of a year the rule picks that is no
// leap year is not a calendar date). A function given a window that is not
// valid() fails with failure::invalid_argument.
class window {
public:
    enum class kind : uint8_t { fixed, past, future };

    constexpr window() noexcept = default;  // the library's: 1980 to 2079
    // From its first year, as the functions that took an int window had it.
    constexpr window(int first) noexcept  // NOLINT(google-explicit-constructor)
        : first_(first)
    {
    }
    [[nodiscard]] static constexpr window past(std::chrono::sys_days reference) noexcept
    {
        return {kind::past, reference};
    }
    [[nodiscard]] static constexpr window future(std::chrono::sys_days reference) noexcept
    {
        return {kind::future, reference};
    }

    [[nodiscard]] constexpr kind type() const noexcept { return kind_; }
    [[nodiscard]] constexpr std::chrono::sys_days reference() const noexcept
    {
        return std::chrono::sys_days(std::chrono::days(static_cast<std::chrono::days::rep>(reference_)));
    }
    [[nodiscard]] constexpr bool valid() const noexcept
    {
        if (kind_ == kind::fixed)
            return first_ >= 1 && first_ <= 9900;
        // Years 100 to 9899: days -616,000 to 2,896,000 or so, checked as days
        // first so that no far count reaches the calendar.
        if (reference_ < -1000000 || reference_ > 3000000)
            return false;
        const int y = static_cast<int>(std::chrono::year_month_day(reference()).year());
        return y >= 100 && y <= 9899;
    }

    // For a fixed window: its first and last year, whether a year is one of
    // them, and the year yy names (yy in [0, 99] gives a year of the window;
    // a number outside, which the lenient reading's fields can give, is
    // carried the same way: first() % 100 splits the numbers into those of
    // the window's first century and those of the century after, so that
    // under 1980's -1 is 1999 and 230 is 2130), and its century.
    [[nodiscard]] constexpr int first() const noexcept { return first_; }
    [[nodiscard]] constexpr int last() const noexcept { return first_ + 99; }
    [[nodiscard]] constexpr bool holds(int64_t year) const noexcept { return year >= first_ && year <= first_ + 99; }
    [[nodiscard]] constexpr int year_of(int yy) const noexcept
    {
        return first_ - first_ % 100 + (yy < first_ % 100 ? 100 : 0) + yy;
    }
    [[nodiscard]] constexpr int century_of(int yy) const noexcept { return first_ / 100 + (yy < first_ % 100 ? 1 : 0); }

    // For any valid window: the year two digits yy (in [0, 99]) name in a
    // date of that month (1 to 12) and day.
    [[nodiscard]] constexpr int year_of(int yy, unsigned month, unsigned day) const noexcept
    {
        if (kind_ == kind::fixed)
            return year_of(yy);
        const std::chrono::year_month_day r(reference());
        const int ry = static_cast<int>(r.year());
        const auto after = [&] {  // the date lies after the reference within its year
            return month > static_cast<unsigned>(r.month()) ||
                (month == static_cast<unsigned>(r.month()) && day > static_cast<unsigned>(r.day()));
        };
        const auto before = [&] {
            return month < static_cast<unsigned>(r.month()) ||
                (month == static_cast<unsigned>(r.month()) && day < static_cast<unsigned>(r.day()));
        };
        if (kind_ == kind::past) {
            const int y = ry - ((ry - yy) % 100 + 100) % 100;  // the latest year ending in yy, up to ry
            return y == ry && after() ? y - 100 : y;
        }
        const int y = ry + ((yy - ry) % 100 + 100) % 100;  // the earliest from ry
        return y == ry && before() ? y + 100 : y;
    }

    friend constexpr bool operator==(const window&, const window&) = default;

private:
    constexpr window(kind k, std::chrono::sys_days reference) noexcept
        : kind_(k)
        , reference_(reference.time_since_epoch().count())
    {
    }

    int first_ = default_window;
    kind kind_ = kind::fixed;
    int64_t reference_ = 0;  // of past and future: the reference date, as days from 1970-01-01
};

// The date `text` names in picture p, read strictly: laid out exactly as
// the picture (a digit under every digit token, the literals in place),
// a real calendar date, a year from 1 to 9999 (two-digit years through the
// window). Fails with not_laid_out, not_a_calendar_date or outside_years.
// Fails with invalid_argument for a window that is not valid().
DATELIB_API result<std::chrono::year_month_day> read_date(
    std::string_view text, const date_picture& p, window w = {}) noexcept;
DATELIB_API result<std::chrono::year_month_day> read_date(
    std::string_view text, const date_picture& p, int first) noexcept;  // read_date(text, p, window(first))

// Date d written in picture p: digit tokens zero-padded but M and D.
// Fails with not_a_calendar_date for a date that is not valid, and with
// outside_years for a year the picture does not read back as itself (a
// two-digit year outside the window, a year outside 1 to 9999), and with
// invalid_argument for a window that is not valid().
DATELIB_API result<date_text> write_date(std::chrono::year_month_day d, const date_picture& p, window w = {}) noexcept;
DATELIB_API result<date_text> write_date(
    std::chrono::year_month_day d, const date_picture& p, int first) noexcept;  // write_date(d, p, window(first))

// The time value of the local midnight that starts date d; fails with
// not_a_calendar_date or no_time_value.
DATELIB_API result<int32_t> to_time(std::chrono::year_month_day d, const zone& z, rule_set rules) noexcept;

// The local date of time value t; nothing for t outside 0 to 2147483647.
DATELIB_API std::optional<std::chrono::year_month_day> to_year_month_day(int32_t t, const zone& z) noexcept;

// to_time with its reason: not_a_date_text or no_time_value.
DATELIB_API result<int32_t> read_time(std::string_view text, picture p, const zone& z, rule_set rules) noexcept;

// The Gregorian rule: divisible by 4, except centuries not divisible by 400.
constexpr bool is_leap(int64_t year) noexcept { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// ---- Zones of real rules ----

// A zone of real rules: its offset from UTC, in seconds east, at every
// instant, as a table of its changes: `initial` until the first change, and
// from changes[k].at (seconds since 1970-01-01 00:00 UTC) on, up to the
// next, changes[k].offset. datelib-tz (<datelib/tz.hpp>) makes one from a
// zone name or a POSIX TZ rule string; any caller may make one of its own.
// It is a value that owns its table (some 5 KB), so a conversion that holds
// one needs nothing else kept alive.
struct zone_change {
    int64_t at;      // the first instant of the new offset
    int32_t offset;  // seconds east of UTC, at most zone_rules::widest_offset either way
};

class zone_rules {
public:
    // Room for every change a real zone makes from 1969 to 2038 (the most
    // of tzdata's 600 zones make 138; a POSIX rule string at most 140) and
    // a margin.
    static constexpr size_t most_changes = 320;
    // A POSIX offset is at most 24:59:59 either way, and its daylight time
    // an hour more.
    static constexpr int32_t widest_offset = 26 * 3600;

    // What a local time is in the zone: on the clock once, twice (a change
    // turned it back) or never (a change skipped it).
    enum class kind : uint8_t { unique, repeated, skipped };
    struct local_instant {
        int64_t at;  // unique: its instant; repeated: the earlier; skipped: the change that skips it
        kind what;
    };

    // No rules: empty().
    constexpr zone_rules() noexcept = default;
    // The rules of `initial` and `changes`; fails with invalid_argument for
    // an offset wider than widest_offset, changes out of order (each after
    // the one before) or more than most_changes.
    [[nodiscard]] DATELIB_API static result<zone_rules> make(
        int32_t initial, std::span<const zone_change> changes) noexcept;

    [[nodiscard]] constexpr bool empty() const noexcept { return !made_; }
    [[nodiscard]] constexpr int32_t initial() const noexcept { return initial_; }
    [[nodiscard]] std::span<const zone_change> changes() const noexcept { return {changes_, count_}; }

    // The offset in force at instant t.
    [[nodiscard]] DATELIB_API int32_t offset_at(int64_t t) const noexcept;
    // The local time t is: t + offset_at(t).
    [[nodiscard]] int64_t local_of(int64_t t) const noexcept { return t + offset_at(t); }
    // The instant of local time `local` (seconds since 1970-01-01 00:00 on
    // the zone's clock), with its kind; beyond 2^62 seconds either way, that
    // of 2^62.
    [[nodiscard]] DATELIB_API local_instant instant_of(int64_t local) const noexcept;
    // The first instant of local day `day` (from 1970-01-01, |day| below
    // 2^40): its midnight, the earlier where a change repeats it, or the
    // change itself where a change skips it.
    [[nodiscard]] int64_t first_instant_of(int64_t day) const noexcept { return instant_of(day * 86400).at; }

    friend bool operator==(const zone_rules& a, const zone_rules& b) noexcept
    {
        if (a.made_ != b.made_ || a.initial_ != b.initial_ || a.count_ != b.count_)
            return false;
        for (size_t k = 0; k < a.count_; ++k)
            if (a.changes_[k].at != b.changes_[k].at || a.changes_[k].offset != b.changes_[k].offset)
                return false;
        return true;
    }

    // The buckets of the index: 2^25 seconds (388 days) each, from 2^25
    // seconds before 1970 to past 2038, where time values end.
    static constexpr int bucket_bits = 25;
    static constexpr int64_t first_indexed = -(int64_t{1} << bucket_bits);
    static constexpr size_t buckets = 66;

private:
    // The first change after t, by the index and a short scan.
    [[nodiscard]] size_t next_change(int64_t t) const noexcept;

    zone_change changes_[most_changes] = {};
    // Of each bucket: how many changes come before its first instant.
    uint16_t before_[buckets] = {};
    uint16_t count_ = 0;
    int32_t initial_ = 0;
    int32_t widest_ = 0;  // the widest offset of this zone, either way
    bool made_ = false;
};

// ---- The converter: what a batch knows, compiled once ----

// How date texts are read.
enum class reading : uint8_t {
    // read_date's: laid out exactly as the picture, a calendar date, a year
    // from 1 to 9999 (two-digit years through the window). An empty text or
    // one of only spaces and tabs fails with failure::blank, so that a
    // front end can pass it as a missing value.
    strict,
    // date_to_time's: fixed positions, separators ignored, fields carried,
    // the library's window; the five pictures only, and only dates with a
    // time value.
    lenient,
};

// What every text of a batch shares.
struct conversion {
    date_picture from = picture::yymmdd;  // the picture texts are read in
    date_picture to = picture::yymmdd;    // the picture texts are written in
    window years{};                       // the two-digit window, of both pictures
    reading read = reading::strict;
    zone local{};                  // the zone of time values, of the classic rules
    rule_set rules = rule_set::a;  // how local midnights are read (and, leniently, texts)
    // A zone of real rules, in place of `local` when not empty(): a date
    // then stands for the first instant of its day whatever the rule set,
    // and a time of day a change skips fails with not_a_local_time, one it
    // repeats is the earlier.
    zone_rules real_zone{};
    // More pictures texts may be in, tried after `from` in order (strict
    // reading only, at most picture_list::most): a text is read by the first
    // that reads it, and fails with ambiguous when a later one reads it as
    // another date, or with no_picture when none reads it.
    picture_list also{};
    // With `also`: the first picture that reads a text decides, whatever a
    // later one would read.
    bool first_match = false;
};

// A conversion checked and compiled once: each call then runs the fast
// path of its pictures where the text is laid out exactly as `from`, and
// says why when it fails. A value, cheap to copy; every call may be made
// from several threads at once, and none allocates or prints.
//
//     datelib::conversion c;
//     c.from = datelib::picture::mm_dd_yy;
//     c.to = *datelib::date_picture::parse("YYYY-MM-DD");
//     const auto made = datelib::converter::make(c);
//     if (const auto text = made->convert("02/23/99"))
//         std::cout << text->view() << '\n';  // 1999-02-23
class converter {
public:
    // The conversion of `c`; fails with invalid_argument for a window that
    // is not valid(), a zone that is not valid(), or a lenient reading with
    // a picture that is not one of the five, a window other than 1980's or
    // more pictures to read (`also`).
    [[nodiscard]] DATELIB_API static result<converter> make(const conversion& c) noexcept;
    // The default conversion: YYMMDD, strictly, to itself.
    DATELIB_API converter() noexcept;

    [[nodiscard]] const conversion& settings() const noexcept { return c_; }

    // A text in `from` written in `to`. A failure says its step: the
    // reading's (at == step::read) or, for a text that reads, the
    // writing's (step::write), as do from_days, from_time and add_days.
    [[nodiscard]] DATELIB_API result<date_text> convert(std::string_view text) const noexcept;
    // The date a text in `from` names, as a day count from 1970-01-01.
    // Leniently, only a date with a time value (no_time_value otherwise).
    [[nodiscard]] DATELIB_API result<std::chrono::sys_days> to_days(std::string_view text) const noexcept;
    // The time value of the local midnight that starts the date of a text in
    // `from`.
    [[nodiscard]] DATELIB_API result<int32_t> to_time(std::string_view text) const noexcept;
    // Date d written in `to`: not_a_calendar_date never (a sys_days is a
    // date), outside_years for a year `to` does not hold; leniently,
    // no_time_value for a date without a time value.
    [[nodiscard]] DATELIB_API result<date_text> from_days(std::chrono::sys_days d) const noexcept;
    // The local date of time value t written in `to`; outside_span (a
    // failure to read) for t outside 0 to 2147483647.
    [[nodiscard]] DATELIB_API result<date_text> from_time(int64_t t) const noexcept;
    // The date `days` days after that of a text in `from`, written in `to`;
    // a target `to` cannot hold fails with outside_years (no_time_value,
    // leniently, for a target without a time value).
    [[nodiscard]] DATELIB_API result<date_text> add_days(std::string_view text, int64_t days) const noexcept;
    // Calendar days from the date of `first` to that of `second`, both in
    // `from`; the failure is the first text's if it fails, else the
    // second's.
    [[nodiscard]] DATELIB_API result<int64_t> diff_days(std::string_view first, std::string_view second) const noexcept;

    // The same over many texts at once, so that a binding pays one call a
    // batch: item k of the input gives item k of `out` and of `why`
    // (failure::none where it converted; `out` is then left as it was
    // where it did not). Gives the number of texts that failed, or
    // invalid_argument, with nothing done, when `out` or `why` is shorter
    // than the input.
    [[nodiscard]] DATELIB_API result<size_t> convert(
        std::span<const std::string_view> texts, std::span<date_text> out, std::span<failure> why) const noexcept;
    [[nodiscard]] DATELIB_API result<size_t> to_days(std::span<const std::string_view> texts,
        std::span<std::chrono::sys_days> out, std::span<failure> why) const noexcept;
    [[nodiscard]] DATELIB_API result<size_t> to_time(
        std::span<const std::string_view> texts, std::span<int32_t> out, std::span<failure> why) const noexcept;
    [[nodiscard]] DATELIB_API result<size_t> from_days(
        std::span<const std::chrono::sys_days> days, std::span<date_text> out, std::span<failure> why) const noexcept;
    [[nodiscard]] DATELIB_API result<size_t> from_time(
        std::span<const int64_t> times, std::span<date_text> out, std::span<failure> why) const noexcept;

    // The fast path alone, for a caller that streams texts of one width:
    // fixed_size() bytes at `text` laid out exactly as `from`, its
    // separators included, naming a calendar date that `to` holds (read
    // leniently, one of 1971 to 2037), are written to `out` (room for
    // fixed_size_to() + 1 bytes, terminated) and give true, as convert()
    // would. Any other text gives false, with `out` undefined; it then takes
    // convert(). fixed_size() is 0, and convert_fixed always false, when the
    // conversion has no such path (it has one between the five pictures,
    // with 1980's window).
    [[nodiscard]] size_t fixed_size() const noexcept { return fixed_size_; }
    [[nodiscard]] size_t fixed_size_to() const noexcept { return fixed_size_to_; }
    [[nodiscard]] bool convert_fixed(const char* text, char* out) const noexcept { return fixed_(text, out); }

private:
    explicit converter(const conversion& c) noexcept;

    conversion c_;
    bool (*fixed_)(const char*, char*) noexcept;
    uint8_t fixed_size_ = 0;
    uint8_t fixed_size_to_ = 0;
    // Of each picture read (0: from, then also's): the later ones that may
    // read a text it reads, as bits; only those are read again to find an
    // ambiguity.
    uint16_t may_share_[picture_list::most + 1] = {};
    uint16_t timed_ = 0;        // the pictures read that have a time of day, as bits
    bool writes_time_ = false;  // `to` has a time of day (a day number's fraction is then kept)
};

}  // namespace datelib
