// The sniffer's counts against a plain count by read_date: for every
// picture of the report, the values it reads; for the verdict, the values
// its list reads and those a rival reads as other dates. Columns of mixed
// shapes, blanks, junk, texts too long to be kept by their shape, and
// more pictures reading one value than a value's pattern holds.
#include <datelib/front.hpp>
#include <datelib/sniff.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using datelib::date_picture;
using datelib::window;
using datelib::front::sniff_report;
using datelib::front::sniffer;

// The values `picture` (a picture or a list "A|B") reads, by read_date:
// of a list, those one of its pictures reads.
uint64_t read_by(const std::vector<std::string>& values, const std::string& picture, window w)
{
    std::vector<date_picture> pictures;
    for (size_t from = 0;;) {
        const size_t bar = picture.find('|', from);
        pictures.push_back(*date_picture::parse(picture.substr(from, bar - from)));
        if (bar == std::string::npos)
            break;
        from = bar + 1;
    }
    uint64_t n = 0;
    for (const std::string& v : values)
        for (const date_picture& p : pictures)
            if (datelib::read_date(v, p, w)) {
                ++n;
                break;
            }
    return n;
}

std::vector<std::string> column(std::mt19937& random, const std::vector<const char*>& pictures, size_t n)
{
    std::vector<std::string> values;
    for (size_t k = 0; k < n; ++k) {
        const unsigned pick = random() % (pictures.size() + 3);
        if (pick == pictures.size()) {
            values.emplace_back(random() % 2 == 0 ? "  " : "n/a");  // a blank, junk
            continue;
        }
        if (pick == pictures.size() + 1) {
            values.emplace_back(40, '1');  // too long to be kept by its shape
            continue;
        }
        const sys_days day = sys_days(year(1931) / 1 / 1) + days(random() % 36000);
        const date_picture p = *date_picture::parse(pictures[pick % pictures.size()]);
        const datelib::result<datelib::date_text> t = datelib::write_date(year_month_day(day), p, window(1930));
        std::string text = t ? t->str() : "13/13/13";
        if (pick == pictures.size() + 2 && random() % 3 == 0)
            text.insert(0, 1, ' ');  // blank-padded
        values.push_back(text);
    }
    return values;
}

TEST(Sniffer, CountsWhatEachPictureReads)
{
    std::mt19937 random(20261226);
    const sys_days today = sys_days(year(2026) / 12 / 26);
    struct column_case {
        std::vector<const char*> written;
        std::vector<const char*> tried;
        window w;
    };
    const column_case cases[] = {
        {{"MM/DD/YY"}, {}, window(1930)},
        {{"MM/DD/YY", "M/D/YYYY", "YYYY-MM-DD", "DD.MM.YY", "D MON YYYY", "YYYYMMDD"}, {}, window(1930)},
        {{"DD/MM/YYYY", "MM/DD/YYYY", "YYDDD"}, {"YYDDD", "YYYY/DD/MM"}, window::past(today)},
        {{"YY/MM/DD", "M/D/YY"}, {}, window::future(today)},
        // More pictures read "02/03/04" than a pattern holds.
        {{"MM/DD/YY"},
            {"YY/DD/MM", "YY/M/D", "YY/D/M", "D/M/YY", "MM/D/YY", "M/DD/YY", "DD/M/YY", "D/MM/YY", "YY/MM/D", "YY/M/DD",
                "YY/DD/M", "YY/D/MM", "DD/MM/YY", "M/D/YY", "YY/MM/DD", "D/MM/YY"},
            window(1930)},
    };
    for (const column_case& c : cases) {
        std::vector<std::string> values = column(random, c.written, 3000);
        values.insert(values.end(), {"02/03/04", "02/03/04", "2/3/04"});
        std::vector<date_picture> tried;
        for (const char* t : c.tried)
            tried.push_back(*date_picture::parse(t));
        sniffer s(tried, c.w);
        std::vector<std::string> seen;  // the values: the blank ones are not
        for (const std::string& v : values) {
            s.see(v);
            if (v.find_first_not_of(" \t") != std::string::npos)
                seen.push_back(v);
        }
        const sniff_report r = s.report();
        ASSERT_EQ(r.values, seen.size());
        ASSERT_FALSE(r.candidates.empty());
        uint64_t most = 0;
        for (const sniff_report::candidate& k : r.candidates) {
            EXPECT_EQ(k.read, read_by(seen, k.picture, c.w)) << k.picture;
            EXPECT_EQ(k.refused, seen.size() - k.read) << k.picture;
            most = std::max(most, k.read);
        }
        // Each picture written is reported, with what it reads.
        for (const char* p : c.written) {
            const auto k = std::find_if(r.candidates.begin(), r.candidates.end(),
                [&](const sniff_report::candidate& candidate) { return candidate.picture == p; });
            ASSERT_NE(k, r.candidates.end()) << p;
        }
        ASSERT_TRUE(r.picture) << r.text();
        EXPECT_EQ(r.read, read_by(seen, *r.picture, c.w)) << r.text();
        EXPECT_GE(r.read, most);
    }
}

TEST(Sniffer, CountsTheValuesARivalReadsAsOtherDates)
{
    // Days and months up to 12 alone: month-first and day-first read every
    // value, as other dates where the two differ.
    std::mt19937 random(7);
    std::vector<std::string> values;
    uint64_t differ = 0;
    for (int k = 0; k < 2000; ++k) {
        const unsigned month = 1 + random() % 12;
        const unsigned day = 1 + random() % 12;
        char text[16];
        (void)std::snprintf(text, sizeof text, "%02u/%02u/%04u", month, day, 1950 + static_cast<unsigned>(k % 50));
        values.emplace_back(text);
        differ += month != day ? 1 : 0;
    }
    sniffer s({}, window());
    for (const std::string& v : values)
        s.see(v);
    const sniff_report r = s.report();
    ASSERT_FALSE(r.decided()) << r.text();
    ASSERT_TRUE(r.rival);
    EXPECT_EQ(r.read, values.size());
    EXPECT_EQ(r.read_otherwise, differ);
}

// Two-digit years at a past or future window's turn, where a date's
// year is that of the reference or a century off by its month and day:
// 29 February 2000 but not 1900, under windows that turn in 2000.
TEST(Sniffer, ReadsTwoDigitYearsAtAWindowsTurn)
{
    const std::vector<std::string> values = {
        "02/29/00", "29/02/00", "00/02/29", "01/10/00", "12/31/00", "02/28/00", "2/29/00", "29/2/00"};
    for (const window w : {window::past(sys_days(year(2000) / 1 / 15)), window::future(sys_days(year(2000) / 3 / 15)),
             window::past(sys_days(year(2000) / 12 / 15)), window(1900)}) {
        sniffer s({}, w);
        for (const std::string& v : values)
            s.see(v);
        const sniff_report r = s.report();
        for (const sniff_report::candidate& k : r.candidates)
            EXPECT_EQ(k.read, read_by(values, k.picture, w)) << k.picture;
        for (const char* p : {"MM/DD/YY", "DD/MM/YY", "YY/MM/DD", "M/D/YY", "D/M/YY"})
            if (read_by(values, p, w) > 0) {
                EXPECT_TRUE(std::any_of(r.candidates.begin(), r.candidates.end(),
                    [&](const sniff_report::candidate& c) { return c.picture == p; }))
                    << p;
            }
    }
}

// Values in a row of one length whose shapes differ in one byte only, in
// a value's second 8 bytes or in the last bytes of one shorter than 8,
// each read by a picture of its own: no value is taken for the shape of
// the one before it.
TEST(Sniffer, TellsShapesApartByEveryByte)
{
    const std::vector<const char*> pictures = {"YYYYMMDD.", "YYYYMMDD-", "YYMMDD.", "YYMMDD-"};
    std::vector<date_picture> tried;
    for (const char* p : pictures)
        tried.push_back(*date_picture::parse(p));
    std::mt19937 random(12);
    std::vector<std::string> values;
    for (int k = 0; k < 400; ++k) {
        const sys_days day = sys_days(year(1931) / 1 / 1) + days(random() % 36000);
        const date_picture p = tried[static_cast<size_t>(k) % tried.size()];
        values.push_back(datelib::write_date(year_month_day(day), p, window(1930))->str());
    }
    sniffer s(tried, window(1930));
    for (const std::string& v : values)
        s.see(v);
    const sniff_report r = s.report();
    for (const char* p : pictures) {
        const auto k = std::find_if(
            r.candidates.begin(), r.candidates.end(), [&](const sniff_report::candidate& c) { return c.picture == p; });
        ASSERT_NE(k, r.candidates.end()) << p;
        EXPECT_EQ(k->read, read_by(values, p, window(1930))) << p;
    }
}

// A value is held to the last one's shape byte by byte: after a date of
// the same layout, each of its digits in turn, and each separator, is
// replaced by a byte beside the digits (one below '0', the six above '9')
// or a letter, and each picture still reads what read_date reads.
TEST(Sniffer, HoldsAValueToTheLastShapeAtEveryByte)
{
    std::vector<std::string> values;
    const std::string others = "/:;<=>?@Ax \x7f";
    std::mt19937 random(30);
    const std::string bases[] = {"10/27/93", "1993-10-27"};
    for (const std::string& base : bases)
        for (size_t at = 0; at < base.size(); ++at)
            for (const char other : others) {
                values.push_back(base);
                std::string changed = base;
                changed[at] = other;
                values.push_back(changed);
                // and a date of the same layout, other digits
                std::string digits = base;
                for (char& c : digits)
                    if (c >= '0' && c <= '9')
                        c = static_cast<char>('0' + random() % 2);
                values.push_back(digits);
            }
    sniffer s({}, window(1930));
    for (const std::string& v : values)
        s.see(v);
    const sniff_report r = s.report();
    for (const sniff_report::candidate& k : r.candidates)
        EXPECT_EQ(k.read, read_by(values, k.picture, window(1930))) << k.picture;
    EXPECT_EQ(r.values, values.size());
}

// see_if_like_last sees a value only where it has the last one's shape,
// and then as see() does: a sniffer fed through it first reports what one
// fed by see() alone does.
TEST(Sniffer, SeesAValueLikeTheLastAsSeeDoes)
{
    const std::vector<std::string> values = {"", "10/27/93", "02/13/99", "10/27/9", "10/27/93 ", "10-27-93", "31/12/99",
        "10/27\n93", "1 JAN 1999", "1 jan 1999", "12 JAN 1999", "2 FEB 1999", "1.2.1999", "01234567890123456",
        "01234567890123457", "10/27/93"};
    sniffer by_see({}, window(1930));
    sniffer by_guess({}, window(1930));
    EXPECT_EQ(by_guess.last_size(), 0U);
    EXPECT_FALSE(by_guess.see_if_like_last(""));
    size_t taken = 0;
    for (const std::string& v : values) {
        by_see.see(v);
        const bool like = !v.empty() && v.size() <= 16 && v.size() == by_guess.last_size();
        const bool seen = by_guess.see_if_like_last(v);
        taken += seen ? 1 : 0;
        if (!seen)
            by_guess.see(v);
        else
            EXPECT_TRUE(like) << v;
    }
    EXPECT_EQ(by_guess.report().json(), by_see.report().json());
    EXPECT_EQ(taken, 2U);  // "02/13/99" and "1 jan 1999"
}

// Whether picture k is picture b with its day and month swapped, padded
// or not (DD/MM/YY and D/M/YY for MM/DD/YY).
bool swaps(std::string_view b, std::string_view k)
{
    const auto unpadded_swap = [](std::string_view p, bool swap) {
        std::string out;
        for (size_t i = 0; i < p.size(); ++i) {
            if (p.substr(i, 3) == "MON") {
                out += "MON";
                i += 2;
                continue;
            }
            const char c = swap && p[i] == 'D' ? 'M' : swap && p[i] == 'M' ? 'D' : p[i];
            if ((p[i] == 'D' || p[i] == 'M') && i + 1 < p.size() && p[i + 1] == p[i])
                ++i;
            out += c;
        }
        return out;
    };
    return unpadded_swap(b, true) == unpadded_swap(k, false);
}

// The report's evidence and its rival's count, against counts by
// read_date: for the best picture over each other one, the values it
// reads and the other does not, and those with a day above 12 where the
// other is its swap; the values best and rival read as other dates.
// Two-digit years of 2000 to 2012, so that year-first reads many of the
// values too, and month and day alike in some: every pair of the three
// ways "99/99/99" is read agrees on some values and not on others.
TEST(Sniffer, EvidenceAndARivalAreTheValuesCounts)
{
    std::mt19937 random(26);
    for (const unsigned days_up_to : {31U, 12U}) {
        std::vector<std::string> values;
        for (int k = 0; k < 3000; ++k) {
            const unsigned month = 1 + random() % 12;
            const unsigned day = 1 + random() % days_up_to;
            char text[16];
            const unsigned yy = random() % 13;
            (void)std::snprintf(
                text, sizeof text, k % 5 == 0 ? "%u/%u/%02u" : "%02u/%02u/%02u", month, std::min(day, 28U), yy);
            values.emplace_back(text);
        }
        const window w(1930);
        sniffer s({}, w);
        for (const std::string& v : values)
            s.see(v);
        const sniff_report r = s.report();
        SCOPED_TRACE(r.text());
        const date_picture best = *date_picture::parse(r.best);
        for (const std::string& line : r.evidence) {
            const std::string other = line.substr(r.best.size() + 6, line.find(':') - r.best.size() - 6);
            const date_picture k = *date_picture::parse(other);
            uint64_t only = 0;
            uint64_t late = 0;
            for (const std::string& v : values) {
                const auto b = datelib::read_date(v, best, w);
                if (b && !datelib::read_date(v, k, w))
                    ++only;
                if (b && static_cast<unsigned>(b->day()) > 12 && swaps(r.best, other))
                    ++late;
            }
            const std::string expected = late == only && late > 0
                ? r.best + " over " + other + ": " + std::to_string(late) + " values have a day above 12"
                : r.best + " over " + other + ": " + std::to_string(only) + " values it reads and the other does not";
            EXPECT_EQ(line, expected);
        }
        if (r.rival) {
            const date_picture rival = *date_picture::parse(*r.rival);
            uint64_t otherwise = 0;
            for (const std::string& v : values) {
                const auto b = datelib::read_date(v, best, w);
                const auto o = datelib::read_date(v, rival, w);
                otherwise += b && o && *b != *o ? 1 : 0;
            }
            EXPECT_EQ(r.read_otherwise, otherwise);
        }
        EXPECT_EQ(r.rival.has_value(), days_up_to == 12);
    }
}

}  // namespace
