// The converter: the same results as the free functions it stands for,
// strictly (read_date, write_date) and leniently (convert, read_time), with
// each reason of a failure, over one text and over a batch.
#include <datelib/datelib.hpp>

#include <gtest/gtest.h>

#include "local_time_model.h"
#include "ops/compiled_layout.h"
#include "picture/date_time.h"
#include "picture/tokens.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using datelib::conversion;
using datelib::converter;
using datelib::date_picture;
using datelib::failure;
using datelib::picture;
using datelib::reading;

const datelib::zone eastern{5 * 3600, true};

converter make(const char* from, const char* to, reading read = reading::strict, datelib::window w = {})
{
    conversion c;
    c.from = *date_picture::parse(from);
    c.to = *date_picture::parse(to);
    c.two_digit_years = w;
    c.read = read;
    c.classic_zone = eastern;
    const datelib::result<converter> made = converter::make(c);
    EXPECT_TRUE(made) << from << " -> " << to;
    return *made;
}

// Every day of 1900 to 2100 in `from` converted to `to` under window w:
// the converter's texts and failures are read_date's and write_date's, its
// day counts those dates, and its fixed path, where it has one, gives the
// same text; so does the compiled layout that copies a field at a time,
// where the converter's shuffles the bytes.
void sweep(const char* from, const char* to, datelib::window w)
{
    SCOPED_TRACE(std::string(from) + " -> " + to);
    ASSERT_TRUE(date_picture::parse(from) && date_picture::parse(to));  // else what follows reads no picture
    const converter c = make(from, to, reading::strict, w);
    const date_picture f = *date_picture::parse(from);
    const date_picture t = *date_picture::parse(to);
    static datelib::compiled_layout unshuffled;  // some 5 KB
    const bool compiled = datelib::compiled_layout::compile(c.settings(), unshuffled, /*shuffles=*/false);
    // Every target of fixed positions (no M or D) has the fixed path,
    // where the text read is of tokens that compile.
    using datelib::token;
    bool fixed_target = true;
    for (size_t i = 0; i < t.text().size(); i += datelib::token_size(datelib::kind_at(t, i)))
        fixed_target = fixed_target && datelib::kind_at(t, i) != token::m && datelib::kind_at(t, i) != token::d &&
            datelib::kind_at(t, i) != token::month_name && datelib::kind_at(t, i) != token::day_name;
    bool compiled_source = true;
    for (size_t i = 0; i < f.text().size(); i += datelib::token_size(datelib::kind_at(f, i)))
        compiled_source = compiled_source && datelib::kind_at(f, i) != token::serial;
    // (Asked of the layout compiled here: a converter takes its fast path
    // from the process's slots, which this test's many conversions fill.)
    EXPECT_EQ(compiled && unshuffled.writes() && unshuffled.fixed_size() > 0, fixed_target && compiled_source);
    EXPECT_TRUE(c.fixed_size() == 0 || c.fixed_size() == unshuffled.fixed_size());
    for (sys_days d = sys_days(year(1900) / 1 / 1); d <= sys_days(year(2100) / 12 / 31); d += days(1)) {
        const datelib::result<datelib::date_text> text = datelib::write_date(year_month_day(d), f, w);
        if (!text)
            continue;  // outside the window of a two-digit year
        const datelib::result<datelib::date_text> expected = datelib::write_date(year_month_day(d), t, w);
        const datelib::result<datelib::date_text> got = c.convert(text->view());
        ASSERT_EQ(got.why, expected.why) << text->view();
        // By the target's writer alone, every fifth day (each weekday in turn).
        if (d.time_since_epoch().count() % 5 == 0) {
            const datelib::result<datelib::date_text> from_days = c.from_days(d);
            ASSERT_EQ(from_days.why, expected.why) << text->view();
            if (from_days) {
                ASSERT_EQ(from_days->view(), expected->view());
            }
        }
        if (!got)
            continue;
        ASSERT_EQ(got->view(), expected->view());
        ASSERT_EQ(*c.to_days(text->view()), d) << text->view();
        // A target of several widths by the fast path, where it has one.
        if (const converter::sized_path sized = c.sized(); sized != nullptr && c.fixed_size() == 0) {
            char out[sizeof text->data + 24];
            const size_t size = sized(text->data, text->size, out);
            ASSERT_EQ(std::string_view(out, size), expected->view());
        }
        if (c.fixed_size() > 0 && text->size == c.fixed_size()) {
            char out[sizeof text->data];
            ASSERT_TRUE(c.convert_fixed(text->data, out)) << text->view();
            ASSERT_EQ(std::string_view(out, c.fixed_size_to() + 1), std::string(expected->view()) + '\0');
            ASSERT_TRUE(unshuffled.convert_fixed(text->data, out)) << text->view();
            ASSERT_EQ(std::string_view(out, c.fixed_size_to()), expected->view());
        }
        if (compiled && unshuffled.writes() && unshuffled.fixed_size() > 0) {  // not a target alone
            char out[sizeof text->data];
            ASSERT_TRUE(unshuffled.convert(text->view(), out)) << text->view();
            ASSERT_EQ(std::string_view(out, unshuffled.fixed_size_to()), expected->view());
            // The converter's own fast path for a text of any width.
            if (const converter::sized_path sized = c.sized(); sized != nullptr) {
                ASSERT_EQ(sized(text->data, text->size, out), c.fixed_size_to()) << text->view();
                ASSERT_EQ(std::string_view(out, c.fixed_size_to()), expected->view());
            }
        }
        // A text a byte or two short, of a width the layouts may not have,
        // is read no further than its end, and fails as read_date says
        // (an empty one, of a short day number, is a blank).
        for (const size_t cut : {1, 2}) {
            if (cut >= text->size) {
                EXPECT_EQ(c.convert(std::string_view(text->data, 0)).why, failure::blank);
                continue;
            }
            // On the heap, just as long, so that a sanitizer sees a read past it.
            const std::vector<char> bytes(text->data, text->data + text->size - cut);
            const std::string_view shorter(bytes.data(), bytes.size());
            const datelib::result<std::chrono::year_month_day> read = datelib::read_date(shorter, f, w);
            const datelib::result<datelib::date_text> short_got = c.convert(shorter);
            ASSERT_EQ(short_got.why, read ? datelib::write_date(*read, t, w).why : read.why) << shorter;
            // The fast path for a text of any width takes it only as convert
            // does: given the whole text's bytes, it reads no more than the
            // size it is told.
            if (const converter::sized_path sized = c.sized(); sized != nullptr) {
                char out[sizeof text->data + 24];
                const size_t size = sized(text->data, bytes.size(), out);
                if (size != 0) {
                    ASSERT_TRUE(short_got) << shorter;
                    ASSERT_EQ(std::string_view(out, size), short_got->view()) << shorter;
                }
            }
        }
    }
}

// Each pair of a few pictures under the library's window; each of them read
// and written under windows of each kind, the turn of a past or future
// window's century at its reference date included.
TEST(Converter, StrictAgreesWithReadAndWriteDate)
{
    const char* const names[] = {"YYMMDD", "MM/DD/YY", "YYYYMMDD", "YYYY-MM-DD", "D MON YYYY", "M/D/YY", "DD-MON-YY",
        "YYDDD", "CYYMMDD", "DD.MM.YYYY", "YYYYDDD", "Dy DD-Mon-YYYY", "dy DTH mon YY", "IYYY-WIW-ID"};
    for (const char* from : names)
        for (const char* to : names)
            sweep(from, to, {});
    // Read by the general reader (EXCEL) or a layout for each width of a
    // name (MONTH), written by the target's layout.
    for (const char* from : {"EXCEL", "MONTH D, YYYY"})
        for (const char* to : names)
            sweep(from, to, {});
    // Targets of several widths, written token by token, or at fixed
    // positions with one full name moved into place.
    for (const char* from : {"YYYY-MM-DD", "MM/DD/YY", "D MONTH YYYY", "EXCEL"})
        for (const char* to : {"Month D, YYYY", "DAY DTH MONTH YY", "dy, D mon YYYY", "DD MONTH YYYY", "Day, DD-Mon-YY",
                 "DY MONTH DDTH YYYY"})
            sweep(from, to, {});
    sweep("YYYY-MM-DD HH:MI", "M/D/YY HH24:MI", {});
    sweep("MM/DD/YY HH:MI:SS", "D-M-YYYY HH:MI:SS", {});
    const sys_days reference = sys_days(year(2026) / 12 / 25);
    for (const datelib::window w : {datelib::window(1930), datelib::window::past(reference),
             datelib::window::future(reference), datelib::window(1900)})
        for (const char* name : names) {
            sweep(name, "YYYY-MM-DD", w);
            sweep("YYYY-MM-DD", name, w);
        }
}

// ISO week dates compiled, read and written, at every turn of a year of
// the calendar (1 January's week is the year before's, or 31 December's
// the next year's, and week 53 where a year has one), against the general
// reader and writer: the days from 25 December to 7 January around each
// new year of years 1 to 9999, and week 53 of every year.
TEST(Converter, CompiledIsoWeeksAgreeAtEveryTurnOfTheYear)
{
    const auto compiled = [](const char* from, const char* to) {
        conversion c;
        c.from = *date_picture::parse(from);
        c.to = *date_picture::parse(to);
        auto layout = std::make_unique<datelib::compiled_layout>();
        EXPECT_TRUE(datelib::compiled_layout::compile(c, *layout));
        return layout;
    };
    const auto to_weeks = compiled("YYYY-MM-DD", "IYYY-WIW-ID");
    const auto from_weeks = compiled("IYYY-WIW-ID", "YYYY-MM-DD");
    const date_picture calendar = *date_picture::parse("YYYY-MM-DD");
    const date_picture weeks = *date_picture::parse("IYYY-WIW-ID");
    const auto check = [&](const datelib::compiled_layout& layout, std::string_view text, const date_picture& from,
                           const date_picture& to) {
        const datelib::result<year_month_day> read = datelib::read_date(text, from, {});
        // By a text of any width, and by the fixed path (both widths are 10).
        char out[datelib::compiled_layout::most_bytes + 1];
        char fixed_out[datelib::compiled_layout::most_bytes + 1];
        ASSERT_EQ(layout.convert(text, out), static_cast<bool>(read)) << text;
        ASSERT_EQ(layout.convert_fixed(text.data(), fixed_out), static_cast<bool>(read)) << text;
        if (read) {
            const datelib::result<datelib::date_text> written = datelib::write_date(*read, to, {});
            ASSERT_EQ(std::string_view(out, layout.fixed_size_to()), written->view()) << text;
            ASSERT_EQ(std::string_view(fixed_out, layout.fixed_size_to() + 1), written->str() + '\0') << text;
        }
    };
    for (int y = 1; y <= 9999; ++y) {
        for (const sys_days first : {sys_days(year(y) / 1 / 1), sys_days(year(y) / 12 / 25)})
            for (sys_days d = first; d < first + days(7); d += days(1)) {
                const datelib::result<datelib::date_text> text = datelib::write_date(year_month_day(d), calendar, {});
                ASSERT_TRUE(text);
                check(*to_weeks, text->view(), calendar, weeks);
                const datelib::result<datelib::date_text> week_text = datelib::write_date(year_month_day(d), weeks, {});
                if (week_text)  // a day of ISO year 10000 has none
                    check(*from_weeks, week_text->view(), weeks, calendar);
            }
        // Week 53 and the week either side of it, whether the year has one
        // or not (the last days of the year, or a text that is no date).
        for (const int week : {52, 53})
            for (int day = 1; day <= 7; ++day) {
                char text[16];
                std::snprintf(text, sizeof text, "%04d-W%02d-%d", y, week, day);
                check(*from_weeks, text, weeks, calendar);
            }
    }
}

// Names, suffixes and clocks beside the date (DY, DTH, HH12 with AM,
// HH24, FFn, the offsets) compiled, against the general reader and writer:
// every text the compiled layout reads it reads as they do (date, time,
// fraction and offset), every text it converts it converts as they do,
// and it declines exactly the texts they refuse. Over date-times of 1900
// to 2100 in each picture, every eleventh of them with each byte changed.
TEST(Converter, CompiledExtrasAgreeWithTheGeneralPath)
{
    struct pair {
        const char* from;
        const char* to;
        bool reads = true;  // else the target compiles alone
    };
    const pair pairs[] = {
        {"DY DD-MON-YYYY", "YYYY-MM-DD"},
        {"YYYY-MM-DD", "Dy DD-Mon-YY"},
        {"MON DDTH, YYYY", "dy DDth mon YYYY"},
        {"DY, DTH MON YY", "DD.MM.YYYY DY"},
        {"MM/DD/YYYY HH12:MI AM", "YYYY-MM-DD HH24:MI:SS"},
        {"YYYY-MM-DD HH:MI:SS", "MM/DD/YY HH12:MI:SS a.m."},
        {"DD.MM.YY HH12 P.M.", "YYYYMMDDHH12MIpm"},
        {"M/D/YYYY HH12:MI AM", "YYYY-MM-DD HH:MI"},
        {"YYYY-MM-DD HH:MI:SS.FF3", "YYYY-MM-DD HH:MI:SS.FF6"},
        {"YYYY-MM-DD HH:MI:SS.FF9", "YYMMDD HH:MI:SS.FF1"},
        {"YYYY-MM-DDTHH:MI:SSTZH:TZM", "YYYY-MM-DD HH:MI:SS TZHTZM"},
        {"YYYYMMDD HH:MI TZHTZM", "DD-MON-YYYY HH:MI TZH"},  // TZH writes no minutes
        {"YYYY-MM-DD HH:MI:SS TZH", "YYYY-MM-DDTHH:MI:SS.FF3TZH:TZM"},
        {"YYYYMMDD HH:MI:SS.FF6 TZHTZM", "YYMMDD HH:MI:SS.FF3TZHTZM"},  // copied alike
        {"YYYY-MM-DD HH:MI TZH", "DD.MM.YY HH:MI TZH"},
        {"YYYY-MM-DD HH:MI:SS", "YYYY-MM-DD HH:MI:SS TZH:TZM"},  // the zone's offset
        // Shuffled through one register or two, each way, and at the
        // widest: 32 bytes into 31.
        {"YYMMDD HH:MI:SS", "DD.MM.YYYY HH:MI:SS"},
        {"YYYY-MM-DD HH:MI:SS", "YYMMDDHHMISS"},
        {"YYYY-MM-DDTHH:MI:SS.FF6TZH:TZM", "DD.MM.YYYY HH:MI:SS.FF5TZH:TZM"},
        {"DY DD MON YY HH24:MI:SS.FF2TZH:TZM", "YYMMDD HH12:MI:SS.FF4 AM TZH:TZM"},
        {"YYDDD HH:MI", "DY DD-MON-YY HH12:MI AM"},  // written field by field
        {"YYDDD HH:MI DY", "YYYY-MM-DD", false},     // extras beside what the copies do not read
        {"D MONTH YYYY", "YYYY-MM-DD"},              // a layout for each width of D and of the name
        {"MONTH DTH, YYYY HH:MI", "DD/MM/YY HH12:MI AM"},
        {"DAY, DD.MM.YYYY", "DY DD-MON-YYYY"},
        {"M/D/YY DAY", "YYYYMMDD"},               // 2 x 2 x 4 layouts
        {"M/1D/YY", "YYYY-MM-DD"},                // two layouts of a width told apart, a literal digit in one
        {"DAY MONTH D YYYY", "YYYYMMDD", false},  // 4 x 7 x 2: more than a conversion keeps
        {"DDMONTHYY", "YYYYMMDD", false},
        {"YYYY-MM-DD HH:MI:SS", "Month D, YY HH24:MI:SS"},  // written token by token
        // A full name written at its width, what follows it moved: of
        // the month (all shapes) and of the weekday (the extras'), with
        // the most bytes after it that move as one and one more.
        {"YYYY-MM-DD", "DD MONTH YYYY"},
        {"DY DD-MON-YYYY", "Day, DD Mon YY"},
        {"MM/DD/YYYY HH12:MI AM", "Month DD, YYYY HH24:MI"},
        {"YYYY-MM-DD HH:MI:SS", "DAY DD.MM.YYYY HH:MI:SS"},
        {"D MONTH YYYY", "dy, DD month YYYY"},
        {"YYMMDD HH:MI:SS.FF3 TZH:TZM", "DD MONTH YY HH:MI:SS.FF6 TZH"},
        {"DAY, DD.MM.YYYY HH:MI", "D-M-YYYY DAY HH:MI"},  // "01MAY99": a full name in fewer than 8 bytes
        {"MONTH DTH, YYYY HH12:MI:SS.FF AM", "YYYY-MM-DD HH:MI:SS.FF6", false},
        // FF, a layout for each of its widths: dropped, written from its
        // value (cut or padded), or into a target of several widths.
        {"YYYY-MM-DD HH:MI:SS.FF", "DD.MM.YYYY HH:MI:SS"},
        {"M/D/YYYY HH:MI:SS.FF", "YYYY-MM-DD HH:MI:SS.FF3"},  // 2 x 2 x 9 layouts, several of a width
        {"YYYY-MM-DDTHH:MI:SS.FF", "YYMMDD HH:MI:SS.FF6"},
        {"YYMMDD HH12:MI:SS.FF AM", "YYYY-MM-DD HH24:MI:SS.FF9"},
        {"DY YYMMDD HH:MI:SS.FF", "DD.MM.YY HH12:MI:SS.FF3 AM"},
        {"YYYY-MM-DD HH:MI:SS.FF", "DD.MM.YYYY HH:MI:SS.FF"},  // its last zeros cut
        {"YYYY-MM-DDTHH:MI:SS.FF3TZH:TZM", "YYMMDD HH:MI:SS.FF TZHTZM"},
        {"YYYY-MM-DD HH:MI:SS", "YYYY-MM-DD HH:MI:SS.FF"},  // ".0"
        {"DD-MON-YY HH:MI:SS.FF6", "HH:MI:SS.FF on DD.MM.YYYY"},
        // OF, a layout for each of its forms (Z, +05, +0530, +05:30),
        // where it ends the text or a literal other than a digit or ':'
        // follows it (the reader takes an offset's minutes where it can).
        {"YYYY-MM-DD HH:MI:SSOF", "DD.MM.YYYY HH:MI:SS TZH:TZM"},
        {"YYYY-MM-DDTHH:MI:SSOF", "YYYY-MM-DD HH:MI:SS"},
        {"D/M/YYYY HH:MIOF", "YYYYMMDD HH:MI TZH"},  // 2 x 2 x 4 layouts
        {"DY YYMMDD HH:MI:SS.FF3 OF]", "YYYY-MM-DD HH:MI:SS.FF6TZHTZM"},
        // FF and OF after a date and a time (JavaScript's toISOString):
        // its texts of more than 32 bytes are the general reader's.
        {"YYYY-MM-DDTHH:MI:SS.FFOF", "YYYY-MM-DD HH:MI:SS"},
        {"YYYY-MM-DDTHH:MI:SS.FFOF", "DD.MM.YY HH:MI:SS.FF3TZH:TZM"},
        {"DY DD-MON-YY HH12:MI:SS.FF AM", "YYYY-MM-DD HH:MI:SS.FF"},
        {"YYYY-MM-DD HH:MIOF:SS", "YYYY-MM-DD HH:MI:SS TZH:TZM", false},
        // Written "Z" where "+00:00" stands, what follows moved back.
        {"YYYY-MM-DDTHH:MI:SSTZH:TZM", "YYYY-MM-DDTHH:MI:SSOF"},
        {"YYYY-MM-DD HH:MI:SSOF", "DD.MM.YY HH12:MI:SS AM OF"},
        {"YYMMDD HH:MI:SS TZHTZM", "YYMMDDHHMIOF <<<<<<>>>>>>>>"},   // 15 bytes after it
        {"YYMMDD HH:MI:SS TZHTZM", "YYMMDDHHMIOF <<<<<<<>>>>>>>>"},  // 16: token by token
        {"DY YYYY-MM-DD HH:MI TZH", "DD MONTH YYYY HH:MIOF"},        // a name too: token by token
        // FF and OF both in a target, and either beside M, D or a name,
        // with clocks: token by token.
        {"YYYY-MM-DDTHH:MI:SS.FFOF", "YYYY-MM-DDTHH:MI:SS.FFOF"},
        {"YYMMDD HH:MI:SS.FF6 TZH:TZM", "HHMISS.FFOF DD.MM.YY"},
        {"YYYY-MM-DD HH:MI:SS", "M/D/YYYY HH12:MI AM"},
        {"YYYY-MM-DD HH:MI:SS.FF", "M/D/YY HH12:MI:SS.FF3 a.m."},
        {"YYYY-MM-DDTHH:MI:SS.FFOF", "D.M.YYYY HH12:MI:SS.FF pm OF"},
        {"YYYYMMDD HH:MI:SS TZHTZM", "Month D, YYYY HH24:MI TZH"},  // TZH writes no minutes
        {"DD-MON-YY HH:MI:SS.FF9 TZH:TZM", "D MON YYYY HH:MI:SS.FF7 TZHTZM"},
        {"YYYYMMDD HH:MI:SS.FF9", "D.M.YY HH:MI:SS.FF4"},
        {"YYYY-MM-DD HH:MI:SS.FF", "M/D/YYYY HH:MI:SS.FF1"},
        {"YYYY-MM-DD HH:MI:SS", "M/D/YYYY HH:MI:SSOF"},  // the zone's offset: the general writer
        // Wider than 32 bytes: token by token up to 50 (a date_text's room
        // less what the tokens write past their text), then the general writer.
        {"YYYY-MM-DD HH:MI:SS", "DAY, MONTH DTH, YYYY HH12:MI:SS A.M."},
        {"YYYY-MM-DDTHH:MI:SS.FFOF", "DAY, MONTH DTH, YYYY HH12:MI:SS.FF9 A.M. TZH:TZM"},
        {"YYYYMMDD HH:MIOF1", "YYYY-MM-DD HH:MI", false},
        {"IYYY-WIW-ID HH:MI", "DD.MM.YY HH12:MI AM"},
        {"YYYY-MM-DD HH:MI:SS TZH:TZM", "IYYYIWID HH:MI TZHTZM"},
    };
    const int32_t offsets[] = {0, 19800, -18000, 3600, -34200, 50400, -43260};
    const char changes[] = {'0', '9', 'A', 'p', 'M', '+', '-', ' ', 'x', '\0'};
    const datelib::window windows[] = {{}, datelib::window::past(sys_days(year(2026) / 12 / 25))};
    for (const pair& p : pairs)
        for (const datelib::window w : windows) {
            SCOPED_TRACE(std::string(p.from) + " -> " + p.to);
            const std::optional<date_picture> from = date_picture::parse(p.from);
            const std::optional<date_picture> to = date_picture::parse(p.to);
            ASSERT_TRUE(from && to);
            conversion c;
            c.from = *from;
            c.to = *to;
            c.two_digit_years = w;
            c.classic_zone = eastern;
            const datelib::result<converter> maybe = converter::make(c);
            ASSERT_TRUE(maybe);
            const converter& made = *maybe;
            // The text read with OF written as TZHTZM and as TZH.
            std::vector<date_picture> of_forms;
            if (const size_t of = std::string_view(p.from).find("OF"); of != std::string_view::npos)
                for (const char* form : {"TZHTZM", "TZH"}) {
                    std::string other(p.from);
                    other.replace(of, 2, form);
                    of_forms.push_back(*date_picture::parse(other));
                }
            for (const bool shuffles : {true, false}) {
                static datelib::compiled_layout layout;
                ASSERT_TRUE(datelib::compiled_layout::compile(c, layout, shuffles));
                ASSERT_EQ(layout.writes() && layout.fixed_size() == 0, !p.reads);
                const auto check = [&](std::string_view text) {
                    const datelib::result<datelib::date_and_time> read = datelib::read_date_time(text, c.from, w);
                    datelib::compiled_date d;
                    const bool took = layout.read(text, d);
                    // A text wider than the masks is the general reader's.
                    const bool reads = p.reads && text.size() <= datelib::compiled_layout::most_bytes;
                    ASSERT_EQ(took, reads && static_cast<bool>(read)) << text;
                    // The widest layout's own path (datepic's whole lines).
                    const bool fixed = layout.writes() && text.size() == layout.fixed_size();
                    char fixed_out[datelib::compiled_layout::most_bytes + 1];
                    const bool fixed_took = fixed && layout.convert_fixed(text.data(), fixed_out);
                    if (!read) {
                        ASSERT_FALSE(fixed_took) << text;
                        return;
                    }
                    if (took) {
                        ASSERT_EQ(year(d.year) / d.month / d.day, read->date) << text;
                        ASSERT_EQ(d.seconds, read->seconds) << text;
                        ASSERT_EQ(d.nanos, read->nanos) << text;
                        ASSERT_EQ(d.offset.given, read->offset.given) << text;
                        ASSERT_EQ(d.offset.east, read->offset.east) << text;
                    }
                    const datelib::result<datelib::local_date_time> local = made.to_local(text);
                    ASSERT_TRUE(local || local.why == failure::not_a_whole_day) << text;  // EXCEL's fraction
                    if (local) {
                        ASSERT_EQ(local->nanos, read->nanos) << text;
                        ASSERT_EQ(local->utc_offset, read->offset.east) << text;
                    }
                    if (layout.writes_sized()) {  // a target of several widths
                        const datelib::result<datelib::date_text> written = datelib::write_date_time(*read, c.to, w);
                        const year_month_day ymd = read->date;
                        char out[datelib::date_picture::longest + 24];
                        const size_t size = layout.write_sized(
                            {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                                static_cast<int>(static_cast<unsigned>(ymd.day())), read->seconds, read->nanos,
                                read->offset},
                            out);
                        ASSERT_EQ(size != 0, static_cast<bool>(written)) << text;
                        if (written) {
                            ASSERT_EQ(std::string_view(out, size + 1), written->str() + '\0') << text;
                            ASSERT_EQ(made.convert(text)->view(), written->view()) << text;
                        }
                        // Read and written by the layout alone.
                        if (reads) {
                            const size_t n = layout.convert_sized(text.data(), text.size(), out);
                            ASSERT_EQ(n != 0, static_cast<bool>(written)) << text;
                            if (written) {
                                ASSERT_EQ(std::string_view(out, n + 1), written->str() + '\0') << text;
                            }
                        }
                    }
                    if (!layout.writes())
                        return;
                    const datelib::result<datelib::date_text> written = datelib::write_date_time(*read, c.to, w);
                    char out[datelib::compiled_layout::most_bytes + 1];
                    if (reads) {
                        ASSERT_EQ(layout.convert(text, out), static_cast<bool>(written)) << text;
                        if (written) {
                            ASSERT_EQ(std::string_view(out, layout.fixed_size_to()), written->view()) << text;
                        }
                    }
                    // The target's writer of what the general reader read.
                    const year_month_day ymd = read->date;
                    const datelib::compiled_date at{static_cast<int>(ymd.year()),
                        static_cast<int>(static_cast<unsigned>(ymd.month())),
                        static_cast<int>(static_cast<unsigned>(ymd.day())), read->seconds, read->nanos, read->offset};
                    ASSERT_EQ(layout.write(at, out), static_cast<bool>(written)) << text;
                    if (written) {
                        ASSERT_EQ(std::string_view(out, layout.fixed_size_to()), written->view()) << text;
                    }
                    const datelib::result<datelib::date_text> converted = made.convert(text);
                    ASSERT_TRUE(
                        converted.why == written.why || (!c.to.has_time() && converted.why == failure::not_a_whole_day))
                        << text;
                    // The local time read, written back, is the conversion.
                    if (local && converted.why != failure::not_a_whole_day) {
                        const datelib::result<datelib::date_text> back = made.from_local(*local);
                        ASSERT_EQ(back.why, converted.why) << text;
                        if (back) {
                            ASSERT_EQ(back->view(), converted->view()) << text;
                        }
                    }
                    if (fixed) {
                        ASSERT_EQ(fixed_took, static_cast<bool>(written)) << text;
                        if (written) {
                            ASSERT_EQ(std::string_view(fixed_out, layout.fixed_size_to()), written->view()) << text;
                        }
                    }
                };
                int n = 0;
                for (sys_days day = sys_days(year(1900) / 1 / 1); day <= sys_days(year(2100) / 12 / 31);
                     day += days(37), ++n) {
                    const auto seconds = static_cast<int32_t>(int64_t{n} * 7919 % 86400);
                    const auto nanos = static_cast<int32_t>(int64_t{n} * 123456789 % 1000000000);
                    const datelib::date_and_time at{year_month_day(day), seconds, nanos,
                        {offsets[static_cast<size_t>(n) % std::size(offsets)], true}};
                    const datelib::result<datelib::date_text> text = datelib::write_date_time(at, c.from, w);
                    if (!text)
                        continue;  // outside the window, or an offset in minutes for TZH
                    check(text->view());
                    // OF's other forms, which it reads but does not write.
                    for (const date_picture& form : of_forms) {
                        const datelib::result<datelib::date_text> other = datelib::write_date_time(at, form, w);
                        if (other)
                            check(other->view());
                    }
                    if (const size_t z = text->view().rfind('Z'); !of_forms.empty() && z != std::string_view::npos) {
                        std::string lower(text->view());
                        lower[z] = 'z';
                        check(lower);
                    }
                    if (n % 11 != 0)
                        continue;
                    for (size_t k = 0; k < text->size; ++k)
                        for (const char change : changes) {
                            std::string changed(text->view());
                            changed[k] = change;
                            check(changed);
                        }
                }
            }
        }
}

// Leniently, the free functions' results, with read_time's reasons.
TEST(Converter, LenientAgreesWithTheFreeFunctions)
{
    const char* const texts[] = {"99/02/23", "99-02-23", "99/2/23", "AB/02/23", "99/02/30", "69/12/31", "38/01/20", "",
        "  ", "99/02/2300", "9902231234"};
    for (const datelib::rule_set rules : {datelib::rule_set::a, datelib::rule_set::b}) {
        for (const picture to : datelib::all_pictures) {
            conversion c;
            c.from = picture::yy_mm_dd;
            c.to = to;
            c.read = reading::lenient;
            c.classic_zone = eastern;
            c.rules = rules;
            const converter lenient = *converter::make(c);
            EXPECT_EQ(lenient.fixed_size(), 8u);  // the length of YY/MM/DD
            for (const char* text : texts) {
                SCOPED_TRACE(text);
                const std::optional<datelib::date_text> free =
                    datelib::convert(text, picture::yy_mm_dd, to, eastern, rules);
                const datelib::result<datelib::date_text> ours = lenient.convert(text);
                ASSERT_EQ(static_cast<bool>(ours), free.has_value());
                if (free) {
                    EXPECT_EQ(ours->view(), free->view());
                }
                const datelib::result<int32_t> t = datelib::read_time(text, picture::yy_mm_dd, eastern, rules);
                EXPECT_EQ(lenient.to_time(text).why, t.why);
                EXPECT_EQ(lenient.to_time(text).value, t.value);
            }
        }
    }
}

// Each reason, from the step that failed.
TEST(Converter, Reasons)
{
    struct row {
        const char* from;
        const char* to;
        datelib::window years;
        const char* text;
        failure why;
    };
    const row rows[] = {
        {"YYMMDD", "YYYYMMDD", {}, "", failure::blank},
        {"YYMMDD", "YYYYMMDD", {}, " \t ", failure::blank},
        {"YYMMDD", "YYYYMMDD", {}, "99-02-23", failure::not_laid_out},
        {"YYMMDD", "YYYYMMDD", {}, " 990223", failure::not_laid_out},
        {"YYMMDD", "YYYYMMDD", {}, "990229", failure::not_a_calendar_date},
        {"YYYY-MM-DD", "YYMMDD", {}, "1979-12-31", failure::outside_years},
        {"YYYY-MM-DD", "YYMMDD", {1950}, "1979-12-31", failure::none},
        {"YYYY-MM-DD", "YYYYMMDD", {}, "0000-01-01", failure::outside_years},
        {"YYMMDD", "MM/DD/YY", {}, "800101", failure::none},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.from) + " -> " + r.to + " \"" + r.text + "\"");
        EXPECT_EQ(make(r.from, r.to, reading::strict, r.years).convert(r.text).why, r.why);
    }
}

// Each call that reads and writes says which step failed, so that a
// caller words the failure for the picture at fault without reading again.
TEST(Converter, FailuresSayTheirStep)
{
    using datelib::step;
    struct row {
        const char* name;
        datelib::result<datelib::date_text> got;
        failure why;
        step at;
    };
    const converter four_to_two = make("YYYYMMDD", "YYMMDD");
    const converter two_to_four = make("YYMMDD", "YYYYMMDD", reading::lenient);
    const row rows[] = {
        {"convert, read", four_to_two.convert("19990230"), failure::not_a_calendar_date, step::read},
        {"convert, written", four_to_two.convert("19790101"), failure::outside_years, step::write},
        {"convert, lenient read", two_to_four.convert("99022300000"), failure::not_a_date_text, step::read},
        {"add, read", four_to_two.add_days("1999", 1), failure::not_laid_out, step::read},
        {"add, written", four_to_two.add_days("20791231", 1), failure::outside_years, step::write},
        {"add, far", four_to_two.add_days("20791231", INT64_MAX), failure::outside_years, step::write},
        {"from_days", four_to_two.from_days(sys_days(year(1979) / 12 / 31)), failure::outside_years, step::write},
        {"from_time, span", four_to_two.from_time(-1), failure::outside_span, step::read},
        {"from_time, written", make("YYYYMMDD", "YYMMDD", reading::strict, 1990).from_time(0), failure::outside_years,
            step::write},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.got.why, r.why);
        EXPECT_EQ(r.got.at, r.at);
    }
    const converter c = make("YYYYMMDD", "YYYYMMDD");
    EXPECT_EQ(c.to_time("19691231").why, failure::no_time_value);
    EXPECT_EQ(c.to_time("19990223").value, 919746000);
    EXPECT_EQ(c.from_time(-1).why, failure::outside_span);
    EXPECT_EQ(c.from_time(int64_t{1} << 31).why, failure::outside_span);
    EXPECT_EQ(c.from_time(919746000).value, "19990223");
    EXPECT_EQ(c.add_days("19991231", 1).value, "20000101");
    EXPECT_EQ(c.add_days("99991231", 1).why, failure::outside_years);
    EXPECT_EQ(c.add_days("19991231", INT64_MAX).why, failure::outside_years);
    EXPECT_EQ(c.add_days("19991231", INT64_MIN).why, failure::outside_years);
    EXPECT_EQ(c.diff_days("19990101", "20000101").value, 365);
    EXPECT_EQ(c.diff_days("19990101", "2000").why, failure::not_laid_out);
    EXPECT_EQ(c.from_days(sys_days(year(1999) / 2 / 23)).value, "19990223");
    EXPECT_EQ(make("YYMMDD", "YYMMDD").from_days(sys_days(year(2080) / 1 / 1)).why, failure::outside_years);
    // Day counts of any size: a failure, never an overflow.
    for (const int64_t day : {INT64_MIN, int64_t{-1} << 41, int64_t{1} << 41, INT64_MAX}) {
        EXPECT_EQ(c.from_days(sys_days(days(day))).why, failure::outside_years) << day;
        EXPECT_EQ(make("YYMMDD", "YYMMDD", reading::lenient).from_days(sys_days(days(day))).why, failure::no_time_value)
            << day;
    }
}

// What make refuses, naming no argument but saying invalid_argument.
TEST(Converter, MakeRefusesWhatIsOutsideItsRange)
{
    const auto refused = [](void (*set)(conversion&)) {
        conversion c;
        set(c);
        return converter::make(c).why == failure::invalid_argument;
    };
    EXPECT_TRUE(refused([](conversion& c) { c.two_digit_years = 0; }));
    EXPECT_TRUE(refused([](conversion& c) { c.two_digit_years = 9901; }));
    EXPECT_TRUE(refused([](conversion& c) { c.classic_zone = {86401, false}; }));
    EXPECT_TRUE(refused([](conversion& c) { c.read = static_cast<reading>(7); }));
    EXPECT_TRUE(refused([](conversion& c) {
        c.read = reading::lenient;
        c.from = *date_picture::parse("YYYY-MM-DD");
    }));
    EXPECT_TRUE(refused([](conversion& c) {
        c.read = reading::lenient;
        c.two_digit_years = 1930;
    }));
    EXPECT_TRUE(refused([](conversion& c) {
        c.read = reading::lenient;
        c.alternatives = date_picture(picture::yymmdd);
    }));
    EXPECT_FALSE(refused([](conversion& c) { c.read = reading::lenient; }));
    EXPECT_FALSE(refused([](conversion& c) { c.two_digit_years = 9900; }));
}

// A batch gives what one call a text gives, item by item, and refuses
// spans too short for its input without writing anything.
TEST(Converter, Batches)
{
    const converter c = make("MM/DD/YY", "YYYY-MM-DD");
    const std::vector<std::string_view> texts = {"02/23/99", "", "02/30/99", "12/31/79", "1/1/99"};
    std::vector<datelib::date_text> out(texts.size());
    std::vector<failure> why(texts.size(), failure::invalid_argument);
    const datelib::result<size_t> failed = c.convert(texts, out, why);
    ASSERT_TRUE(failed);
    EXPECT_EQ(*failed, 3u);
    for (size_t k = 0; k < texts.size(); ++k) {
        const datelib::result<datelib::date_text> one = c.convert(texts[k]);
        EXPECT_EQ(why[k], one.why) << k;
        if (one)
            EXPECT_EQ(out[k], one->view()) << k;
        else
            EXPECT_EQ(out[k], "") << k;  // left as it was
    }

    std::vector<sys_days> days(texts.size());
    EXPECT_EQ(*c.to_days(texts, days, why), 3u);
    EXPECT_EQ(days[0], sys_days(year(1999) / 2 / 23));
    std::vector<int32_t> times(texts.size());
    EXPECT_EQ(*c.to_time(texts, times, why), 4u);
    EXPECT_EQ(times[0], 919746000);
    EXPECT_EQ(why[3], failure::no_time_value);  // 2079: beyond the span
    std::vector<int64_t> values = {0, -1, 919746000};
    EXPECT_EQ(*c.from_time(values, out, why), 1u);
    EXPECT_EQ(out[2], "1999-02-23");
    EXPECT_EQ(why[1], failure::outside_span);
    const std::vector<sys_days> dates = {sys_days(year(2000) / 1 / 1)};
    EXPECT_EQ(*c.from_days(dates, out, why), 0u);
    EXPECT_EQ(out[0], "2000-01-01");

    std::vector<datelib::date_text> short_out(2);
    std::vector<failure> short_why(2, failure::none);
    EXPECT_EQ(c.convert(texts, short_out, why).why, failure::invalid_argument);
    EXPECT_EQ(c.convert(texts, out, short_why).why, failure::invalid_argument);
    EXPECT_EQ(short_out[0], "");
    EXPECT_EQ(*c.convert({}, short_out, short_why), 0u);
}

}  // namespace

namespace {

converter several(const char* pictures, const char* to, bool first_match = false)
{
    const std::optional<datelib::picture_list> list = datelib::picture_list::parse(pictures);
    EXPECT_TRUE(list) << pictures;
    conversion c;
    c.from = (*list)[0];
    c.alternatives = list->rest();
    c.first_match = first_match;
    c.to = *date_picture::parse(to);
    c.classic_zone = eastern;
    return *converter::make(c);
}

}  // namespace

TEST(PictureList, Grammar)
{
    struct row {
        const char* text;
        std::vector<std::string> pictures;  // empty: not a list
    };
    const row rows[] = {
        {"MM/DD/YY", {"MM/DD/YY"}},
        {"MM/DD/YY|YYYYMMDD|M/D/YYYY", {"MM/DD/YY", "YYYYMMDD", "M/D/YYYY"}},
        {"YYYY||MM||DD", {"YYYY|MM|DD"}},
        {"[YYYY||MM||DD]|YYYYMMDD", {"[YYYY|MM|DD]", "YYYYMMDD"}},
        {"YYYY-MM-DD|||YYYYMMDD", {"YYYY-MM-DD|", "YYYYMMDD"}},  // from the left: "||" then "|"
        {"", {}},
        {"|YYYYMMDD", {}},
        {"YYYYMMDD|", {}},
        {"YYYYMMDD||", {"YYYYMMDD|"}},  // one picture, a literal | at its end
        {"MM/DD/YY|YYYY", {}},
        {"YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD",
            {"YYMMDD", "YYMMDD", "YYMMDD", "YYMMDD", "YYMMDD", "YYMMDD", "YYMMDD", "YYMMDD"}},
        {"YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD|YYMMDD", {}},  // 9: more than `most`
        {"YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYMMDD|YYMMDD", {}},
    };
    for (const row& r : rows) {
        const std::optional<datelib::picture_list> list = datelib::picture_list::parse(r.text);
        if (r.pictures.empty()) {
            EXPECT_FALSE(list) << r.text;
            continue;
        }
        ASSERT_TRUE(list) << r.text;
        ASSERT_EQ(list->size(), r.pictures.size()) << r.text;
        for (size_t k = 0; k < list->size(); ++k)
            EXPECT_EQ((*list)[k].text(), r.pictures[k]) << r.text;
    }
}

// A text is read by the first picture that reads it; when a later one
// reads it as another date it is ambiguous, unless the first match
// decides; when none reads it, no picture does.
TEST(Converter, SeveralPictures)
{
    struct row {
        const char* pictures;
        const char* text;
        const char* written;  // nullptr: fails
        failure why;
        bool first_match = false;
    };
    const row rows[] = {
        {"MM/DD/YY|YYYYMMDD|M/D/YYYY", "02/23/99", "1999-02-23", failure::none},
        {"MM/DD/YY|YYYYMMDD|M/D/YYYY", "19990223", "1999-02-23", failure::none},
        {"MM/DD/YY|YYYYMMDD|M/D/YYYY", "2/3/1999", "1999-02-03", failure::none},
        {"MM/DD/YY|YYYYMMDD|M/D/YYYY", "2/3/99", nullptr, failure::no_picture},
        {"MM/DD/YY|YYYYMMDD|M/D/YYYY", "", nullptr, failure::blank},
        {"MM/DD/YY|DD/MM/YY", "02/03/99", nullptr, failure::ambiguous},
        {"MM/DD/YY|DD/MM/YY", "02/03/99", "1999-02-03", failure::none, true},
        {"MM/DD/YY|DD/MM/YY", "03/03/99", "1999-03-03", failure::none},  // the same date either way
        {"MM/DD/YY|DD/MM/YY", "13/03/99", "1999-03-13", failure::none},  // only the second reads it
        {"MM/DD/YY|DD/MM/YY", "02/30/99", nullptr, failure::no_picture},
        {"YYYYMMDD|YYYYDDMM", "19990102", nullptr, failure::ambiguous},
        {"YYYYMMDD|EXCEL", "1999022", "7373-02-17", failure::none},  // 7 digits: a day number only
        {"YYMMDD|EXCEL", "990223", nullptr, failure::ambiguous},
        {"M/D/YY|MM/DD/YY", "02/03/99", "1999-02-03", failure::none},  // both read it alike
        {"D MON YYYY|MON D, YYYY", "3 FEB 1999", "1999-02-03", failure::none},
    };
    for (const row& r : rows) {
        const converter c = several(r.pictures, "YYYY-MM-DD", r.first_match);
        const datelib::result<datelib::date_text> got = c.convert(r.text);
        EXPECT_EQ(got.why, r.why) << r.pictures << " " << r.text;
        if (r.written != nullptr && got) {
            EXPECT_EQ(got->view(), r.written) << r.pictures << " " << r.text;
        }
        EXPECT_EQ(c.to_days(r.text).why, r.why) << r.pictures << " " << r.text;
    }
}

// Where no later picture can read what the first reads, the first's fast
// path stands; where one can, every text is read by all that may.
TEST(Converter, SeveralPicturesKeepTheFastPathWhereTheyCannotMeet)
{
    EXPECT_EQ(several("MM/DD/YY|YYYYMMDD|M/D/YYYY", "YYYYMMDD").fixed_size(), 8U);
    EXPECT_EQ(several("MM/DD/YY|DD/MM/YY", "YYYYMMDD").fixed_size(), 0U);
    EXPECT_EQ(several("MM/DD/YY|DD/MM/YY", "YYYYMMDD", true).fixed_size(), 8U);
    // Every day of 1980 to 2079 in MM/DD/YY, beside YYYYMMDD and M/D/YYYY:
    // the same text as the one picture alone gives.
    const converter one = make("MM/DD/YY", "YYYY-MM-DD");
    const converter three = several("MM/DD/YY|YYYYMMDD|M/D/YYYY", "YYYY-MM-DD");
    for (sys_days d = sys_days(year(1980) / 1 / 1); d <= sys_days(year(2079) / 12 / 31); d += days(1)) {
        const datelib::date_text text = *datelib::write_date(year_month_day(d), date_picture(picture::mm_dd_yy));
        ASSERT_EQ(three.convert(text.view())->view(), one.convert(text.view())->view());
    }
}

// Times of day: carried across by convert, dropped for a target without
// one, and refused for a target with one its source lacks.
TEST(Converter, TimesOfDay)
{
    EXPECT_EQ(make("YYYY-MM-DD HH:MI:SS", "MM/DD/YY HH:MI").convert("1999-02-23 13:45:10")->view(), "02/23/99 13:45");
    EXPECT_EQ(make("YYYY-MM-DD HH:MI:SS", "YYYYMMDD").convert("1999-02-23 13:45:10")->view(), "19990223");
    EXPECT_EQ(make("YYYYMMDD HH", "YYYY-MM-DDTHH:MI:SSZ").convert("19990223 07")->view(), "1999-02-23T07:00:00Z");
    EXPECT_EQ(make("YYYY-MM-DD HH:MI", "YYYY-MM-DD HH:MI").add_days("1999-02-28 23:30", 1)->view(), "1999-03-01 23:30");
    struct row {
        const char* text;
        failure why;
    };
    const row refused[] = {
        {"1999-02-23 24:00:00", failure::not_a_calendar_date},
        {"1999-02-23 23:60:00", failure::not_a_calendar_date},
        {"1999-02-23 23:59:60", failure::not_a_calendar_date},  // no leap seconds
        {"1999-02-23 1:00:00", failure::not_laid_out},
        {"1999-02-23", failure::not_laid_out},
    };
    const converter timed = make("YYYY-MM-DD HH:MI:SS", "YYYYMMDD");
    for (const row& r : refused)
        EXPECT_EQ(timed.convert(r.text).why, r.why) << r.text;
    conversion c;
    c.from = *date_picture::parse("YYYYMMDD");
    c.to = *date_picture::parse("YYYY-MM-DD HH:MI");
    EXPECT_EQ(converter::make(c).why, failure::invalid_argument);
    for (const char* bad : {"YYYY-MM-DD MI", "YYYY-MM-DD HH:SS", "YYYY-MM-DD HH:HH", "YYYY-MM-DD HH:MI:SS:SS"})
        EXPECT_FALSE(date_picture::parse(bad)) << bad;
    // H and S stand as literals but in pairs; 64 bytes is the longest picture.
    EXPECT_TRUE(date_picture::parse("YYYY-MM-DD [H] [S]"));
    EXPECT_TRUE(date_picture::parse("YYYY-MM-DD" + std::string(54, '.')));
    EXPECT_FALSE(date_picture::parse("YYYY-MM-DD" + std::string(55, '.')));
}

// A spreadsheet's day number of digits alone is read by the compiled
// layout as the general reader reads it, into a target that compiles; a
// fraction, which is a time of day, is left to the general reader. Each
// system's first and last days, the 1900 system's 29 February 1900 (60)
// and day 0, which it has not, texts too long or not numbers, and every
// 997th day number between.
TEST(Converter, CompiledDayNumbersAgreeWithTheGeneralPath)
{
    std::vector<std::string> texts = {"0", "1", "59", "60", "61", "0000061", "2958465", "2958466", "2957003", "2957004",
        "9999999", "12345678", "", "36214.5", "36214.", ".5", "3621a", "-1", " 1", "1 "};
    for (int n = 0; n < 2958466; n += 997)
        texts.push_back(std::to_string(n));
    for (const char* from : {"EXCEL", "EXCEL1904"})
        for (const char* to : {"YYYY-MM-DD", "Dy DD-Mon-YY", "DD MONTH YYYY"}) {
            SCOPED_TRACE(std::string(from) + " -> " + to);
            const converter made = make(from, to);
            static datelib::compiled_layout layout;
            ASSERT_TRUE(datelib::compiled_layout::compile(made.settings(), layout));
            ASSERT_TRUE(layout.reads());
            // (A slot of its own: ctest runs each test in a process of its
            // own, which has not yet taken every slot.)
            ASSERT_NE(made.sized(), nullptr);
            for (const std::string& text : texts) {
                const datelib::result<datelib::date_and_time> read =
                    datelib::read_date_time(text, made.settings().from, {});
                datelib::compiled_date d;
                ASSERT_EQ(layout.read(text, d), read && text.find('.') == std::string::npos) << text;
                const datelib::result<datelib::date_text> converted = made.convert(text);
                if (!read || read->seconds != 0) {
                    ASSERT_FALSE(converted) << text;
                    continue;
                }
                const datelib::result<datelib::date_text> written =
                    datelib::write_date_time(*read, made.settings().to, {});
                ASSERT_EQ(converted.why, written.why) << text;
                if (!converted)
                    continue;
                ASSERT_EQ(converted->view(), written->view()) << text;
                if (text.find('.') == std::string::npos) {
                    ASSERT_EQ(year(d.year) / d.month / d.day, read->date) << text;
                    char out[datelib::date_picture::longest + 24];
                    const size_t n = made.sized()(text.data(), text.size(), out);
                    ASSERT_EQ(std::string_view(out, n), converted->view()) << text;
                }
            }
        }
}

// A target of a day number alone is written by the compiled layout as the
// general writer writes it: the date alone, the 1900 system's 1 March 1900
// on one behind, each system's days before its first refused. Through
// convert, the sized path and from_days, from texts of each system's
// ends and every 997th day of the calendar's years.
TEST(Converter, CompiledDayNumbersAreWrittenAsTheGeneralWriterWrites)
{
    std::vector<sys_days> dates;
    for (const year_month_day d : {year(1) / 1 / 1, year(1899) / 12 / 30, year(1899) / 12 / 31, year(1900) / 1 / 1,
             year(1900) / 2 / 28, year(1900) / 3 / 1, year(1903) / 12 / 31, year(1904) / 1 / 1, year(9999) / 12 / 31})
        dates.emplace_back(d);
    for (sys_days d = sys_days(year(1) / 1 / 1); d <= sys_days(year(9999) / 12 / 31); d += days{997})
        dates.push_back(d);
    for (const char* from : {"YYYY-MM-DD", "YYYY-MM-DD HH:MI:SS", "EXCEL1904"})
        for (const char* to : {"EXCEL", "EXCEL1904"}) {
            SCOPED_TRACE(std::string(from) + " -> " + to);
            const converter made = make(from, to);
            static datelib::compiled_layout layout;
            ASSERT_TRUE(datelib::compiled_layout::compile(made.settings(), layout));
            ASSERT_TRUE(layout.writes_sized());
            ASSERT_NE(made.sized(), nullptr);
            for (const sys_days day : dates) {
                const datelib::date_and_time at{year_month_day(day), 12 * 3600 + 34};
                const datelib::result<datelib::date_text> text = datelib::write_date_time(at, made.settings().from, {});
                if (!text)
                    continue;  // before EXCEL1904's first
                const datelib::result<datelib::date_text> written =
                    datelib::write_date_time(at, made.settings().to, {});
                const datelib::result<datelib::date_text> converted = made.convert(text->view());
                ASSERT_EQ(converted.why, written.why) << text->view();
                char out[datelib::date_picture::longest + 24];
                const size_t n = made.sized()(text->view().data(), text->view().size(), out);
                const datelib::result<datelib::date_text> from_days = made.from_days(day);
                ASSERT_EQ(from_days.why, written.why) << text->view();
                if (!written) {
                    ASSERT_EQ(n, 0U) << text->view();
                    continue;
                }
                ASSERT_EQ(converted->view(), written->view()) << text->view();
                ASSERT_EQ(std::string_view(out, n), written->view()) << text->view();
                ASSERT_EQ(from_days->view(), written->view()) << text->view();
            }
        }
}

// A day number's fraction is a time of day: written where the target has
// one, in the time value, and refused (not_a_whole_day) by every step that
// gives a date alone; with several pictures, a fraction is no reading of
// EXCEL where only a date is wanted.
TEST(Converter, DayNumbersWithAFraction)
{
    const converter timed = make("EXCEL", "YYYY-MM-DD HH:MI:SS");
    EXPECT_EQ(timed.convert("36214.5")->view(), "1999-02-23 12:00:00");
    EXPECT_EQ(timed.convert("36214.0000057870")->view(), "1999-02-23 00:00:00");    // 0.4999...: down
    EXPECT_EQ(timed.convert("36214.000005787038")->view(), "1999-02-23 00:00:01");  // 0.50000008: up
    EXPECT_EQ(timed.convert("36214")->view(), "1999-02-23 00:00:00");
    EXPECT_EQ(timed.add_days("36214.75", 1)->view(), "1999-02-24 18:00:00");
    const converter dated = make("EXCEL", "YYYY-MM-DD");
    EXPECT_EQ(dated.convert("36214.0")->view(), "1999-02-23");
    for (const char* text : {"36214.5", "36214.25"}) {
        EXPECT_EQ(dated.convert(text).why, failure::not_a_whole_day) << text;
        EXPECT_EQ(dated.to_days(text).why, failure::not_a_whole_day) << text;
        EXPECT_EQ(dated.add_days(text, 1).why, failure::not_a_whole_day) << text;
        EXPECT_EQ(dated.diff_days(text, "36214").why, failure::not_a_whole_day) << text;
    }
    // The time value of 1999-02-23 12:00 in the classic zone (EST).
    EXPECT_EQ(dated.to_time("36214.5").value, 919746000 + 12 * 3600);
    EXPECT_EQ(make("EXCEL1904", "YYYYMMDD HH:MI").convert("34752.25")->view(), "19990223 06:00");
    conversion c;
    c.from = *date_picture::parse("YYMMDD");
    c.alternatives.push_back(*date_picture::parse("EXCEL"));
    c.to = *date_picture::parse("YYYY-MM-DD");
    EXPECT_EQ(converter::make(c)->to_days("36214.5").why, failure::no_picture);
    c.to = *date_picture::parse("YYYY-MM-DD HH:MI");
    EXPECT_EQ(converter::make(c).why, failure::invalid_argument);  // YYMMDD reads no time of day
}

// In the hour the autumn change repeats, the classic zone too gives the
// instant the conversion chooses: daylight time, or the later standard time.
TEST(Converter, ARepeatedTimeIsTheInstantChosen)
{
    conversion c;
    c.from = c.to = *date_picture::parse("YYYY-MM-DD HH:MI");
    c.classic_zone = eastern;
    EXPECT_EQ(converter::make(c)->to_time("1999-10-31 01:30").value, 941347800);  // 05:30 UTC
    EXPECT_EQ(converter::make(c)->to_time("1999-10-31 02:30").value, 941355000);  // once only
    c.repeated = datelib::repeated_time::later;
    EXPECT_EQ(converter::make(c)->to_time("1999-10-31 01:30").value, 941351400);  // 06:30 UTC
    EXPECT_EQ(converter::make(c)->to_time("1999-10-31 02:30").value, 941355000);
    EXPECT_EQ(converter::make(c)->to_time("1999-10-31 00:59").value, 941345940);
}

// Every minute of the days around each daylight-saving change of 1970 to
// 2037, both ways, under both rule sets, against the local-time model:
// rule set A reads a local time by the calendar (the hour the spring change
// skips is no local time; the hour the autumn change repeats is the
// earlier, daylight time), rule set B as standard time, as it reads
// midnights.
TEST(Converter, TimesOfDayAcrossTheChanges)
{
    for (const datelib::rule_set rules : {datelib::rule_set::a, datelib::rule_set::b}) {
        conversion c;
        c.from = c.to = *date_picture::parse("YYYY-MM-DD HH:MI");
        c.classic_zone = eastern;
        c.rules = rules;
        const converter conv = *converter::make(c);
        for (int y = 1970; y <= 2037; ++y) {
            for (const unsigned month : {4U, 10U}) {
                for (unsigned day = 1; day <= (month == 4 ? 30U : 31U); ++day) {
                    const year_month_day date = year(y) / month / day;
                    const int64_t days_since = sys_days(date).time_since_epoch().count();
                    if (weekday(sys_days(date)) != Sunday)
                        continue;
                    for (int minute = 0; minute < 24 * 60; ++minute) {
                        char text[32];
                        std::snprintf(
                            text, sizeof text, "%04d-%02u-%02u %02d:%02d", y, month, day, minute / 60, minute % 60);
                        const int32_t model = datelib::local_to_time(
                            days_since, int64_t{minute} * 60, rules == datelib::rule_set::a ? -1 : 0, eastern, rules);
                        const std::optional<std::tm> back = datelib::time_to_tm(model, eastern);
                        const bool shown = back && back->tm_hour * 60 + back->tm_min == minute &&
                            static_cast<unsigned>(back->tm_mday) == day;
                        const datelib::result<int32_t> got = conv.to_time(text);
                        if (rules == datelib::rule_set::a && !shown) {
                            ASSERT_EQ(got.why, failure::not_a_local_time) << text;
                            continue;
                        }
                        ASSERT_TRUE(got) << text;
                        ASSERT_EQ(*got, model) << text;
                        // Written back: the local time of the value, which
                        // under rule set B is an hour on in summer.
                        char local[64];
                        std::snprintf(local, sizeof local, "%04d-%02d-%02d %02d:%02d", back->tm_year + 1900,
                            back->tm_mon + 1, back->tm_mday, back->tm_hour, back->tm_min);
                        ASSERT_EQ(conv.from_time(*got)->view(), local) << text;
                    }
                }
            }
        }
    }
}
