// The fast path: date texts laid out exactly as their picture (its length,
// a digit at each field letter, a month from 1 to 12 and a day from 1 to 31)
// read and written at positions fixed when the library is compiled, one
// instance per picture. Every other text takes the general path of its
// reading (lenient.h, or date_picture.cpp's strict one), which gives the same
// result for the texts taken here (the fuzz target checks that on random
// bytes).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "calendar/civil.h"
#include "calendar/year_bounds.h"
#include "picture/classic.h"

namespace datelib {

namespace fixed_detail {

constexpr bool is_field_letter(char c) noexcept { return c == 'Y' || c == 'M' || c == 'D'; }

// Byte K of a text in picture I: a digit where the picture has a field
// letter (its value into d[K]), anything but a terminator elsewhere, as the
// general path ignores the separators and a terminator ends a text.
template <size_t I, size_t K, size_t N> constexpr bool fits(const char* s, std::array<uint32_t, N>& d) noexcept
{
    if constexpr (is_field_letter(pictures[I].text[K])) {
        d[K] = static_cast<uint32_t>(static_cast<unsigned char>(s[K])) - '0';
        return d[K] < 10;
    } else {
        return s[K] != '\0';
    }
}

// The fold stops at the first byte that does not fit, so s is read no
// further than a terminator among the picture's positions.
template <size_t I, size_t... K>
constexpr bool all_fit(const char* s, std::array<uint32_t, sizeof...(K)>& d, std::index_sequence<K...> /*k*/) noexcept
{
    return (fits<I, K>(s, d) && ...);
}

template <size_t I> constexpr size_t length = pictures[I].text.size();

}  // namespace fixed_detail

// The date a text laid out exactly as its picture names, with its year as
// the text has it: a century and a year within it, so that its day count
// takes no division (civil::days_from_century).
struct fixed_date {
    int century;          // [0, 99]: the text's, or the two-digit window's (19 or 20)
    int year_of_century;  // [0, 99]
    int month;            // [1, 12]
    int day;              // [1, 31], which may lie past the month's end

    [[nodiscard]] constexpr int year() const noexcept { return century * 100 + year_of_century; }
    [[nodiscard]] constexpr civil::date civil() const noexcept { return {year(), month, day}; }
    [[nodiscard]] constexpr int64_t days() const noexcept
    {
        return civil::days_from_century(century, year_of_century, month, day);
    }
};

// The date of picture I's fields, given the two-digit number at each field
// position (pair(at), [0, 99]): false for a month outside [1, 12] or a day
// outside [1, 31], and with Calendar for a day past its month's end.
template <size_t I, bool Calendar = false, class Pair> constexpr bool fields_of(Pair pair, fixed_date& date) noexcept
{
    constexpr picture_layout p = pictures[I];
    const uint32_t month = pair(p.month_at);
    const uint32_t day = pair(p.day_at);
    if (month - 1 >= 12)
        return false;
    const auto year = static_cast<int>(pair(p.year_at));
    const auto century_of = [&] {
        if constexpr (pictures[I].century_at >= 0)
            return static_cast<int>(pair(pictures[I].century_at));
        else
            return classic_window.century_of(year);
    };
    // Every month has 28 days. A later day is no day past 31 and, with
    // Calendar, needs its month's length and so the century, which the
    // usual day finds only after this test.
    if (Calendar ? day - 1 >= 28 : day - 1 >= 31) {
        if (!Calendar || day - 1 >= 31)
            return false;
        if (static_cast<int>(day) > civil::days_in_month(century_of() * 100 + year, static_cast<int>(month)))
            return false;
    }
    const int century = century_of();
    date = fixed_date{century, year, static_cast<int>(month), static_cast<int>(day)};
    return true;
}

// The fields (fields_of) of the first length<I> bytes of s if they are laid
// out exactly as picture I; false, date untouched, otherwise. Byte by byte,
// so that s may be a terminated text shorter than the picture.
template <size_t I, bool Calendar = false> constexpr bool fixed_fields(const char* s, fixed_date& date) noexcept
{
    using namespace fixed_detail;
    std::array<uint32_t, length<I>> d{};
    if (!all_fit<I>(s, d, std::make_index_sequence<length<I>>{}))
        return false;
    return fields_of<I, Calendar>(
        [&d](int at) { return d[static_cast<size_t>(at)] * 10 + d[static_cast<size_t>(at) + 1]; }, date);
}

namespace fixed_detail {

// A word whose byte k is byte(c), c being character k of picture I.
template <size_t I, class Byte> constexpr uint64_t word_of(Byte byte) noexcept
{
    uint64_t word = 0;
    for (size_t k = 0; k < length<I>; ++k)
        word |= uint64_t{byte(pictures[I].text[k])} << (8 * k);
    return word;
}

// A byte of value b at each of picture I's field letters, 0 elsewhere.
template <size_t I> constexpr uint64_t at_digits(uint8_t b) noexcept
{
    return word_of<I>([b](char c) { return is_field_letter(c) ? b : uint8_t{0}; });
}

// A byte of value b at each of picture I's separators, 0 elsewhere.
template <size_t I> constexpr uint64_t at_separators(uint8_t b) noexcept
{
    return word_of<I>([b](char c) { return is_field_letter(c) ? uint8_t{0} : b; });
}

// Picture I's own separators at their places, 0 elsewhere.
template <size_t I> constexpr uint64_t separators() noexcept
{
    return word_of<I>([](char c) { return is_field_letter(c) ? uint8_t{0} : static_cast<uint8_t>(c); });
}

// Whether every byte of word v where picture I has a separator is set.
template <size_t I, size_t... K> constexpr bool separators_set(uint64_t v, std::index_sequence<K...> /*k*/) noexcept
{
    return ((is_field_letter(pictures[I].text[K]) || ((v >> (8 * K)) & 0xff) != 0) && ...);
}

}  // namespace fixed_detail

// fixed_fields for s of at least length<I> readable bytes, read at once as
// one little-endian word: one test that every field byte is a digit, and
// one multiply that makes each two of them a number. With Separators, only
// a text with each separator as it stands in the picture is taken, tested
// with the digits; with Calendar, only a calendar date (fields_of).
template <size_t I, bool Separators = false, bool Calendar = false>
inline bool fixed_fields_sized(const char* s, fixed_date& date) noexcept
{
    using namespace fixed_detail;
    static_assert(length<I> == 6 || length<I> == 8);
    {
        // Byte k of v is byte k of s: the bytes past the text stay 0, and a
        // big-endian machine swaps the word it loaded.
        uint64_t v = 0;
        std::memcpy(&v, s, length<I>);
        if constexpr (std::endian::native == std::endian::big)
            v = __builtin_bswap64(v);
        // x is v with each field byte xor '0', which makes a digit its
        // value and any other byte more than 9, and, with Separators, each
        // separator xor the picture's own, 0 only when it is that one. Every
        // tested byte of x must be at most 9 (a separator's 0): neither it
        // nor it plus 6 has a bit in its high nibble. Adding 6 carries out of
        // a byte only when that byte is itself above 9, so no carry hides a
        // byte that fails.
        constexpr uint64_t high_nibbles = at_digits<I>(0xf0);
        constexpr uint64_t sixes = at_digits<I>(0x06);
        constexpr uint64_t tested = Separators ? high_nibbles | at_separators<I>(0xff) : high_nibbles;
        constexpr uint64_t zeros = at_digits<I>(0x30) | (Separators ? separators<I>() : 0);
        const uint64_t x = v ^ zeros;
        if (((x | (x + sixes)) & tested) != 0)
            return false;
        // The separators may otherwise be anything but a terminator.
        if constexpr (!Separators)
            if (!separators_set<I>(v, std::make_index_sequence<length<I>>{}))
                return false;
        // Byte k of pairs is digit k times 10 plus digit k + 1: at most 99,
        // so no byte carries into the next.
        constexpr uint64_t low_nibbles = at_digits<I>(0x0f);
        const uint64_t digits = Separators ? x : x & low_nibbles;
        const uint64_t pairs = digits * 10 + (digits >> 8);
        return fields_of<I, Calendar>(
            [pairs](int at) { return static_cast<uint32_t>(pairs >> (8 * at)) & 0xff; }, date);
    }
}

namespace fixed_detail {

// Whether bytes 0 to N - 1 of s are no terminator and byte N is one. The
// fold stops at the first terminator, so s is read no further.
template <size_t... K> constexpr bool has_length(const char* s, std::index_sequence<K...> /*k*/) noexcept
{
    return ((s[K] != '\0') && ...) && s[sizeof...(K)] == '\0';
}

}  // namespace fixed_detail

// The same for a terminated text: its terminator right after the
// picture's length. The length is found first, a compare a byte, and the
// text then read at once as fixed_fields_sized reads it.
template <size_t I> inline bool fixed_c_fields(const char* s, fixed_date& date) noexcept
{
    using namespace fixed_detail;
    return has_length(s, std::make_index_sequence<length<I>>{}) && fixed_fields_sized<I>(s, date);
}

// "00" to "99", two characters a number.
inline constexpr auto digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes date d in picture I into out, its terminator included; d.year one
// of four_digit_years. The picture's own text (a literal, terminator and all)
// supplies the separators, and the digits are written over it.
template <size_t I> inline void fixed_write(char* out, const civil::date& d) noexcept
{
    constexpr picture_layout p = pictures[I];
    const auto put2 = [out](int at, uint32_t value) {  // value in [0, 99]
        std::memcpy(out + at, &digit_pairs[size_t{value} * 2], 2);
    };
    std::memcpy(out, p.text.data(), p.text.size() + 1);
    const auto year = static_cast<uint32_t>(d.year);
    if constexpr (p.century_at >= 0)
        put2(p.century_at, year / 100);
    put2(p.year_at, year % 100);
    put2(p.month_at, static_cast<uint32_t>(d.month));
    put2(p.day_at, static_cast<uint32_t>(d.day));
}

// The two digits of the century of each two-digit year under the classic
// window, or two terminators for a year outside [First, Last]. Hidden, as
// the library's own symbols are: an inline variable would otherwise be
// exported from a shared library.
template <int First, int Last>
[[gnu::visibility("hidden")]] inline constexpr auto window_centuries = [] {
    std::array<std::array<char, 2>, 100> centuries{};
    for (int y = 0; y < 100; ++y)
        if (const int year = classic_window.year_of(y); year >= First && year <= Last)
            centuries[static_cast<size_t>(y)] = {
                static_cast<char>('0' + year / 1000), static_cast<char>('0' + year / 100 % 10)};
    return centuries;
}();

// A text of picture F, laid out exactly as F, written in picture T into
// out, its terminator included: each field's two digits are the text's
// own, copied; only a century the text has not is made, from `century`
// (its two digits; unread where F has a century).
template <size_t F, size_t T> inline void copy_fields(const char* s, char* out, const char* century) noexcept
{
    constexpr picture_layout from = pictures[F];
    constexpr picture_layout to = pictures[T];
    const auto copy2 = [out, s](int to_at, int from_at) { std::memcpy(out + to_at, s + from_at, 2); };
    std::memcpy(out, to.text.data(), to.text.size() + 1);
    if constexpr (to.century_at >= 0) {
        if constexpr (from.century_at >= 0)
            copy2(to.century_at, from.century_at);
        else
            std::memcpy(out + to.century_at, century, 2);
    }
    copy2(to.year_at, from.year_at);
    copy2(to.month_at, from.month_at);
    copy2(to.day_at, from.day_at);
}

// A date text of picture F written in picture T, each position known when
// compiled: s holds length<F> readable bytes laid out exactly as F, each
// separator as it stands in F, that name a calendar date of a year in
// [FirstYear, LastYear]; true, with out filled and terminated. False, out
// untouched, for any other text.
template <size_t F, size_t T, int FirstYear, int LastYear> inline bool fixed_convert(const char* s, char* out) noexcept
{
    fixed_date d{};
    if (!fixed_fields_sized<F, /*Separators=*/true, /*Calendar=*/true>(s, d))
        return false;
    constexpr picture_layout from = pictures[F];
    // A two-digit year's century, looked up: its first digit is a
    // terminator when the year is outside the bounds.
    const std::array<char, 2> century = window_centuries<FirstYear, LastYear>[static_cast<size_t>(d.year_of_century)];
    if constexpr (from.century_at >= 0) {
        if (const int year = d.year(); year < FirstYear || year > LastYear)
            return false;
    } else if constexpr (FirstYear > classic_window.first() || LastYear < classic_window.last()) {
        if (century[0] == '\0')
            return false;
    }
    copy_fields<F, T>(s, out, century.data());
    return true;
}

// Where windowed_convert finds the year of the one two-digit year a past
// or future window turns (its table's year 0): nowhere, for a fixed window,
// which turns none; by a call to windowed_convert_turned, so that the
// path of every other year keeps to the registers it needs; or here.
enum class turning_yy : uint8_t { none, elsewhere, here };

template <size_t F, size_t T, class Years>
[[gnu::noinline, gnu::cold]] bool windowed_convert_turned(const Years& years, const char* s, char* out) noexcept;

// fixed_convert under any window: Years (year_table) gives the year of a
// two-digit year and its century's digits (0 for the one that turns), and
// a two-digit year written must read back through it as the same year.
// The month's length is judged by the year the window gives, not the
// classic window's.
template <size_t F, size_t T, turning_yy Turns, class Years>
inline bool windowed_convert(const Years& years, const char* s, char* out) noexcept
{
    fixed_date d{};
    if (!fixed_fields_sized<F, /*Separators=*/true>(s, d))
        return false;
    constexpr picture_layout from = pictures[F];
    constexpr picture_layout to = pictures[T];
    const auto yy = static_cast<uint32_t>(d.year_of_century);
    const auto key = [&d] { return static_cast<uint32_t>(d.month * 32 + d.day); };
    // The year is needed only for the length of a month's last days.
    const auto in_month = [&d](int year) { return d.day <= 28 || d.day <= civil::days_in_month(year, d.month); };
    const char* century = nullptr;  // the digits of a two-digit year's century
    if constexpr (from.century_at >= 0) {
        const int year = d.year();
        if (year == 0 || !in_month(year))
            return false;
        // A two-digit year written must name this year again.
        if constexpr (to.century_at < 0)
            if (years.year_of(yy, key(), false) != year)
                return false;
    } else {
        // The turning yy's entry is all zeros: its century's first digit,
        // which the copy loads anyway, tells it.
        const auto& entry = years.entries[yy];
        century = entry.century;
        if (Turns == turning_yy::none || century[0] != '\0') {
            if (!in_month(entry.year))
                return false;
        } else if constexpr (Turns == turning_yy::elsewhere) {
            return windowed_convert_turned<F, T>(years, s, out);
        } else {
            const int year = years.turning(key(), false);
            if (year == 0 || !in_month(year))  // 0: before year 1
                return false;
            century = &digit_pairs[static_cast<size_t>(year / 100) * 2];
        }
    }
    copy_fields<F, T>(s, out, century);
    return true;
}

template <size_t F, size_t T, class Years>
bool windowed_convert_turned(const Years& years, const char* s, char* out) noexcept
{
    return windowed_convert<F, T, turning_yy::here>(years, s, out);
}

// The fields of a text of known size laid out exactly as p (fixed_fields;
// with Separators and Calendar, fixed_fields_sized's).
template <bool Separators = false, bool Calendar = false>
inline bool fixed_fields(std::string_view text, const picture_layout& p, fixed_date& d) noexcept
{
    return text.size() == p.text.size() && with_row(p, [&](auto row) {
        return fixed_fields_sized<decltype(row)::value, Separators, Calendar>(text.data(), d);
    });
}

// The date of a text laid out exactly as picture p (its length, two digits
// in every field, and with Separators each separator as it stands in p)
// that names a real calendar date, as read_day reads it; nothing for any
// other text.
template <bool Separators = false>
inline std::optional<civil::date> read_calendar_date(std::string_view text, const picture_layout& p) noexcept
{
    fixed_date d{};
    if (!fixed_fields<Separators, /*Calendar=*/true>(text, p, d))
        return std::nullopt;
    return d.civil();
}

// Writes date d in picture p into out (p.text.size() + 1 bytes, terminator
// included); d.year must be one of four_digit_years.
inline void write_civil(char* out, const civil::date& d, const picture_layout& p) noexcept
{
    with_row(p, [&](auto row) { fixed_write<decltype(row)::value>(out, d); });
}

// Writes day (counted from 1970-01-01) in picture p, likewise, and gives
// true; gives false and leaves out alone for a year outside four_digit_years.
inline bool write_day(char* out, int64_t day, const picture_layout& p) noexcept
{
    const civil::date d = civil::civil_from_days(day);
    if (!four_digit_years.holds(d.year))
        return false;
    write_civil(out, d, p);
    return true;
}

// A text of known size laid out exactly as p, as a day count.
inline bool fixed_day(std::string_view text, const picture_layout& p, int64_t& day) noexcept
{
    fixed_date d{};
    if (!fixed_fields(text, p, d))
        return false;
    day = d.days();
    return true;
}

}  // namespace datelib
