// Date pictures of any layout: the grammar, the strict reading with its
// reasons, the writing, the window; and every day of years 1 to 9999
// through a few pictures against <chrono>'s calendar.
#include <datelib/datelib.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

using namespace std::chrono;
using datelib::date_picture;
using datelib::failure;

TEST(DatePicture, Grammar)
{
    // Separators are optional, the fields may come in several orders, and the day is given either
    // by month and day or by DDD alone. EXCEL and EXCEL1904 are whole pictures in themselves.
    for (const char* good : {"YYYY-MM-DD", "MM/DD/YYYY", "M/D/YYYY", "DD.MM.YYYY", "DD-MON-YY", "YYYYMMDD",
             "D MON YYYY", "YY/MM/DD", "M/D/YY", "YYYY-MM-D", "MONDDYY", "[YYYY|MM|DD]", "YYDDD", "YYYYDDD", "YYYY-DDD",
             "DDD/YY", "CYYMMDD", "CYYDDD", "EXCEL", "EXCEL1904", "YYYY-MM-DD UTC", "CYYYYMMDD"})
        EXPECT_TRUE(date_picture::parse(good)) << good;
    // Refusals include runs of a wrong length (YYY, MMM), a missing day, a field named twice and a
    // day given both ways (YYYYDDDMM). MD/YYYY would leave 111/1999 open to two readings, 1/11 and
    // 11/1. Nothing is trimmed, as "EXCEL " shows, and number fields must be in upper case,
    // although name fields use lower case to choose how the name is written.
    for (const char* bad : {"", "YYY-MM-DD", "YYYYY-MM-DD", "YYYY-MMM-DD", "YYYY-MM", "MM/DD/YY/YY", "YYYY-MM-DDD",
             "MD/YYYY", "M1/D/YY", "MM/DD/YYYY/MON", "YYYY-MM-DD-YYYY", "yyyy-mm-dd", "YYYYMMDDYYYYMMDDX", "YYDDDD",
             "MMDDD", "YYYYDDDMM", "YYDDD-DDD", "CMMDD", "EXCEL1900", "EXCEL ", "excel", "EXCEL-YYYY"})
        EXPECT_FALSE(date_picture::parse(bad)) << bad;
    // The built-in pictures must survive the trip through date_picture: same text, and classic()
    // leads back to the same enumerator. A new enumerator is covered once it is in all_pictures.
    for (const datelib::picture p : datelib::all_pictures) {
        EXPECT_EQ(date_picture(p).text(), datelib::picture_text(p));
        EXPECT_EQ(date_picture(p).classic(), p);
    }
    // A picture may parse and still match no enumerator; classic() is then empty, so a caller has
    // to test it.
    EXPECT_FALSE(date_picture::parse("YYYY-MM-DD")->classic());
}

// widest() is the longest text a picture writes and narrowest() the
// shortest: no written text is longer or shorter, and some date of the
// calendar's years reaches each (the day numbers' narrowest, a single
// digit, falls before the dates written here).
TEST(DatePicture, WidestAndNarrowestAreTheTextsWritten)
{
    for (const char* text : {"YYYY-MM-DD", "M/D/YY", "M/D/YYYY", "D MON YYYY", "MON D, YYYY", "YYYY-M-D HH:MI",
             "D.M.YY", "YYDDD", "CYYMMDD", "EXCEL", "EXCEL1904", "YY/MM/DD", "D MONTH YYYY", "Day, DD.MM.YYYY",
             "DAY MONTH DTH YY", "YYYY-MM-DD HH12 A.M."}) {
        const date_picture p = *date_picture::parse(text);
        // Two digits then name 1950 to 2049, which makes 2049, the year swept below, the last one
        // a YY picture can write.
        const datelib::window w(1950);
        size_t longest = 0;
        size_t shortest = SIZE_MAX;
        const auto write = [&](sys_days day) {
            // A date the picture cannot hold is passed over, not failed: the two outer dates below
            // suit some pictures only, and year 9999 has no place in a YY picture.
            if (const auto t = datelib::write_date(year_month_day(day), p, w)) {
                EXPECT_LE(t->size, p.widest()) << text << ' ' << t->view();
                EXPECT_GE(t->size, p.narrowest()) << text << ' ' << t->view();
                longest = std::max(longest, t->size);
                shortest = std::min(shortest, t->size);
            }
        };
        // One whole year meets every month and weekday name and days and months of one and two
        // digits, so both extremes turn up: for M/D/YY, 1/1/49 with 6 characters and 12/31/49 with
        // 8.
        for (sys_days day = sys_days(year(2049) / 1 / 1); day <= sys_days(year(2049) / 12 / 31); day += days(1))
            write(day);
        // Day numbers grow with the date: those of 2049 have five digits, while this day is
        // 2958465 under EXCEL, seven digits and the widest.
        write(sys_days(year(9999) / 12 / 31));
        write(sys_days(year(1) / 1 / 1));
        EXPECT_EQ(longest, p.widest()) << text;
        // The prefix takes in EXCEL1904 too. Neither gets below five digits here, so their minimum
        // is bounded by the check in the lambda but not required to be met.
        if (std::string_view(text).substr(0, 5) != "EXCEL") {
            EXPECT_EQ(shortest, p.narrowest()) << text;
        }
    }
}

TEST(DatePicture, ReadAndWrite)
{
    struct row {
        const char* picture;
        const char* text;
        year_month_day date;
        const char* written;  // nullptr: the text itself
    };
    // With no window given, two digits name 1980 to 2079, hence 79 as 2079 and 80 as 1980. Reading
    // is looser than writing: names and suffixes match in any case, and M and D take a leading
    // zero. Writing has one form, so such rows need the fourth column. In IYYY-WIW-ID the year is
    // that of the week, which can differ from the year of the date.
    const row rows[] = {
        {"YYYY-MM-DD", "1999-02-23", year(1999) / 2 / 23, nullptr},
        {"MM/DD/YYYY", "02/23/1999", year(1999) / 2 / 23, nullptr},
        {"M/D/YYYY", "2/3/1999", year(1999) / 2 / 3, nullptr},
        {"M/D/YY", "2/3/99", year(1999) / 2 / 3, nullptr},
        {"M/D/YY", "12/31/99", year(1999) / 12 / 31, nullptr},
        {"M/D/YY", "02/03/99", year(1999) / 2 / 3, "2/3/99"},
        {"DD.MM.YYYY", "29.02.2000", year(2000) / 2 / 29, nullptr},
        {"DD-MON-YY", "23-feb-99", year(1999) / 2 / 23, "23-FEB-99"},
        {"DD-MON-YY", "01-Jan-79", year(2079) / 1 / 1, "01-JAN-79"},
        {"YYYYMMDD", "16000229", year(1600) / 2 / 29, nullptr},
        {"YYYYMMDD", "00010101", year(1) / 1 / 1, nullptr},
        {"YYYYMMDD", "99991231", year(9999) / 12 / 31, nullptr},
        {"YY/MM/DD", "80/01/01", year(1980) / 1 / 1, nullptr},
        {"YYYY-MM-D", "2000-01-5", year(2000) / 1 / 5, nullptr},
        // Names, ordinal suffixes and ISO week dates (named_fields_test.cpp
        // has their grammar, failures and a sweep).
        {"MONTH D, YYYY", "FEBRUARY 23, 1999", year(1999) / 2 / 23, nullptr},
        {"Month D, YYYY", "february 3, 1999", year(1999) / 2 / 3, "February 3, 1999"},
        {"month D, YYYY", "SEPTEMBER 30, 2024", year(2024) / 9 / 30, "september 30, 2024"},
        {"D MONTH YYYY", "1 May 2000", year(2000) / 5 / 1, "1 MAY 2000"},
        {"DD-MON-YYYY", "23-Feb-1999", year(1999) / 2 / 23, "23-FEB-1999"},  // MON reads any case too
        {"Dy DD-Mon-YYYY", "TUE 23-FEB-1999", year(1999) / 2 / 23, "Tue 23-Feb-1999"},
        {"dy DD-mon-YYYY", "Tue 23-Feb-1999", year(1999) / 2 / 23, "tue 23-feb-1999"},
        {"DY DD-MON-YY", "tue 23-feb-99", year(1999) / 2 / 23, "TUE 23-FEB-99"},
        {"Day, Month DD, YYYY", "Wednesday, September 01, 2049", year(2049) / 9 / 1, nullptr},
        {"day MM/DD/YYYY", "Sunday 01/02/2000", year(2000) / 1 / 2, "sunday 01/02/2000"},
        {"Month DDTH, YYYY", "February 23RD, 1999", year(1999) / 2 / 23, nullptr},
        {"Month DDth, YYYY", "February 23rd, 1999", year(1999) / 2 / 23, nullptr},
        {"Month Dth, YYYY", "March 1st, 2000", year(2000) / 3 / 1, nullptr},
        {"Month Dth, YYYY", "March 2ND, 2000", year(2000) / 3 / 2, "March 2nd, 2000"},
        {"Month Dth, YYYY", "March 11th, 2000", year(2000) / 3 / 11, nullptr},
        {"Month Dth, YYYY", "March 12th, 2000", year(2000) / 3 / 12, nullptr},
        {"Month Dth, YYYY", "March 13th, 2000", year(2000) / 3 / 13, nullptr},
        {"Month Dth, YYYY", "March 21st, 2000", year(2000) / 3 / 21, nullptr},
        {"Month Dth, YYYY", "March 22nd, 2000", year(2000) / 3 / 22, nullptr},
        {"Month Dth, YYYY", "March 31st, 2000", year(2000) / 3 / 31, nullptr},
        {"IYYY-WIW-ID", "1999-W08-2", year(1999) / 2 / 23, nullptr},
        {"IYYY-WIW-ID", "2004-W53-7", year(2005) / 1 / 2, nullptr},    // a year of 53 weeks
        {"IYYY-WIW-ID", "2009-W01-1", year(2008) / 12 / 29, nullptr},  // week 1 starts in December
        {"IYYYWIWID", "2010W011", year(2010) / 1 / 4, nullptr},
        {"IYYY-WIW-ID", "0001-W01-1", year(1) / 1 / 1, nullptr},
        {"IYYY-WIW-ID", "9999-W52-5", year(9999) / 12 / 31, nullptr},
        {"DY YYYY-DDD", "TUE 1999-054", year(1999) / 2 / 23, nullptr},
    };
    for (const row& r : rows) {
        const date_picture p = *date_picture::parse(r.picture);
        const datelib::result<year_month_day> got = datelib::read_date(r.text, p);
        ASSERT_TRUE(got) << r.picture << " " << r.text;
        EXPECT_EQ(*got, r.date) << r.picture << " " << r.text;
        // Writing starts from the expected date, not from the one just read, so a reading error
        // cannot hide a writing error. 02/03/99 under M/D/YY, for example, must come out as
        // 2/3/99.
        EXPECT_EQ(datelib::write_date(r.date, p)->view(), r.written ? r.written : r.text) << r.picture;
    }
}

TEST(DatePicture, Reasons)
{
    struct row {
        const char* picture;
        const char* text;
        failure why;
    };
    // The reasons keep apart a text without the picture's shape, one whose numbers name no day,
    // and one whose year is out of range. 1999-2-23 fails by shape because MM wants two digits,
    // 1999-13-01 by the calendar though its shape is right, and 0000-01-01 by its year alone. A
    // blank at either end is a fault of shape.
    const row rows[] = {
        {"YYYY-MM-DD", "1999-2-23", failure::not_laid_out},
        {"YYYY-MM-DD", "1999/02/23", failure::not_laid_out},
        {"YYYY-MM-DD", "1999-02-23 ", failure::not_laid_out},
        {"YYYY-MM-DD", " 1999-02-23", failure::not_laid_out},
        {"YYYY-MM-DD", "+999-02-23", failure::not_laid_out},
        {"YYYY-MM-DD", "", failure::not_laid_out},
        {"M/D/YY", "123/1/99", failure::not_laid_out},
        {"M/D/YY", "/1/99", failure::not_laid_out},
        {"DD-MON-YY", "23-FEX-99", failure::not_laid_out},
        {"DD-MON-YY", "23-FE", failure::not_laid_out},
        {"YYYY-MM-DD", "1999-02-29", failure::not_a_calendar_date},
        {"YYYY-MM-DD", "1900-02-29", failure::not_a_calendar_date},
        {"YYYY-MM-DD", "1999-13-01", failure::not_a_calendar_date},
        {"YYYY-MM-DD", "1999-00-10", failure::not_a_calendar_date},
        {"YYYY-MM-DD", "1999-04-31", failure::not_a_calendar_date},
        {"M/D/YY", "2/0/99", failure::not_a_calendar_date},
        {"YYYY-MM-DD", "0000-01-01", failure::outside_years},
    };
    for (const row& r : rows)
        EXPECT_EQ(datelib::read_date(r.text, *date_picture::parse(r.picture)).why, r.why) << r.picture << " " << r.text;

    const date_picture yy = datelib::picture::yy_mm_dd;
    EXPECT_EQ(datelib::write_date(year(1979) / 12 / 31, yy).why, failure::outside_years);
    EXPECT_EQ(datelib::write_date(year(2080) / 1 / 1, yy).why, failure::outside_years);
    // 1999 is inside the window, so it is the day that is refused: <chrono> lets 29 February 1999
    // be built, and write_date has to test it.
    EXPECT_EQ(datelib::write_date(year(1999) / 2 / 29, yy).why, failure::not_a_calendar_date);
    EXPECT_EQ(datelib::write_date(year(10000) / 1 / 1, datelib::picture::yyyymmdd).why, failure::outside_years);
}

// The layouts of older systems: the day of the year, a century digit, and
// spreadsheet day numbers, read strictly and written back.
TEST(DatePicture, LegacyLayouts)
{
    struct row {
        const char* picture;
        const char* text;
        year_month_day date;  // when it reads
        failure why;
    };
    // All parts are zero, so ok() is false; it fills the date of rows that fail, where no date is
    // compared.
    const year_month_day none{};
    // The C digit is 0 for 19yy and 1 for 20yy. The two spreadsheet systems differ by 1462 for the
    // same day, as 36214 and 34752 show for 23 February 1999: 1460 days from 1900 to 1904, one
    // because EXCEL starts at 1 and EXCEL1904 at 0, and one for the number 60, which names no day.
    // A whole number has at most seven digits: 9999999 is outside the years, but 10000000 is
    // already a fault of shape.
    const row rows[] = {
        {"YYDDD", "99001", year(1999) / 1 / 1, failure::none},
        {"YYDDD", "00366", year(2000) / 12 / 31, failure::none},  // a leap year
        {"YYDDD", "99366", none, failure::not_a_calendar_date},   // a common year
        {"YYDDD", "99000", none, failure::not_a_calendar_date},
        {"YYDDD", "99367", none, failure::not_a_calendar_date},
        {"YYDDD", "9901", none, failure::not_laid_out},
        {"YYYYDDD", "2024060", year(2024) / 2 / 29, failure::none},
        {"YYYYDDD", "2023060", year(2023) / 3 / 1, failure::none},
        {"YYYY-DDD", "1900-365", year(1900) / 12 / 31, failure::none},
        {"YYYY-DDD", "1900-366", none, failure::not_a_calendar_date},
        {"YYYY-DDD", "2000-366", year(2000) / 12 / 31, failure::none},
        {"CYYMMDD", "0990223", year(1999) / 2 / 23, failure::none},
        {"CYYMMDD", "1240101", year(2024) / 1 / 1, failure::none},
        {"CYYMMDD", "0000229", year(1900) / 2 / 29, failure::not_a_calendar_date},
        {"CYYMMDD", "1000229", year(2000) / 2 / 29, failure::none},
        {"CYYMMDD", "2240101", none, failure::outside_years},  // a digit of no century
        {"CYYMMDD", "9240101", none, failure::outside_years},
        {"CYYMMDD", "-240101", none, failure::not_laid_out},
        {"CYYDDD", "124366", year(2024) / 12 / 31, failure::none},
        {"EXCEL", "1", year(1900) / 1 / 1, failure::none},
        {"EXCEL", "59", year(1900) / 2 / 28, failure::none},
        {"EXCEL", "60", none, failure::not_a_calendar_date},  // the 29 February 1900 that never was
        {"EXCEL", "61", year(1900) / 3 / 1, failure::none},
        {"EXCEL", "0", none, failure::not_a_calendar_date},
        {"EXCEL", "36214", year(1999) / 2 / 23, failure::none},
        {"EXCEL", "0036214", year(1999) / 2 / 23, failure::none},
        {"EXCEL", "2958465", year(9999) / 12 / 31, failure::none},
        {"EXCEL", "2958466", none, failure::outside_years},
        {"EXCEL", "9999999", none, failure::outside_years},
        {"EXCEL", "10000000", none, failure::not_laid_out},
        // A fraction is a time of day, which a date alone cannot hold; one of
        // no whole second is a whole day; 86400 seconds carry.
        {"EXCEL", "36214.5", none, failure::not_a_whole_day},
        {"EXCEL", "36214.0", year(1999) / 2 / 23, failure::none},
        {"EXCEL", "36214.000005", year(1999) / 2 / 23, failure::none},      // 0.43 s
        {"EXCEL", "36214.999995", year(1999) / 2 / 24, failure::none},      // 86399.57 s
        {"EXCEL", "59.9999999999999", none, failure::not_a_calendar_date},  // 60
        {"EXCEL", "36214.", none, failure::not_laid_out},
        {"EXCEL", ".5", none, failure::not_laid_out},
        {"EXCEL", "36214.5.", none, failure::not_laid_out},
        {"EXCEL", "36214,5", none, failure::not_laid_out},
        {"EXCEL", "-1", none, failure::not_laid_out},
        {"EXCEL", "", none, failure::not_laid_out},
        {"EXCEL1904", "0", year(1904) / 1 / 1, failure::none},
        {"EXCEL1904", "34752", year(1999) / 2 / 23, failure::none},
        {"EXCEL1904", "2957003", year(9999) / 12 / 31, failure::none},
        {"EXCEL1904", "2957004", none, failure::outside_years},
    };
    for (const row& r : rows) {
        const date_picture p = *date_picture::parse(r.picture);
        const datelib::result<year_month_day> got = datelib::read_date(r.text, p);
        EXPECT_EQ(got.why, r.why) << r.picture << " " << r.text;
        // The check above does not stop the test, so got is tested again before it is
        // dereferenced.
        if (got && r.why == failure::none) {
            EXPECT_EQ(*got, r.date) << r.picture << " " << r.text;
        }
    }

    // Folds a failed writing into a word, so that one string comparison covers both outcomes.
    const auto written = [](year_month_day d, const char* picture) {
        const datelib::result<datelib::date_text> t = datelib::write_date(d, *date_picture::parse(picture));
        return t ? t->str() : std::string("failed");
    };
    EXPECT_EQ(written(year(1999) / 2 / 23, "EXCEL"), "36214");  // no padding
    EXPECT_EQ(written(year(1899) / 12 / 31, "EXCEL"), "failed");
    EXPECT_EQ(written(year(1903) / 12 / 31, "EXCEL1904"), "failed");
    EXPECT_EQ(written(year(1899) / 12 / 31, "CYYMMDD"), "failed");
    // The century digit ends with 2099: a 2 is not read as a century, so it is not written either.
    EXPECT_EQ(written(year(2100) / 1 / 1, "CYYMMDD"), "failed");
    // January has 31 days, so 1 February is day 32, padded to three digits after the year.
    EXPECT_EQ(written(year(1999) / 2 / 1, "YYDDD"), "99032");

    // A two-digit year beside DDD goes through the window by the day of the
    // year: under past(2024-02-29), 24060 is that day and 24061 (day 61) is
    // 1 March 1924; a date that does not read back is not written.
    const datelib::window past = datelib::window::past(sys_days(year(2024) / 2 / 29));
    const date_picture yyddd = *date_picture::parse("YYDDD");
    // Both 1924 and 2024 are leap years, so 31 + 29 = 60 is 29 February in either, and the window
    // alone decides between them.
    EXPECT_EQ(*datelib::read_date("24060", yyddd, past), year(2024) / 2 / 29);
    EXPECT_EQ(*datelib::read_date("24061", yyddd, past), year(1924) / 3 / 1);
    EXPECT_EQ(datelib::write_date(year(1924) / 3 / 1, yyddd, past)->view(), "24061");
    // Its digits would be 24060, which read as 2024 under this window. The next line is the mirror
    // case: 24061 reads as 1924.
    EXPECT_EQ(datelib::write_date(year(1924) / 2 / 29, yyddd, past).why, failure::outside_years);
    EXPECT_EQ(datelib::write_date(year(2024) / 3 / 1, yyddd, past).why, failure::outside_years);
}

// Every day of the years the legacy layouts hold, written and read back,
// against numbers counted here from <chrono>'s calendar.
TEST(DatePicture, LegacyLayoutsEveryDay)
{
    const date_picture excel = *date_picture::parse("EXCEL");
    const date_picture excel_1904 = *date_picture::parse("EXCEL1904");
    const date_picture ordinal = *date_picture::parse("YYYYDDD");
    const date_picture century = *date_picture::parse("CYYMMDD");
    // With this origin 1 March 1900 comes to 61, as the 1900 system has it. Earlier days come out
    // one too high and are corrected below: 1 January gives 2 - 1 = 1 and 28 February 60 - 1 = 59,
    // so 60 is never expected.
    const sys_days day_0 = sys_days(year(1899) / 12 / 30);
    // The sweep begins with the first day EXCEL holds. The expected YYYYDDD text below is a plain
    // number, so it also needs years of four digits without padding.
    for (sys_days day = sys_days(year(1900) / 1 / 1); day <= sys_days(year(9999) / 12 / 31); day += days(1)) {
        const year_month_day d(day);
        const int y = static_cast<int>(d.year());
        // The 1900 system counts a day more from March 1900 on.
        const int64_t n = (day - day_0).count() - (day < sys_days(year(1900) / 3 / 1) ? 1 : 0);
        const int64_t n_1904 = (day - sys_days(year(1904) / 1 / 1)).count();
        const int64_t doy = (day - sys_days(d.year() / 1 / 1)).count() + 1;
        char cyy[16];
        // Late years still fit the buffer: 31 December 9999 gives 80991231, which is not compared
        // because the layout ends at 2099.
        std::snprintf(cyy, sizeof cyy, "%d%02d%02u%02u", (y - 1900) / 100, y % 100, static_cast<unsigned>(d.month()),
            static_cast<unsigned>(d.day()));
        // The pictures are held by reference, so they are parsed once, outside the loop. For 29
        // February 2024 the texts are 45351, 43889, 2024060 and 1240229.
        const struct {
            const date_picture& p;
            bool holds;
            std::string text;
        } cases[] = {
            {excel, true, std::to_string(n)},
            {excel_1904, n_1904 >= 0, std::to_string(n_1904)},
            {ordinal, true, std::to_string(y * 1000 + doy)},
            {century, y <= 2099, cyy},
        };
        for (const auto& c : cases) {
            const datelib::result<datelib::date_text> t = datelib::write_date(d, c.p);
            // Writing must succeed exactly when the layout holds the day. The check is fatal, so
            // an error shows up once and not again for each later day.
            ASSERT_EQ(static_cast<bool>(t), c.holds) << c.p.text() << " " << c.text;
            if (!c.holds)
                continue;
            ASSERT_EQ(t->view(), c.text) << c.p.text();
            // Reading starts from the text built here, so it is tested against the calendar and
            // not merely against the writer.
            ASSERT_EQ(*datelib::read_date(c.text, c.p), d) << c.p.text() << " " << c.text;
        }
    }
}

// --window: the first year two digits name, for reading and writing.
TEST(DatePicture, Window)
{
    const date_picture yy = datelib::picture::yymmdd;
    // The bare number becomes a window by its first year: 1950 means 1950 to 2049, so 50 is the
    // first year and 49 the last.
    EXPECT_EQ(*datelib::read_date("500101", yy, 1950), year(1950) / 1 / 1);
    EXPECT_EQ(*datelib::read_date("490101", yy, 1950), year(2049) / 1 / 1);
    EXPECT_EQ(*datelib::read_date("000101", yy, 1900), year(1900) / 1 / 1);
    EXPECT_EQ(*datelib::read_date("790101", yy), year(2079) / 1 / 1);
    EXPECT_EQ(datelib::write_date(year(1950) / 1 / 1, yy, 1950)->view(), "500101");
    // Written as 491231, this day would read back as 2049, so it is refused.
    EXPECT_EQ(datelib::write_date(year(1949) / 12 / 31, yy, 1950).why, failure::outside_years);
    EXPECT_EQ(datelib::write_date(year(2050) / 1 / 1, yy, 1950).why, failure::outside_years);
}

// Every day from year 1 to 9999 through pictures of every token, against
// <chrono>: written, then read back as the same day.
TEST(DatePicture, EveryDayOfTheYearsBothWays)
{
    const date_picture pictures[] = {
        *date_picture::parse("YYYY-MM-DD"), *date_picture::parse("D-MON-YYYY"), *date_picture::parse("M/D/YYYY")};
    const sys_days last = sys_days(year(9999) / 12 / 31);
    for (sys_days day = sys_days(year(1) / 1 / 1); day <= last; day += days(1)) {
        const year_month_day d(day);
        for (const date_picture& p : pictures) {
            const datelib::result<datelib::date_text> text = datelib::write_date(d, p);
            ASSERT_TRUE(text);
            const datelib::result<year_month_day> back = datelib::read_date(text->view(), p);
            // The checks in this loop are fatal: the dereferences need a success, and a fault
            // would otherwise repeat over millions of days.
            ASSERT_TRUE(back) << text->view();
            ASSERT_EQ(*back, d) << text->view();
        }
    }
}

// Time values of calendar dates, and the reasons of the lenient reading.
TEST(DatePicture, TimeValues)
{
    // With no offset and no daylight saving, a date's time value is whole days: 23 February 1999
    // is day 10645, and 10645 * 86400 = 919728000.
    const datelib::zone utc{0, false};
    EXPECT_EQ(*datelib::to_time(year(1999) / 2 / 23, utc, datelib::rule_set::a), 919728000);
    EXPECT_EQ(datelib::to_time(year(1969) / 12 / 31, utc, datelib::rule_set::a).why, failure::no_time_value);
    EXPECT_EQ(datelib::to_time(year(1999) / 2 / 29, utc, datelib::rule_set::a).why, failure::not_a_calendar_date);
    EXPECT_EQ(datelib::to_year_month_day(919728000, utc), year(1999) / 2 / 23);
    EXPECT_FALSE(datelib::to_year_month_day(-1, utc));
    // The lenient reading lets the day run over: February 1999 has 28 days, so its 30th is 2
    // March.
    EXPECT_EQ(*datelib::read_time("99/02/30", datelib::picture::yy_mm_dd, utc, datelib::rule_set::a),
        *datelib::to_time(year(1999) / 3 / 2, utc, datelib::rule_set::a));
    EXPECT_EQ(datelib::read_time("02/23/1999", datelib::picture::mm_dd_yy, utc, datelib::rule_set::a).why,
        failure::not_a_date_text);
    // Neither century of 69 has a time value: 1969 ends before second 0, and 2069 is past the last
    // 32-bit second.
    EXPECT_EQ(datelib::read_time("12/31/69", datelib::picture::mm_dd_yy, utc, datelib::rule_set::a).why,
        failure::no_time_value);
}

// Windows that follow the data, around their reference date: the day
// itself, the days on either side, 29 February and the turn of a century.
TEST(DatePicture, WindowsThatFollowTheData)
{
    const sys_days reference = sys_days(year(2026) / 12 / 24);
    // past() covers the hundred years that end on the reference date, future() those that begin on
    // it. Both include the day itself, so 12/24/26 is 2026 in either.
    const datelib::window past = datelib::window::past(reference);
    const datelib::window future = datelib::window::future(reference);
    const date_picture p = *date_picture::parse("MM/DD/YY");
    struct row {
        datelib::window w;
        const char* text;
        year_month_day date;  // ok() false: fails
    };
    // A text goes to the date in the window that has its digits. Under past, 12/25/26 is a day too
    // late for 2026 and becomes 1926; under future, 12/23/26 is a day too early and becomes 2126.
    // The two dates of 30 February only mark a failure, since their ok() is false.
    const row rows[] = {
        {past, "12/24/26", year(2026) / 12 / 24},
        {past, "12/25/26", year(1926) / 12 / 25},
        {past, "12/23/26", year(2026) / 12 / 23},
        {past, "01/01/27", year(1927) / 1 / 1},
        {past, "02/29/00", year(2000) / 2 / 29},
        {past, "02/29/26", year(2026) / 2 / 30},  // no such day: not a calendar date
        {future, "12/24/26", year(2026) / 12 / 24},
        {future, "12/23/26", year(2126) / 12 / 23},
        {future, "12/25/26", year(2026) / 12 / 25},
        {future, "02/29/00", year(2100) / 2 / 30},  // 2100 is no leap year
        {future, "01/01/00", year(2100) / 1 / 1},
        {datelib::window::past(sys_days(year(2000) / 1 / 1)), "12/31/99", year(1999) / 12 / 31},
        {datelib::window::past(sys_days(year(2000) / 1 / 1)), "01/02/00", year(1900) / 1 / 2},
    };
    for (const row& r : rows) {
        const datelib::result<year_month_day> got = datelib::read_date(r.text, p, r.w);
        if (!r.date.ok()) {
            EXPECT_EQ(got.why, failure::not_a_calendar_date) << r.text;
            continue;
        }
        ASSERT_TRUE(got) << r.text;
        EXPECT_EQ(*got, r.date) << r.text;
        // Written back, and only the dates that read back so are.
        EXPECT_EQ(datelib::write_date(r.date, p, r.w)->view(), r.text);
        // A century earlier the same digits name this date, not that one.
        if (const year_month_day earlier = r.date - years(100); earlier.ok()) {
            // 29 February 2000 less a hundred years is no date, and ok() skips it: it would fail
            // by the calendar, not by the window.
            EXPECT_EQ(datelib::write_date(earlier, p, r.w).why, failure::outside_years) << r.text;
        }
    }
    // Building a window from a reference date too near either end of the years does not fail by
    // itself; valid() has to be asked.
    EXPECT_FALSE(datelib::window::past(sys_days(year(99) / 12 / 31)).valid());
    EXPECT_FALSE(datelib::window::future(sys_days(year(9900) / 1 / 1)).valid());
    // This count lies some 5.8 million years on, beyond what std::chrono::year can hold, so a
    // converted year alone cannot settle the answer.
    EXPECT_FALSE(datelib::window::past(sys_days(days(INT32_MAX))).valid());
    // The text fits the picture; it is the window that fails, with a reason of its own.
    EXPECT_EQ(datelib::read_date("12/24/26", p, datelib::window::future(sys_days(year(9900) / 1 / 1))).why,
        failure::invalid_argument);
}

}  // namespace
