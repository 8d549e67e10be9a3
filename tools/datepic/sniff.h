// datepic sniff: which picture a column is written in. Each value is read
// by every common picture whose shape it has (and those given with --try);
// the counts say how many values each reads, which pictures the data tells
// apart, and the best of them, or that the data cannot decide. The values
// are seen once and not kept: the memory is the counts, a few per pair of
// pictures.
#pragma once

#include <datelib/datelib.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datepic {

class sniffer {
public:
    // The common pictures, then `tried`, without repeats; `w` for their
    // two-digit years.
    sniffer(const std::vector<datelib::date_picture>& tried, datelib::window w);

    // One non-blank value.
    void see(std::string_view value) noexcept;

    // The table, the evidence and the verdict, as datepic prints them.
    [[nodiscard]] std::string report() const;
    // Whether one picture was named and reads every value.
    [[nodiscard]] bool decided() const;

private:
    struct candidate {
        datelib::date_picture picture;
        size_t least;  // the shortest text it reads, and the longest
        size_t most;
        char separator;  // the first character of its texts that is no digit or letter, or 0
        bool letters;    // whether its texts hold letters (MON, or a literal)
        int rank;        // the lower, the more it is preferred where two read alike (no M or D first)
    };

    struct verdict {
        int best = -1;   // the candidate named, or -1
        int rival = -1;  // the other one, when the data cannot decide
    };
    [[nodiscard]] verdict decide() const;
    [[nodiscard]] std::string evidence(size_t best, size_t other) const;

    std::vector<candidate> candidates_;
    datelib::window window_;
    uint64_t values_ = 0;
    std::vector<uint64_t> read_;              // by candidate
    std::vector<uint64_t> both_;              // by pair: values both read
    std::vector<uint64_t> disagree_;          // by pair: values both read as different dates
    std::vector<uint64_t> swapped_;           // by pair: values the first reads with a day above 12
    std::vector<std::vector<size_t>> swaps_;  // by candidate: those with day and month swapped
};

}  // namespace datepic
