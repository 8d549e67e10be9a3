// Compiling a conversion's pictures to fixed positions, and the reading
// and writing of a text by them (compiled_layout.h).
#include "ops/compiled_layout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

#include "calendar/civil.h"
#include "calendar/iso_week.h"
#include "calendar/year_bounds.h"
#include "picture/fixed_layout.h"

#if DATELIB_SHUFFLES
#include <tmmintrin.h>
#endif

namespace datelib {

using enum token;

namespace {

constexpr size_t field_index(date_field f) noexcept { return static_cast<size_t>(f); }

// Whether a token compiles: those of fixed width (and MON, DY, the
// extras of fixed width and an ISO week date's), and the full names, FF
// and OF in a text read, a layout for each width; not EXCEL's day
// numbers.
constexpr bool compiles(token k) noexcept
{
    switch (k) {
    case rest:
    case serial:
    case serial_1904:
        return false;
    default:
        return true;
    }
}

// The widths one layout gives the tokens of several widths: M's and D's
// digits (1 or 2), MONTH's and DAY's letters, FF's digits (1 to 9), OF's
// bytes (6, 5, 3 or 1: offset_form); 0 takes a token's widest.
struct chosen_widths {
    uint8_t month = 0;     // M or MONTH
    uint8_t day = 0;       // D
    uint8_t weekday = 0;   // DAY
    uint8_t fraction = 0;  // FF
    uint8_t offset = 0;    // OF
};

// OF's forms in a text, by their bytes: "+05:30", "+0530", "+05" and "Z"
// (or "z"), a layout each, of the token of that form (OF itself for "Z").
constexpr token offset_form(size_t bytes) noexcept
{
    return bytes == 6 ? tzh_tzm : bytes == 5 ? tzhtzm : bytes == 3 ? tzh : of;
}
// OF's widths and FF's digits, a layout each, the most common first (of
// one width, the layouts are tried in the order made): +05:30 and Z;
// milli-, micro- and nanoseconds.
constexpr uint8_t offset_widths[] = {6, 1, 5, 3};
constexpr uint8_t fraction_widths[] = {3, 6, 9, 1, 2, 4, 5, 7, 8};

// The target's: a full name takes three bytes at its fixed positions, as
// MON and DY do, and is written at its own width after them
// (compiled_layout::place_name); FF takes nine digits, and OF six,
// written "+05:30", the fraction's zeros after its first digit and a zero
// offset's "+00:00" then cut ("Z"), what follows moved back
// (place_sized).
constexpr chosen_widths target_widths{3, 0, 3, 9, 6};

// The bytes token k takes in a text: its widest, but for FFn (n) and
// those of several widths, as `chosen` says.
size_t width_of(const date_picture& p, size_t i, token k, chosen_widths chosen) noexcept
{
    const uint8_t of_several = k == m || k == month_name ? chosen.month
        : k == d                                         ? chosen.day
        : k == day_name                                  ? chosen.weekday
        : k == ff                                        ? chosen.fraction
        : k == of                                        ? chosen.offset
                                                         : 0;
    if (of_several != 0)
        return of_several;
    if (k == ffn)
        return static_cast<size_t>(p.text()[i + 2] - '0');
    return row_of(k).widest;
}

// Names, three letters a name, in the three cases they are written in.
template <size_t N> struct cased_words {
    std::array<char, 3 * N> by_case[3];
};
template <size_t N> constexpr cased_words<N> words_of(const std::string_view (&names)[N]) noexcept
{
    cased_words<N> w{};
    for (size_t c = 0; c < 3; ++c)
        for (size_t n = 0; n < N; ++n)
            for (size_t k = 0; k < 3; ++k) {
                const char upper = names[n][k];
                const bool lower = c == 2 || (c == 1 && k > 0);
                w.by_case[c][3 * n + k] = lower ? static_cast<char>(upper - 'A' + 'a') : upper;
            }
    return w;
}
constexpr auto month_words = words_of(month_names_full);
constexpr auto weekday_words = words_of(weekday_names);

// The ordinal suffix of each day 0 to 31 (0 unused), upper and lower case.
constexpr auto suffix_words = [] {
    std::array<std::array<char, 64>, 2> w{};
    for (int day = 1; day <= 31; ++day)
        for (size_t k = 0; k < 2; ++k) {
            const char upper = ordinal_suffix(day)[k];
            w[0][2 * static_cast<size_t>(day) + k] = upper;
            w[1][2 * static_cast<size_t>(day) + k] = static_cast<char>(upper - 'A' + 'a');
        }
    return w;
}();

// Full names in the three cases they are written in, each in 16 bytes
// (copied whole, so that a name of any length is one copy), and their
// lengths.
template <size_t N> struct full_words {
    std::array<std::array<char, 16>, N> by_case[3];
    std::array<uint8_t, N> size;
};
template <size_t N> constexpr full_words<N> full_words_of(const std::string_view (&names)[N]) noexcept
{
    full_words<N> w{};
    for (size_t n = 0; n < N; ++n) {
        w.size[n] = static_cast<uint8_t>(names[n].size());
        for (size_t c = 0; c < 3; ++c)
            for (size_t k = 0; k < names[n].size(); ++k) {
                const char upper = names[n][k];
                const bool lower = c == 2 || (c == 1 && k > 0);
                w.by_case[c][n][k] = lower ? static_cast<char>(upper - 'A' + 'a') : upper;
            }
    }
    return w;
}
constexpr auto full_month_words = full_words_of(month_names_full);
constexpr auto full_weekday_words = full_words_of(weekday_names);

// 10 to the power of 0 to 9: a fraction's n digits times tens[9 - n] are
// its nanoseconds.
constexpr uint32_t tens[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// The little-endian word of N bytes at s (2 or 4), or of a constant name.
template <size_t N> [[gnu::always_inline]] inline uint32_t word_at(const char* s) noexcept
{
    static_assert(N == 2 || N == 4);
    std::conditional_t<N == 2, uint16_t, uint32_t> w = 0;
    std::memcpy(&w, s, N);
    if constexpr (std::endian::native == std::endian::big)
        w = N == 2 ? __builtin_bswap16(w) : __builtin_bswap32(w);
    return w;
}
template <size_t N> constexpr uint32_t name_word(const char (&name)[N]) noexcept
{
    uint32_t w = 0;
    for (size_t k = 0; k + 1 < N; ++k)
        w |= uint32_t{static_cast<unsigned char>(name[k])} << (8 * k);
    return w;
}

// The weekday names, lower case, as the words of their three bytes, by
// ISO weekday less 1.
constexpr auto weekday_lower = [] {
    std::array<uint32_t, 7> w{};
    for (size_t n = 0; n < 7; ++n)
        for (size_t k = 0; k < 3; ++k)
            w[n] |= uint32_t{static_cast<unsigned char>(weekday_words.by_case[2][3 * n + k])} << (8 * k);
    return w;
}();

// The weekday by Sakamoto's method, in two look-ups: with January and
// February counted in the year before, year y = 100c + yy adds
// y + y/4 - y/100 + y/400 = 124c + c/4 + yy + yy/4 days to a weekday,
// which modulo 7 is 5c + c/4 + yy + yy/4; the month adds the days its
// first is ahead of March's, less what March adds. year_terms holds each
// year's part modulo 7 with the 6 that makes a Sunday's 0 a Monday's: for
// March on at y, for January and February (the year before's) at
// 10001 + y, so that the month's entry says where to look; y from 0 to
// 10000 (has_week_53 looks at 1 January of the year before 1). The sum with
// the month's shift and the day is at most 6 + 6 + 31 = 43.
constexpr uint32_t year_term(uint32_t y) noexcept
{
    const uint32_t c = y / 100;
    const uint32_t yy = y % 100;
    return (5 * c + c / 4 + yy + yy / 4 + 6) % 7;
}
constexpr auto year_terms = [] {
    std::array<uint8_t, size_t{2} * 10001> t{};
    for (uint32_t y = 0; y <= 10000; ++y) {
        t[y] = static_cast<uint8_t>(year_term(y));
        t[10001 + y] = static_cast<uint8_t>(y == 0 ? 0 : year_term(y - 1));
    }
    return t;
}();
struct month_term {
    uint16_t years_at;  // 10001 for January and February, else 0
    uint8_t shift;
};
constexpr month_term month_terms[12] = {
    {10001, 0}, {10001, 3}, {0, 2}, {0, 5}, {0, 0}, {0, 3}, {0, 5}, {0, 1}, {0, 4}, {0, 6}, {0, 2}, {0, 4}};
constexpr auto modulo_7 = [] {
    std::array<uint8_t, 64> t{};
    for (uint32_t n = 0; n < 64; ++n)
        t[n] = static_cast<uint8_t>(n % 7);
    return t;
}();
// Whether a year whose 1 January has weekday `first` (0 Monday to 6
// Sunday) has a week 53: one that starts on a Thursday, or a leap year
// that starts on a Wednesday, ends on a Thursday too.
constexpr bool ends_in_week_53(uint32_t first, bool leap) noexcept { return first == 3 || (first == 2 && leap); }
// The days of a common year before each month's first.
constexpr uint32_t days_before_month[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
// Each day of a leap year, from 0 on 1 January, as month * 32 + day.
constexpr auto leap_month_days = [] {
    std::array<uint16_t, 366> t{};
    size_t n = 0;
    for (unsigned month = 1; month <= 12; ++month) {
        const unsigned days = month == 2 ? 29U : 30U + ((0xad5U >> (month - 1)) & 1U);
        for (unsigned day = 1; day <= days; ++day)
            t[n++] = static_cast<uint16_t>(month * 32 + day);
    }
    return t;
}();
// The calendar date of each day of an ISO year, by whether the year is a
// leap year, the weekday of its 4 January (0 Monday to 6 Sunday) and the
// day's place from its week 1's Monday ((week - 1) * 7 + day - 1, [0,
// 370]): (the year less the ISO year, plus 1) * 512 + month * 32 + day,
// or 0 for a day of week 53 where the year has none. Week 1's Monday is
// 4 January less its weekday, so the days before 1 January are the last
// of December, and those past the year's length the first of January.
constexpr auto week_dates = [] {
    std::array<std::array<std::array<uint16_t, 371>, 7>, 2> t{};
    for (unsigned leap = 0; leap < 2; ++leap)
        for (unsigned jan4 = 0; jan4 < 7; ++jan4) {
            const bool has_53 = ends_in_week_53((jan4 + 4) % 7, leap == 1);  // of 1 January's weekday
            const unsigned days = leap == 1 ? 366U : 365U;
            for (unsigned i = 0; i < 371; ++i) {
                if (i >= 52 * 7 && !has_53)
                    continue;
                const int ordinal = 3 - static_cast<int>(jan4) + static_cast<int>(i);  // [-3, 373], from 1 January
                unsigned packed = 0;
                if (ordinal < 0)
                    packed = 0 * 512 + 12 * 32 + static_cast<unsigned>(32 + ordinal);
                else if (static_cast<unsigned>(ordinal) >= days)
                    packed = 2 * 512 + 1 * 32 + (static_cast<unsigned>(ordinal) - days + 1);
                else
                    packed = 1 * 512 +
                        leap_month_days[static_cast<unsigned>(ordinal) + (leap == 0 && ordinal >= 59 ? 1 : 0)];
                t[leap][jan4][i] = static_cast<uint16_t>(packed);
            }
        }
    return t;
}();
// weekday_lower by a weekday_sum, which spares the modulo.
constexpr auto weekday_lower_by_sum = [] {
    std::array<uint32_t, 64> w{};
    for (size_t n = 0; n < 64; ++n)
        w[n] = weekday_lower[n % 7];
    return w;
}();
// The weekday names written, in each case (by letter_case), by a
// weekday_sum, as words of four bytes of which three are written.
constexpr auto weekday_words_by_sum = [] {
    std::array<std::array<uint32_t, 64>, 3> w{};
    for (size_t c = 0; c < 3; ++c)
        for (size_t n = 0; n < 64; ++n)
            for (size_t k = 0; k < 3; ++k)
                w[c][n] |= uint32_t{static_cast<unsigned char>(weekday_words.by_case[c][3 * (n % 7) + k])} << (8 * k);
    return w;
}();

// Each hour of the day on a twelve-hour clock, as written: its two digits
// (12 for midnight and noon), then its meridiem's two bytes or four; by
// meridiem_names_ (AM, am, A.M., a.m.), then the hour, 0 to 23.
constexpr auto clock_words = [] {
    constexpr std::string_view names[4][2] = {{"AM", "PM"}, {"am", "pm"}, {"A.M.", "P.M."}, {"a.m.", "p.m."}};
    std::array<std::array<std::array<char, 8>, 24>, 4> w{};
    for (size_t n = 0; n < 4; ++n)
        for (size_t hour = 0; hour < 24; ++hour) {
            const size_t twelve = hour % 12 == 0 ? 12 : hour % 12;
            w[n][hour][0] = static_cast<char>('0' + twelve / 10);
            w[n][hour][1] = static_cast<char>('0' + twelve % 10);
            const std::string_view name = names[n][hour >= 12 ? 1 : 0];
            for (size_t k = 0; k < name.size(); ++k)
                w[n][hour][2 + k] = name[k];
        }
    return w;
}();

// The hour of a twelve-hour clock's two digits (00 to 99) before its
// meridiem's hours are added: 12 is 0; 24 for those not of a clock. And
// the hours a meridiem adds by its first letter: 0 for A, 12 for P, 24
// for any other byte. A sum above 23 is no hour.
constexpr auto hours_of_clock = [] {
    std::array<uint8_t, 100> h{};
    for (size_t n = 0; n < h.size(); ++n)
        h[n] = static_cast<uint8_t>(n == 12 ? 0 : n >= 1 && n <= 11 ? n : 24);
    return h;
}();
constexpr auto meridiem_hours = [] {
    std::array<uint8_t, 256> h{};
    for (size_t b = 0; b < h.size(); ++b)
        h[b] = static_cast<uint8_t>(b == 'A' || b == 'a' ? 0 : b == 'P' || b == 'p' ? 12 : 24);
    return h;
}();

// The month names, lower case, each as the little-endian word of its three
// bytes; looked up by month_slot (a multiply and a shift that gives each
// of the twelve a slot of its own among 16, found by search).
constexpr uint32_t month_word(const char* name) noexcept
{
    const auto lower = [](char c) { return static_cast<uint32_t>(static_cast<unsigned char>(c) | 0x20u); };
    return lower(name[0]) | lower(name[1]) << 8 | lower(name[2]) << 16;
}
constexpr uint32_t month_slot(uint32_t word) noexcept { return (word * 26596u) >> 28; }
struct month_entry {
    uint32_t word;  // 0: no month
    uint8_t month;
};
constexpr auto month_slots = [] {
    std::array<month_entry, 16> slots{};
    for (uint8_t m = 0; m < 12; ++m) {
        const uint32_t w = month_word(month_words.by_case[0].data() + size_t{3} * m);
        slots[month_slot(w)] = {w, static_cast<uint8_t>(m + 1)};
    }
    return slots;
}();
static_assert(
    [] {
        int used = 0;
        for (const month_entry& e : month_slots)
            used += e.word != 0 ? 1 : 0;
        return used == 12;
    }(),
    "each month a slot of its own");

// A word of the 8 bytes at s, byte k of the word being s[k].
[[gnu::always_inline]] inline uint64_t load8(const char* s) noexcept
{
    uint64_t v = 0;
    std::memcpy(&v, s, 8);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

// Of nine digits at s, the zeros that end them after the first (0 to 8):
// those of the last 8, the last digit the top byte of their word.
[[gnu::always_inline]] inline size_t last_zeros_of_nine(const char* s) noexcept
{
    return static_cast<size_t>(std::countl_zero(load8(s + 1) ^ 0x3030303030303030u)) / 8;
}

// Each full name's first letters, lower case, as the word of 8 bytes a
// layout loads from `shift` bytes before the name (name_spot::full_at),
// by the layout's width of the name and that shift: byte shift + k the
// name's letter k, for its letters within the word. A name of another
// width gives 0, which no text's bytes | 0x20 are (each has 0x20 set).
// Only a name of 9 letters has one past the word (its 9th, at shift 0),
// which the masks test (ninth_letter).
template <size_t N> using name_words = std::array<std::array<std::array<uint64_t, N>, 8>, 10>;
template <size_t N> constexpr name_words<N> name_words_of(const std::string_view (&names)[N]) noexcept
{
    name_words<N> w{};
    for (size_t width = 3; width < w.size(); ++width)
        for (size_t shift = 0; shift < 8; ++shift)
            for (size_t n = 0; n < N; ++n)
                if (names[n].size() == width)
                    for (size_t k = 0; k < width && shift + k < 8; ++k)
                        w[width][shift][n] |= uint64_t{static_cast<unsigned char>(names[n][k] - 'A' + 'a')}
                            << (8 * (shift + k));
    return w;
}
constexpr auto month_name_words = name_words_of(month_names_full);
constexpr auto weekday_name_words = name_words_of(weekday_names);

// The 9th letter, lower case, of the names of 9 letters: one name's
// (SEPTEMBER, WEDNESDAY), so that the masks may test it.
template <size_t N> constexpr char ninth_letter(const std::string_view (&names)[N]) noexcept
{
    char letter = 0;
    for (const std::string_view name : names)
        if (name.size() == 9)
            letter = letter == 0 || letter == name[8] - 'A' + 'a' ? static_cast<char>(name[8] - 'A' + 'a') : '?';
    return letter;
}
static_assert(ninth_letter(month_names_full) == 'r' && ninth_letter(weekday_names) == 'y');

// Whether the full name at spot n (of a layout with one: n.width != 0) is
// name k of its kind: as long as the layout's name, its letters in any
// case.
[[gnu::always_inline]] inline bool full_name_is(const name_spot& n, const char* s, size_t k) noexcept
{
    return ((load8(s + n.full_at) | 0x2020202020202020u) & n.full_mask) == n.full_words[k];
}

// The month named by the three bytes of MON in a text of layout t: any
// case of its English abbreviation (a byte | 0x20 is a lower-case letter
// only when the byte is a letter), and where the layout has MONTH the
// rest of its name; 0 for any other bytes. The bytes are loaded as one
// word of four (name_spot).
[[gnu::always_inline]] inline uint32_t month_named(const layout_test& t, const char* s) noexcept
{
    uint32_t w = 0;
    const name_spot& n = t.month_name;
    std::memcpy(&w, s + n.at, 4);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap32(w);
    w = ((w >> n.shift) & 0xffffffu) | 0x202020u;
    const month_entry& e = month_slots[month_slot(w)];
    if (e.word != w || (n.width != 0 && !full_name_is(n, s, e.month - 1)))
        return 0;
    return e.month;
}

// The bytes of a text shorter than 8 (5 to 7) as one word: its first four
// and its last four, which overlap.
[[gnu::always_inline]] inline uint64_t load_halves(const char* s, size_t size) noexcept
{
    uint32_t a = 0;
    uint32_t b = 0;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + size - 4, 4);
    if constexpr (std::endian::native == std::endian::big) {
        a = __builtin_bswap32(a);
        b = __builtin_bswap32(b);
    }
    return uint64_t{a} | uint64_t{b} << 32;
}

// How fits loads a text (below).
enum class loads : uint8_t { halves, words, by_size };

// Whether the t.spots.size bytes at s are laid out as t: every digit
// position a digit and every literal its own byte. x is each byte xor what
// it should be, so a digit's value (at most 9) and a literal's 0; neither x
// nor x + 6 then has a bit of `tested` (a digit's high nibble, all of a
// literal's). A byte carries into the next on adding 6 only when it fails
// itself (fixed_layout.h). Load: as halves (a text shorter than 8 bytes)
// or as words, where the caller was compiled for its layout's width; else
// as its size says.
template <loads Load = loads::by_size>
[[gnu::always_inline]] inline bool fits(const layout_test& t, const char* s) noexcept
{
    const size_t size = t.spots.size;
    if (Load == loads::halves || (Load == loads::by_size && size < 8)) {
        const uint64_t x = load_halves(s, size) ^ t.zeros[0];
        return ((x | (x + t.sixes[0])) & t.tested[0]) == 0;
    }
    const auto bad = [&](size_t w, const char* at) {
        const uint64_t x = load8(at) ^ t.zeros[w];
        return (x | (x + t.sixes[w])) & t.tested[w];
    };
    const auto bad_at = [&](size_t w) { return bad(w, s + t.word_at[w]); };
    // Unrolled: most texts are of one or two words.
    uint64_t any = bad_at(0);
    if (t.words > 1) {
        any |= bad_at(1);
        if (t.words > 2) {
            any |= bad_at(2);
            if (t.words > 3)
                any |= bad_at(3);
        }
    }
    return any == 0;
}

// n bytes (6 to most_bytes + 1) from src to dst, as overlapping words.
inline void copy_short(char* dst, const char* src, size_t n) noexcept
{
    if (n < 8) {
        std::memcpy(dst, src, 4);
        std::memcpy(dst + n - 4, src + n - 4, 4);
        return;
    }
    std::memcpy(dst, src, 8);
    for (size_t k = 8; k + 8 < n; k += 8)
        std::memcpy(dst + k, src + k, 8);
    std::memcpy(dst + n - 8, src + n - 8, 8);
}

// Whether a picture's fields are all of those the copies take: two-digit
// fields, YYYY, MON, and (read only) M and D.
bool copyable(const field_spots& s, bool read) noexcept
{
    for (size_t f = 0; f < std::size(s.kind); ++f) {
        const token k = s.kind[f];
        if (k == ddd || k == cyy || k == iyyy || k == iw || k == id || (!read && (k == m || k == d)))
            return false;
    }
    return true;
}

// The spots of picture p's fields with the widths `chosen`, or false when
// p does not compile. A full name is a field of MON's or DY's kind, its
// layout's name_spot saying how long it is.
bool spots_of(const date_picture& p, chosen_widths chosen, field_spots& s) noexcept
{
    const std::string_view text = p.text();
    size_t at = 0;
    bool suffix = false;
    bool full_weekday = false;
    for (size_t i = 0; i < text.size();) {
        const token k = kind_at(p, i);
        full_weekday = full_weekday || k == day_name;
        if (!compiles(k))
            return false;
        const token_row& row = row_of(k);
        const size_t width = width_of(p, i, k, chosen);
        if (k == th) {
            suffix = true;
            s.suffix_at = static_cast<uint8_t>(at);
            s.suffix_case = text[i] == 't' ? letter_case::lower : letter_case::upper;
        } else if (k != literal) {
            const size_t f = field_index(row.what);
            s.at[f] = static_cast<uint8_t>(at);
            s.kind[f] = k == hh24 ? hh : k == month_name ? mon : k == day_name ? dy : k == of ? offset_form(width) : k;
            s.width[f] = static_cast<uint8_t>(width);
            // As the general writer spells them: MON and DY by their first
            // two letters, AM by its first.
            s.written[f] = k == meridiem || k == meridiem_dots
                ? (text[i] >= 'a' ? letter_case::lower : letter_case::upper)
                : k == mon || k == dy || k == month_name || k == day_name ? case_of(text.data() + i)
                                                                          : letter_case::upper;
        }
        at += width;
        i += row.size;
    }
    // (Its size kept where it is too wide, so that a caller can tell.)
    s.size = static_cast<uint8_t>(std::min<size_t>(at, UINT8_MAX));
    if (at < 5 || at > compiled_layout::most_bytes)
        return false;
    s.extras = static_cast<uint8_t>((s.has(date_field::weekday) ? field_spots::weekday_extra : 0) |
        (suffix ? field_spots::suffix_extra : 0) | (s.has(date_field::meridiem) ? field_spots::clock_extra : 0) |
        (s.has(date_field::fraction) ? field_spots::fraction_extra : 0) |
        (s.has(date_field::offset) ? field_spots::offset_extra : 0) |
        (full_weekday ? field_spots::full_weekday_extra : 0));
    return true;
}

// What stands at each byte of a text of picture p: a digit, a letter (of
// MON, DY, DTH's suffix, AM's first, or an offset's sign, each tested
// apart), or a literal (the picture's own, an offset's colon, or A.M.'s
// dots) that `chars` holds. The tens of MI, SS and an offset's minutes
// are a digit of 0 to 5 (low_digit), which the masks test as they test a
// digit; the M of AM, PM, A.M. and P.M., and OF's Z, are the letter of
// `chars` in either case (either_case), which they test but for its case
// bit.
enum class byte_kind : uint8_t { digit, low_digit, letter, either_case, literal };
size_t lay_out(const date_picture& p, chosen_widths chosen, byte_kind* kinds, char* chars) noexcept
{
    const std::string_view text = p.text();
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i += token_size(kind_at(p, i))) {
        const size_t width = width_of(p, i, kind_at(p, i), chosen);
        const token k = kind_at(p, i) == of ? offset_form(width) : kind_at(p, i);
        for (size_t r = 0; r < width; ++r) {
            byte_kind b = byte_kind::digit;
            char c = '0';
            if (k == literal) {
                b = byte_kind::literal;
                c = text[i];
            } else if (k == meridiem || k == meridiem_dots) {
                const size_t m_at = k == meridiem ? 1 : 2;  // "AM", "A.M."
                b = r == 0 ? byte_kind::letter : r == m_at ? byte_kind::either_case : byte_kind::literal;
                c = r == 0 ? '0' : r == m_at ? 'm' : '.';
            } else if ((k == month_name || k == day_name) && r == 8) {
                b = byte_kind::either_case;  // past the word full_name_is loads
                c = k == month_name ? ninth_letter(month_names_full) : ninth_letter(weekday_names);
            } else if (k == mon || k == month_name || k == dy || k == day_name || k == th) {
                b = byte_kind::letter;
            } else if (k == of) {
                b = byte_kind::either_case;  // "Z" or "z"
                c = 'Z';
            } else if (row_of(k).what == date_field::offset && (r == 0 || (k == tzh_tzm && r == 3))) {
                b = r == 0 ? byte_kind::letter : byte_kind::literal;
                c = r == 0 ? '+' : ':';
            } else if ((k == tzh_tzm && r == 4) || (k == tzhtzm && r == 3) || ((k == mi || k == ss) && r == 0)) {
                b = byte_kind::low_digit;
            }
            kinds[n + r] = b;
            chars[n + r] = c;
        }
        n += width;
    }
    return n;
}

// The masks of layout_test that test each byte of a text of p as
// lay_out says.
void set_masks(const date_picture& p, chosen_widths chosen, layout_test& t) noexcept
{
    byte_kind at[compiled_layout::most_bytes] = {};
    char literal_at[compiled_layout::most_bytes] = {};
    lay_out(p, chosen, at, literal_at);
    const size_t size = t.spots.size;
    const auto lane = [&](size_t word, size_t k) {  // the text's byte at lane k of a word
        return size < 8 ? (k < 4 ? k : size - 8 + k) : t.word_at[word] + k;
    };
    // Words of 8 bytes over the bytes from the first the masks test to
    // the last (a name's letters before or after them are tested apart),
    // the last word ending at the last: a text that starts with DAY or
    // MONTH loads a word fewer.
    size_t first = 0;
    size_t last = size - 1;
    while (first < last && at[first] == byte_kind::letter)
        ++first;
    while (last > first && at[last] == byte_kind::letter)
        --last;
    if (size >= 8) {
        first = std::min(first, size - 8);
        last = std::max(last, first + 7);
    }
    t.words = static_cast<uint8_t>(size < 8 ? 1 : (last + 8 - first) / 8);
    for (size_t w = 0; w < t.words; ++w) {
        if (size >= 8)
            t.word_at[w] = static_cast<uint8_t>(w + 1 == t.words ? last - 7 : first + 8 * w);
        for (size_t k = 0; k < 8; ++k) {
            const size_t b = lane(w, k);
            const auto shift = static_cast<unsigned>(8 * k);
            if (at[b] == byte_kind::digit || at[b] == byte_kind::low_digit) {
                // x + 6 (x + 10 for 0 to 5) carries into the high nibble
                // for a byte above 9 (above 5).
                t.zeros[w] |= uint64_t{'0'} << shift;
                t.sixes[w] |= uint64_t{at[b] == byte_kind::digit ? 6u : 10u} << shift;
                t.tested[w] |= uint64_t{0xf0} << shift;
            } else if (at[b] == byte_kind::literal || at[b] == byte_kind::either_case) {
                t.zeros[w] |= uint64_t{static_cast<unsigned char>(literal_at[b])} << shift;
                t.tested[w] |= uint64_t{at[b] == byte_kind::literal ? 0xffu : 0xdfu} << shift;
            }
        }
    }
}

// Where name field f (MON or MONTH, DY or DAY) stands in a text of spots
// s, `width` its letters where it is a full name (s.size 8 at least), or 0.
name_spot spot_of_name(const field_spots& s, date_field f, size_t width) noexcept
{
    name_spot n;
    const size_t at = s.at[field_index(f)];
    const bool ends = at + 4 > s.size;
    n.at = static_cast<uint8_t>(ends ? at - 1 : at);
    n.shift = ends ? 8 : 0;
    if (width != 0) {
        // Its letters within the 8 bytes from full_at: all of them, or the
        // first 8 of 9 (from the name itself).
        const size_t from = std::min(at, s.size - size_t{8});
        const size_t shift = at - from;
        const size_t letters = std::min(width, 8 - shift);
        n.width = static_cast<uint8_t>(width);
        n.full_at = static_cast<uint8_t>(from);
        n.full_mask = (letters == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * letters)) - 1) << (8 * shift);
        n.full_words =
            f == date_field::month ? month_name_words[width][shift].data() : weekday_name_words[width][shift].data();
    }
    return n;
}

// What layout t's masks test at byte b: a digit, a literal of a digit
// (which a digit may match), or neither (another literal, or a letter,
// which the masks or the names' tests refuse a digit at).
enum class digit_test : uint8_t { digit, digit_literal, none };
digit_test digit_test_at(const layout_test& t, size_t b) noexcept
{
    const size_t size = t.spots.size;
    for (size_t w = 0; w < t.words; ++w)
        for (size_t k = 0; k < 8; ++k) {
            const size_t at = size < 8 ? (k < 4 ? k : size - 8 + k) : t.word_at[w] + k;
            if (at != b)
                continue;
            const auto tested = static_cast<unsigned>((t.tested[w] >> (8 * k)) & 0xff);
            const auto expected = static_cast<char>((t.zeros[w] >> (8 * k)) & 0xff);
            return tested == 0xf0                      ? digit_test::digit
                : tested == 0xff && is_digit(expected) ? digit_test::digit_literal
                                                       : digit_test::none;
        }
    return digit_test::none;  // a name's letter outside the words
}

// The byte where layout a has a digit and b, of the same width, refuses
// one, plus 1; 0 where there is none (a and b swapped where b has one).
uint8_t told_apart(layout_test& a, layout_test& b) noexcept
{
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t k = 0; k < a.spots.size; ++k)
            if (digit_test_at(a, k) == digit_test::digit && digit_test_at(b, k) == digit_test::none)
                return static_cast<uint8_t>(k + 1);
        std::swap(a, b);
    }
    return 0;
}

// The table of window w (valid).
year_table table_of(window w) noexcept
{
    year_table t{};
    const auto set = [&t](size_t yy, int year) {
        t.entries[yy].year = static_cast<int16_t>(year);
        std::memcpy(t.entries[yy].century, &digit_pairs[static_cast<size_t>(year / 100) * 2], 2);
    };
    if (w.type() == window::kind::fixed) {
        for (int yy = 0; yy < 100; ++yy)
            set(static_cast<size_t>(yy), w.year_of(yy));
        return t;
    }
    const std::chrono::year_month_day r(w.reference());
    const int ry = static_cast<int>(r.year());
    const auto md = static_cast<uint16_t>(static_cast<unsigned>(r.month()) * 32 + static_cast<unsigned>(r.day()));
    const auto ordinal = static_cast<uint16_t>((w.reference() - std::chrono::sys_days(r.year() / 1 / 1)).count() + 1);
    const bool past = w.type() == window::kind::past;
    // The latest year ending in yy up to the reference year (past), or the
    // earliest from it (future); that of the reference year's yy turns.
    for (int yy = 0; yy < 100; ++yy)
        set(static_cast<size_t>(yy), past ? ry - ((ry - yy) % 100 + 100) % 100 : ry + ((yy - ry) % 100 + 100) % 100);
    t.entries[ry % 100] = {0, {}};
    t.turning_year = static_cast<int16_t>(ry);
    t.shift = past ? -100 : 100;
    // Past: a date after the reference's day; future: one before it.
    const uint16_t keys[2] = {md, ordinal};
    for (size_t k = 0; k < 2; ++k) {
        t.lo[k] = past ? static_cast<uint16_t>(keys[k] + 1) : 0;
        t.hi[k] = past ? uint16_t{0xffff} : static_cast<uint16_t>(keys[k] - 1);
    }
    return t;
}

// The table of make(shape) for each shape below N, shape a constant of
// its own type: a function's instance for each shape, chosen from at run
// time.
template <unsigned N, class Make> constexpr auto each_shape(Make make) noexcept
{
    return [&]<unsigned... S>(std::integer_sequence<unsigned, S...> /*shapes*/)
    {
        return std::array{make(std::integral_constant<unsigned, S>{})...};
    }
    (std::make_integer_sequence<unsigned, N>{});
}

// Whether this processor shuffles bytes (SSSE3).
bool can_shuffle() noexcept
{
#if DATELIB_SHUFFLES
    __builtin_cpu_init();  // also where a static constructor makes a converter
    return __builtin_cpu_supports("ssse3");
#else
    return false;
#endif
}

}  // namespace

unsigned compiled_layout::shape_of(const field_spots& s, bool named, bool extras) noexcept
{
    return (s.kind[field_index(date_field::year)] == yyyy ? four_digit_shape : 0) |
        (s.has(date_field::hour) ? timed_shape : 0) | (named ? named_shape : 0) | (extras ? extras_shape : 0);
}

// The shuffle of layout t's copies (layout_test::pick).
void compiled_layout::plan_shuffle(const compiled_layout& l, layout_test& t) noexcept
{
    const size_t size = t.spots.size;
    const size_t n = size_t{l.to_.size} + 1;  // 8 to 32
    // The register and lane of text byte b, as 16 * register + lane: of 16
    // bytes at most, one register, as fits loads it (its first 8 bytes and
    // its last 8, or, shorter than 8, its first 4 and last 4); longer, its
    // first 16 bytes and its last 16 (a byte of both taken from the first).
    const size_t half = size < 8 ? 4 : 8;
    const auto lane = [&](size_t b) {
        if (size > 16)
            return static_cast<uint8_t>(b < 16 ? b : b - (size - 16) + 16);
        return static_cast<uint8_t>(b < half ? b : b - (size - half) + half);
    };
    uint8_t from[most_bytes + 1] = {};
    char target[most_bytes + 1] = {};
    for (size_t j = 0; j < n; ++j) {
        from[j] = 0x80;
        target[j] = l.to_text_[j];
    }
    for (size_t k = 0; k < t.copy_count; ++k) {
        const copy_op& op = t.copies[k];
        if (op.width >= 2) {
            for (size_t b = 0; b < op.width; ++b)
                from[op.to_at + b] = lane(op.from_at + b);
        } else {
            target[op.to_at] = '0';
            from[op.to_at + 1] = lane(op.from_at);
        }
    }
    // The target's bytes of register r's lane o: its first 8 and last 8,
    // or its first 16 (r 0) and last 16 (r 1).
    const auto byte_of = [n](size_t r, size_t o) { return n <= 16 ? (o < 8 ? o : n - 16 + o) : r * (n - 16) + o; };
    for (size_t r = 0; r < (n <= 16 ? 1 : 2); ++r)
        for (size_t o = 0; o < 16; ++o) {
            const size_t j = byte_of(r, o);
            const uint8_t b = from[j];
            t.pick[r][0][o] = b < 16 ? b : uint8_t{0x80};
            t.pick[r][1][o] = b != 0x80 && b >= 16 ? static_cast<uint8_t>(b - 16) : uint8_t{0x80};
            t.fill[r][o] = b == 0x80 ? target[j] : '\0';
        }
}

namespace {

// The literal a text of layout t must have at byte b, as its masks test
// it; -1 where b holds a digit or a letter.
int literal_of(const layout_test& t, size_t b) noexcept
{
    const size_t size = t.spots.size;
    for (size_t w = 0; w < t.words; ++w)
        for (size_t k = 0; k < 8; ++k) {
            const size_t at = size < 8 ? (k < 4 ? k : size - 8 + k) : t.word_at[w] + k;
            if (at == b) {
                const auto shift = static_cast<unsigned>(8 * k);
                return ((t.tested[w] >> shift) & 0xff) == 0xff ? static_cast<int>((t.zeros[w] >> shift) & 0xff) : -1;
            }
        }
    return -1;
}

}  // namespace

// The copies after the date's (a time of day's, a fraction's, an
// offset's) merged into runs: two copies as far apart in the text as in
// the target are one where every byte between is the same literal in
// both (as "HH:MI:SS" is), and each run is then made of at most two
// copies of 2, 4 or 8 bytes, overlapping where it is of another length.
void compiled_layout::merge_runs(layout_test& t, const uint8_t* to_kinds, const char* to_text) noexcept
{
    copy_op* first = t.copies + date_copies;
    copy_op* const end = t.copies + t.copy_count;
    std::sort(first, end, [](const copy_op& a, const copy_op& b) { return a.to_at < b.to_at; });
    struct run {
        size_t to_at, from_at, size;
    };
    run runs[date_copies * 4] = {};
    size_t count = 0;
    for (const copy_op* op = first; op != end; ++op) {
        if (count > 0) {
            run& r = runs[count - 1];
            bool joins = op->to_at - r.to_at == op->from_at - r.from_at && op->to_at >= r.to_at;
            for (size_t j = r.to_at + r.size; joins && j < op->to_at; ++j) {
                const int literal = literal_of(t, j - r.to_at + r.from_at);
                joins = to_kinds[j] != 0 && literal == static_cast<unsigned char>(to_text[j]);
            }
            if (joins) {
                r.size = std::max(r.size, op->to_at + op->width - r.to_at);
                continue;
            }
        }
        runs[count++] = {op->to_at, op->from_at, op->width};
    }
    t.copy_count = static_cast<uint8_t>(date_copies);
    const auto add = [&t](size_t to_at, size_t from_at, size_t width) {
        t.copies[t.copy_count++] = {
            static_cast<uint8_t>(to_at), static_cast<uint8_t>(from_at), static_cast<uint8_t>(width)};
    };
    for (size_t k = 0; k < count; ++k) {
        const run& r = runs[k];
        size_t done = 0;
        for (; r.size - done > 16; done += 8)
            add(r.to_at + done, r.from_at + done, 8);
        const size_t rest = r.size - done;  // [2, 16]
        const size_t w = rest >= 8 ? 8 : rest >= 4 ? 4 : 2;
        add(r.to_at + done, r.from_at + done, w);
        if (rest > w)
            add(r.to_at + done + rest - w, r.from_at + done + rest - w, w);
    }
}

unsigned compiled_layout::extras_of(const compiled_layout& l, const layout_test& t) noexcept
{
    const field_spots& f = t.spots;
    const bool offset_z = f.has(date_field::offset) && f.width[field_index(date_field::offset)] == 1;
    const auto masks_only =
        static_cast<uint8_t>(field_spots::fraction_extra | (offset_z ? field_spots::offset_extra : 0));
    // (A weekday's name placed in the target is of the weekday read.)
    if (t.writes_extras != 0 || (l.sized_ == sized_part::name && !l.name_is_month_))
        return extras_shape;
    const auto others = static_cast<uint8_t>(f.extras & ~masks_only);
    const bool offset_alone = others == field_spots::offset_extra && f.has(date_field::hour) && !t.narrow;
    return others == 0 ? 0 : offset_alone ? offset_shape : extras_shape;
}

bool compiled_layout::plan_copies(compiled_layout& l, const date_picture& to_picture) noexcept
{
    const field_spots& to = l.to_;
    if (!copyable(to, false) || !copyable(l.layouts_[0].spots, true))
        return false;
    // What stands at each byte of the target: 1 for a literal.
    byte_kind to_bytes[most_bytes] = {};
    char to_chars[most_bytes] = {};
    lay_out(to_picture, target_widths, to_bytes, to_chars);
    uint8_t to_kinds[most_bytes] = {};
    for (size_t j = 0; j < to.size; ++j)
        to_kinds[j] = to_bytes[j] == byte_kind::literal ? 1 : 0;
    const auto index = [](date_field f) { return field_index(f); };
    const field_spots& first = l.layouts_[0].spots;
    const bool from_four = first.kind[index(date_field::year)] == yyyy;
    const bool to_four = to.kind[index(date_field::year)] == yyyy;
    const bool from_name = first.kind[index(date_field::month)] == mon;
    const bool to_name = to.kind[index(date_field::month)] == mon;
    l.month_named_ = from_name;
    l.checks_year_ = from_four && !to_four;
    const size_t to_year = to.at[index(date_field::year)];
    l.to_century_at_ = to_four && !from_four ? static_cast<uint8_t>(to_year) : uint8_t{0xff};
    // (A month's full name is place_name's, which writes it last.)
    const bool to_full_name = l.sized_ == sized_part::name && l.name_is_month_;
    l.to_month_at_ = (from_name || to_name) && !to_full_name ? to.at[index(date_field::month)] : uint8_t{0xff};
    // A time of day the text lacks (MI, SS) is written as 00 by the
    // template; an hour of one clock written in the other, from its value.
    const token from_hour = first.kind[index(date_field::hour)];
    const token to_hour = to.kind[index(date_field::hour)];
    // (HH12's is the clock's, with its meridiem; HH's of HH12, hour_extra.)
    const bool writes_hour = to_hour != literal && (to_hour == hh12 || from_hour == hh12);
    if (writes_hour && to_hour != hh12)
        l.to_.extras |= field_spots::hour_extra;
    // An offset's sign, hours and minutes are copied where a layout's
    // form (OF's: each of its four) has what the target's needs: into
    // TZH:TZM or TZHTZM (a target's OF is TZH:TZM, but for "Z") any form,
    // the minutes of TZH or Z the template's "00"; into TZH, TZH or Z.
    const token to_offset = to.kind[index(date_field::offset)];
    const auto copies_form = [to_offset](token k) { return to_offset != tzh || k == tzh || k == of; };
    for (size_t k = 0; k < l.count_; ++k) {
        layout_test& t = l.layouts_[k];
        const field_spots& from = t.spots;
        // The copies of a fraction or an offset, where the text has a time
        // of day (so that its copies after the date's are made), each
        // layout's own (FF's and OF's layouts differ): a fraction's first
        // digits, two at least on both sides (the target's others its
        // template's zeros), an offset of a form the target's takes. Else
        // they are written from their value.
        const size_t fraction_digits =
            std::min(from.width[index(date_field::fraction)], to.width[index(date_field::fraction)]);
        const bool copies_fraction = from.has(date_field::hour) && from.has(date_field::fraction) &&
            to.has(date_field::fraction) && fraction_digits >= 2;
        const bool copies_offset = from.has(date_field::hour) && to.has(date_field::offset) &&
            copies_form(from.kind[index(date_field::offset)]);
        t.writes_extras = static_cast<uint8_t>(to.extras & ~(copies_fraction ? field_spots::fraction_extra : 0) &
            ~(copies_offset ? field_spots::offset_extra : 0));
        const auto add = [&t](size_t to_at, size_t from_at, size_t width) {
            t.copies[t.copy_count++] = {
                static_cast<uint8_t>(to_at), static_cast<uint8_t>(from_at), static_cast<uint8_t>(width)};
        };
        // The year: its last two digits, and the century where both have one.
        const size_t from_year = from.at[index(date_field::year)];
        add(to_four ? to_year + 2 : to_year, from_four ? from_year + 2 : from_year, 2);
        if (to_four && from_four)
            add(to_year, from_year, 2);
        if (l.to_month_at_ == 0xff && !to_full_name)
            add(to.at[index(date_field::month)], from.at[index(date_field::month)],
                from.width[index(date_field::month)]);
        add(to.at[index(date_field::day)], from.at[index(date_field::day)], from.width[index(date_field::day)]);
        // Four date copies, the first repeated where there are fewer, so
        // that a layout of two-digit fields copies them unrolled.
        while (t.copy_count < date_copies)
            add(t.copies[0].to_at, t.copies[0].from_at, t.copies[0].width);
        for (const date_field f : {date_field::hour, date_field::minute, date_field::second})
            if (to.has(f) && from.has(f) && (f != date_field::hour || !writes_hour))
                add(to.at[index(f)], from.at[index(f)], 2);
        // The n digits of a fraction both have, two at a time (the last
        // two overlapping where n is odd); the target's other digits are
        // the template's zeros.
        const auto add_run = [&](date_field f, size_t n) {
            for (size_t k = 0; k < n; k += 2) {
                const size_t at = k + 2 <= n ? k : n - 2;
                add(to.at[index(f)] + at, from.at[index(f)] + at, 2);
            }
        };
        if (copies_fraction)
            add_run(date_field::fraction, fraction_digits);
        if (copies_offset && from.kind[index(date_field::offset)] != of) {
            // The sign and hours as two copies of two (one run of three);
            // the minutes where both have them.
            const size_t to_at = to.at[index(date_field::offset)];
            const size_t from_at = from.at[index(date_field::offset)];
            const size_t to_width = to.width[index(date_field::offset)];
            const size_t from_width = from.width[index(date_field::offset)];
            add(to_at, from_at, 2);
            add(to_at + 1, from_at + 1, 2);
            if (to_width > 3 && from_width > 3)
                add(to_at + to_width - 2, from_at + from_width - 2, 2);
        }
        merge_runs(t, to_kinds, l.to_text_);
    }
    l.copies_ = true;
    l.one_layout_ = l.count_ == 1;
    return true;
}

bool compiled_layout::plan_sized(compiled_layout& l, const date_picture& to) noexcept
{
    const std::string_view text = to.text();
    // write_sized writes past a token (17 bytes at most past the widest
    // text) and reads 8 bytes at a time from to_text_'s literals.
    if (to.widest() + 17 > sizeof(date_text::data))
        return false;
    const auto refuse = [&l] {
        l.op_count_ = 0;
        l.ops_offset_ = false;
        return false;
    };
    size_t literals = 0;
    size_t n = 0;
    for (size_t i = 0; i < text.size(); i += token_size(kind_at(to, i))) {
        const token k = kind_at(to, i);
        // An op for each field and one for the literals before the first
        // (most_ops holds them all).
        if (n + 1 >= most_ops)
            return refuse();
        switch (k) {
        case literal:
            // Those after a field are its op's (a run of them one copy);
            // those before the first, an op of their own.
            if (literals == most_bytes)
                return refuse();
            if (n == 0)
                l.ops_[n++] = {literal, letter_case::upper, 0, 0};
            if (l.ops_[n - 1].size == 0)
                l.ops_[n - 1].at = static_cast<uint8_t>(literals);
            ++l.ops_[n - 1].size;
            l.to_text_[literals++] = text[i];
            continue;
        case yyyy:
        case yy:
        case mm:
        case m:
        case dd:
        case d:
        case hh:
        case hh24:
        case hh12:
        case mi:
        case ss:
        case ff:
            l.ops_[n++] = {k == hh24 ? hh : k, letter_case::upper, 0, 0};
            continue;
        case tzh_tzm:
        case tzhtzm:
        case tzh:
        case of:
            l.ops_[n++] = {k, letter_case::upper, 0, 0};
            l.ops_offset_ = true;
            continue;
        case ffn:
            l.ops_[n++] = {k, letter_case::upper, 0, 0, static_cast<uint8_t>(text[i + 2] - '0')};
            continue;
        case meridiem:
        case meridiem_dots:
            // As the general writer spells it: lower case where the
            // picture's first letter is.
            l.ops_[n++] = {k, letter_case::upper, 0, 0,
                static_cast<uint8_t>((k == meridiem_dots ? 2 : 0) + (text[i] >= 'a' ? 1 : 0))};
            continue;
        case mon:
        case month_name:
        case dy:
        case day_name:
            l.ops_[n++] = {k, case_of(text.data() + i), 0, 0};
            continue;
        case th:
            l.ops_[n++] = {k, text[i] == 't' ? letter_case::lower : letter_case::upper, 0, 0};
            continue;
        default:
            return refuse();
        }
    }
    l.op_count_ = static_cast<uint8_t>(n);
    return true;
}

bool compiled_layout::compile(const conversion& c, compiled_layout& out, bool shuffles) noexcept
{
    const date_picture& from = c.from;
    // The widths each token of several widths may take, its widest to its
    // narrowest: M and D two digits or one, MONTH 9 letters to 3, DAY 9 to
    // 6; FF's (fraction_widths) and OF's (offset_widths) in their own
    // order; one layout for each choice of them all.
    struct range {  // 0 to 0: a token of one width, or none
        size_t widest = 0;
        size_t narrowest = 0;
    };
    range month;                  // M or MONTH
    range day;                    // D
    range weekday;                // DAY
    bool full_month = false;      // MONTH
    size_t fraction_choices = 1;  // FF's digits, or none
    // OF's forms, or none. The general reader takes an offset's minutes
    // wherever two bytes follow its hours and the first is a digit: its
    // layouts read as it does only where OF ends the text or a literal
    // that is neither a digit nor ':' follows it.
    size_t offset_choices = 1;
    bool offset_ends = true;
    for (size_t i = 0; i < from.text().size(); i += token_size(kind_at(from, i))) {
        const token k = kind_at(from, i);
        if (k == of) {
            offset_choices = std::size(offset_widths);
            const size_t next = i + token_size(k);
            offset_ends = next == from.text().size() ||
                (kind_at(from, next) == literal && !is_digit(from.text()[next]) && from.text()[next] != ':');
        }
        const range r{row_of(k).widest, row_of(k).narrowest};
        if (k == m || k == month_name)
            month = r;
        else if (k == d)
            day = r;
        else if (k == day_name)
            weekday = r;
        fraction_choices = k == ff ? std::size(fraction_widths) : fraction_choices;
        full_month = full_month || k == month_name;
    }
    const auto choices = [](range r) { return r.widest - r.narrowest + 1; };
    const bool full_names = full_month || weekday.widest != 0;
    out = compiled_layout{};
    // Whether the text read compiles; where it does not, a target that
    // does is compiled alone, to write what the general reader read.
    bool reads = offset_ends &&
        choices(month) * choices(day) * choices(weekday) * fraction_choices * offset_choices <= most_layouts;
    const auto add_layout = [&](chosen_widths chosen) {
        layout_test& t = out.layouts_[out.count_];
        if (!spots_of(from, chosen, t.spots)) {
            // A text wider than the masks (FF and OF at their widest
            // after a date and a time) is left to the general reader, the
            // picture's others compiled.
            const bool too_wide = t.spots.size > most_bytes;
            t.spots = field_spots{};
            return too_wide;
        }
        if (full_names && t.spots.size < 8)
            return false;
        set_masks(from, chosen, t);
        // One digit of M or D, read or copied.
        t.narrow = chosen.month == 1 || chosen.day == 1;
        if (t.spots.kind[field_index(date_field::month)] == mon)
            t.month_name = spot_of_name(t.spots, date_field::month, full_month ? chosen.month : 0);
        if (t.spots.has(date_field::weekday))
            t.weekday_name = spot_of_name(t.spots, date_field::weekday, chosen.weekday);
        ++out.count_;
        return true;
    };
    // Of one width, a fraction of the most common digits, then a two-digit
    // day, is tried first: most days of a month have two digits (10 to
    // 31), where most months have one. (Each width of the others from the
    // widest down to the narrowest, 0 to 0 included: w + 1 > n.)
    for (size_t f = 0; reads && f < fraction_choices; ++f)
        for (size_t dw = day.widest; reads && dw + 1 > day.narrowest; --dw)
            for (size_t mw = month.widest; reads && mw + 1 > month.narrowest; --mw)
                for (size_t ww = weekday.widest; reads && ww + 1 > weekday.narrowest; --ww)
                    for (size_t o = 0; reads && o < offset_choices; ++o)
                        reads = add_layout({static_cast<uint8_t>(mw), static_cast<uint8_t>(dw),
                            static_cast<uint8_t>(ww), fraction_choices == 1 ? uint8_t{0} : fraction_widths[f],
                            offset_choices == 1 ? uint8_t{0} : offset_widths[o]});
    // The widest first (M and D of two digits, as most exports pad them),
    // those of one width side by side, in the order made.
    for (size_t k = 1; k < out.count_; ++k)
        for (size_t j = k; j > 0 && out.layouts_[j - 1].spots.size < out.layouts_[j].spots.size; --j)
            std::swap(out.layouts_[j - 1], out.layouts_[j]);
    // Extras only beside fields the copies read (not DDD, CYY or an ISO
    // week date: the field-by-field reader has none); and in a shape
    // without a time of day a date's extras alone, which read_extras and
    // write_extras then take without the others' tests (a picture without
    // a time has no others).
    constexpr uint8_t date_extras =
        field_spots::weekday_extra | field_spots::full_weekday_extra | field_spots::suffix_extra;
    const auto shaped = [&out](uint8_t extras) {
        return out.layouts_[0].spots.has(date_field::hour) || (extras & ~date_extras) == 0;
    };
    reads = reads && out.count_ != 0 &&
        (copyable(out.layouts_[0].spots, true) || !out.layouts_[0].spots.has_extras()) &&
        shaped(out.layouts_[0].spots.extras);
    if (!reads) {
        for (layout_test& t : out.layouts_)
            t = layout_test{};
        out.count_ = 0;
    }
    // A spreadsheet's day number, the picture's whole text, is read apart
    // (read_serial) into a target that compiles.
    if (const token k = kind_at(from, 0); k == serial || k == serial_1904)
        out.serial_ = k == serial ? 1 : 2;
    out.longest_ = out.layouts_[0].spots.size;
    for (uint8_t k = out.count_; k-- > 0;) {  // widest first: each width's first is the last seen
        const size_t w = out.longest_ - out.layouts_[k].spots.size;  // < most_widths: FF spans 9, D and MONTH 8
        out.first_[w] = k;
        ++out.of_width_[w];
    }
    for (size_t w = 0; w < most_widths; ++w) {
        if (out.of_width_[w] == 1)
            out.only_[w] = static_cast<uint8_t>(out.first_[w] + 1);
        if (out.of_width_[w] == 2)
            out.told_by_[w] = told_apart(out.layouts_[out.first_[w]], out.layouts_[out.first_[w] + 1]);
    }
    out.years_ = table_of(c.two_digit_years);
    // Reading by shape, where the fields are those the copies read; the
    // extras are read by those shapes alone.
    const field_spots& first = out.layouts_[0].spots;
    const bool from_extras = first.has_extras();
    out.read_any_ = &read_general;
    if (reads && copyable(first, true)) {
        static constexpr auto by_shape =
            each_shape<of_any_width>([](auto shape) { return &read_any<instance_of(shape())>; });
        out.read_any_ = by_shape[shape_of(first, first.kind[field_index(date_field::month)] == mon, from_extras)];
    }
    // The target, at fixed positions, with an offset only where the text
    // has one; or so but for one part of several widths: a full name,
    // which takes three bytes there (as MON and DY do), the bytes after it
    // moved where it is longer, or FF's nine digits or OF's six, the bytes
    // after them moved back where they are cut (at most most_after_name
    // of them).
    const date_picture& to = c.to;
    size_t digits_of_several = 0;  // M, D
    size_t names = 0;              // MONTH, DAY
    bool to_ff = false;            // FF
    bool to_of = false;            // OF
    for (size_t i = 0; i < to.text().size(); i += token_size(kind_at(to, i))) {
        const token k = kind_at(to, i);
        digits_of_several += k == m || k == d ? 1 : 0;
        names += k == month_name || k == day_name ? 1 : 0;
        out.name_is_month_ = out.name_is_month_ || k == month_name;
        to_ff = to_ff || k == ff;
        to_of = to_of || k == of;
    }
    out.writes_ = digits_of_several == 0 && names + (to_ff ? 1 : 0) + (to_of ? 1 : 0) <= 1 &&
        spots_of(to, target_widths, out.to_) && (!out.to_.has(date_field::offset) || from.has_offset());
    if (out.writes_ && (to_ff || to_of)) {
        const date_field f = to_ff ? date_field::fraction : date_field::offset;
        out.sized_ = to_ff ? sized_part::fraction : sized_part::offset;
        out.sized_at_ = out.to_.at[field_index(f)];
        out.writes_ = size_t{out.to_.size} - out.sized_at_ - out.to_.width[field_index(f)] <= most_after_name;
    }
    if (out.writes_ && names == 1) {
        const size_t k = field_index(out.name_is_month_ ? date_field::month : date_field::weekday);
        out.sized_ = sized_part::name;
        out.sized_at_ = out.to_.at[k];
        const auto written = static_cast<size_t>(out.to_.written[k]);
        out.place_names_ =
            out.name_is_month_ ? full_month_words.by_case[written].data() : full_weekday_words.by_case[written].data();
        out.place_sizes_ = out.name_is_month_ ? full_month_words.size.data() : full_weekday_words.size.data();
        out.writes_ = size_t{out.to_.size} - out.sized_at_ - 3 <= most_after_name;
        // The name is place_name's to write, not the extras'.
        if (!out.name_is_month_)
            out.to_.extras &= static_cast<uint8_t>(~(field_spots::weekday_extra | field_spots::full_weekday_extra));
    }
    if (!out.writes_) {
        out.sized_ = sized_part::none;
        out.name_is_month_ = false;
    }
    // DAY's name needs the date the extras' shapes read (MONTH's, the
    // month every shape reads).
    const bool to_extras =
        out.writes_ && (out.to_.has_extras() || (out.sized_ == sized_part::name && !out.name_is_month_));
    if (out.writes_) {
        byte_kind kinds[most_bytes];
        out.to_text_[lay_out(to, target_widths, kinds, out.to_text_)] = '\0';
        const size_t k = field_index(date_field::meridiem);
        out.meridiem_names_ = static_cast<uint8_t>(
            (out.to_.kind[k] == meridiem_dots ? 2 : 0) + (out.to_.written[k] == letter_case::lower ? 1 : 0));
        out.weekday_words_ =
            weekday_words_by_sum[static_cast<size_t>(out.to_.written[field_index(date_field::weekday)])].data();
        out.clock_words_ = clock_words[out.meridiem_names_].data();
        out.to_month_names_ =
            month_words.by_case[static_cast<size_t>(out.to_.written[field_index(date_field::month)])].data();
    } else {
        // Of several widths, written token by token where it can be; a
        // spreadsheet's day number, the target's whole text, apart.
        out.to_ = field_spots{};
        plan_sized(out, to);
        if (const token k = kind_at(to, 0); k == serial || k == serial_1904)
            out.to_serial_ = k == serial ? 1 : 2;
    }
    if (!reads && !out.writes_ && !out.writes_sized())
        return false;
    out.fixed_ = out.writes() && reads ? &generic_fixed : &no_fixed;
    // A target of a year, a month and a day alone; and an ISO week date
    // read into one without the general reader's tests.
    const auto has_only = [](const field_spots& f, std::initializer_list<date_field> fields) {
        for (size_t k = 0; k < field_spots::fields; ++k) {
            const auto field = static_cast<date_field>(k);
            if (f.has(field) != (std::find(fields.begin(), fields.end(), field) != fields.end()))
                return false;
        }
        return !f.has_extras();
    };
    // (The ordinal date's paths take targets of 5 and 6 bytes too.)
    const bool plain = out.writes() && out.to_.size >= 7 && out.to_.size <= 15;
    const bool small = out.writes() && out.to_.size >= 5 && out.to_.size <= 15;
    const std::initializer_list<date_field> week_date = {
        date_field::iso_year, date_field::iso_week, date_field::iso_day};
    const std::initializer_list<date_field> ordinal_date = {date_field::year, date_field::ordinal};
    const bool date_target = has_only(out.to_, {date_field::year, date_field::month, date_field::day});
    out.plain_target_ = small && date_target;
    const bool one_read = reads && out.count_ == 1;
    if (plain && date_target && one_read && has_only(first, week_date))
        out.fixed_ = &week_date_fixed;
    if (out.plain_target_ && one_read && has_only(first, ordinal_date))
        out.fixed_ = &ordinal_date_fixed;
    // A date of other fields than the copies take (CYY) read as read()
    // does into a plain target; and a text the shapes read into one they
    // do not write (CYY), an ISO week date or an ordinal date. (Where the
    // copies take both, they take the place of the first two below.)
    if (out.plain_target_ && one_read && has_only(first, {date_field::year, date_field::month, date_field::day}))
        out.fixed_ = &plain_date_fixed;
    const unsigned read_shape = shape_of(first, first.kind[field_index(date_field::month)] == mon, from_extras);
    if (out.plain_target_ && one_read && copyable(first, true)) {
        static constexpr auto to_plain =
            each_shape<of_any_width>([](auto shape) { return &to_plain_date_fixed<instance_of(shape())>; });
        out.fixed_ = to_plain[read_shape];
    }
    if (plain && one_read && has_only(out.to_, week_date) && copyable(first, true)) {
        static constexpr auto to_week =
            each_shape<of_any_width>([](auto shape) { return &to_week_date_fixed<instance_of(shape())>; });
        out.fixed_ = to_week[read_shape];
    }
    if (small && one_read && has_only(out.to_, ordinal_date) && copyable(first, true)) {
        static constexpr auto to_ordinal =
            each_shape<of_any_width>([](auto shape) { return &to_ordinal_date_fixed<instance_of(shape())>; });
        out.fixed_ = to_ordinal[read_shape];
    }
    if (out.writes_ && reads && shaped(out.to_.extras) && plan_copies(out, to)) {
        // Each shape of copying its own instance, chosen here once.
        static constexpr auto fixed =
            each_shape<shapes>([](auto shape) { return &copy_fixed<widest_instance_of(shape())>; });
        static constexpr auto any =
            each_shape<of_any_width>([](auto shape) { return &copy_any<instance_of(shape())>; });
        const unsigned extras_shape_of = shape_of(first, out.month_named_, from_extras || to_extras);
        // (Copied field by field, an offset's test runs with the extras'.)
        const auto shape_for = [&](const layout_test& t) {
            return extras_of(out, t) == 0 ? extras_shape_of & ~extras_shape : extras_shape_of;
        };
        const unsigned widest = shape_for(out.layouts_[0]) | (first.size < 8 ? halves_shape : 0);
        if (out.writes())
            out.fixed_ = fixed[widest];
        for (size_t k = 0; k < out.count_; ++k)
            out.layouts_[k].convert = any[shape_for(out.layouts_[k])];
#if DATELIB_SHUFFLES
        // Into 7 to 31 bytes and the terminator, as byte shuffles where
        // the processor has them: each layout, and the widest's own path.
        if (shuffles && out.to_.size >= 7 && out.to_.size < most_bytes && can_shuffle()) {
            static constexpr auto shuffled =
                each_shape<shapes>([](auto shape) { return &shuffle_fixed<widest_instance_of(shape())>; });
            static constexpr auto shuffled_any =
                each_shape<of_any_width>([](auto shape) { return &shuffle_any<instance_of(shape())>; });
            // A text, or a target with its terminator, of more than 16
            // bytes: two registers.
            static constexpr auto shuffled_wide =
                each_shape<shapes>([](auto shape) { return &shuffle_fixed<widest_instance_of(shape()) | wide_shape>; });
            static constexpr auto shuffled_any_wide =
                each_shape<of_any_width>([](auto shape) { return &shuffle_any<instance_of(shape()) | wide_shape>; });
            // A layout of two digits in each field: of its own shape, as
            // the widest layout's path is, where those of any width tell
            // halves, narrow and (with extras) a month's name at run time.
            static constexpr auto own_of = [](auto shape, auto wide) {
                constexpr unsigned s = shape();
                using convert = decltype(layout_test::convert);
                if constexpr (widest_instance_of(s) != s)
                    return convert{&shuffle_any<instance_of(s & ~halves_shape) | wide()>};
                else
                    return convert{&shuffle_own<s | wide()>};
            };
            static constexpr auto shuffled_own =
                each_shape<shapes>([](auto shape) { return own_of(shape, std::integral_constant<unsigned, 0>{}); });
            static constexpr auto shuffled_own_wide = each_shape<shapes>(
                [](auto shape) { return own_of(shape, std::integral_constant<unsigned, wide_shape>{}); });
            // An offset's test alone: its shapes' own instances.
            static constexpr auto offset_own =
                each_shape<offset_shapes>([](auto k) { return &shuffle_own<offset_instance(k())>; });
            static constexpr auto offset_own_wide =
                each_shape<offset_shapes>([](auto k) { return &shuffle_own<offset_instance(k()) | wide_shape>; });
            static constexpr auto offset_fixed =
                each_shape<offset_shapes>([](auto k) { return &shuffle_fixed<offset_instance(k())>; });
            static constexpr auto offset_fixed_wide =
                each_shape<offset_shapes>([](auto k) { return &shuffle_fixed<offset_instance(k()) | wide_shape>; });
            const auto offset_index = [](unsigned shape) {
                return ((shape & four_digit_shape) != 0 ? 1u : 0u) | ((shape & named_shape) != 0 ? 2u : 0u);
            };
            const auto wide = [&](const layout_test& t) { return t.spots.size > 16 || out.to_.size >= 16; };
            for (size_t k = 0; k < out.count_; ++k) {
                layout_test& t = out.layouts_[k];
                plan_shuffle(out, t);
                const unsigned shape = shape_for(t);
                const unsigned own = shape | (t.spots.size < 8 ? halves_shape : 0);
                const bool two = wide(t);
                if (extras_of(out, t) == offset_shape)
                    t.convert = (two ? offset_own_wide : offset_own)[offset_index(shape)];
                else
                    t.convert = t.narrow ? (two ? shuffled_any_wide : shuffled_any)[shape]
                                         : (two ? shuffled_own_wide : shuffled_own)[own];
            }
            const bool two = wide(out.layouts_[0]);
            if (out.writes() && extras_of(out, out.layouts_[0]) == offset_shape)
                out.fixed_ = (two ? offset_fixed_wide : offset_fixed)[offset_index(widest)];
            else if (out.writes())
                out.fixed_ = (two ? shuffled_wide : shuffled)[widest];
        }
#else
        (void)shuffles;
#endif
    }
    // Where the texts wider than the masks are left out, several layouts
    // may share the widest width kept: its path finds the text's, as the
    // path of any width does.
    if (out.writes() && reads && out.of_width_[0] > 1)
        out.fixed_ = &widest_of_several;
    if (const std::optional<picture> f = from.classic(), t = to.classic(); f && t) {
        // The five pictures' own fixed paths under a window's table, by
        // pair, and by whether a yy of the window turns.
        static constexpr auto fixed = pair_table([](auto from, auto to) {
            return &classic_fixed<decltype(from)::value, decltype(to)::value, turning_yy::none>;
        });
        static constexpr auto turning = pair_table([](auto from, auto to) {
            return &classic_fixed<decltype(from)::value, decltype(to)::value, turning_yy::elsewhere>;
        });
        const bool turns = c.two_digit_years.type() != window::kind::fixed;
        out.fixed_ = (turns ? turning : fixed)[pair_index(static_cast<size_t>(*f), static_cast<size_t>(*t))];
    }
    std::memcpy(out.from_picture_, from.text().data(), from.text().size());
    out.from_picture_size_ = static_cast<uint8_t>(from.text().size());
    std::memcpy(out.to_picture_, to.text().data(), to.text().size());
    out.to_picture_size_ = static_cast<uint8_t>(to.text().size());
    out.window_ = c.two_digit_years;
    return true;
}

template <size_t F, size_t T, turning_yy Turns>
bool compiled_layout::classic_fixed(const char* s, char* out, const compiled_layout& l) noexcept
{
    return windowed_convert<F, T, Turns>(l.years_, s, out);
}

bool compiled_layout::widest_of_several(const char* s, char* out, const compiled_layout& l) noexcept
{
    return l.convert_sized(s, l.longest_, out) != 0;
}

bool compiled_layout::generic_fixed(const char* s, char* out, const compiled_layout& l) noexcept
{
    compiled_date d;
    return l.read_any_(l, l.layouts_[0], s, d) && l.write_fixed(d, out) != 0;
}

bool compiled_layout::made_from(const conversion& c) const noexcept
{
    const bool windowed = c.from.two_digit_year() || c.to.two_digit_year();
    return window_.has_value() && (!windowed || *window_ == c.two_digit_years) &&
        c.from.text() == std::string_view(from_picture_, from_picture_size_) &&
        c.to.text() == std::string_view(to_picture_, to_picture_size_);
}

bool compiled_layout::convert(std::string_view text, char* out) const noexcept
{
    return writes() && convert_sized(text.data(), text.size(), out) != 0;
}

size_t compiled_layout::convert_sized(const char* s, size_t size, char* out) const noexcept
{
    if (one_layout_) [[likely]]  // copied, of one width: the rest's look-up spared
        return convert_one(s, size, out);
    if (!copies_) [[unlikely]]
        return read_and_write({s, size}, out);
    return convert_copied(s, size, out);
}

size_t compiled_layout::convert_by_any(const char* s, char* out, size_t first, size_t end) const noexcept
{
    for (size_t k = first; k < end; ++k)
        if (const size_t n = layouts_[k].convert(s, out, *this, layouts_[k]); n != 0)
            return n;
    return 0;
}

template <unsigned Shape> bool compiled_layout::copy_fixed(const char* s, char* out, const compiled_layout& l) noexcept
{
    // The widest layout: two digits everywhere.
    if (l.copy_convert<Shape, false>(l.layouts_[0], s, out) != 0) [[likely]]
        return true;
    return may_have_offset(Shape) && l.fixed_from_values(s, out);
}

// copy_convert's instance for the shape of layout t's own width: Shape,
// with one-digit fields (narrow) and a text shorter than 8 bytes (halves)
// or not. So is shuffle_any, below.
template <unsigned Shape>
size_t compiled_layout::copy_any(const char* s, char* out, const compiled_layout& l, const layout_test& t) noexcept
{
    size_t n = 0;
    const bool halves = t.spots.size < 8;
    if constexpr ((Shape & told_shape) != 0)  // halves told at run time
        n = t.narrow ? l.copy_convert<Shape | narrow_shape, true>(t, s, out) : l.copy_convert<Shape, true>(t, s, out);
    else if (t.narrow)
        n = halves ? l.copy_convert<Shape | narrow_shape | halves_shape, true>(t, s, out)
                   : l.copy_convert<Shape | narrow_shape, true>(t, s, out);
    else
        n = halves ? l.copy_convert<Shape | halves_shape, true>(t, s, out) : l.copy_convert<Shape, true>(t, s, out);
    if (n != 0) [[likely]]
        return n;
    return may_have_offset(Shape) ? l.written_from_values(t, s, out) : 0;
}

template <unsigned Shape>
[[gnu::always_inline]] inline bool compiled_layout::copy_read(
    const layout_test& t, const char* s, copied& c) const noexcept
{
    constexpr bool Narrow = (Shape & narrow_shape) != 0;
    constexpr bool four_digits = (Shape & four_digit_shape) != 0;
    constexpr bool timed = (Shape & timed_shape) != 0;
    constexpr bool extras = (Shape & extras_shape) != 0;
    constexpr bool reading = (Shape & reading_shape) != 0;
    // A month's name and a text shorter than 8 bytes told at run time
    // (instance_of), or by the shape.
    constexpr bool told = (Shape & told_shape) != 0;
    const bool named = told ? t.spots.kind[field_index(date_field::month)] == mon : (Shape & named_shape) != 0;
    constexpr loads load = told ? loads::by_size : (Shape & halves_shape) != 0 ? loads::halves : loads::words;
    if (!fits<load>(t, s))
        return false;
    const field_spots& f = t.spots;
    const auto digit = [s](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) - '0'; };
    const auto two = [&](size_t at) { return digit(at) * 10 + digit(at + 1); };
    const auto value = [&](date_field field) {
        const size_t k = field_index(field);
        return !Narrow || f.width[k] == 2 ? two(f.at[k]) : digit(f.at[k]);
    };
    const uint32_t month = named ? month_named(t, s) : value(date_field::month);
    const uint32_t day = value(date_field::day);
    if (month - 1 >= 12 || day - 1 >= 31)
        return false;
    const size_t year_at = f.at[field_index(date_field::year)];
    int year = 0;
    const char* century = nullptr;
    if constexpr (four_digits) {
        year = static_cast<int>(two(year_at) * 100 + two(year_at + 2));
        if (year == 0)
            return false;
        if (!reading && checks_year_ && years_.year_of(two(year_at + 2), month * 32 + day, false) != year)
            return false;
    } else {
        const year_table::entry& e = years_.entries[two(year_at)];
        year = e.year;
        century = e.century;
        if (year == 0) {  // the turning yy of a past or future window
            year = years_.turning(month * 32 + day, false);
            if (year == 0)
                return false;
            century = &digit_pairs[static_cast<size_t>(year / 100) * 2];
        }
    }
    uint32_t seconds = 0;
    uint32_t hour = 0;
    if constexpr (timed) {
        hour = value(date_field::hour);
        if constexpr (extras)
            if (f.kind[field_index(date_field::hour)] == hh12)
                hour = twelve_hour(t, s, hour);
        if (hour > 23)
            return false;
        // The tens of MI and SS are the masks' to test (low_digit): their
        // values only where the date is read, not where it is copied.
        if constexpr (reading) {
            const uint32_t minute = f.has(date_field::minute) ? value(date_field::minute) : 0;
            const uint32_t second = f.has(date_field::second) ? value(date_field::second) : 0;
            seconds = hour * 3600 + minute * 60 + second;
        }
    }
    if (day > 28 && static_cast<int>(day) > civil::days_in_month(year, static_cast<int>(month)))
        return false;
    c.century = century;
    c.month = month;
    c.hour = hour;
    if constexpr (reading || extras)
        c.date = {year, static_cast<int>(month), static_cast<int>(day), static_cast<int32_t>(seconds)};
    if constexpr (extras)
        return read_extras(t, s, c, !reading, timed);
    if constexpr ((Shape & offset_shape) != 0)
        return offset_copied(t, s);
    return true;
}

[[gnu::always_inline]] inline bool compiled_layout::copies_zero_west(const char* minutes) const noexcept
{
    return word_at<2>(minutes) != name_word("00") || !to_.has(date_field::offset) || sized_ == sized_part::offset;
}

[[gnu::always_inline]] inline bool compiled_layout::offset_copied(const layout_test& t, const char* s) const noexcept
{
    const size_t at = t.spots.at[field_index(date_field::offset)];
    const size_t width = t.spots.width[field_index(date_field::offset)];
    const auto sign = static_cast<uint32_t>(static_cast<unsigned char>(s[at]));
    const uint32_t hours = (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) - '0') * 10 +
        static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) - '0';
    if (sign == '+')
        return hours <= 23;
    return sign == '-' && hours <= 23 && (hours != 0 || copies_zero_west(s + at + width - 2));
}

bool compiled_layout::fixed_from_values(const char* s, char* out) const noexcept
{
    return written_from_values(layouts_[0], s, out) != 0;
}

size_t compiled_layout::written_from_values(const layout_test& t, const char* s, char* out) const noexcept
{
    const field_spots& f = t.spots;
    if (!f.has(date_field::offset) || !to_.has(date_field::offset) ||
        (t.writes_extras & field_spots::offset_extra) != 0)
        return 0;
    const char* const at = s + f.at[field_index(date_field::offset)];
    const size_t width = f.width[field_index(date_field::offset)];
    if (at[0] != '-' || word_at<2>(at + 1) != name_word("00") || word_at<2>(at + width - 2) != name_word("00"))
        return 0;
    return read_and_write({s, f.size}, out);
}

// The weekday of d plus a multiple of 7, [0, 43] (d of the years 0 to
// 10000).
[[gnu::always_inline]] static inline uint32_t weekday_sum(const compiled_date& d) noexcept
{
    // (Unsigned, so that each index is taken as it stands.)
    const month_term& m = month_terms[static_cast<uint32_t>(d.month) - 1];
    return uint32_t{year_terms[static_cast<uint32_t>(d.year) + m.years_at]} + m.shift + static_cast<uint32_t>(d.day);
}

[[gnu::always_inline]] inline uint32_t compiled_layout::weekday_index(const compiled_date& d) noexcept
{
    return modulo_7[weekday_sum(d)];
}

bool compiled_layout::has_week_53(int year) noexcept
{
    // (The leap year asked only of a year that starts on a Wednesday.)
    const uint32_t first = weekday_index({year, 1, 1});
    return ends_in_week_53(first, first == 2 && is_leap(year));
}

[[gnu::always_inline]] inline uint32_t compiled_layout::twelve_hour(
    const layout_test& t, const char* s, uint32_t hour) noexcept
{
    // The masks have tested the meridiem's M and dots: its first letter
    // says the hours it adds. 01 to 12: 12 AM is midnight, 12 PM noon.
    const auto letter = static_cast<unsigned char>(s[t.spots.at[field_index(date_field::meridiem)]]);
    return uint32_t{hours_of_clock[hour]} + meridiem_hours[letter];
}

[[gnu::always_inline]] inline bool compiled_layout::read_extras(
    const layout_test& t, const char* s, copied& c, bool writing, bool timed) const noexcept
{
    const field_spots& f = t.spots;
    const auto digit = [s](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) - '0'; };
    const auto two = [&](size_t at) { return digit(at) * 10 + digit(at + 1); };
    compiled_date& d = c.date;
    const uint8_t extras = f.extras;
    // DY's three letters, and DAY's others (full_weekday_extra).
    const auto weekday_named = [&] {
        const name_spot& n = t.weekday_name;
        const uint32_t sum = weekday_sum(d);
        if ((extras & field_spots::full_weekday_extra) != 0)
            return full_name_is(n, s, modulo_7[sum]);
        return (((word_at<4>(s + n.at) >> n.shift) & 0xffffffu) | 0x202020u) == weekday_lower_by_sum[sum];
    };
    const auto date_extras = [&] {
        if ((extras & field_spots::weekday_extra) != 0 && !weekday_named())
            return false;
        return (extras & field_spots::suffix_extra) == 0 ||
            (word_at<2>(s + f.suffix_at) | 0x2020u) == word_at<2>(&suffix_words[1][2 * static_cast<size_t>(d.day)]);
    };
    const auto offset = [&]() __attribute__((always_inline))
    {
        // sign hh [":"] [mm]: hh 00 to 23, mm 00 to 59; of 3 bytes (TZH),
        // 5 (TZHTZM) or 6 (TZH:TZM), mm its last two, whose tens the masks
        // test (low_digit). (TZH's last two are its hours.) Or OF's Z.
        const size_t at = f.at[field_index(date_field::offset)];
        const size_t width = f.width[field_index(date_field::offset)];
        const auto sign = static_cast<uint32_t>(static_cast<unsigned char>(s[at]));
        if (sign != '+' && sign != '-') {
            if (width != 1)
                return false;
            d.offset = {0, true};  // OF's "Z", which the masks tested
            return true;
        }
        // The offset itself only where it is kept: read, or written from
        // its value at the target's own spots; where it is dropped or
        // copied, its sign and hours tested alone (offset_copied, which
        // refuses a copy of "-00:00").
        if (writing && (t.writes_extras & field_spots::offset_extra) == 0)
            return offset_copied(t, s);
        const uint32_t hours = two(at + 1);
        if (hours > 23)
            return false;
        const uint32_t minutes = width == 3 ? 0 : two(at + width - 2);
        const auto east = static_cast<int32_t>(hours * 3600 + minutes * 60);
        d.offset = {sign == '-' ? -east : east, true};
        // TZH writes whole hours alone; the general writer says why.
        return !writing || minutes == 0 || to_.kind[field_index(date_field::offset)] != tzh;
    };
    if (!timed) {
        // None (a weekday written alone), or a weekday's name alone, the
        // most common: DY's, then DAY's.
        if (extras == 0)
            return true;
        if (extras == field_spots::weekday_extra)
            return weekday_named();
        if (extras == (field_spots::weekday_extra | field_spots::full_weekday_extra))
            return full_name_is(t.weekday_name, s, modulo_7[weekday_sum(d)]);
        return date_extras();
    }
    // None, or only the clock's, which copy_read read with the hour; the
    // most common others alone without the other tests.
    if ((extras & ~field_spots::clock_extra) == 0)
        return true;
    if (extras == field_spots::offset_extra)
        return offset();
    if (extras == field_spots::weekday_extra)
        return weekday_named();
    if ((extras & (field_spots::weekday_extra | field_spots::suffix_extra)) != 0 && !date_extras())
        return false;
    // The fraction's digits, tested with the others, are read only where
    // they are kept.
    if ((extras & field_spots::fraction_extra) != 0 &&
        (!writing || (t.writes_extras & field_spots::fraction_extra) != 0)) {
        const size_t at = f.at[field_index(date_field::fraction)];
        const size_t n = f.width[field_index(date_field::fraction)];  // 1 to 9
        uint32_t digits = 0;
        for (size_t k = 0; k < n; ++k)
            digits = digits * 10 + digit(at + k);
        d.nanos = static_cast<int32_t>(digits * tens[9 - n]);
    }
    return (extras & field_spots::offset_extra) == 0 || offset();
}

template <unsigned Shape>
bool compiled_layout::read_any(const compiled_layout& l, const layout_test& t, const char* s, compiled_date& d) noexcept
{
    copied c;
    const auto read = [&](auto shape) {
        if (!l.copy_read<decltype(shape)::value | reading_shape>(t, s, c))
            return false;
        d = c.date;
        return true;
    };
    if constexpr ((Shape & told_shape) != 0)  // halves told at run time
        return t.narrow ? read(std::integral_constant<unsigned, Shape | narrow_shape>{})
                        : read(std::integral_constant<unsigned, Shape>{});
    const bool halves = t.spots.size < 8;
    if (t.narrow)
        return halves ? read(std::integral_constant<unsigned, Shape | narrow_shape | halves_shape>{})
                      : read(std::integral_constant<unsigned, Shape | narrow_shape>{});
    return halves ? read(std::integral_constant<unsigned, Shape | halves_shape>{})
                  : read(std::integral_constant<unsigned, Shape>{});
}

template <unsigned Shape, bool Sized>
[[gnu::always_inline]] inline size_t compiled_layout::copy_convert(
    const layout_test& t, const char* s, char* out) const noexcept
{
    constexpr bool Narrow = (Shape & narrow_shape) != 0;
    constexpr bool timed = (Shape & timed_shape) != 0;
    copied c;
    if (!copy_read<Shape>(t, s, c))
        return 0;
    copy_short(out, to_text_, to_.size + 1);
    const auto copy = [&](const copy_op& op) {
        if (!Narrow || op.width == 2) {
            std::memcpy(out + op.to_at, s + op.from_at, 2);
        } else {
            out[op.to_at] = '0';
            out[op.to_at + 1] = s[op.from_at];
        }
    };
    static_assert(date_copies == 4);
    copy(t.copies[0]);
    copy(t.copies[1]);
    copy(t.copies[2]);
    copy(t.copies[3]);
    if constexpr (timed)
        for (size_t k = date_copies; k < t.copy_count; ++k) {
            const copy_op& op = t.copies[k];  // a run's 2, 4 or 8 bytes (merge_runs)
            if (op.width == 8)
                std::memcpy(out + op.to_at, s + op.from_at, 8);
            else if (op.width == 4)
                std::memcpy(out + op.to_at, s + op.from_at, 4);
            else
                std::memcpy(out + op.to_at, s + op.from_at, 2);
        }
    return write_made<Shape, Sized>(t, c, out);
}

template <unsigned Shape, bool Sized>
[[gnu::always_inline]] inline size_t compiled_layout::write_made(
    const layout_test& t, const copied& c, char* out) const noexcept
{
    // The century of a two-digit year, where the target has four digits.
    if constexpr ((Shape & four_digit_shape) == 0)
        if (to_century_at_ != 0xff)
            std::memcpy(out + to_century_at_, c.century, 2);
    if (to_month_at_ != 0xff) {
        const size_t k = field_index(date_field::month);
        if (to_.kind[k] == mon)
            std::memcpy(out + to_month_at_, to_month_names_ + 3 * size_t{c.month - 1}, 3);
        else
            std::memcpy(out + to_month_at_, &digit_pairs[size_t{c.month} * 2], 2);
    }
    if constexpr ((Shape & extras_shape) != 0) {
        // Without a time of day, a weekday written alone is asked first.
        constexpr bool timed = (Shape & timed_shape) != 0;
        if (!timed && t.writes_extras == field_spots::weekday_extra)
            write_extras(c.date, c.hour, out, field_spots::weekday_extra, false);
        else if (t.writes_extras != 0)
            write_extras(c.date, c.hour, out, t.writes_extras, timed);
    }
    // A full name, where the target has one (a weekday's in the extras'
    // shapes alone, which read the date: compile()), or its FF or OF.
    if constexpr (Sized)
        if (sized_ != sized_part::none)
            return sized_ == sized_part::name ? place_name(c.month, c.date, out) : place_sized(out);
    return to_.size;
}

[[gnu::always_inline]] inline size_t compiled_layout::place_name(
    uint32_t month, const compiled_date& d, char* out) const noexcept
{
    const size_t k = name_is_month_ ? size_t{month - 1} : weekday_index(d);
    const std::array<char, 16>& name = place_names_[k];
    const size_t width = place_sizes_[k];  // [3, 9]
    // What follows the name's three bytes, its terminator included, is 16
    // bytes at most (compile()), moved width - 3 on: out has room for the
    // widest text and 16 bytes more.
    char after[16];
    std::memcpy(after, out + sized_at_ + 3, 16);
    std::memcpy(out + sized_at_, name.data(), 16);
    std::memcpy(out + sized_at_ + width, after, 16);
    return size_t{to_.size} - 3 + width;
}

[[gnu::always_inline]] inline size_t compiled_layout::place_sized(char* out) const noexcept
{
    // What follows the part, its terminator included, is 16 bytes at most
    // (compile()), moved back by the bytes cut: FF's zeros after its
    // first digit (last_zeros_of_nine), or five of a zero offset's
    // "+00:00" or "-00:00", "Z" the first. Both are told by the digits written (copied or from their
    // value), not by the value, which a copy does not read.
    const char* const part = out + sized_at_;
    size_t cut = 0;
    size_t end = sized_at_;
    if (sized_ == sized_part::fraction) {
        end += 9;
        cut = last_zeros_of_nine(part);
    } else if (((word_at<2>(part + 1) ^ name_word("00")) | (word_at<2>(part + 4) ^ name_word("00"))) == 0) {
        end += 6;
        cut = 5;
        out[sized_at_] = 'Z';
    }
    if (cut == 0)
        return to_.size;
    char after[16];
    std::memcpy(after, out + end, 16);
    std::memcpy(out + end - cut, after, 16);
    return size_t{to_.size} - cut;
}

[[gnu::always_inline]] inline void compiled_layout::write_extras(
    const compiled_date& d, uint32_t hour, char* out, uint8_t extras, bool timed) const noexcept
{
    const field_spots& f = to_;
    const auto at = [&f](date_field field) { return f.at[field_index(field)]; };
    const auto put2 = [out](size_t to, uint32_t value) {  // value in [0, 99]
        std::memcpy(out + to, &digit_pairs[size_t{value} * 2], 2);
    };
    const auto weekday = [&] { std::memcpy(out + at(date_field::weekday), &weekday_words_[weekday_sum(d)], 3); };
    const auto date_extras = [&] {
        if ((extras & field_spots::weekday_extra) != 0)
            weekday();
        if ((extras & field_spots::suffix_extra) != 0)
            std::memcpy(out + f.suffix_at,
                &suffix_words[f.suffix_case == letter_case::lower ? 1 : 0][2 * static_cast<size_t>(d.day)], 2);
    };
    if (!timed) {  // a weekday alone, the most common, without the suffix's test
        if (extras == field_spots::weekday_extra)
            weekday();
        else
            date_extras();
        return;
    }
    // The hour written from its value: HH (of a text's HH12), else on a
    // twelve-hour clock with its meridiem (a picture has HH12 and AM both
    // or neither).
    const auto clock = [&] {
        if ((extras & field_spots::hour_extra) != 0) {
            put2(at(date_field::hour), hour);
        } else if ((extras & field_spots::clock_extra) != 0) {
            const char* w = clock_words_[hour].data();
            std::memcpy(out + at(date_field::hour), w, 2);
            char* to = out + at(date_field::meridiem);
            std::memcpy(to, w + 2, 2);
            if (meridiem_names_ >= 2)  // with dots
                std::memcpy(to + 2, w + 4, 2);
        }
    };
    // The most common alone, without the other tests: a clock's (HH12
    // from HH, HH from HH12).
    if ((extras & ~(field_spots::clock_extra | field_spots::hour_extra)) == 0) {
        clock();
        return;
    }
    if ((extras & (field_spots::weekday_extra | field_spots::suffix_extra)) != 0) {
        date_extras();
        // A date's extras alone (a weekday, a suffix): none of the time's.
        if ((extras & ~(field_spots::weekday_extra | field_spots::suffix_extra)) == 0)
            return;
    }
    clock();
    if ((extras & (field_spots::fraction_extra | field_spots::offset_extra)) == 0)
        return;  // a date's extras and a clock's
    if ((extras & field_spots::fraction_extra) != 0) {
        // The first n of the nine digits: cut, not rounded.
        const size_t n = f.width[field_index(date_field::fraction)];  // 1 to 9
        uint32_t rest = static_cast<uint32_t>(d.nanos) / tens[9 - n];
        for (size_t k = n; k-- > 0; rest /= 10)
            out[at(date_field::fraction) + k] = static_cast<char>('0' + rest % 10);
    }
    if ((extras & field_spots::offset_extra) != 0) {
        const int32_t east = d.offset.east;
        const auto size = static_cast<uint32_t>(east < 0 ? -east : east);  // [0, 86340]
        const size_t to = at(date_field::offset);
        const token k = f.kind[field_index(date_field::offset)];
        out[to] = east < 0 ? '-' : '+';
        put2(to + 1, size / 3600);
        if (k != tzh)
            put2(k == tzh_tzm ? to + 4 : to + 3, size / 60 % 60);
    }
}

#if DATELIB_SHUFFLES
// NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): the intrinsics take a vector's address
// Register r of the target, from the text's first register and, where
// `two`, its last.
[[gnu::target("ssse3"), gnu::always_inline]] inline __m128i shuffled(
    const layout_test& t, size_t r, __m128i first, __m128i last, bool two) noexcept
{
    const auto vector = [](const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); };
    const __m128i w = _mm_or_si128(_mm_shuffle_epi8(first, vector(t.pick[r][0])), vector(t.fill[r]));
    return two ? _mm_or_si128(w, _mm_shuffle_epi8(last, vector(t.pick[r][1]))) : w;
}

// The copies of a layout into a target of n bytes, 8 to 32 (its
// terminator included), as byte shuffles over the target's own text
// (layout_test::pick): the text loaded as one register or two, picked for
// the target's one or two. Wide: the text or the target is of more than
// 16 bytes; else each is one register, without those tests.
template <bool Halves, bool Wide>
[[gnu::target("ssse3"), gnu::always_inline]] inline void shuffle_copies(
    const layout_test& t, const char* s, char* out, size_t n) noexcept
{
    const size_t size = t.spots.size;
    const bool two = Wide && !Halves && size > 16;  // registers read
    __m128i first;
    __m128i last = _mm_setzero_si128();
    if constexpr (Halves) {
        int32_t a = 0;
        int32_t b = 0;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + size - 4, 4);
        first = _mm_unpacklo_epi32(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(b));
    } else if (!two) {
        first = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + size - 8)));
    } else {
        first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + size - 16));
    }
    if (!Wide || n <= 16) {
        const __m128i w = shuffled(t, 0, first, last, two);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), w);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + n - 8), _mm_unpackhi_epi64(w, w));
    } else {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), shuffled(t, 0, first, last, two));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - 16), shuffled(t, 1, first, last, two));
    }
}
// NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)

template <unsigned Shape, bool Sized>
[[gnu::target("ssse3"), gnu::always_inline]] inline size_t compiled_layout::shuffle_convert(
    const layout_test& t, const char* s, char* out) const noexcept
{
    copied c;
    if (!copy_read<Shape>(t, s, c))
        return 0;
    constexpr bool wide = (Shape & wide_shape) != 0;
    if ((Shape & told_shape) != 0 ? t.spots.size < 8 : (Shape & halves_shape) != 0)
        shuffle_copies<true, wide>(t, s, out, size_t{to_.size} + 1);
    else
        shuffle_copies<false, wide>(t, s, out, size_t{to_.size} + 1);
    return write_made<Shape, Sized>(t, c, out);
}

template <unsigned Shape>
[[gnu::target("ssse3")]] bool compiled_layout::shuffle_fixed(
    const char* s, char* out, const compiled_layout& l) noexcept
{
    if (l.shuffle_convert<Shape, false>(l.layouts_[0], s, out) != 0) [[likely]]
        return true;
    return may_have_offset(Shape) && l.fixed_from_values(s, out);
}

template <unsigned Shape>
[[gnu::target("ssse3")]] size_t compiled_layout::shuffle_any(
    const char* s, char* out, const compiled_layout& l, const layout_test& t) noexcept
{
    size_t n = 0;
    const bool halves = t.spots.size < 8;
    if constexpr ((Shape & told_shape) != 0)  // halves told at run time
        n = t.narrow ? l.shuffle_convert<Shape | narrow_shape, true>(t, s, out)
                     : l.shuffle_convert<Shape, true>(t, s, out);
    else if (t.narrow)
        n = halves ? l.shuffle_convert<Shape | narrow_shape | halves_shape, true>(t, s, out)
                   : l.shuffle_convert<Shape | narrow_shape, true>(t, s, out);
    else
        n = halves ? l.shuffle_convert<Shape | halves_shape, true>(t, s, out)
                   : l.shuffle_convert<Shape, true>(t, s, out);
    if (n != 0) [[likely]]
        return n;
    return may_have_offset(Shape) ? l.written_from_values(t, s, out) : 0;
}

template <unsigned Shape>
[[gnu::target("ssse3")]] size_t compiled_layout::shuffle_own(
    const char* s, char* out, const compiled_layout& l, const layout_test& t) noexcept
{
    if (const size_t n = l.shuffle_convert<Shape, true>(t, s, out); n != 0) [[likely]]
        return n;
    return may_have_offset(Shape) ? l.written_from_values(t, s, out) : 0;
}
#endif

// A spreadsheet's day number of 1 to 7 digits, as the general reader
// reads it; a text with a fraction (a time of day), or of a day it
// refuses, is left to it.
bool compiled_layout::read_serial(std::string_view text, compiled_date& d) const noexcept
{
    if (text.empty() || text.size() > serial_digits)
        return false;
    int64_t n = 0;  // [0, 9999999]
    for (const char c : text) {
        const uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(c)) - '0';
        if (digit > 9)
            return false;
        n = n * 10 + digit;
    }
    int64_t day = 0;
    if (!serial_day(n, serial_ == 2, day) || !picture_years.holds_day(day))
        return false;
    const civil::date c = civil::civil_from_days(day);
    d = {static_cast<int>(c.year), c.month, c.day, 0, 0, {}};
    return true;
}

// A spreadsheet's day number of date d, as the general writer writes it
// (the date alone).
size_t compiled_layout::write_serial(const compiled_date& d, char* out) const noexcept
{
    return day_number_text(civil::days_from_civil(d.year, d.month, d.day), to_serial_ == 2, out);
}

bool compiled_layout::read(std::string_view text, compiled_date& d) const noexcept
{
    if (serial_ != 0) [[unlikely]]
        return read_serial(text, d);
    // The layouts of its width, as convert() tries them.
    const auto [first, end] = layouts_of(text.data(), text.size());
    for (size_t k = first; k < end; ++k)
        if (read_any_(*this, layouts_[k], text.data(), d))
            return true;
    return false;
}

// An ISO week date at f's spots (IYYY, IW, ID) into d's date: week 01 to
// 52, or 53 in a year that has it, day 1 to 7, of a calendar year 1 to
// 9999. The digits are fits()'s to have tested.
[[gnu::always_inline]] inline bool compiled_layout::read_week_date(
    const field_spots& f, const char* s, compiled_date& d) noexcept
{
    const auto digit = [s](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) - '0'; };
    const auto two = [&](size_t at) { return digit(at) * 10 + digit(at + 1); };
    const size_t at = f.at[field_index(date_field::iso_year)];
    const auto iso_year = static_cast<int>(two(at) * 100 + two(at + 2));
    const uint32_t week = two(f.at[field_index(date_field::iso_week)]);
    const uint32_t day = digit(f.at[field_index(date_field::iso_day)]);
    if (iso_year == 0 || week - 1 >= 53 || day - 1 >= 7)
        return false;
    const uint32_t packed =
        week_dates[is_leap(iso_year) ? 1 : 0][weekday_index({iso_year, 1, 4})][(week - 1) * 7 + day - 1];
    const int year = iso_year + static_cast<int>(packed >> 9) - 1;
    if (packed == 0 || year < 1 || year > 9999)
        return false;
    d.year = year;
    d.month = static_cast<int>((packed >> 5) & 15);
    d.day = static_cast<int>(packed & 31);
    return true;
}

// The year at f's spots, 1 to 9999, or 0 for none: YYYY's, CYY's (1900
// to 2099), or YY's as the window names it in a date of `key` (month * 32
// + day, or by_ordinal the day of the year). Its digits are fits()'s to
// have tested.
[[gnu::always_inline]] inline int compiled_layout::year_read(
    const field_spots& f, const char* s, uint32_t key, bool by_ordinal) const noexcept
{
    const auto digit = [s](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) - '0'; };
    const auto two = [&](size_t at) { return digit(at) * 10 + digit(at + 1); };
    const size_t at = f.at[field_index(date_field::year)];
    const token kind = f.kind[field_index(date_field::year)];
    if (kind == yyyy)
        return static_cast<int>(two(at) * 100 + two(at + 2));
    if (kind == cyy) {
        const uint32_t century = digit(at);
        return century > 1 ? 0 : static_cast<int>(1900 + 100 * century + two(at + 1));
    }
    return years_.year_of(two(at), key, by_ordinal);
}

// A year (YYYY, CYY, or YY under the window) and the day of the year at
// f's spots into d's date: day 001 to 365, or 366 in a leap year, of a
// year 1 to 9999. The digits are fits()'s to have tested.
[[gnu::always_inline]] inline bool compiled_layout::read_ordinal_date(
    const field_spots& f, const char* s, compiled_date& d) const noexcept
{
    const auto digit = [s](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) - '0'; };
    const auto two = [&](size_t at) { return digit(at) * 10 + digit(at + 1); };
    const size_t at = f.at[field_index(date_field::ordinal)];
    const uint32_t ordinal = digit(at) * 100 + two(at + 1);
    const int year = year_read(f, s, ordinal, true);
    const bool leap = is_leap(year);
    if (year == 0 || ordinal - 1 >= (leap ? 366U : 365U))
        return false;
    // A common year's days from 1 March on are a leap year's of one more.
    const uint32_t packed = leap_month_days[ordinal - 1 + (!leap && ordinal > 59 ? 1 : 0)];
    d.year = year;
    d.month = static_cast<int>(packed >> 5);
    d.day = static_cast<int>(packed & 31);
    return true;
}

// A year, a month (MM, or M where Narrow, or MON) and a day (DD, or D
// where Narrow) at t's spots into d's date, of a year 1 to 9999. The
// digits are fits()'s to have tested.
template <bool Narrow>
[[gnu::always_inline]] inline bool compiled_layout::read_plain_date(
    const layout_test& t, const char* s, compiled_date& d) const noexcept
{
    const field_spots& f = t.spots;
    const auto digit = [s](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) - '0'; };
    const auto value = [&](date_field field) {
        const size_t at = f.at[field_index(field)];
        return !Narrow || f.width[field_index(field)] == 2 ? digit(at) * 10 + digit(at + 1) : digit(at);
    };
    const uint32_t month = f.kind[field_index(date_field::month)] == mon ? month_named(t, s) : value(date_field::month);
    const uint32_t day = value(date_field::day);
    if (month - 1 >= 12 || day - 1 >= 31)
        return false;
    const int year = year_read(f, s, month * 32 + day, false);
    if (year == 0)
        return false;
    if (day > 28 && static_cast<int>(day) > civil::days_in_month(year, static_cast<int>(month)))
        return false;
    d.year = year;
    d.month = static_cast<int>(month);
    d.day = static_cast<int>(day);
    return true;
}

bool compiled_layout::read_layout(const layout_test& t, const char* s, compiled_date& d) const noexcept
{
    if (!fits(t, s))
        return false;
    const field_spots& f = t.spots;
    const auto digit = [s](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) - '0'; };
    const auto two = [&](date_field field) {
        const size_t at = f.at[field_index(field)];
        return digit(at) * 10 + digit(at + 1);
    };
    // The time of day, if any: 00:00:00 to 23:59:59.
    d.seconds = 0;
    if (f.has(date_field::hour)) {
        const uint32_t hour = two(date_field::hour);
        const uint32_t minute = f.has(date_field::minute) ? two(date_field::minute) : 0;
        const uint32_t second = f.has(date_field::second) ? two(date_field::second) : 0;
        if (hour > 23 || minute > 59 || second > 59)
            return false;
        d.seconds = static_cast<int32_t>(hour * 3600 + minute * 60 + second);
    }
    if (f.has(date_field::iso_year))
        return read_week_date(f, s, d);
    if (f.has(date_field::ordinal))
        return read_ordinal_date(f, s, d);
    return read_plain_date<true>(t, s, d);
}

namespace {

// Two digits of value, [0, 99], at out + at.
[[gnu::always_inline]] inline void put_pair(char* out, size_t at, uint32_t value) noexcept
{
    std::memcpy(out + at, &digit_pairs[size_t{value} * 2], 2);
}

// The day of d's year, from 1 on 1 January: [1, 366].
[[gnu::always_inline]] inline uint32_t ordinal_of(const compiled_date& d) noexcept
{
    return days_before_month[d.month - 1] + static_cast<uint32_t>(d.day) + (d.month > 2 && is_leap(d.year) ? 1 : 0);
}

}  // namespace

// Whether the target's year can be d's: a two-digit year must read back
// through the window as this year; CYY holds the years of its digit's two
// centuries.
[[gnu::always_inline]] inline bool compiled_layout::year_writes(const compiled_date& d) const noexcept
{
    const field_spots& f = to_;
    const auto year = static_cast<uint32_t>(d.year);
    const token year_kind = f.kind[field_index(date_field::year)];
    if (year_kind == yy) {
        const bool by_ordinal = f.has(date_field::ordinal);
        const uint32_t key = by_ordinal ? ordinal_of(d) : static_cast<uint32_t>(d.month * 32 + d.day);
        return years_.year_of(year % 100, key, by_ordinal) == d.year;
    }
    return year_kind != cyy || (year >= 1900 && year <= 2099);
}

// The target's year (YYYY, YY or CYY), or month and day, of d into out.
[[gnu::always_inline]] inline void compiled_layout::put_year(const compiled_date& d, char* out) const noexcept
{
    const field_spots& f = to_;
    const auto year = static_cast<uint32_t>(d.year);
    const size_t year_at = f.at[field_index(date_field::year)];
    const token year_kind = f.kind[field_index(date_field::year)];
    const uint32_t hundreds = year / 100;  // [0, 99]
    const uint32_t rest = year - hundreds * 100;
    if (year_kind == yyyy) {
        put_pair(out, year_at, hundreds);
        put_pair(out, year_at + 2, rest);
    } else if (year_kind == cyy) {
        out[year_at] = static_cast<char>('0' + hundreds - 19);
        put_pair(out, year_at + 1, rest);
    } else {
        put_pair(out, year_at, rest);
    }
}

[[gnu::always_inline]] inline void compiled_layout::put_month_day(const compiled_date& d, char* out) const noexcept
{
    const field_spots& f = to_;
    const size_t month_at = f.at[field_index(date_field::month)];
    if (const size_t k = field_index(date_field::month); f.kind[k] == mon)
        std::memcpy(out + month_at,
            month_words.by_case[static_cast<size_t>(f.written[k])].data() + 3 * static_cast<size_t>(d.month - 1), 3);
    else
        put_pair(out, month_at, static_cast<uint32_t>(d.month));
    put_pair(out, f.at[field_index(date_field::day)], static_cast<uint32_t>(d.day));
}

[[gnu::always_inline]] inline void compiled_layout::put_ordinal(const compiled_date& d, char* out) const noexcept
{
    const uint32_t n = ordinal_of(d);  // [1, 366]
    const size_t at = to_.at[field_index(date_field::ordinal)];
    out[at] = static_cast<char>('0' + n / 100);
    put_pair(out, at + 1, n % 100);
}

// The target's ISO week date of d into out: its year is the calendar
// year's or one beside it; years 1 to 9999 have ISO years 1 to 9999.
[[gnu::always_inline]] inline void compiled_layout::put_week_date(const compiled_date& d, char* out) const noexcept
{
    const field_spots& f = to_;
    // The week of the day of the year `ordinal` (from 0) of weekday
    // `weekday` (Monday 0) is (ordinal - weekday + 10) / 7, the ISO rule:
    // 0 is the last week of the year before, and 53 the first of the next
    // where this year has no 53rd.
    const auto weekday = weekday_index(d);
    const uint32_t ordinal = ordinal_of(d) - 1;    // [0, 365]
    uint32_t week = (ordinal + 10 - weekday) / 7;  // [0, 53]
    int iso_year = d.year;
    if (week == 0) {
        --iso_year;
        week = has_week_53(iso_year) ? 53 : 52;
    } else if (week == 53 && !has_week_53(iso_year)) {
        ++iso_year;
        week = 1;
    }
    const size_t at = f.at[field_index(date_field::iso_year)];
    put_pair(out, at, static_cast<uint32_t>(iso_year) / 100);
    put_pair(out, at + 2, static_cast<uint32_t>(iso_year) % 100);
    put_pair(out, f.at[field_index(date_field::iso_week)], week);
    out[f.at[field_index(date_field::iso_day)]] = static_cast<char>('1' + weekday);
}

template <compiled_layout::plain Kind, bool Small>
[[gnu::always_inline]] inline size_t compiled_layout::write_plain(const compiled_date& d, char* out) const noexcept
{
    if (Kind != plain::week_date && !year_writes(d))
        return 0;
    const size_t n = size_t{to_.size} + 1;  // [8, 16], Small [6, 16] (compile())
    if (Small && n < 8) {
        std::memcpy(out, to_text_, 4);
        std::memcpy(out + n - 4, to_text_ + n - 4, 4);
    } else {
        std::memcpy(out, to_text_, 8);
        std::memcpy(out + n - 8, to_text_ + n - 8, 8);
    }
    if constexpr (Kind == plain::week_date) {
        put_week_date(d, out);
    } else if constexpr (Kind == plain::ordinal_date) {
        put_year(d, out);
        put_ordinal(d, out);
    } else {
        put_year(d, out);
        put_month_day(d, out);
    }
    return to_.size;
}

bool compiled_layout::week_date_fixed(const char* s, char* out, const compiled_layout& l) noexcept
{
    const layout_test& t = l.layouts_[0];
    compiled_date d;
    return fits(t, s) && read_week_date(t.spots, s, d) && l.write_plain<plain::date>(d, out) != 0;
}

bool compiled_layout::plain_date_fixed(const char* s, char* out, const compiled_layout& l) noexcept
{
    const layout_test& t = l.layouts_[0];
    compiled_date d;
    return fits(t, s) && l.read_plain_date<false>(t, s, d) && l.write_plain<plain::date, true>(d, out) != 0;
}

bool compiled_layout::ordinal_date_fixed(const char* s, char* out, const compiled_layout& l) noexcept
{
    const layout_test& t = l.layouts_[0];
    compiled_date d;
    return fits(t, s) && l.read_ordinal_date(t.spots, s, d) && l.write_plain<plain::date, true>(d, out) != 0;
}

template <unsigned Shape>
bool compiled_layout::to_week_date_fixed(const char* s, char* out, const compiled_layout& l) noexcept
{
    compiled_date d;
    return read_any<Shape>(l, l.layouts_[0], s, d) && l.write_plain<plain::week_date>(d, out) != 0;
}

template <unsigned Shape>
bool compiled_layout::to_plain_date_fixed(const char* s, char* out, const compiled_layout& l) noexcept
{
    compiled_date d;
    return read_any<Shape>(l, l.layouts_[0], s, d) && l.write_plain<plain::date, true>(d, out) != 0;
}

template <unsigned Shape>
bool compiled_layout::to_ordinal_date_fixed(const char* s, char* out, const compiled_layout& l) noexcept
{
    compiled_date d;
    return read_any<Shape>(l, l.layouts_[0], s, d) && l.write_plain<plain::ordinal_date, true>(d, out) != 0;
}

// (Below write_plain, which it calls inline.)
size_t compiled_layout::read_and_write(std::string_view text, char* out) const noexcept
{
    compiled_date d;
    if (serial_ != 0 && plain_target_)  // a day number into a plain date, without write_fixed's tests
        return read_serial(text, d) ? write_plain<plain::date, true>(d, out) : 0;
    if (!read(text, d))
        return 0;
    return writes_ ? write_fixed(d, out) : writes_sized() ? write_sized(d, out) : 0;
}

size_t compiled_layout::write_fixed(const compiled_date& d, char* out) const noexcept
{
    const field_spots& f = to_;
    if (!year_writes(d))
        return 0;
    // An offset only from the text's own; TZH's in whole hours.
    if (f.has(date_field::offset) &&
        (!d.offset.given || (f.kind[field_index(date_field::offset)] == tzh && d.offset.east % 3600 != 0)))
        return 0;
    copy_short(out, to_text_, f.size + 1);
    if (f.has(date_field::iso_year)) {
        put_week_date(d, out);
    } else {
        put_year(d, out);
    }
    if (f.has(date_field::ordinal)) {
        put_ordinal(d, out);
    } else if (!f.has(date_field::iso_year)) {
        put_month_day(d, out);
    }
    if (f.has(date_field::hour)) {
        const auto s = static_cast<uint32_t>(d.seconds);
        put_pair(out, f.at[field_index(date_field::hour)], s / 3600);
        if (f.has(date_field::minute))
            put_pair(out, f.at[field_index(date_field::minute)], s / 60 % 60);
        if (f.has(date_field::second))
            put_pair(out, f.at[field_index(date_field::second)], s % 60);
    }
    if (f.has_extras())
        write_extras(d, static_cast<uint32_t>(d.seconds) / 3600, out, f.extras, true);
    if (sized_ == sized_part::name)
        return place_name(static_cast<uint32_t>(d.month), d, out);
    return sized_ != sized_part::none ? place_sized(out) : f.size;
}

size_t compiled_layout::write_sized(const compiled_date& date, char* out) const noexcept
{
    if (sized_ != sized_part::none)
        return write_fixed(date, out);
    if (to_serial_ != 0)
        return write_serial(date, out);
    if (ops_offset_ && !date.offset.given)  // the zone's offset: the general writer finds it
        return 0;
    // The fields read where a token writes them, not before the loop:
    // most targets write few of them, and a value read before would be
    // worked out for every token of every line.
    const auto year = [&date] { return static_cast<uint32_t>(date.year); };
    const auto month = [&date] { return static_cast<uint32_t>(date.month); };
    const auto day = [&date] { return static_cast<uint32_t>(date.day); };
    const auto hour = [&date] { return static_cast<uint32_t>(date.seconds) / 3600; };
    const auto seconds = [&date] { return static_cast<uint32_t>(date.seconds); };
    size_t at = 0;
    const auto put2 = [&](uint32_t value) {  // value in [0, 99]
        std::memcpy(out + at, &digit_pairs[size_t{value} * 2], 2);
        at += 2;
    };
    const auto put = [&](uint32_t value) {  // one digit or two, [1, 31]
        if (value < 10)
            out[at++] = static_cast<char>('0' + value);
        else
            put2(value);
    };
    for (size_t k = 0; k < op_count_; ++k) {
        const write_op& op = ops_[k];
        const auto written = static_cast<size_t>(op.written);
        switch (op.kind) {
        case literal:
            break;
        case yyyy:
            put2(year() / 100);
            put2(year() % 100);
            break;
        case yy:
            // The year must read back through the window.
            if (years_.year_of(year() % 100, month() * 32 + day(), false) != date.year)
                return 0;
            put2(year() % 100);
            break;
        case mm:
            put2(month());
            break;
        case m:
            put(month());
            break;
        case dd:
            put2(day());
            break;
        case d:
            put(day());
            break;
        case mon:
            std::memcpy(out + at, month_words.by_case[written].data() + 3 * size_t{month() - 1}, 3);
            at += 3;
            break;
        case month_name:
            std::memcpy(out + at, full_month_words.by_case[written][month() - 1].data(), 16);
            at += full_month_words.size[month() - 1];
            break;
        case dy:
            std::memcpy(out + at, &weekday_words_by_sum[written][weekday_sum(date)], 4);
            at += 3;
            break;
        case day_name: {
            const size_t weekday = weekday_index(date);
            std::memcpy(out + at, full_weekday_words.by_case[written][weekday].data(), 16);
            at += full_weekday_words.size[weekday];
            break;
        }
        case th:
            std::memcpy(out + at, &suffix_words[op.written == letter_case::lower ? 1 : 0][2 * size_t{day()}], 2);
            at += 2;
            break;
        case hh:
            put2(hour());
            break;
        case hh12:  // the clock's two digits, whatever its meridiem's names
            std::memcpy(out + at, clock_words[0][hour()].data(), 2);
            at += 2;
            break;
        case meridiem:
        case meridiem_dots:
            std::memcpy(out + at, clock_words[op.form][hour()].data() + 2, 4);
            at += op.form >= 2 ? 4 : 2;
            break;
        case mi:
            put2(seconds() / 60 % 60);
            break;
        case ss:
            put2(seconds() % 60);
            break;
        case ffn: {
            // The first n of the nine digits, cut, not rounded: by pairs
            // from the last.
            const size_t n = op.form;  // 1 to 9
            uint32_t rest = static_cast<uint32_t>(date.nanos) / tens[9 - n];
            size_t k = n;
            for (; k >= 2; k -= 2, rest /= 100)
                std::memcpy(out + at + k - 2, &digit_pairs[size_t{rest % 100} * 2], 2);
            if (k == 1)
                out[at] = static_cast<char>('0' + rest);
            at += n;
            break;
        }
        case ff: {
            // All nine digits (out has the room), then those but its last
            // zeros, one at least (as place_sized cuts them).
            const auto nanos = static_cast<uint32_t>(date.nanos);  // [0, 999999999]
            const size_t from = at;
            put2(nanos / 10000000);
            put2(nanos / 100000 % 100);
            put2(nanos / 1000 % 100);
            put2(nanos / 10 % 100);
            out[from + 8] = static_cast<char>('0' + nanos % 10);
            at = from + 9 - last_zeros_of_nine(out + from);
            break;
        }
        default: {  // an offset, the last plan_sized takes: the date's own (ops_offset_)
            const utc_offset offset = date.offset;
            const auto size = static_cast<uint32_t>(offset.east < 0 ? -offset.east : offset.east);  // [0, 86340]
            if (op.kind == tzh && size % 3600 != 0)
                return 0;  // minutes TZH cannot write: the general writer says so
            if (op.kind == of && size == 0) {
                out[at++] = 'Z';
                break;
            }
            out[at++] = offset.east < 0 ? '-' : '+';
            put2(size / 3600);
            if (op.kind == tzh)
                break;
            if (op.kind != tzhtzm)
                out[at++] = ':';
            put2(size / 60 % 60);
            break;
        }
        }
        // The literals after it, eight bytes at a time, past the run
        // where it is shorter (to_text_ and out have the room): the first
        // eight whether or not it has any (most runs are of one or two).
        std::memcpy(out + at, to_text_ + op.at, 8);
        for (size_t b = 8; b < op.size; b += 8)
            [[unlikely]] std::memcpy(out + at + b, to_text_ + op.at + b, 8);
        at += op.size;
    }
    out[at] = '\0';
    return at;
}

}  // namespace datelib
