// The picture a hint names: the nearest of the same shape that reads every
// text, one change before two.
#include <datelib/hint.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(Hint, TheNearestPictureThatReadsEveryText)
{
    struct row {
        const char* picture;
        std::vector<std::string> texts;
        std::optional<std::string> names;
    };
    const row rows[] = {
        {"MM/DD/YYYY", {"02/23/99", "12/31/80"}, "MM/DD/YY"},
        {"YY/MM/DD", {"1999/02/23"}, "YYYY/MM/DD"},
        {"MM/DD/YY", {"2/3/99", "12/3/99"}, "M/D/YY"},
        {"YYYY-MM-DD", {"1999.02.23"}, "YYYY.MM.DD"},
        {"DD.MM.YYYY", {"02/23/1999"}, "MM/DD/YYYY"},  // swapped and other separators: two changes
        {"YYYYMMDD", {"990223"}, "YYMMDD"},
        {"DD-MON-YY", {"23-FEB-1999"}, "DD-MON-YYYY"},
        {"MM/DD/YY", {"02/23/99", "x"}, std::nullopt},  // one text no picture near reads
        {"YYYYMMDD", {"not a date"}, std::nullopt},
    };
    for (const row& r : rows)
        EXPECT_EQ(datelib::front::picture_that_reads(*datelib::date_picture::parse(r.picture), {}, r.texts), r.names)
            << r.picture;
}

}  // namespace
