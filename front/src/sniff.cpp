// The sniffer: the common pictures, the counts of each value, and the
// verdict and its words.
#include <datelib/front.hpp>
#include <datelib/sniff.hpp>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace datelib::front {

namespace {

// The common layouts: those of the C functions, ISO, month-first and
// day-first with "/", "-" and ".", four- and two-digit years, padded and
// not, and the forms with a month's name.
std::vector<std::string> common_texts()
{
    std::vector<std::string> t = {"YY/MM/DD", "MM/DD/YY", "YYMMDD", "MMDDYY", "YYYYMMDD", "YYYY-MM-DD"};
    for (const char sep : {'/', '-', '.'})
        for (const char* order : {"MD", "DM"})
            for (const char* year : {"YYYY", "YY"})
                for (const bool padded : {true, false}) {
                    std::string p;
                    for (const char* f = order; *f != '\0'; ++f) {
                        p += padded ? std::string(2, *f) : std::string(1, *f);
                        p += sep;
                    }
                    t.push_back(p + year);
                }
    for (const char* named : {"D MON YYYY", "DD MON YYYY", "DD-MON-YYYY", "DD-MON-YY", "MON D, YYYY", "MON DD, YYYY"})
        t.emplace_back(named);
    return t;
}

bool has_letter(std::string_view s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

char first_separator(std::string_view s)
{
    for (const char c : s)
        if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z'))
            return c;
    return 0;
}

// The key of a text's shape: its first separator and whether it has
// letters.
unsigned shape_key(char separator, bool letters)
{
    return static_cast<unsigned>(static_cast<unsigned char>(separator)) * 2 + (letters ? 1 : 0);
}

// The picture with its month and day tokens swapped: DD/MM/YYYY for
// MM/DD/YYYY; MON stays.
std::string swap_day_month(std::string_view p)
{
    std::string s(p);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 3, "MON") == 0) {
            i += 2;
            continue;
        }
        s[i] = s[i] == 'D' ? 'M' : s[i] == 'M' ? 'D' : s[i];
    }
    return s;
}

// A picture with MM and DD written M and D: pictures alike but for
// padding are alike here.
std::string unpadded(std::string_view p)
{
    std::string s;
    for (size_t i = 0; i < p.size(); ++i) {
        s += p[i];
        if ((p[i] == 'M' || p[i] == 'D') && i + 1 < p.size() && p[i + 1] == p[i] && p.compare(i, 3, "MON") != 0)
            ++i;
    }
    return s;
}

// The M and D tokens of a picture, each one or two digits.
size_t one_or_two_digit_tokens(std::string_view p)
{
    size_t n = 0;
    for (size_t i = 0; i < p.size();) {
        if (p.compare(i, 3, "MON") == 0) {
            i += 3;
            continue;
        }
        size_t run = 1;
        while (i + run < p.size() && p[i + run] == p[i])
            ++run;
        n += (p[i] == 'M' || p[i] == 'D') && run == 1 ? 1U : 0U;
        i += run;
    }
    return n;
}

// The letters of `bytes` written 'A' over `shaped`: an ASCII byte whose
// lower case (| 0x20) is from 'a' to 'z', each test a sum that sets the
// byte's bit 7 and carries into no other byte. Apart, and not inlined:
// only a word with a byte of 0x40 or more has a letter, and dates of
// digits and separators have none.
[[gnu::noinline]] uint64_t with_letters_shaped(uint64_t bytes, uint64_t shaped)
{
    constexpr uint64_t ones = 0x0101010101010101U;
    const uint64_t lower = (bytes & (0x7f * ones)) | (0x20 * ones);
    const uint64_t from_a = lower + (0x80 - 'a') * ones;  // bit 7: at least 'a'
    const uint64_t past_z = lower + (0x7f - 'z') * ones;  // bit 7: past 'z'
    const uint64_t letter = from_a & ~past_z & ~bytes & (0x80 * ones);
    const uint64_t letters = (letter >> 7) * 0xff;
    return (shaped & ~letters) | (('A' * ones) & letters);
}

// Eight bytes of a text as its shape has them: each digit '9', each
// letter 'A' (a month's name is read from the text, whatever month it
// names), any other byte as it is. A byte is a digit where its high nibble
// is 3 and its low one at most 9: the two tests leave a zero byte exactly
// at each digit, which the exact zero-byte test marks.
[[gnu::always_inline]] inline uint64_t shape_word(uint64_t bytes)
{
    constexpr uint64_t ones = 0x0101010101010101U;
    const uint64_t high = (bytes & (0xf0 * ones)) ^ (0x30 * ones);
    const uint64_t low = ((bytes & (0x0f * ones)) + 0x06 * ones) & (0x10 * ones);
    const uint64_t not_digit = high | low;
    const uint64_t zero = ~(((not_digit & (0x7f * ones)) + 0x7f * ones) | not_digit | (0x7f * ones));
    const uint64_t digits = (zero >> 7) * 0xff;
    const uint64_t shaped = (bytes & ~digits) | ((0x39 * ones) & digits);
    return (bytes & (0x40 * ones)) != 0 ? with_letters_shaped(bytes, shaped) : shaped;
}

// Word k of a value's bytes, 8 a word, zero past the last, read from its
// bytes alone: a last word of fewer than 8 as the value's last 8 shifted,
// or in a value under 8 from two loads of 4 that overlap (byte by byte
// under 4).
[[gnu::always_inline]] inline uint64_t word_of(std::string_view value, size_t k)
{
    const size_t size = value.size();
    const char* const p = value.data();
    uint64_t w = 0;
    if (size >= 8 * k + 8) {
        std::memcpy(&w, p + 8 * k, 8);
        return w;
    }
    const size_t n = size - 8 * k;  // [1, 7]: the bytes of this word
    if (size >= 8) {
        std::memcpy(&w, p + size - 8, 8);
        return w >> (8 * (8 - n));
    }
    if (n >= 4) {
        uint32_t first = 0;
        uint32_t last = 0;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        return first | uint64_t{last} << (8 * (n - 4));  // the bytes both hold are the same
    }
    for (size_t b = 0; b < n; ++b)
        w |= uint64_t{static_cast<unsigned char>(p[b])} << (8 * b);
    return w;
}

// A pattern's first slot in a table of slots + 1 (a power of two) slots:
// the three words mixed by multiplying, the high bits taken.
size_t first_slot(uint64_t readers, uint64_t alike, uint64_t late_days, size_t slots)
{
    const uint64_t mixed =
        (readers * 0x9e3779b97f4a7c15U) ^ (alike * 0xc2b2ae3d27d4eb4fU) ^ (late_days * 0x165667b19e3779f9U);
    return static_cast<size_t>(mixed >> 40) & slots;
}

}  // namespace

sniffer::sniffer(const std::vector<date_picture>& tried, window w)
    : window_(w)
{
    for (unsigned yy = 0; yy < 100; ++yy) {
        const int first = w.year_of(static_cast<int>(yy), 1, 1);
        years_[yy] = static_cast<int16_t>(first);  // [-98, 10099]
        if (w.year_of(static_cast<int>(yy), 12, 31) == first)
            continue;
        turning_yy_ = yy;
        for (unsigned month = 1; month <= 12; ++month)
            for (unsigned day = 1; day <= 31; ++day)
                turning_[month * 32 + day] = static_cast<int16_t>(w.year_of(static_cast<int>(yy), month, day));
    }
    std::vector<date_picture> all;
    for (const std::string& t : common_texts())
        all.push_back(*date_picture::parse(t));
    all.insert(all.end(), tried.begin(), tried.end());
    // A year the window holds whole: texts of it show each picture's shape.
    const int year = year_held_whole(w);
    for (const date_picture& p : all) {
        if (candidates_.size() == most_pictures)
            break;
        if (std::any_of(candidates_.begin(), candidates_.end(), [&](const candidate& c) { return c.picture == p; }))
            continue;
        const std::string_view text = p.text();
        const size_t variable = one_or_two_digit_tokens(text);
        // The shortest and the longest of its texts, its first separator
        // and whether it has letters, from its texts of the year: the
        // shortest and the longest written (names and M and D vary); a day
        // number has 1 to 7 digits.
        // The first week of each month (every weekday, days of one digit)
        // and its 28th (of two).
        size_t least = SIZE_MAX;
        size_t most = 0;
        std::string sample;
        for (unsigned month = 1; month <= 12; ++month)
            for (const unsigned day : {1U, 2U, 3U, 4U, 5U, 6U, 7U, 28U}) {
                const result<date_text> t =
                    write_date(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day), p, w);
                if (!t)
                    continue;
                least = std::min(least, t->size);
                if (t->size > most) {
                    most = t->size;
                    sample = t->str();
                }
            }
        if (most == 0)
            continue;  // a picture the window leaves no year to, or one of an offset (no zone here)
        const bool serial = text == "EXCEL" || text == "EXCEL1904";
        candidates_.push_back({p, serial ? 1 : least, serial ? 7 : most, first_separator(sample), has_letter(sample),
            static_cast<int>(variable), numeric_form::of(p)});
    }
    for (size_t k = 0; k < candidates_.size(); ++k) {
        const unsigned key = shape_key(candidates_[k].separator, candidates_[k].letters);
        auto shape = std::find_if(by_shape_.begin(), by_shape_.end(), [&](const auto& s) { return s.first == key; });
        if (shape == by_shape_.end())
            shape = by_shape_.insert(by_shape_.end(), {key, {}});
        shape->second.push_back(k);
    }
    // The pictures with day and month swapped, padded or not: what a day
    // above 12 tells apart.
    const size_t n = candidates_.size();
    swaps_.assign(n, {});
    for (size_t k = 0; k < n; ++k)
        for (size_t j = 0; j < n; ++j)
            if (j != k &&
                unpadded(candidates_[j].picture.text()) == unpadded(swap_day_month(candidates_[k].picture.text())))
                swaps_[k].push_back(j);
    read_.assign(n, 0);
    both_.assign(n * n, 0);
    disagree_.assign(n * n, 0);
    swapped_.assign(n * n, 0);
}

// A shape's size and first two words, and the masks like_last holds a
// value to where they have no letter.
sniffer::held_shape sniffer::held_of(size_t size, const uint64_t* words) noexcept
{
    constexpr uint64_t ones = 0x0101010101010101U;
    sniffer::held_shape h;
    h.size = size;
    h.digits_only = true;
    for (size_t w = 0; w < 2; ++w) {
        const uint64_t word = words[w];
        h.words[w] = word;
        h.digits_only = h.digits_only && (word & (0x40 * ones)) == 0;
        uint64_t digits = 0;  // 0xff at each byte '9'
        for (size_t b = 0; b < 8; ++b)
            digits |= ((word >> (8 * b)) & 0xff) == '9' ? uint64_t{0xff} << (8 * b) : 0;
        h.zeros[w] = (word & ~digits) | ((0x30 * ones) & digits);
        h.sixes[w] = (0x06 * ones) & digits;
        h.tested[w] = ~digits | ((0xf0 * ones) & digits);
    }
    return h;
}

const sniffer::shape* sniffer::shape_of(std::string_view value)
{
    static_assert(longest_shaped == 4 * sizeof(uint64_t));
    if (value.size() > longest_shaped)
        return nullptr;
    uint64_t words[4] = {};
    std::memcpy(words, value.data(), value.size());
    const size_t used = (value.size() + 7) / 8;
    for (size_t k = 0; k < used; ++k)
        words[k] = shape_word(words[k]);
    const auto alike = [&](const shape& s) {
        if (s.size != value.size())
            return false;
        for (size_t k = 0; k < used; ++k)
            if (s.words[k] != words[k])
                return false;
        return true;
    };
    // (see() holds a value to the last shape first.)
    for (size_t k = 0; k < shapes_.size(); ++k)
        if (alike(shapes_[k])) {
            last_shape_ = k;
            last_ = shapes_[k].held;
            return &shapes_[k];
        }
    if (shapes_.size() == most_shapes)
        return nullptr;
    shape made;
    std::copy(std::begin(words), std::end(words), std::begin(made.words));
    made.size = value.size();
    char bytes[longest_shaped];
    std::memcpy(bytes, words, value.size());
    const std::string_view seen(bytes, value.size());
    const unsigned key = shape_key(first_separator(seen), has_letter(seen));
    const auto same = std::find_if(by_shape_.begin(), by_shape_.end(), [&](const auto& s) { return s.first == key; });
    if (same != by_shape_.end())
        for (const size_t k : same->second) {
            const candidate& c = candidates_[k];
            if (seen.size() < c.least || seen.size() > c.most)
                continue;
            if (!c.form) {
                made.by.push_back({k, false, {}, -1});
            } else if (const std::optional<numeric_form::placement> at = c.form->place(seen)) {
                const auto earlier = std::find_if(made.by.begin(), made.by.end(),
                    [&](const tried& t) { return t.placed && t.same_as < 0 && t.at == *at; });
                made.by.push_back(
                    {k, true, *at, earlier == made.by.end() ? -1 : static_cast<int>(earlier - made.by.begin())});
            }
        }
    // Counted by its places, where every candidate is placed and they have
    // few places.
    size_t places = 0;
    bool placed = true;
    for (const tried& t : made.by) {
        placed = placed && t.placed;
        places += t.same_as < 0 ? 1U : 0U;
    }
    if (placed && places >= 1 && places <= most_placed) {
        size_t place_of[most_pictures] = {};  // by try
        for (size_t i = 0; i < made.by.size(); ++i) {
            const tried& t = made.by[i];
            if (t.same_as < 0) {
                place_of[i] = made.places;
                made.at[made.places++] = t.at;
                made.named = made.named || t.at.month_named;
            } else {
                place_of[i] = place_of[static_cast<size_t>(t.same_as)];
            }
            made.readers[place_of[i]] |= uint64_t{1} << t.candidate;
        }
        made.by_outcome.assign(outcomes, 0);
    }
    made.held = held_of(made.size, made.words);
    last_shape_ = shapes_.size();
    last_ = made.held;
    shapes_.push_back(std::move(made));
    return &shapes_.back();
}

uint64_t sniffer::readers(std::string_view value, const shape* of, uint32_t* dates, size_t* who, size_t& n) const
{
    // The counts and the window held here, where the stores of the dates
    // read cannot be taken to change them.
    uint64_t mask = 0;
    size_t found = 0;
    const window w = window_;
    const auto take = [&](size_t k, uint32_t d) {
        if (d != 0) {
            who[found] = k;
            dates[found++] = d;
            mask |= uint64_t{1} << k;
        }
    };
    const auto read_other = [&](size_t k) -> uint32_t {
        const result<std::chrono::year_month_day> r = read_date(value, candidates_[k].picture, w);
        return r ? numeric_form::pack(*r) : 0;
    };
    if (of != nullptr) {
        const tried* const by = of->by.data();
        const size_t tries = of->by.size();
        uint32_t got[most_pictures];
        for (size_t i = 0; i < tries; ++i) {
            const tried& t = by[i];
            got[i] = t.same_as >= 0 ? got[static_cast<size_t>(t.same_as)]
                : t.placed          ? numeric_form::read_placed(t.at, value.data(), w)
                                    : read_other(t.candidate);
            take(t.candidate, got[i]);
        }
        n = found;
        return mask;
    }
    // A value of another shape is not read: only texts of its separator,
    // letters and length are tried.
    n = 0;
    const unsigned key = shape_key(first_separator(value), has_letter(value));
    const auto shape = std::find_if(by_shape_.begin(), by_shape_.end(), [&](const auto& s) { return s.first == key; });
    if (shape == by_shape_.end())
        return 0;
    for (const size_t k : shape->second) {
        const candidate& c = candidates_[k];
        if (value.size() < c.least || value.size() > c.most)
            continue;
        if (!c.form) {
            take(k, read_other(k));
        } else {
            const std::optional<std::chrono::year_month_day> d = c.form->read(value, w);
            take(k, d ? numeric_form::pack(*d) : 0);
        }
    }
    n = found;
    return mask;
}

// Whether value, of 16 bytes at most, has the last value's shape. Where
// the shape has no letters, a word is held to it as the compiled layouts
// test a text: each byte xor the shape's ('0' where it has a digit) is 0
// at a literal, and at a digit at most 9, which adding 6 keeps under 16.
[[gnu::always_inline]] inline bool sniffer::like_last(std::string_view value) const noexcept
{
    if (value.size() != last_.size || value.size() > 16)
        return false;
    if (last_.digits_only) {
        const auto bad = [&](size_t k) __attribute__((always_inline))
        {
            const uint64_t x = word_of(value, k) ^ last_.zeros[k];
            return (x | (x + last_.sixes[k])) & last_.tested[k];
        };
        return (bad(0) | (value.size() > 8 ? bad(1) : 0)) == 0;
    }
    return shape_word(word_of(value, 0)) == last_.words[0] &&
        (value.size() <= 8 || shape_word(word_of(value, 1)) == last_.words[1]);
}

// A value counted by its shape's places, or else by the candidates that
// read it.
[[gnu::always_inline]] inline void sniffer::see_shaped(std::string_view value, const shape* of)
{
    if (of != nullptr && of->places != 0) {
        // Each place read once; a value no place reads is told of below.
        const auto year_of = [this](unsigned yy, unsigned month, unsigned day) {
            return int{yy == turning_yy_ ? turning_[month * 32 + day] : years_[yy]};
        };
        uint32_t d[most_placed] = {};
        unsigned outcome = 0;
        const auto read = [&](auto named) __attribute__((always_inline))
        {
            for (size_t i = 0; i < of->places; ++i) {
                d[i] = numeric_form::read_placed_by<decltype(year_of), decltype(named)::value>(
                    of->at[i], value.data(), year_of);
                outcome |= (d[i] != 0 ? 1U : 0U) << i | ((d[i] & 31) > 12 ? 1U : 0U) << (3 + i);
            }
        };
        if (of->named)
            read(std::true_type{});
        else
            read(std::false_type{});
        if (outcome != 0) {
            outcome |= (d[0] != 0 && d[0] == d[1] ? 1U : 0U) << same_bit(0, 1) |
                (d[0] != 0 && d[0] == d[2] ? 1U : 0U) << same_bit(0, 2) |
                (d[1] != 0 && d[1] == d[2] ? 1U : 0U) << same_bit(1, 2);
            ++of->by_outcome[outcome];
            return;
        }
    }
    size_t who[most_pictures];
    uint32_t dates[most_pictures];
    size_t n = 0;
    const uint64_t mask = readers(value, of, dates, who, n);
    if (mask == 0) {
        // Read by none: because of the blanks around it, or not a date
        // in any picture tried.
        size_t m = 0;
        const std::string_view t = trimmed(value);
        if (t.size() != value.size() && readers(t, nullptr, dates, who, m) != 0)
            ++blank_padded_;
        else
            ++not_dates_;
        return;
    }
    if (n > most_alike) {
        add(who, dates, n, 1);
        return;
    }
    uint64_t alike = 0;
    uint64_t late_days = 0;
    for (size_t a = 0; a < n; ++a) {
        size_t first = a;
        for (size_t b = 0; b < a; ++b)
            if (dates[b] == dates[a]) {
                first = b;
                break;
            }
        alike |= uint64_t{first} << (4 * a);
        late_days |= uint64_t{(dates[a] & 31) > 12 ? 1U : 0U} << a;
    }
    count(mask, alike, late_days);
}

void sniffer::see(std::string_view value)
{
    // A missing value (most values start with what is no blank).
    if (value.empty() || ((value[0] == ' ' || value[0] == '\t') && trimmed(value).empty()))
        return;
    ++values_;
    // Values in a row mostly share their shape: a value is held to the
    // last one's first.
    see_shaped(value, like_last(value) ? &shapes_[last_shape_] : shape_of(value));
}

bool sniffer::see_if_like_last(std::string_view value)
{
    if (value.empty() || !like_last(value))
        return false;
    ++values_;
    see_shaped(value, &shapes_[last_shape_]);
    return true;
}

void sniffer::count(uint64_t readers, uint64_t alike, uint64_t late_days)
{
    if (patterns_.empty())
        patterns_.resize(64);
    for (;;) {
        const size_t slots = patterns_.size() - 1;
        size_t at = first_slot(readers, alike, late_days, slots);
        for (;; at = (at + 1) & slots) {
            pattern& p = patterns_[at];
            if (p.readers == readers && p.alike == alike && p.late_days == late_days) {
                ++p.values;
                return;
            }
            if (p.readers == 0)
                break;
        }
        // A new pattern: in a table at most half full, else in one grown
        // (or, past the most kept, in one begun anew once these are
        // counted).
        if (2 * (pattern_count_ + 1) <= patterns_.size()) {
            patterns_[at] = {readers, alike, late_days, 1};
            ++pattern_count_;
            return;
        }
        if (patterns_.size() >= 2 * most_patterns) {
            settle();
            std::fill(patterns_.begin(), patterns_.end(), pattern{});
            pattern_count_ = 0;
            continue;
        }
        std::vector<pattern> grown(2 * patterns_.size());
        for (const pattern& p : patterns_)
            if (p.readers != 0) {
                size_t k = first_slot(p.readers, p.alike, p.late_days, grown.size() - 1);
                while (grown[k].readers != 0)
                    k = (k + 1) & (grown.size() - 1);
                grown[k] = p;
            }
        patterns_ = std::move(grown);
    }
}

void sniffer::add(const size_t* who, const uint32_t* dates, size_t n, uint64_t values) const
{
    const size_t count = candidates_.size();
    uint64_t mask = 0;
    for (size_t a = 0; a < n; ++a) {
        mask |= uint64_t{1} << who[a];
        read_[who[a]] += values;
        for (size_t b = 0; b < n; ++b) {
            both_[who[a] * count + who[b]] += values;
            if (dates[a] != dates[b])
                disagree_[who[a] * count + who[b]] += values;
        }
        // Against the pictures with day and month swapped, whose month this
        // day would be.
        if ((dates[a] & 31) > 12)
            for (const size_t swap : swaps_[who[a]])
                swapped_[who[a] * count + swap] += values;
    }
    const auto same =
        std::find_if(by_readers_.begin(), by_readers_.end(), [&](const auto& r) { return r.first == mask; });
    if (same != by_readers_.end())
        same->second += values;
    else
        by_readers_.emplace_back(mask, values);
}

void sniffer::settle_outcomes(const shape& s) const
{
    for (size_t outcome = 1; outcome < outcomes; ++outcome) {
        const uint64_t values = s.by_outcome[outcome];
        if (values == 0)
            continue;
        // Each candidate of a place that reads, with a stand-in for its
        // date: the first place that reads the same one, and whether its
        // day is above 12 (all that the counts look at).
        const auto same = [outcome](size_t a, size_t b) { return (outcome >> same_bit(a, b) & 1) != 0; };
        size_t who[most_pictures];
        uint32_t dates[most_pictures];
        size_t n = 0;
        for (size_t i = 0; i < s.places; ++i) {
            if ((outcome >> i & 1) == 0)
                continue;
            size_t first = i;
            for (size_t j = 0; j < i; ++j)
                if ((outcome >> j & 1) != 0 && same(j, i)) {
                    first = j;
                    break;
                }
            const uint32_t date = static_cast<uint32_t>(first) << 5 | ((outcome >> (3 + i) & 1) != 0 ? 13U : 1U);
            for (uint64_t m = s.readers[i]; m != 0; m &= m - 1) {
                who[n] = static_cast<size_t>(std::countr_zero(m));
                dates[n++] = date;
            }
        }
        add(who, dates, n, values);
        s.by_outcome[outcome] = 0;
    }
}

void sniffer::settle() const
{
    for (const shape& s : shapes_)
        if (s.places != 0)
            settle_outcomes(s);
    for (pattern& p : patterns_) {
        if (p.readers == 0 || p.values == 0)
            continue;
        // The readers in the order of their indexes, each with a stand-in
        // for its date: the first that reads the same one, and whether its
        // day is above 12 (all that the counts look at).
        size_t who[most_alike];
        uint32_t dates[most_alike];
        size_t n = 0;
        for (uint64_t m = p.readers; m != 0; m &= m - 1) {
            who[n] = static_cast<size_t>(std::countr_zero(m));
            dates[n] = static_cast<uint32_t>((p.alike >> (4 * n)) & 15) << 5 | ((p.late_days >> n & 1) != 0 ? 13U : 1U);
            ++n;
        }
        add(who, dates, n, p.values);
        p.values = 0;
    }
}

sniffer::verdict sniffer::decide() const
{
    const size_t count = candidates_.size();
    verdict v;
    uint64_t top = 0;
    for (size_t k = 0; k < count; ++k)
        top = std::max(top, read_[k]);
    if (top == 0)
        return v;
    // The most preferred of those that read the most; another that reads
    // as many values but some of them as other dates is a rival the data
    // cannot rule out.
    for (size_t k = 0; k < count; ++k)
        if (read_[k] == top && (v.best < 0 || candidates_[k].rank < candidates_[static_cast<size_t>(v.best)].rank))
            v.best = static_cast<int>(k);
    const auto best = static_cast<size_t>(v.best);
    for (size_t k = 0; k < count; ++k)
        if (k != best && read_[k] == top && disagree_[best * count + k] > 0) {
            v.rival = static_cast<int>(k);
            break;
        }
    return v;
}

// The best picture, then, while one reads values the list does not and
// reads no value as another date than a picture of the list does (which
// would make it ambiguous), the one that reads the most of them; up to
// picture_list::most pictures.
std::vector<size_t> sniffer::best_list(size_t best) const
{
    const size_t count = candidates_.size();
    std::vector<size_t> list = {best};
    uint64_t in_list = uint64_t{1} << best;
    while (list.size() < picture_list::most) {
        size_t pick = count;
        uint64_t gain = 0;
        for (size_t k = 0; k < count; ++k) {
            if ((in_list >> k & 1) != 0 ||
                std::any_of(list.begin(), list.end(), [&](size_t j) { return disagree_[j * count + k] > 0; }))
                continue;
            uint64_t more = 0;
            for (const auto& [mask, values] : by_readers_)
                more += (mask & in_list) == 0 && (mask >> k & 1) != 0 ? values : 0;
            if (more > gain || (more == gain && more > 0 && candidates_[k].rank < candidates_[pick].rank)) {
                pick = k;
                gain = more;
            }
        }
        if (gain == 0)
            break;
        list.push_back(pick);
        in_list |= uint64_t{1} << pick;
    }
    return list;
}

std::string sniffer::evidence(size_t best, size_t other) const
{
    const size_t count = candidates_.size();
    const uint64_t only = read_[best] - both_[best * count + other];
    const uint64_t swapped = swapped_[best * count + other];
    std::string s = std::string(candidates_[best].picture.text()) + " over " +
        std::string(candidates_[other].picture.text()) + ": ";
    if (swapped == only && swapped > 0)
        return s + std::to_string(swapped) + (swapped == 1 ? " value has" : " values have") + " a day above 12";
    return s + std::to_string(only) +
        (only == 1 ? " value it reads and the other does not" : " values it reads and the other does not");
}

sniff_report sniffer::report() const
{
    settle();
    const size_t count = candidates_.size();
    sniff_report r;
    r.values = values_;
    r.blank_padded = blank_padded_;
    r.not_dates = not_dates_;
    std::vector<size_t> order;
    for (size_t k = 0; k < count; ++k)
        if (read_[k] > 0)
            order.push_back(k);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return read_[a] > read_[b]; });
    for (const size_t k : order)
        r.candidates.push_back({std::string(candidates_[k].picture.text()), read_[k], values_ - read_[k]});
    if (order.empty())
        return r;
    const verdict v = decide();
    const auto best = static_cast<size_t>(v.best);
    // What tells the best apart from the others that read some values.
    for (const size_t k : order)
        if (k != best && both_[best * count + k] < read_[best] && read_[k] < read_[best])
            r.evidence.push_back(evidence(best, k));
    r.best = std::string(candidates_[best].picture.text());
    if (v.rival >= 0) {
        r.rival = std::string(candidates_[static_cast<size_t>(v.rival)].picture.text());
        r.read = read_[best];
        r.read_otherwise = disagree_[best * count + static_cast<size_t>(v.rival)];
        return r;
    }
    // The list's pictures as a picture list writes them: a literal | as ||.
    std::string list;
    uint64_t in_list = 0;
    for (const size_t k : best_list(best)) {
        list += list.empty() ? "" : "|";
        for (const char c : candidates_[k].picture.text())
            list += c == '|' ? std::string("||") : std::string(1, c);
        in_list |= uint64_t{1} << k;
    }
    for (const auto& [mask, values] : by_readers_)
        r.read += (mask & in_list) != 0 ? values : 0;
    r.picture = list;
    return r;
}

namespace {

std::string plural(uint64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A text as a JSON string: '"' and '\' escaped, controls as \u00XX.
std::string json_string(std::string_view s)
{
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char u[8];
            (void)std::snprintf(u, sizeof u, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += u;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::string sniff_report::text(std::string_view trim_name) const
{
    std::string out;
    char line[160];
    (void)std::snprintf(line, sizeof line, "%-20s %12s %12s\n", "picture", "read", "refused");
    out += line;
    for (const candidate& c : candidates) {
        (void)std::snprintf(line, sizeof line, "%-20.64s %12llu %12llu\n", c.picture.c_str(),
            static_cast<unsigned long long>(c.read), static_cast<unsigned long long>(c.refused));
        out += line;
    }
    if (values == 0)
        return out + "no values to read\n";
    for (const std::string& e : evidence)
        out += e + "\n";
    if (candidates.empty())
        out += "no picture reads any of the " + std::to_string(values) + " values\n";
    else if (rival)
        out += "the data cannot decide: " + best + " and " + *rival + " read " + std::to_string(read) + " values, " +
            std::to_string(read_otherwise) + " of them as other dates\n";
    else if (read == values)
        out += "best: " + *picture + ", which reads all " + std::to_string(values) + " values\n";
    else
        out += "best: " + *picture + ", which reads " + std::to_string(read) + " of " + std::to_string(values) +
            " values\n";
    // Why the values no picture reads are not read.
    if (blank_padded + not_dates > 0) {
        out += plural(blank_padded + not_dates, "value no picture reads: ", "values no picture reads: ");
        if (blank_padded > 0)
            out += plural(blank_padded, "blank-padded (it reads with ", "blank-padded (they read with ") +
                std::string(trim_name) + ")" + (not_dates > 0 ? ", " : "");
        if (not_dates > 0)
            out += plural(not_dates, "not a date", "not dates");
        out += "\n";
    }
    return out;
}

std::string sniff_report::json() const
{
    const auto number = [](uint64_t n) { return std::to_string(n); };
    std::string out = "{\"values\": " + number(values) +
        ", \"picture\": " + (picture ? json_string(*picture) : std::string("null")) +
        ", \"decided\": " + (decided() ? "true" : "false") + ", \"reads_all\": " + (reads_all() ? "true" : "false") +
        ", \"read\": " + number(read) + ", \"best\": " + (best.empty() ? std::string("null") : json_string(best)) +
        ", \"rival\": " + (rival ? json_string(*rival) : std::string("null")) +
        ", \"read_otherwise\": " + number(read_otherwise) + ", \"blank_padded\": " + number(blank_padded) +
        ", \"not_dates\": " + number(not_dates) + ", \"candidates\": [";
    for (size_t k = 0; k < candidates.size(); ++k)
        out += (k > 0 ? ", " : "") + std::string("{\"picture\": ") + json_string(candidates[k].picture) +
            ", \"read\": " + number(candidates[k].read) + ", \"refused\": " + number(candidates[k].refused) + "}";
    out += "], \"evidence\": [";
    for (size_t k = 0; k < evidence.size(); ++k)
        out += (k > 0 ? ", " : "") + json_string(evidence[k]);
    return out + "]}";
}

}  // namespace datelib::front
