// A conversion's pictures compiled, when the converter is made, to the
// positions of their fields: a text of a fixed layout is then tested at
// once (a few words of its bytes against masks), its fields read where
// they stand, its two-digit year looked up, and the date written at the
// target's own positions, with none of the general reader's walk over
// tokens. Three ways, the quickest that fits: between two of the five
// pictures, their own fixed path (fixed_layout.h) with the window's table;
// between pictures of two-digit fields, YYYY and MON, the text's digits
// copied to the target's places (copy_convert; where the processor has
// SSSE3, all of them at once as byte shuffles of one register or two each
// way, shuffle_convert); else read into a date (read_layout) and
// written field by field (write). A text is read into a date alone
// (to_days, to_time) by the copies' reader where it can be (read_any).
// Any text this path does not take, for any reason, takes the general
// path, which gives the same result for every text taken here and says
// why a text fails: so a compiled layout only ever answers yes, with the
// converted text, or "not mine".
//
// What compiles: a strict reading of a picture of fixed-width tokens
// (YYYY, YY, CYY, MM, MON, DD, DDD, HH, MI, SS and literals), or with M
// and D, whose one or two digits make up to four fixed layouts, one for
// each width they may take, full names (MONTH, DAY), a layout for each
// width of a name (its letters tested as one word), FF, a layout for
// each number of its digits (1 to 9: copied where a layout and the target
// have two at least, else written from their value), and OF,
// a layout for each of its forms (+05:30, +0530, +05 as TZH:TZM, TZHTZM
// and TZH, and Z), where it ends the text or a literal other than a
// digit or ':' follows it (as the general reader reads it); any
// window, fixed, past or future, as a table of the year each two-digit
// year names. Beside the date's fields, the
// tokens of fixed width that name or qualify them: DY and DAY (checked
// against the date), DTH's suffix, HH12 with AM or A.M., HH24, FF1 to FF9
// and the offsets TZH:TZM, TZHTZM and TZH (the extras, read and written by
// read_extras and write_extras where a picture has one); and an ISO week
// date (IYYY, IW, ID), read and written field by field, or alone beside a
// plain date by a fixed path of its own (week_date_fixed,
// to_week_date_fixed), as an ordinal date (a year and DDD alone) is
// (ordinal_date_fixed, to_ordinal_date_fixed) and a plain date the copies
// do not take, of CYY (plain_date_fixed, to_plain_date_fixed). A
// spreadsheet's day number (EXCEL, EXCEL1904) of digits alone is read
// apart (read_serial), into a target that compiles; one with a fraction
// goes to the general reader.
//
// The target compiles when it has fixed-width tokens too (not M nor D)
// but for one part of several widths at most: a full name (MONTH or DAY:
// it takes three bytes at the fixed positions, as MON and DY do, and is
// written at its own width last, the bytes after it moved; place_name),
// FF (nine digits there, its last zeros then cut) or OF (TZH:TZM there,
// a zero offset then cut to "Z"; place_sized); and an offset only where
// the text has one (else the zone's, which the general writer finds); a
// target of several widths otherwise (M or D, two of those parts, a text
// wider than 32 bytes) is written token by token (write_sized), of any
// tokens but DDD, CYY and an ISO week date's, an offset only the date's
// own; else the general writer writes what the compiled reader read. A
// picture of more layouts
// than most_layouts (MONTH with DAY or FF, FF and OF beside M or D), a
// full name in a text shorter than 8 bytes, extras beside DDD, CYY or an
// ISO week date in the text read, and a picture whose texts are all of
// more than 32 bytes take the general reader; where the target compiles,
// it alone is compiled, to write what the general reader read. Where only
// some of its texts are (a date and time with FF and OF at their widest),
// those alone are the general reader's, the others compiled. A layout
// whose extras are no more than its masks test, and whose values the
// conversion neither keeps nor writes (FF's digits dropped or copied, OF's
// "Z" dropped or copied), is copied as a layout without extras; one whose
// only other extra is an offset of "+hh[:mm]" copied or dropped, by one
// that tests that offset's sign and hours alone (offset_shape).
#pragma once

#include <datelib/datelib.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "picture/date_time.h"
#include "picture/fixed_layout.h"
#include "picture/names.h"
#include "picture/tokens.h"

namespace datelib {

// The year each two-digit year names under a window, looked up with its
// century's two digits. A past or future window names for one yy (that of
// the reference year) either the reference year or the one a hundred
// years off, as the date falls after (past) or before (future) the
// reference date: its entry's year is 0, and a date whose key (month * 32
// + day, or the day of the year for a picture with DDD) lies in [lo, hi]
// of its kind takes turning_year + shift, any other turning_year.
struct year_table {
    struct entry {
        int16_t year;  // [1, 9999]; 0 for the turning yy
        char century[2];
    };
    entry entries[100];
    int16_t turning_year;
    int16_t shift;   // -100 past, +100 future
    uint16_t lo[2];  // by key kind: 0 month and day, 1 day of the year
    uint16_t hi[2];

    // The year yy names in a date of that key; 0 where a past window's
    // turn reaches back before year 1 (a reference in the year 100).
    [[nodiscard]] int year_of(uint32_t yy, uint32_t key, bool by_ordinal) const noexcept
    {
        const int y = entries[yy].year;
        return y != 0 ? y : turning(key, by_ordinal);
    }
    // The year of the turning yy.
    [[nodiscard]] int turning(uint32_t key, bool by_ordinal) const noexcept
    {
        const bool moved = key - lo[by_ordinal] <= static_cast<uint32_t>(hi[by_ordinal] - lo[by_ordinal]);
        return turning_year + (moved ? shift : 0);
    }
};

// Where a picture's fields stand in a text of one width: by field
// (date_field), its first byte and its token (token::literal where the
// picture has none; HH24 is taken as HH), with the digits of M and D
// chosen (1 or 2), FFn's n, and the case a name is written in; and where
// DTH's suffix stands, which is no field of its own. Every member starts
// as zero, as a compiled layout's slot does (layout_slots.h).
struct field_spots {
    static constexpr size_t fields = static_cast<size_t>(date_field::count);
    uint8_t size = 0;  // the text's bytes, 5 to 32
    uint8_t at[fields] = {};
    token kind[fields] = {};
    uint8_t width[fields] = {};        // digits of the field (M and D: 1 or 2; FFn: n)
    letter_case written[fields] = {};  // MON, DY and AM as the picture spells them
    uint8_t suffix_at = 0;             // where extras has suffix_extra
    letter_case suffix_case = letter_case::upper;
    // Which extras it has, as bits: a weekday (DY, or DAY with its full
    // name too), DTH's suffix, HH12 and its meridiem, a fraction, an
    // offset; and, of a target, an HH written from the value of a text's
    // HH12 rather than copied.
    static constexpr uint8_t weekday_extra = 1, suffix_extra = 2, clock_extra = 4, fraction_extra = 8,
                             offset_extra = 16, hour_extra = 32, full_weekday_extra = 128;
    uint8_t extras = 0;

    [[nodiscard]] bool has(date_field f) const noexcept { return kind[static_cast<size_t>(f)] != token::literal; }
    [[nodiscard]] bool has_extras() const noexcept { return extras != 0; }
};

// A field's digits copied from the text read to the text written: two of
// them, or (width 1, of M or D) one after a '0'; after the date's, a run
// of 2, 4 or 8 bytes (a time of day's fields with the literals between).
struct copy_op {
    uint8_t to_at;
    uint8_t from_at;
    uint8_t width;
};

inline constexpr size_t date_copies = 4;

// Where a name stands in a text of one layout. Its first three letters
// are loaded as a word of four: from the name, or the byte before it where
// the name ends the text (shifted out). A full name (MONTH, DAY) has a
// layout for each width a name may have; its letters are tested as one
// word of 8 bytes of the text (so a layout with a full name is of 8 bytes
// at least), under a mask, against each name's.
struct name_spot {
    uint8_t at = 0;
    uint8_t shift = 0;                     // 0, or 8 where loaded from the byte before
    uint8_t width = 0;                     // a full name's letters, 3 to 9; 0 for three (MON, DY)
    uint8_t full_at = 0;                   // where the word of a full name's letters is loaded
    uint64_t full_mask = 0;                // 0xff at each of them
    const uint64_t* full_words = nullptr;  // each name's letters in that word, by month or weekday
};

// A text of one fixed layout, tested at once: its bytes taken as up to
// four 8-byte words (one made of two 4-byte halves when it is shorter than
// 8), each against masks that make every digit position hold a digit and
// every literal its own byte; the letters of MON are tested apart. And the
// copies that write the target from it.
struct layout_test {
    field_spots spots;
    // The copies that write the target from a text of this layout, where
    // the conversion copies (compiled_layout::copies_).
    // The first date_copies are the date's (padded), then the time's, a
    // fraction's and an offset's.
    copy_op copies[16] = {};
    uint8_t copy_count = 0;
    uint8_t writes_extras = 0;  // the target's extras not copied from it: written by write_extras
    bool narrow = false;        // M or D has one digit
    name_spot month_name;       // MON's or MONTH's
    name_spot weekday_name;     // DY's or DAY's
    uint8_t words = 0;
    uint8_t word_at[4] = {};
    uint64_t zeros[4] = {};   // '0' at digits, the literal at literals: xor gives a digit's value, a literal's 0
    uint64_t sixes[4] = {};   // 6 at digits
    uint64_t tested[4] = {};  // 0xf0 at digits, 0xff at literals, 0 at letters
    // The copies as byte shuffles, where compile() chose to shuffle
    // (shuffle_copies). The text is loaded as one register where it is of
    // 16 bytes at most (as fits loads it: its first 8 bytes and its last
    // 8, or its first 4 and last 4), else as two (its first 16 bytes and
    // its last 16); a target of n bytes, its terminator included, is
    // written as one register where n is 16 at most (its first 8 bytes
    // and its last 8), else as two (its first 16 and its last 16). For
    // each register written r and register read k, pick[r][k] has for each
    // lane the lane of k that it takes, or 0x80 for none; fill[r] the
    // target's own bytes (its literals, a one-digit field's '0') where no
    // register read gives one.
    alignas(16) uint8_t pick[2][2][16] = {};
    alignas(16) char fill[2][16] = {};
    // The conversion of a text of this layout where the target is written
    // by copying (compiled_layout::convert): copy_any, or shuffle_any where
    // this layout shuffles, of the conversion's shape; set by compile().
    // It gives the size written, or 0 for a text it does not take.
    size_t (*convert)(const char*, char*, const class compiled_layout&, const layout_test&) noexcept = nullptr;
};

// A token of a target whose texts have several widths (M, D, MONTH, DAY,
// FF, OF, and any of them beside the others), written one after the other
// (compiled_layout::write_sized): a field in the case its picture spells
// (token::literal for none, before the first field), then the run of the
// target's literals after it, if any.
struct write_op {
    token kind;
    letter_case written;
    uint8_t at;    // the literals: their first byte in the target's text
    uint8_t size;  // and their bytes
    // FFn's n; a meridiem's names as clock_words holds them (0 AM, 1 am,
    // 2 A.M., 3 a.m.).
    uint8_t form = 0;
};

// Where byte shuffles are built: x86-64, whose every processor of the last
// fifteen years has SSSE3's, which compile() asks the processor for.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define DATELIB_SHUFFLES 1
#define DATELIB_SHUFFLING [[gnu::target("ssse3")]]
#else
#define DATELIB_SHUFFLES 0
#define DATELIB_SHUFFLING
#endif

// A date and time as the compiled reader reads it.
struct compiled_date {
    int year = 0;         // [1, 9999]
    int month = 0;        // [1, 12]
    int day = 0;          // [1, the month's days]
    int32_t seconds = 0;  // [0, 86399]
    int32_t nanos = 0;    // [0, 999999999] (FFn)
    utc_offset offset{};  // the text's own (TZH:TZM, TZHTZM, TZH, OF): east in [-86340, 86340]
};

class compiled_layout {
public:
    static constexpr size_t most_bytes = 32;
    // A layout for each width of M and D (one or two digits), of a full
    // name (MONTH: 3 to 9 letters, DAY: 6 to 9), of FF (1 to 9 digits)
    // and each form of OF (4): at most 2 x 2 x 9 of M, D and FF, 4 x 9 of
    // DAY and FF or OF and FF, 2 x 7 of D and MONTH; a picture that needs
    // more (MONTH with DAY or FF) takes the general reader. (Some 14 KB a
    // layout, of the slots' 256.)
    static constexpr size_t most_layouts = 36;

    // The layout of conversion c (strict; its window valid); where its
    // `from` does not compile, its target's alone (no layout to read:
    // fixed_size() 0, read() false, write() as ever), which writes what
    // the general reader read; false where neither compiles. The copies
    // are shuffled where the processor can and `shuffles` lets it (so
    // that a test can compare the two ways).
    [[nodiscard]] static bool compile(const conversion& c, compiled_layout& out, bool shuffles = true) noexcept;

    // Whether this layout was compiled from the pictures and window of c.
    [[nodiscard]] bool made_from(const conversion& c) const noexcept;

    // The width of the first layout, the widest, whose texts convert_fixed
    // takes (those of the width's other layouts too, where it has several),
    // and of the target's texts; 0 when the target does not compile to
    // texts of one width.
    [[nodiscard]] size_t fixed_size() const noexcept { return writes() ? layouts_[0].spots.size : 0; }
    [[nodiscard]] size_t fixed_size_to() const noexcept { return writes() ? to_.size : 0; }
    // Whether the target compiled to fixed positions, all its texts of one
    // width: else a text read here is written with its name, fraction or
    // offset placed (writes_sized()), token by token (writes_sized() too)
    // or by the general writer.
    [[nodiscard]] bool writes() const noexcept { return writes_ && sized_ == sized_part::none; }
    // Whether the text read compiled: else the target alone did.
    [[nodiscard]] bool reads() const noexcept { return count_ != 0 || serial_ != 0; }

    // A text of any width read: true, with d, when one of the layouts
    // takes it and it names a date of the calendar's years.
    [[nodiscard]] bool read(std::string_view text, compiled_date& d) const noexcept;

    // A text of any width converted into out (fixed_size_to() + 1 bytes,
    // terminated), where the target's texts are of one width: false for a
    // text no layout takes, or one the target does not hold, or where the
    // target does not compile so.
    [[nodiscard]] bool convert(std::string_view text, char* out) const noexcept;

    // fixed_size() bytes at s converted into out (fixed_size_to() + 1
    // bytes, terminated): converter::convert_fixed.
    [[nodiscard]] bool convert_fixed(const char* s, char* out) const noexcept { return fixed_(s, out, *this); }

    // A text of `size` bytes at s of any width converted into out (room
    // for fixed_size_to() + 1 bytes, or for a target of several widths
    // its widest and 17 bytes more), terminated: the size written, or 0
    // for a text no layout takes or the target does not hold.
    [[nodiscard]] size_t convert_sized(const char* s, size_t size, char* out) const noexcept;
    // The same where the text read has one layout, copied (one_layout()):
    // a text of its width alone, by that layout's function.
    [[nodiscard]] bool one_layout() const noexcept { return one_layout_; }
    [[nodiscard]] size_t convert_one(const char* s, size_t size, char* out) const noexcept
    {
        return size == longest_ ? layouts_[0].convert(s, out, *this, layouts_[0]) : 0;
    }
    // The same where the text read is copied, of several layouts
    // (copies()): the layout of the text's width, or the few of it.
    [[nodiscard]] bool copies() const noexcept { return copies_; }
    [[nodiscard]] size_t convert_copied(const char* s, size_t size, char* out) const noexcept;

    // Date d written in the target into out (fixed_size_to() + 1 bytes,
    // terminated), where writes(); false when the target does not hold its
    // year (a two-digit year the window does not read back, CYY outside
    // 1900 to 2099), which the general writer then words.
    [[nodiscard]] bool write(const compiled_date& d, char* out) const noexcept
    {
        return writes() && write_fixed(d, out) != 0;
    }

    // Whether the target has texts of several widths (M, D, MONTH, DAY,
    // FF, OF) and is written here: at fixed positions but for one full
    // name (MONTH or DAY), FF or OF, and what follows it, moved by the
    // name's width, or back by the fraction's last zeros or a zero
    // offset's "+00:00" less its "Z"; or
    // token by token, of those of its tokens it takes: literals, YYYY, YY,
    // MM, M, DD, D, MON, MONTH, DY, DAY, TH, HH, HH24, HH12, AM (and
    // A.M.), MI, SS, FF, FFn and the offsets (the date's own); or a
    // spreadsheet's day number (EXCEL, EXCEL1904), of 1 to 7 digits. Date d
    // written so into out (room for the target's widest and 17 bytes
    // more), terminated: its size, or 0 where the target does not hold its
    // year (a two-digit year the window does not read back), which the
    // general writer then words.
    [[nodiscard]] bool writes_sized() const noexcept
    {
        return op_count_ != 0 || sized_ != sized_part::none || to_serial_ != 0;
    }
    [[nodiscard]] size_t write_sized(const compiled_date& d, char* out) const noexcept;

private:
    // The bytes after a target's part of several widths (a full name, FF,
    // OF), moved as one copy of 16 with the terminator (place_name,
    // place_sized).
    static constexpr size_t most_after_name = 15;
    static bool no_fixed(const char* /*s*/, char* /*out*/, const compiled_layout& /*l*/) noexcept { return false; }
    static bool generic_fixed(const char* s, char* out, const compiled_layout& l) noexcept;
    // The widest width's layouts, where it has several (compile()).
    static bool widest_of_several(const char* s, char* out, const compiled_layout& l) noexcept;
    template <size_t F, size_t T, turning_yy Turns>
    static bool classic_fixed(const char* s, char* out, const compiled_layout& l) noexcept;
    // The shapes of copying, each compiled apart: a four-digit year, a
    // time of day, a month's name, extras read or written, and by the
    // layout's width a text shorter than 8 bytes (halves) and one-digit M
    // or D (narrow).
    static constexpr unsigned four_digit_shape = 1, timed_shape = 2, named_shape = 4, extras_shape = 8;
    static constexpr unsigned halves_shape = 16, narrow_shape = 32;
    // A text read into a date alone (read_any): its year need not be one
    // the target can write, and its date and time are kept.
    static constexpr unsigned reading_shape = 64;
    static constexpr unsigned shapes = 32;        // the widest layout's: all but narrow
    static constexpr unsigned of_any_width = 16;  // the others', which choose halves and narrow by width
    // The shape a function of a layout of any width is compiled for: with
    // extras, a month's name and a text shorter than 8 bytes are told at
    // run time (told), so that they take no instances of their own. The
    // widest layout's (copy_fixed, shuffle_fixed, datepic's whole lines)
    // keep theirs.
    static constexpr unsigned told_shape = 128;
    // A shuffle's text or target of more than 16 bytes (shuffle_copies).
    static constexpr unsigned wide_shape = 256;
    // A text of a time of day whose only extra the masks do not test is an
    // offset copied or dropped (extras_of): its sign and hours are tested
    // (offset_copied), the extras' other code not run. Shuffled, of two
    // digits in each field, alone (offset_shapes, by four-digit and named).
    static constexpr unsigned offset_shape = 512;
    static constexpr unsigned offset_shapes = 4;
    static constexpr unsigned offset_instance(unsigned k) noexcept
    {
        return timed_shape | offset_shape | ((k & 1) != 0 ? four_digit_shape : 0) | ((k & 2) != 0 ? named_shape : 0);
    }
    static constexpr unsigned instance_of(unsigned shape) noexcept
    {
        return (shape & extras_shape) != 0 ? (shape & ~(named_shape | halves_shape)) | told_shape : shape;
    }
    // The widest layout's: its own, but for extras in a text shorter than
    // 8 bytes (few pictures are), which that of any width serves.
    static constexpr unsigned widest_instance_of(unsigned shape) noexcept
    {
        return (shape & (extras_shape | halves_shape)) == (extras_shape | halves_shape) ? instance_of(shape) : shape;
    }
    template <unsigned Shape> static bool copy_fixed(const char* s, char* out, const compiled_layout& l) noexcept;
    template <unsigned Shape>
    static size_t copy_any(const char* s, char* out, const compiled_layout& l, const layout_test& t) noexcept;
    // The same, with the copies shuffled (where DATELIB_SHUFFLES).
    template <unsigned Shape>
    DATELIB_SHUFFLING static bool shuffle_fixed(const char* s, char* out, const compiled_layout& l) noexcept;
    template <unsigned Shape>
    DATELIB_SHUFFLING static size_t shuffle_any(
        const char* s, char* out, const compiled_layout& l, const layout_test& t) noexcept;
    // A layout of two digits in each field, of its own shape as the
    // widest layout's path is, giving the size written (of a target of
    // several widths too: convert_sized()).
    template <unsigned Shape>
    DATELIB_SHUFFLING static size_t shuffle_own(
        const char* s, char* out, const compiled_layout& l, const layout_test& t) noexcept;
    // A text of layout t read into a date: by the fields' shape where it
    // has two-digit fields, YYYY and MON alone, else field by field.
    template <unsigned Shape>
    static bool read_any(const compiled_layout& l, const layout_test& t, const char* s, compiled_date& d) noexcept;
    static bool read_general(const compiled_layout& l, const layout_test& t, const char* s, compiled_date& d) noexcept
    {
        return l.read_layout(t, s, d);
    }
    // The shape of a layout's fields (four_digit, timed, named, extras).
    static unsigned shape_of(const field_spots& s, bool named, bool extras) noexcept;
    static bool plan_copies(compiled_layout& l, const date_picture& to) noexcept;
    static bool plan_sized(compiled_layout& l, const date_picture& to) noexcept;
    static void merge_runs(layout_test& t, const uint8_t* to_kinds, const char* to_text) noexcept;
    static void plan_shuffle(const compiled_layout& l, layout_test& t) noexcept;
    // What a text of layout t, copied, needs of the extras' code: none
    // (0) where its extras are no more than the masks test and the
    // conversion keeps none of their values (FF's digits dropped or copied,
    // OF's "Z" dropped or copied), nor writes any; an offset's test
    // (offset_shape) where it also has an offset of "+hh[:mm]" copied or
    // dropped; else all of it (extras_shape).
    static unsigned extras_of(const compiled_layout& l, const layout_test& t) noexcept;
    bool read_layout(const layout_test& t, const char* s, compiled_date& d) const noexcept;
    // A text read into a date and written, where the target is not
    // written by copies: the size written, or 0.
    [[gnu::noinline]] size_t read_and_write(std::string_view text, char* out) const noexcept;
    // Layouts [first, end) tried in turn (none, or several of a width):
    // apart, so that convert_sized() saves no registers for them.
    [[gnu::noinline]] size_t convert_by_any(const char* s, char* out, size_t first, size_t end) const noexcept;
    // write()'s, and write_sized()'s of a target with one full name.
    size_t write_fixed(const compiled_date& d, char* out) const noexcept;
    // Its parts: whether the target's year can be d's (a two-digit one
    // read back through the window, CYY's two centuries), and the target's
    // year, month and day, or ISO week date, written into out.
    [[nodiscard]] bool year_writes(const compiled_date& d) const noexcept;
    void put_year(const compiled_date& d, char* out) const noexcept;
    void put_month_day(const compiled_date& d, char* out) const noexcept;
    void put_week_date(const compiled_date& d, char* out) const noexcept;
    void put_ordinal(const compiled_date& d, char* out) const noexcept;  // DDD
    // A target of a year, a month and a day alone, of an ISO week date
    // alone, or of a year and the day of the year alone, without
    // write_fixed's tests: of 7 to 15 bytes (compile()), or, Small, of 5
    // to 15.
    enum class plain : uint8_t { date, week_date, ordinal_date };
    template <plain Kind, bool Small = false> size_t write_plain(const compiled_date& d, char* out) const noexcept;
    // An ISO week date read at f's spots; a year and the day of the year
    // (YYYY, CYY or YY, and DDD).
    static bool read_week_date(const field_spots& f, const char* s, compiled_date& d) noexcept;
    bool read_ordinal_date(const field_spots& f, const char* s, compiled_date& d) const noexcept;
    // A spreadsheet's day number of digits alone, read; and written, the
    // size written, or 0 for a day before its system's first.
    bool read_serial(std::string_view text, compiled_date& d) const noexcept;
    size_t write_serial(const compiled_date& d, char* out) const noexcept;
    // A year, MM or MON and DD alone, where the copies do not read them.
    template <bool Narrow> bool read_plain_date(const layout_test& t, const char* s, compiled_date& d) const noexcept;
    // The year at f's spots, as the window names it in a date of `key`.
    int year_read(const field_spots& f, const char* s, uint32_t key, bool by_ordinal) const noexcept;
    // A plain date's text (a year, MM or MON and DD alone: of CYY, which
    // the copies do not take), an ISO week date's (IYYY, IW and ID alone),
    // or an ordinal date's (a year and DDD alone), into a plain target.
    static bool plain_date_fixed(const char* s, char* out, const compiled_layout& l) noexcept;
    static bool week_date_fixed(const char* s, char* out, const compiled_layout& l) noexcept;
    static bool ordinal_date_fixed(const char* s, char* out, const compiled_layout& l) noexcept;
    // A text of one layout of a shape into a plain date (of CYY, which the
    // copies do not write), an ISO week date alone, or an ordinal date
    // alone.
    template <unsigned Shape>
    static bool to_plain_date_fixed(const char* s, char* out, const compiled_layout& l) noexcept;
    template <unsigned Shape>
    static bool to_week_date_fixed(const char* s, char* out, const compiled_layout& l) noexcept;
    template <unsigned Shape>
    static bool to_ordinal_date_fixed(const char* s, char* out, const compiled_layout& l) noexcept;
    // The full name of a target that has one (of `month`, or d's weekday)
    // written at its place, the bytes after it (written at their fixed
    // positions, the name taking three) moved to follow it: the size of
    // the text.
    size_t place_name(uint32_t month, const compiled_date& d, char* out) const noexcept;
    // The same of the target's other part of several widths (sized_): a
    // fraction's digits without its last zeros, or a zero offset's "Z"
    // where "+00:00" (or "-00:00") stands, what follows it moved back.
    size_t place_sized(char* out) const noexcept;
    // What a copy needs of the text read besides its digits: the digits of
    // a two-digit year's century, and the month; and for the extras the
    // date and time read. Set by copy_read where it takes the text, and
    // read only then: its members are left unset before (zeroing them
    // each line would cost as much as some tokens).
    struct copied {
        const char* century;
        uint32_t month;
        uint32_t hour;       // of a time of day, 0 to 23
        compiled_date date;  // of a read alone (reading_shape), or one with extras
    };
    // The extras of a text of layout t, its date and hour (24-hour) read
    // into c.date: false where one does not read (a weekday not the date's,
    // a wrong suffix, an offset past 23:59), or where the target cannot
    // write the offset read (TZH, an offset with minutes), or copies
    // "-00:00" (written_from_values writes it).
    // A picture without a time of day has a date's extras alone (DY, TH):
    // `timed` false reads those only.
    bool read_extras(const layout_test& t, const char* s, copied& c, bool writing, bool timed) const noexcept;
    // An offset of layout t copied or dropped (offset_shape, and
    // read_extras'): its sign and hours (00 to 23) tested. A copy of
    // "-00:00" is refused (copies_zero_west false), to be written from
    // its value as the general writer writes a zero offset, "+00:00"
    // (written_from_values), but into OF, where a zero is "Z" whatever
    // its sign, or where the target has no offset.
    bool offset_copied(const layout_test& t, const char* s) const noexcept;
    bool copies_zero_west(const char* minutes) const noexcept;
    // The ISO weekday less 1 (0 Monday to 6 Sunday) of a date of years 1
    // to 9999.
    static uint32_t weekday_index(const compiled_date& d) noexcept;
    // Whether ISO year `year` (0 to 9999) has a week 53.
    static bool has_week_53(int year) noexcept;
    // The hour of a twelve-hour clock with its meridiem, at t's spots, as
    // 0 to 23; 24 (no hour) where either does not read.
    static uint32_t twelve_hour(const layout_test& t, const char* s, uint32_t hour) noexcept;
    // The target's extras of date d that `extras` names (field_spots::extras),
    // and its hour (d's, 0 to 23) where the text's was not copied (one
    // clock written in the other), into out; `timed` false writes a date's
    // extras alone.
    void write_extras(const compiled_date& d, uint32_t hour, char* out, uint8_t extras, bool timed) const noexcept;
    template <unsigned Shape> bool copy_read(const layout_test& t, const char* s, copied& c) const noexcept;
    // A text of layout t that the copies refuse and read_and_write takes,
    // converted by it: an offset of "-00:00" copied (read_extras), which
    // the writer writes "+00:00" from its value; 0 for any other text.
    // (Called last, where the copies refuse, so that the copies' own
    // functions call it as they return; fixed_from_values for the widest
    // layout's.) Only a shape with a time of day and extras may have an
    // offset.
    [[gnu::cold, gnu::noinline]] size_t written_from_values(
        const layout_test& t, const char* s, char* out) const noexcept;
    [[gnu::cold, gnu::noinline]] bool fixed_from_values(const char* s, char* out) const noexcept;
    static constexpr bool may_have_offset(unsigned shape) noexcept
    {
        return (shape & timed_shape) != 0 && (shape & (extras_shape | offset_shape)) != 0;
    }
    // These give the size written (0: the text is not taken); Sized where
    // the target may have a part of several widths (a full name, FF, OF),
    // which only the layouts' functions of any width write
    // (convert_fixed's have none).
    template <unsigned Shape, bool Sized>
    size_t write_made(const layout_test& t, const copied& c, char* out) const noexcept;
    template <unsigned Shape, bool Sized>
    size_t copy_convert(const layout_test& t, const char* s, char* out) const noexcept;
    template <unsigned Shape, bool Sized>
    DATELIB_SHUFFLING size_t shuffle_convert(const layout_test& t, const char* s, char* out) const noexcept;

    layout_test layouts_[most_layouts];
    uint8_t count_ = 0;  // layouts
    uint8_t longest_ = 0;
    // The layouts of each width, longest_ - k: layouts_[first_[k]] and
    // the next, `of_width_[k]` of them (FF: 9 widths; D and MONTH: 8).
    static constexpr size_t most_widths = 16;
    uint8_t first_[most_widths] = {};
    uint8_t of_width_[most_widths] = {};
    // Of a width of two layouts, a byte where the first has a digit and
    // the second refuses one (a letter, or a literal other than a digit),
    // plus 1 (0: none), which tells the one to try: a text with no digit
    // there fits only the second, one with a digit there only the first.
    uint8_t told_by_[most_widths] = {};
    // The layouts of the width of a text of `size` bytes that may take it:
    // [first, end).
    [[nodiscard]] std::pair<size_t, size_t> layouts_of(const char* s, size_t size) const noexcept;
    // Set by plan_copies (0xff: none to write; copied), so that every
    // member of a slot starts as zero.
    uint8_t to_century_at_ = 0;
    uint8_t to_month_at_ = 0;
    bool month_named_ = false;  // the text read has MON
    bool checks_year_ = false;  // a four-digit year written with two: the window must read it back
    uint8_t op_count_ = 0;      // of ops_, where the target has several widths (below)
    // The text read a spreadsheet's day number (read_serial): 0 none, 1
    // EXCEL's, 2 EXCEL1904's; it has no layout.
    uint8_t serial_ = 0;
    uint8_t to_serial_ = 0;      // the same of the target (write_serial)
    bool plain_target_ = false;  // a year, a month and a day alone, of 5 to 15 bytes (write_plain)
    // A target at fixed positions (writes_ too) but for one full name, an
    // FF, which writes a fraction's digits but its last zeros, or an OF,
    // which writes a zero offset "Z" where "+00:00" stands: its part of
    // several widths, and where it stands; of a name, whether it is the
    // month's (else the weekday's), and its names in its case, each in 16
    // bytes, with their lengths (place_names_, below).
    enum class sized_part : uint8_t { none, name, fraction, offset };
    sized_part sized_ = sized_part::none;
    uint8_t sized_at_ = 0;
    bool name_is_month_ = false;
    bool one_layout_ = false;  // copies_, and the text read has one layout (convert_sized)
    // The target's AM and PM: 0 "AM", 1 "am", 2 "A.M.", 3 "a.m.".
    uint8_t meridiem_names_ = 0;
    // convert_fixed's work: between two of the five pictures, their own
    // fixed path under this window's table; else the layouts', or none.
    // Set by compile(): a slot starts as zeros (no relocation, so the
    // slots take no room in the library's file). The layout comes last, so
    // that a slot's function (layout_slots.cpp) only adds it and jumps, the
    // text and out staying where its caller put them.
    bool (*fixed_)(const char*, char*, const compiled_layout&) noexcept = nullptr;
    year_table years_{};
    // The target: its spots, and its text with each literal in place.
    field_spots to_;
    char to_text_[most_bytes + 8] = {};
    bool writes_ = false;
    // Or, of several widths, its tokens (write_sized; to_text_ then holds
    // its literals).
    // An op for each field a picture names (once: year, month, day,
    // hour, minute, second, weekday, meridiem, fraction, offset), DTH's
    // suffix and the literals before the first field make 12 at most;
    // plan_sized refuses more.
    static constexpr size_t most_ops = 14;
    write_op ops_[most_ops] = {};  // op_count_ of them (above)
    bool ops_offset_ = false;      // one of them an offset, which only a date's own gives
    // Where the target is written by copying the text's own digits (both
    // pictures of two-digit fields, YYYY, MON, HH, MI and SS; the
    // layouts' copy_op), with what the text does not have: the century of
    // a two-digit year, and a month's digits or name where the two
    // pictures write the month differently.
    bool copies_ = false;
    // The sizes of the pictures' texts it was compiled from (below).
    uint8_t from_picture_size_ = 0;
    uint8_t to_picture_size_ = 0;
    // Of a width of one layout, that layout plus 1 (0: none, or more),
    // which convert_copied calls without the other tests.
    uint8_t only_[most_widths] = {};
    const std::array<char, 16>* place_names_ = nullptr;
    const uint8_t* place_sizes_ = nullptr;
    // The target's weekday names in its case, by weekday_sum, and its
    // hours on a twelve-hour clock in its meridiem's names, by the hour
    // (write_extras); its month names (write_made).
    const uint32_t* weekday_words_ = nullptr;
    const std::array<char, 8>* clock_words_ = nullptr;
    const char* to_month_names_ = nullptr;  // MON's names in the target's case, three bytes each
    // read() of a layout of any width: read_any of its shape, or read_general.
    bool (*read_any_)(const compiled_layout&, const layout_test&, const char*, compiled_date&) noexcept = nullptr;
    // What it was compiled from: the pictures' texts and the window.
    char from_picture_[date_picture::longest] = {};
    char to_picture_[date_picture::longest] = {};
    std::optional<window> window_;  // none: no layout (so that the slots start as zeros)
};

[[gnu::always_inline]] inline std::pair<size_t, size_t> compiled_layout::layouts_of(
    const char* s, size_t size) const noexcept
{
    const size_t w = longest_ - size;  // wraps for a longer text
    if (w >= most_widths)
        return {0, 0};
    size_t first = first_[w];
    if (const size_t b = told_by_[w]; b != 0) {
        first += static_cast<uint32_t>(static_cast<unsigned char>(s[b - 1])) - '0' <= 9 ? 0 : 1;
        return {first, first + 1};
    }
    return {first, first + of_width_[w]};
}

// A width has a layout or a few (M and D, one of them of one digit; a
// shorter name beside a wider D), and at most one of them fits a text:
// they differ in where a literal or a digit stands. Most widths have one,
// or a byte tells which (layouts_of), whose function is then called last.
[[gnu::always_inline]] inline size_t compiled_layout::convert_copied(
    const char* s, size_t size, char* out) const noexcept
{
    if (const size_t w = longest_ - size; w < most_widths && only_[w] != 0) [[likely]] {
        const layout_test& t = layouts_[size_t{only_[w]} - 1];
        return t.convert(s, out, *this, t);
    }
    const auto [first, end] = layouts_of(s, size);
    if (end != first + 1)
        return convert_by_any(s, out, first, end);
    return layouts_[first].convert(s, out, *this, layouts_[first]);
}

}  // namespace datelib
