// The sniffer's one-pass reading of pictures of digits, separators and
// month names,
// held to read_date: the same date, or a failure, for every text, in
// every kind of window; and the pictures it leaves to read_date.
#include <datelib/numeric_form.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>

namespace {

using namespace std::chrono;
using datelib::date_picture;
using datelib::window;
using datelib::front::numeric_form;

TEST(NumericForm, TakesDigitsSeparatorsAndMonthNamesOnly)
{
    for (const char* text : {"MM/DD/YY", "M/D/YYYY", "D.M.YY", "YYYYMMDD", "MMDDYY", "YYMMDD", "YYYY-MM-DD",
             "DD-MM-YYYY", "YYYY/M/D", "D M YYYY", "M_D_YY", "D MON YYYY", "MON D, YYYY", "dd-mon-yy", "YYYYMonDD"})
        EXPECT_TRUE(numeric_form::of(*date_picture::parse(text))) << text;
    // Full names and weekdays, days of the year, times, day numbers,
    // literal letters, and an M or D that a digit follows (where it ends
    // is then a guess).
    for (const char* text : {"D MONTH YYYY", "Month D, YYYY", "DY DD-MON-YY", "YYDDD", "YYYY-MM-DD HH:MI", "EXCEL",
             "YYYY-MM-DDTHH", "YYYYMD", "MDYYYY", "DDTH MM YYYY", "CYYMMDD", "IYYY-IW-ID", "MM/DD/YY MON"})
        if (const std::optional<date_picture> p = date_picture::parse(text)) {
            EXPECT_FALSE(numeric_form::of(*p)) << text;
        }
}

// Texts of each picture: the edges of its fields (year 0, month 0 and 13,
// day 0 and 32, 29 February of a century), and dates written in it, then
// mutated a character at a time (digits, separators, a character dropped
// or doubled), so that every way of failing is met as well as every date.
TEST(NumericForm, ReadsWhatReadDateReads)
{
    const sys_days reference = sys_days(year(2026) / 12 / 25);
    const window windows[] = {window(), window(1930), window::past(reference), window::future(reference)};
    const char* pictures[] = {"MM/DD/YY", "DD/MM/YY", "M/D/YY", "D/M/YYYY", "YY/MM/DD", "YYMMDD", "MMDDYY", "YYYYMMDD",
        "YYYY-MM-DD", "M-D-YYYY", "D.M.YY", "DD.MM.YYYY", "YYYY/M/D", "D MON YYYY", "DD-MON-YY", "MON D, YYYY",
        "YYYYMonDD"};
    const std::string alphabet = "0123456789/-. 0123AaEeFfMmNnBbUuJjYyX";
    std::mt19937 random(20261226);
    for (const char* text : pictures) {
        const date_picture p = *date_picture::parse(text);
        const numeric_form form = *numeric_form::of(p);
        for (const window& w : windows) {
            const auto same = [&](const std::string& t) {
                const datelib::result<year_month_day> expected = datelib::read_date(t, p, w);
                const std::optional<year_month_day> got = form.read(t, w);
                EXPECT_EQ(got.has_value(), bool(expected)) << text << " '" << t << "'";
                if (got && expected) {
                    EXPECT_EQ(*got, *expected) << text << " '" << t << "'";
                }
            };
            // A date written, with its first `from` changed to `to`.
            const auto edge = [&](year_month_day d, const std::string& from, const std::string& to) {
                const datelib::result<datelib::date_text> written = datelib::write_date(d, p, window(1900));
                std::string t = written ? written->str() : std::string();
                if (const size_t at = t.find(from); at != std::string::npos)
                    t.replace(at, from.size(), to);
                same(t);
            };
            edge(year(1) / 1 / 1, "0001", "0000");
            edge(year(1900) / 2 / 28, "28", "29");
            edge(year(2000) / 2 / 28, "28", "29");
            edge(year(1999) / 12 / 31, "12", "13");
            edge(year(1999) / 12 / 31, "31", "32");
            edge(year(1999) / 11 / 30, "11", "00");
            edge(year(1999) / 11 / 30, "30", "00");
            for (int k = 0; k < 4000; ++k) {
                const sys_days day = sys_days(year(1850) / 1 / 1) + days(random() % 120000);
                const datelib::result<datelib::date_text> written = datelib::write_date(year_month_day(day), p, w);
                std::string t = written ? written->str() : "02/29/00";
                for (unsigned edits = random() % 3; edits > 0 && !t.empty(); --edits) {
                    const size_t at = random() % t.size();
                    switch (random() % 4) {
                    case 0:
                        t[at] = alphabet[random() % alphabet.size()];
                        break;
                    case 1:
                        t.erase(at, 1);
                        break;
                    case 2:
                        t.insert(at, 1, t[at]);
                        break;
                    default:
                        break;  // unchanged
                    }
                }
                const datelib::result<year_month_day> expected = datelib::read_date(t, p, w);
                const std::optional<year_month_day> got = form.read(t, w);
                ASSERT_EQ(got.has_value(), bool(expected)) << text << " '" << t << "'";
                if (got) {
                    ASSERT_EQ(*got, *expected) << text << " '" << t << "'";
                }
            }
        }
    }
}

}  // namespace
