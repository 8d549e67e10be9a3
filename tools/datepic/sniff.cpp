#include "sniff.h"

#include <datelib/front.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace datepic {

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
        n += (p[i] == 'M' || p[i] == 'D') && run == 1 ? 1 : 0;
        i += run;
    }
    return n;
}

}  // namespace

sniffer::sniffer(const std::vector<datelib::date_picture>& tried, datelib::window w)
    : window_(w)
{
    std::vector<datelib::date_picture> all;
    for (const std::string& t : common_texts())
        all.push_back(*datelib::date_picture::parse(t));
    all.insert(all.end(), tried.begin(), tried.end());
    // A year the window holds whole: texts of it show each picture's shape.
    const int year = datelib::front::year_held_whole(w);
    for (const datelib::date_picture& p : all) {
        if (std::any_of(candidates_.begin(), candidates_.end(), [&](const candidate& c) { return c.picture == p; }))
            continue;
        const std::string_view text = p.text();
        const size_t variable = one_or_two_digit_tokens(text);
        // The shortest and the longest of its texts (M and D of one digit
        // and of two), its first separator and whether it has letters, from
        // two of them; a day number has 1 to 7 digits.
        const datelib::result<datelib::date_text> short_text =
            datelib::write_date(std::chrono::year(year) / 1 / 1, p, w);
        const datelib::result<datelib::date_text> long_text =
            datelib::write_date(std::chrono::year(year) / 12 / 28, p, w);
        if (!short_text || !long_text)
            continue;  // a picture the window leaves no year to
        const bool serial = text == "EXCEL" || text == "EXCEL1904";
        candidates_.push_back({p, serial ? 1 : short_text->size, serial ? 7 : long_text->size,
            first_separator(long_text->view()), has_letter(long_text->view()), static_cast<int>(variable)});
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

void sniffer::see(std::string_view value) noexcept
{
    ++values_;
    const char separator = first_separator(value);
    const bool letters = has_letter(value);
    constexpr size_t most_read = 64;
    size_t who[most_read];
    std::chrono::year_month_day dates[most_read];
    size_t n = 0;
    const size_t count = candidates_.size();
    for (size_t k = 0; k < count && n < most_read; ++k) {
        const candidate& c = candidates_[k];
        // A value of another shape is not read: only texts of its length,
        // separator and letters are tried.
        if (value.size() < c.least || value.size() > c.most || separator != c.separator || letters != c.letters)
            continue;
        const datelib::result<std::chrono::year_month_day> d = datelib::read_date(value, c.picture, window_);
        if (d) {
            who[n] = k;
            dates[n++] = *d;
        }
    }
    for (size_t a = 0; a < n; ++a) {
        ++read_[who[a]];
        for (size_t b = 0; b < n; ++b) {
            ++both_[who[a] * count + who[b]];
            if (dates[a] != dates[b])
                ++disagree_[who[a] * count + who[b]];
        }
        // Against the pictures with day and month swapped, whose month this
        // day would be.
        if (static_cast<unsigned>(dates[a].day()) > 12)
            for (const size_t swap : swaps_[who[a]])
                ++swapped_[who[a] * count + swap];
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

std::string sniffer::report() const
{
    const size_t count = candidates_.size();
    std::vector<size_t> order;
    for (size_t k = 0; k < count; ++k)
        if (read_[k] > 0)
            order.push_back(k);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return read_[a] > read_[b]; });

    std::string out;
    char line[160];
    (void)std::snprintf(line, sizeof line, "%-20s %12s %12s\n", "picture", "read", "refused");
    out += line;
    for (const size_t k : order) {
        (void)std::snprintf(line, sizeof line, "%-20.64s %12llu %12llu\n",
            std::string(candidates_[k].picture.text()).c_str(), static_cast<unsigned long long>(read_[k]),
            static_cast<unsigned long long>(values_ - read_[k]));
        out += line;
    }
    if (values_ == 0)
        return out + "no values to read\n";
    if (order.empty())
        return out + "no picture reads any of the " + std::to_string(values_) + " values\n";
    const verdict v = decide();
    const auto best = static_cast<size_t>(v.best);
    // What tells the best apart from the others that read some values.
    for (const size_t k : order)
        if (k != best && both_[best * count + k] < read_[best] && read_[k] < read_[best])
            out += evidence(best, k) + "\n";
    const std::string name(candidates_[best].picture.text());
    if (v.rival >= 0)
        return out + "the data cannot decide: " + name + " and " +
            std::string(candidates_[static_cast<size_t>(v.rival)].picture.text()) + " read " +
            std::to_string(read_[best]) + " values, " +
            std::to_string(disagree_[best * count + static_cast<size_t>(v.rival)]) + " of them as other dates\n";
    if (read_[best] == values_)
        return out + "best: " + name + ", which reads all " + std::to_string(values_) + " values\n";
    return out + "best: " + name + ", which reads " + std::to_string(read_[best]) + " of " + std::to_string(values_) +
        " values\n";
}

bool sniffer::decided() const
{
    const verdict v = decide();
    return v.best >= 0 && v.rival < 0 && read_[static_cast<size_t>(v.best)] == values_;
}

}  // namespace datepic
