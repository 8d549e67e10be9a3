// The converter: what a batch of texts shares (a conversion), checked and
// compiled once, then each call the work of one text or of a batch.
#pragma once

#if __cplusplus < 202002L
#error "datelib's C++ headers need C++20 (-std=c++20); C programs use <datelib/datelib.h>"
#endif

#include <datelib/export.h>
#include <datelib/picture.hpp>
#include <datelib/result.hpp>
#include <datelib/window.hpp>
#include <datelib/zone.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace datelib {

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

// Which instant a time of day stands for where a change turns the clock
// back and it comes twice.
enum class repeated_time : uint8_t { earlier, later };

// What every text of a batch shares.
struct conversion {
    date_picture from = picture::yymmdd;  // the picture texts are read in
    date_picture to = picture::yymmdd;    // the picture texts are written in
    window two_digit_years{};             // the window of two-digit years, of both pictures
    reading read = reading::strict;
    zone classic_zone{};           // the zone of time values, of the classic rules
    rule_set rules = rule_set::a;  // how local midnights are read (and, leniently, texts)
    // A zone of real rules, in place of `classic_zone` when not empty(): a
    // date then stands for the first instant of its day whatever the rule
    // set, and a time of day a change skips fails with not_a_local_time,
    // one it repeats is the instant `repeated` chooses.
    zone_rules real_zone{};
    // More pictures texts may be in, tried after `from` in order (strict
    // reading only, at most picture_list::most): a text is read by the first
    // that reads it, and fails with ambiguous when a later one reads it as
    // another date, or with no_picture when none reads it.
    picture_list alternatives{};
    // With alternatives: the first picture that reads a text decides, whatever a
    // later one would read.
    bool first_match = false;
    // A time of day a change repeats: the earlier (the default) or the
    // later of its two instants. A date alone is always the first instant
    // of its day.
    repeated_time repeated = repeated_time::earlier;
};

// The date and time of day a text names, as it names them: the local date
// and time, and the text's own UTC offset where its picture has one (which
// makes it an exact instant: the local time less the offset is UTC).
struct local_date_time {
    std::chrono::local_days day{};
    int32_t seconds = 0;     // of the day, [0, 86399]; 0 for a picture without a time of day
    int32_t nanos = 0;       // of the second, [0, 999999999]; 0 for a picture without FF
    int32_t utc_offset = 0;  // seconds east of UTC, [-86340, 86340] (23:59), where has_offset
    bool has_offset = false;
};

// The date and time of day `text` names in picture p, read strictly as
// read_date reads it, with its time of day (HH, MI, SS, FF, or a
// spreadsheet's day number's fraction, to the second, rounded half up)
// and its own UTC offset: what converter::to_local gives of a conversion
// of p alone, without making one. Fails as read_date does, and with
// not_a_calendar_date for a time of day that is none.
DATELIB_API result<local_date_time> read_local(std::string_view text, const date_picture& p, window w = {}) noexcept;

// A conversion checked and compiled once: each call then runs the fast
// path of its pictures where the text is laid out exactly as `from` (any
// picture of fixed positions, M and D of any width; see convert_fixed),
// and says why when it fails. A value of some 6.6 KB, most of it a zone of real
// rules' table, so that it depends on nothing kept alive: make it once and
// pass it by reference (copying one copies the table). Every call may be
// made from several threads at once, and none allocates or prints.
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
    // more pictures to read (alternatives).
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
    // The local date and time of a text in `from`, to the nanosecond, with
    // its UTC offset where it gives one (a day number's fraction, EXCEL's,
    // is its time of day); a reading without a time of day gives midnight.
    [[nodiscard]] DATELIB_API result<local_date_time> to_local(std::string_view text) const noexcept;
    // Date d written in `to`: not_a_calendar_date never (a sys_days is a
    // date), outside_years for a year `to` does not hold; leniently,
    // no_time_value for a date without a time value.
    [[nodiscard]] DATELIB_API result<date_text> from_days(std::chrono::sys_days d) const noexcept;
    // A local date and time written in `to` (its fraction cut to the
    // digits `to` has), with its UTC offset where `to` names one; one
    // without an offset is written with the zone's offset at that local
    // time. outside_years for a day `to` does not hold; invalid_argument
    // for seconds, nanos or an offset out of their ranges.
    [[nodiscard]] DATELIB_API result<date_text> from_local(const local_date_time& t) const noexcept;
    // The local date of time value t written in `to`; outside_span (a
    // failure to read) for t outside 0 to 2147483647.
    [[nodiscard]] DATELIB_API result<date_text> from_time(int64_t t) const noexcept;
    // The local date and time of time value t in the zone, with the zone's
    // offset at t (has_offset): what from_time writes, for a caller that
    // adds a fraction of its own and writes it with from_local. Fails as
    // from_time does.
    [[nodiscard]] DATELIB_API result<local_date_time> local_of(int64_t t) const noexcept;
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
    // conversion has no such path. It has one, read strictly under any
    // window, where `from` and `to` have fixed positions (no EXCEL; M, D,
    // MONTH, DAY, FF and OF in `from` only, fixed_size() then being the
    // widest text, two digits in each of M and D, the longest names, nine
    // digits of FF and an OF of +hh:mm, and no MONTH with DAY or FF, nor
    // more than 36 choices of their widths (FF and OF beside M or D), nor
    // OF followed by a digit or ':'; an offset in `to` only where `from` has
    // one; at most 32 bytes each, but that the texts of `from` wider than
    // that, such as FF and OF at their widest after a date and a time, are
    // left to convert(), fixed_size() being the widest of the others), and
    // leniently between the five
    // pictures. Such a conversion is compiled when made, in a slot of the
    // process's own (256 of them, shared by conversions of the same
    // pictures and window); once all are taken, a further one has no fast
    // path, with the same results.
    [[nodiscard]] size_t fixed_size() const noexcept { return fixed_size_; }
    [[nodiscard]] size_t fixed_size_to() const noexcept { return fixed_size_to_; }
    [[nodiscard]] bool convert_fixed(const char* text, char* out) const noexcept { return fixed_(text, out); }
    // The same for texts of any width, where `from` or `to` has texts of
    // several widths (M, D, MONTH, DAY, FF, OF, EXCEL's day numbers): a function
    // the caller holds (it stays valid as long as the process) and calls
    // with a text's bytes, their size and `out` (room for fixed_size_to()
    // + 1 bytes, or where that is 0, for the widest text of `to` and 17
    // bytes more). It gives the size of the text written (terminated), as
    // convert() would write it, for a text it takes, and 0 for any other,
    // which then takes convert(). nullptr where the conversion has no
    // compiled layout.
    using sized_path = size_t (*)(const char* text, size_t size, char* out) noexcept;
    [[nodiscard]] DATELIB_API sized_path sized() const noexcept;

private:
    explicit converter(const conversion& c) noexcept;

    conversion c_;
    bool (*fixed_)(const char*, char*) noexcept;
    uint8_t fixed_size_ = 0;
    uint8_t fixed_size_to_ = 0;
    // Of each picture read (0: from, then the alternatives): the later ones that may
    // read a text it reads, as bits; only those are read again to find an
    // ambiguity.
    uint16_t may_share_[picture_list::most + 1] = {};
    uint16_t timed_ = 0;        // the pictures read that have a time of day, as bits
    bool writes_time_ = false;  // `to` has a time of day (a day number's fraction is then kept)
};

}  // namespace datelib
