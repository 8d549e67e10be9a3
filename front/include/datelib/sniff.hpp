// Deciding a column's picture: each value is read by every common picture
// whose shape it has (and those a caller adds to try); the counts say how
// many values each reads, which pictures the data tells apart, the best of
// them, and, where no one picture reads every value, the list of pictures
// that reads the most ("M/D/YY|DD/MM/YYYY"). The values are seen once and
// not kept: the memory is the counts, a few per pair of pictures, one per
// pattern of pictures that read a value alike (at most most_patterns
// before they are added up), and the shapes of the values (at most
// most_shapes). datepic sniff, Python's datelib.sniff and picture="auto",
// and SQL's date_sniff all decide here.
#pragma once

#include <datelib/datelib.hpp>
#include <datelib/numeric_form.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace datelib::front {

// What a sniff found.
struct sniff_report {
    struct candidate {
        std::string picture;
        uint64_t read = 0;
        uint64_t refused = 0;
    };
    uint64_t values = 0;  // the values seen (blank ones are not values)
    // The pictures that read any value, the most read first.
    std::vector<candidate> candidates;
    // What tells the best apart from the others that read some values:
    // "DD/MM/YYYY over MM/DD/YYYY: 3 values have a day above 12".
    std::vector<std::string> evidence;
    // The best picture, or the list of pictures ("A|B", a literal | as
    // ||) that reads more values than any one; none when no picture reads
    // a value or the data cannot decide.
    std::optional<std::string> picture;
    uint64_t read = 0;  // the values `picture` reads (or `best`, where there is a rival)
    // The one picture that reads the most values (the most preferred of
    // those that read as many: no M or D first); empty when none reads one.
    std::string best;
    // Where the data cannot decide: the picture that reads as many values
    // as the best, some of them as other dates, and how many.
    std::optional<std::string> rival;
    uint64_t read_otherwise = 0;
    // The values no picture tried reads: those that read once the spaces
    // and tabs around them are gone, and the others.
    uint64_t blank_padded = 0;
    uint64_t not_dates = 0;

    // Whether the data names a picture (or a list): some value reads and
    // no rival reads as many as another date.
    [[nodiscard]] bool decided() const noexcept { return picture.has_value(); }
    // Whether it reads every value.
    [[nodiscard]] bool reads_all() const noexcept { return picture.has_value() && read == values; }

    // The table, the evidence and the verdict, as datepic prints them;
    // `trim_name` is the front end's name of the trim setting.
    [[nodiscard]] std::string text(std::string_view trim_name = "--trim") const;
    // The same as a JSON object: {"values": 3, "picture": "MM/DD/YY" or
    // null, "decided": true, "reads_all": true, "read": 3, "best":
    // "MM/DD/YY" or null, "rival": null,
    // "read_otherwise": 0, "blank_padded": 0, "not_dates": 0,
    // "candidates": [{"picture": ..., "read": ..., "refused": ...}],
    // "evidence": [...]}.
    [[nodiscard]] std::string json() const;
};

class sniffer {
public:
    // The most pictures tried: the common ones and those added.
    static constexpr size_t most_pictures = 64;

    // The common pictures, then `tried` (without repeats, up to
    // most_pictures in all); `w` for their two-digit years.
    sniffer(const std::vector<date_picture>& tried, window w);

    // One value; an empty or blank one is not a value and is not counted.
    void see(std::string_view value);
    // For a caller that cuts values out of a stream: sees value as see()
    // does where it has the last value's shape (its size, 16 bytes at
    // most, and every byte but its digits and letters), and gives whether
    // it did; nothing is seen otherwise. Such a value holds the last one's
    // bytes but for digits and letters (no line feed where it held none),
    // so that the caller may guess a value's end by the last one's size
    // and let this tell whether the guess holds.
    [[nodiscard]] bool see_if_like_last(std::string_view value);
    // The size of the last value's shape (0 before any).
    [[nodiscard]] size_t last_size() const noexcept { return last_.size; }

    [[nodiscard]] sniff_report report() const;

private:
    struct candidate {
        date_picture picture;
        size_t least;  // the shortest text it reads, and the longest
        size_t most;
        char separator;                    // the first character of its texts that is no digit or letter, or 0
        bool letters;                      // whether its texts hold letters (MON, or a literal)
        int rank;                          // the lower, the more it is preferred where two read alike (no M or D first)
        std::optional<numeric_form> form;  // its one-pass reading, where it is of digits and separators
    };

    struct verdict {
        int best = -1;   // the candidate named, or -1
        int rival = -1;  // the other one, when the data cannot decide
    };
    [[nodiscard]] verdict decide() const;
    [[nodiscard]] std::vector<size_t> best_list(size_t best) const;
    [[nodiscard]] std::string evidence(size_t best, size_t other) const;
    // The texts of one shape (the bytes of a text with its digits written
    // '9': "99/99/99"), and the candidates that may read them, in order:
    // those of the shape's separator, letters and length, and of those of
    // digits and separators only the ones laid out so, with where their
    // fields stand.
    struct tried {
        size_t candidate;
        bool placed;  // read by `at`, else by read_date
        numeric_form::placement at;
        // Placed as an earlier one of the shape is (M/D/YY as MM/DD/YY
        // for "99/99/99"), so reading the same date: its index; else -1.
        int same_as;
    };
    // What a value is held to where it may be of a shape: its size and
    // first 16 bytes (none: size 0), and where they hold no letter, masks
    // of its digits and literals (like_last).
    struct held_shape {
        size_t size = 0;
        uint64_t words[2] = {};
        bool digits_only = false;
        uint64_t zeros[2] = {};
        uint64_t sixes[2] = {};
        uint64_t tested[2] = {};
    };
    struct shape {
        uint64_t words[4] = {};  // the bytes, 8 a word, zero past the last
        size_t size = 0;
        held_shape held;
        std::vector<tried> by;
        // A shape whose every candidate is placed, at most most_placed
        // places among them (MM/DD/YY, DD/MM/YY and YY/MM/DD for
        // "99/99/99"), is counted by what each place reads: whether it
        // reads a date, whether a day above 12, and which read the same
        // date (a value's `outcome`); the counts by outcome are made into
        // the counts by candidate when a report is asked for (settle).
        uint8_t places = 0;  // 0: the shape is counted by patterns
        bool named = false;  // whether a place has a month's name
        numeric_form::placement at[3] = {};
        uint64_t readers[3] = {};  // the candidates each place reads for, as bits
        mutable std::vector<uint64_t> by_outcome;
    };
    static constexpr size_t most_placed = 3;
    // A value's outcome: bit i that place i reads a date, bit 3 + i that
    // its day is above 12, bits 6, 7, 8 that places 0 and 1, 0 and 2, 1
    // and 2 read the same one.
    static constexpr size_t outcomes = 512;
    static constexpr unsigned same_bit(size_t a, size_t b) noexcept { return a == 0 ? (b == 1 ? 6 : 7) : 8; }  // a < b
    void settle_outcomes(const shape& s) const;
    // The most shapes kept, and the longest text kept by its shape: a
    // column of more, or longer texts, reads the rest without.
    static constexpr size_t most_shapes = 256;
    static constexpr size_t longest_shaped = 32;
    // The shape of `value`, found or made; nullptr past those limits.
    const shape* shape_of(std::string_view value);
    [[nodiscard]] bool like_last(std::string_view value) const noexcept;
    void see_shaped(std::string_view value, const shape* of);
    // The candidates that read `value`, as bits, and, in the order of
    // their indexes, who they are and their dates (numeric_form::pack):
    // those of its shape where it has one.
    uint64_t readers(std::string_view value, const shape* of, uint32_t* dates, size_t* who, size_t& n) const;

    // What the counts need of a value: the candidates that read it, for
    // each (4 bits, in the order of their indexes) the first of them that
    // reads the same date, and which read a day above 12. A column has few
    // such patterns, so a value adds one to its pattern's count, and the
    // counts by candidate and by pair are made from the patterns when a
    // report is asked for (settle).
    struct pattern {
        uint64_t readers = 0;  // 0: a free slot
        uint64_t alike = 0;
        uint64_t late_days = 0;
        uint64_t values = 0;
    };
    static constexpr size_t most_alike = 16;       // readers a pattern holds; a value of more is counted at once
    static constexpr size_t most_patterns = 4096;  // then the patterns are settled and begun anew
    void count(uint64_t readers, uint64_t alike, uint64_t late_days);
    // A value of readers who reading `dates` (or a pattern's `values`
    // values), added to the counts by candidate and pair.
    void add(const size_t* who, const uint32_t* dates, size_t n, uint64_t values) const;
    // The patterns' values added to the counts, and the patterns emptied.
    void settle() const;

    std::vector<candidate> candidates_;
    // The candidates by the separator and letters of their texts (the key:
    // the separator's byte, doubled, plus 1 with letters): a value is
    // tried only by those of its own.
    std::vector<std::pair<unsigned, std::vector<size_t>>> by_shape_;
    window window_;
    // The year each two-digit year names under the window, looked up by
    // the places' reading: but for the turning one of a past or future
    // window (100: none), whose year is by month * 32 + day.
    int16_t years_[100] = {};
    size_t turning_yy_ = 100;
    int16_t turning_[13 * 32] = {};
    uint64_t values_ = 0;
    uint64_t blank_padded_ = 0;
    uint64_t not_dates_ = 0;
    // The counts, made up to date from the patterns by settle() (which a
    // const report() calls: a sniffer is one column's, not shared).
    mutable std::vector<uint64_t> read_;      // by candidate
    mutable std::vector<uint64_t> both_;      // by pair: values both read
    mutable std::vector<uint64_t> disagree_;  // by pair: values both read as different dates
    mutable std::vector<uint64_t> swapped_;   // by pair: values the first reads with a day above 12
    std::vector<std::vector<size_t>> swaps_;  // by candidate: those with day and month swapped
    // Values by the set of candidates that read them (bit k: candidate k).
    mutable std::vector<std::pair<uint64_t, uint64_t>> by_readers_;
    // The patterns not yet settled: open addressing, a power of two slots.
    mutable std::vector<pattern> patterns_;
    mutable size_t pattern_count_ = 0;
    std::vector<shape> shapes_;
    // The shape of the value last seen: its index in shapes_, and what the
    // next value is held to first.
    size_t last_shape_ = 0;
    held_shape last_;
    static held_shape held_of(size_t size, const uint64_t* words) noexcept;
};

}  // namespace datelib::front
