// The field converter of settings the library refuses (the command line
// refuses them first): every field fails, none is converted by the default
// pictures, and the whole-field fast path is off.
#include <gtest/gtest.h>

#include "field_converter.h"

namespace {

TEST(FieldConverter, ConvertsNothingWhereTheLibraryMakesNoConversion)
{
    datepic::settings s;
    s.what = datepic::command::convert;
    s.conversion.from = *datelib::date_picture::parse("YYMMDD");
    s.conversion.to = *datelib::date_picture::parse("YYYY-MM-DD HH:MI");  // a time YYMMDD does not read
    const datepic::field_converter c(s);
    char out[datepic::field_converter::out_size];
    size_t size = 0;
    const char* why = c.convert("990223", out, size);
    ASSERT_NE(why, nullptr);
    EXPECT_STREQ(why, "the pictures and settings make no conversion");
    EXPECT_EQ(c.fixed_size(), 0U);
    EXPECT_NE(c.check("990223"), nullptr);
}

}  // namespace
