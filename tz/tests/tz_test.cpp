// Real zones: the table and its lookups, which TZ text means what, the
// POSIX grammar's refusals, zone files found and refused, and the
// converter's readings in a zone of real rules.
#include <datelib/tz.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "posix_tz.h"

namespace {

using datelib::choose_zone;
using datelib::chosen_zone;
using datelib::failure;
using datelib::zone_change;
using datelib::zone_rules;
using datelib::zone_source;
using kind = zone_rules::local_kind;
using std::chrono::local_seconds;
using std::chrono::seconds;
using std::chrono::sys_seconds;

constexpr sys_seconds instant(int64_t t) { return sys_seconds(seconds(t)); }
constexpr local_seconds local(int64_t t) { return local_seconds(seconds(t)); }

// One hour east, then two from 1000 (a gap of an hour of local time,
// 4600-8199), then one again from 20000 (local 23600-27199 twice).
zone_rules fixture()
{
    const zone_change changes[] = {{instant(1000), 7200}, {instant(20000), 3600}};
    return *zone_rules::make(3600, changes);
}

TEST(zone_rules, offsets_and_local_times_of_each_kind)
{
    const zone_rules z = fixture();
    struct {
        int64_t t;
        int32_t offset;
    } const offsets[] = {{-1000000, 3600}, {999, 3600}, {1000, 7200}, {19999, 7200}, {20000, 3600}, {1 << 30, 3600}};
    for (const auto& row : offsets)
        EXPECT_EQ(z.offset_at(instant(row.t)), row.offset) << row.t;
    struct {
        int64_t local;
        kind what;
        int64_t at;
        int64_t later;
    } const locals[] = {
        {4599, kind::unique, 999, 999},         // the last second before the gap
        {4600, kind::skipped, 1000, 1000},      // the gap's first second
        {8199, kind::skipped, 1000, 1000},      // its last
        {8200, kind::unique, 1000, 1000},       // the change itself
        {23599, kind::unique, 16399, 16399},    // before the repeated hour
        {23600, kind::repeated, 16400, 20000},  // the earlier of two, and the later
        {27199, kind::repeated, 19999, 23599},
        {27200, kind::unique, 23600, 23600},
    };
    for (const auto& row : locals) {
        const zone_rules::local_instant r = z.instant_of(local(row.local));
        EXPECT_EQ(r.what, row.what) << row.local;
        EXPECT_EQ(r.at, instant(row.at)) << row.local;
        EXPECT_EQ(r.later, instant(row.later)) << row.local;
    }
    // Far from every change, and at the ends of 64 bits.
    EXPECT_EQ(z.instant_of(local(int64_t{1} << 40)).at, instant((int64_t{1} << 40) - 3600));
    EXPECT_EQ(z.instant_of(local(INT64_MAX)).what, kind::unique);
    EXPECT_EQ(z.instant_of(local(INT64_MIN)).what, kind::unique);
}

TEST(zone_rules, refuses_tables_it_cannot_hold)
{
    const zone_change out_of_order[] = {{instant(100), 0}, {instant(100), 3600}};
    const zone_change too_wide[] = {{instant(100), zone_rules::widest_offset + 1}};
    const std::vector<zone_change> too_many(zone_rules::most_changes + 1, zone_change{instant(0), 0});
    EXPECT_EQ(zone_rules::make(0, out_of_order).why, failure::invalid_argument);
    EXPECT_EQ(zone_rules::make(0, too_wide).why, failure::invalid_argument);
    EXPECT_EQ(zone_rules::make(-zone_rules::widest_offset - 1, {}).why, failure::invalid_argument);
    EXPECT_EQ(zone_rules::make(0, too_many).why, failure::invalid_argument);
    EXPECT_TRUE(zone_rules::make(zone_rules::widest_offset, {}));
    EXPECT_TRUE(zone_rules().empty());
}

TEST(choose_zone, each_text_means_one_kind_of_zone)
{
    struct {
        const char* text;
        zone_source source;
    } const rows[] = {
        {"EST5EDT", zone_source::classic},  // the classic grammar keeps its meaning
        {"PST8PDT", zone_source::classic}, {"UTC", zone_source::classic}, {"JST-9", zone_source::classic},
        {"GMT", zone_source::classic}, {"XYZ", zone_source::classic},      // three letters alone: UTC...
        {"HST", zone_source::zone_file}, {"CET", zone_source::zone_file},  // ... but where a zone file has the name
        {"EST", zone_source::zone_file}, {"PRC", zone_source::zone_file},
        {"CET-1CEST", zone_source::posix},  // four letters: no classic name
        {"EST5EDT,M3.2.0,M11.1.0", zone_source::posix}, {"CET-1CEST,M3.5.0,M10.5.0/3", zone_source::posix},
        {"<+0530>-5:30", zone_source::posix}, {"IST-5:30", zone_source::posix},
        {"NZST-12NZDT,M9.5.0,M4.1.0/3", zone_source::posix}, {"America/New_York", zone_source::zone_file},
        {":Asia/Kolkata", zone_source::zone_file}, {"Etc/UTC", zone_source::zone_file},
        {"Europe/Paris", zone_source::zone_file}, {"", zone_source::none}, {"Mars/Olympus_Mons", zone_source::none},
        {"../../../etc/passwd", zone_source::none},  // no name may leave the zone directory
        {"/usr/share/zoneinfo/Europe/Paris", zone_source::none},
        {":EST5EDT,M3.2.0,M11.1.0", zone_source::none},  // ':' asks for a file
        {"Europe", zone_source::none},                   // a directory
        {"right/Europe/Paris", zone_source::none},       // leap seconds counted
    };
    for (const auto& row : rows) {
        const chosen_zone z = choose_zone(row.text, datelib::rule_set::a);
        EXPECT_EQ(z.source, row.source) << "'" << row.text << "': " << z.problem;
        EXPECT_EQ(z.understood(), z.problem.empty()) << row.text;
        if (!z.understood()) {
            EXPECT_EQ(z.classic, datelib::default_zone(datelib::rule_set::a)) << row.text;
        }
    }
    EXPECT_EQ(
        choose_zone("Mars/Olympus_Mons", datelib::rule_set::b).classic, datelib::default_zone(datelib::rule_set::b));
    EXPECT_EQ(choose_zone("Mars/Olympus_Mons", datelib::rule_set::a).problem,
        "not a POSIX rule string (the offset: hours 0-24 expected), no zone file of that name in " +
            datelib::zone_directory());
}

TEST(posix_tz, reads_every_part_of_the_grammar)
{
    using form = datelib::tz::posix_rule::form;
    const datelib::tz::posix_reading r =
        datelib::tz::read_posix_tz("<+0530>-5:30:15<X+1>+4:00,J60/-1:30,300/167:59:59");
    ASSERT_EQ(r.problem, "");
    EXPECT_EQ(r.tz.standard_name, "+0530");
    EXPECT_EQ(r.tz.daylight_name, "X+1");
    EXPECT_EQ(r.tz.standard_west, -(5 * 3600 + 30 * 60 + 15));
    EXPECT_EQ(r.tz.daylight_west, 4 * 3600);
    EXPECT_EQ(r.tz.start.how, form::julian);
    EXPECT_EQ(r.tz.start.day, 60);
    EXPECT_EQ(r.tz.start.time, -(3600 + 1800));
    EXPECT_EQ(r.tz.end.how, form::zero_based);
    EXPECT_EQ(r.tz.end.time, 167 * 3600 + 59 * 60 + 59);
    // A daylight name alone: an hour east, on the US rules.
    const datelib::tz::posix_reading us = datelib::tz::read_posix_tz("AAA3:30BBB");
    ASSERT_EQ(us.problem, "");
    EXPECT_EQ(us.tz.daylight_west, 3600 / 2 * 5);
    EXPECT_EQ(us.tz.start.month, 3);
    EXPECT_EQ(us.tz.end.month, 11);
}

TEST(posix_tz, refuses_each_malformed_part)
{
    const char* const texts[] = {
        "AB5",                         // a name of two letters
        "<AB>5",                       // in brackets too
        "<ABC5",                       // no closing bracket
        "ABC",                         // no offset
        "ABC25",                       // hours past 24
        "ABC123",                      // three digits of hours
        "ABC5:60",                     // minutes past 59
        "ABC5:30:60",                  // seconds
        "ABC5DEF,M3.2.0",              // one rule
        "ABC5DEF,M13.2.0,M11.1.0",     // month 13
        "ABC5DEF,M3.6.0,M11.1.0",      // week 6
        "ABC5DEF,M3.2.7,M11.1.0",      // weekday 7
        "ABC5DEF,J0,J100",             // J counts from 1
        "ABC5DEF,J366,J100",           // to 365
        "ABC5DEF,366,100",             // n to 365
        "ABC5DEF,M3.2.0/168,M11.1.0",  // a change past 167 hours
        "ABC5DEF,M3.2.0,M11.1.0x",     // something after the rules
        "ABC5DEF4x",                   // after the daylight offset
        "ABC99999999999999999999",     // a huge number
        "ABC5DEF,M3.2.0/99999999999999999999,M11.1.0",
        "ABC5DEF,,",
        "",
    };
    for (const char* text : texts)
        EXPECT_NE(datelib::tz::read_posix_tz(text).problem, "") << text;
}

// A TZif file of version 2 with one type (+01:00, "CET"), no changes, and
// `footer`.
std::string footer_only(const std::string& footer)
{
    std::string block = std::string("TZif2") + std::string(15, '\0');
    const unsigned char counts[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 4};
    block.append(reinterpret_cast<const char*>(counts), sizeof counts);
    block += std::string("\0\0\x0e\x10\0\0", 6) + std::string("CET\0", 4);
    return block + block + "\n" + footer + "\n";
}

// A zone directory of the test's own, as TZDIR names it.
class zone_directory_test : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("datelib-tzdir-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_ / "Test");
        std::filesystem::copy_file("/usr/share/zoneinfo/America/Sao_Paulo", dir_ / "Test/Brazil");
        std::ifstream whole("/usr/share/zoneinfo/America/Sao_Paulo", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
        std::ofstream(dir_ / "Test/Truncated", std::ios::binary) << bytes.substr(0, 60);
        std::ofstream(dir_ / "Test/Text") << "not a zone file\n";
        // A header that counts 2^32 - 1 changes, and nothing after it.
        std::string absurd = bytes.substr(0, 44);
        absurd.replace(32, 4, "\xff\xff\xff\xff");
        std::ofstream(dir_ / "Test/Absurd", std::ios::binary) << absurd;
        // Version 2 with no changes: its footer is the whole zone.
        std::ofstream(dir_ / "Test/Footer", std::ios::binary) << footer_only("CET-1CEST,M3.5.0,M10.5.0/3");
        std::ofstream(dir_ / "Test/BadFooter", std::ios::binary) << footer_only("\xff\xfe\x1b[31m");
        setenv("TZDIR", dir_.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("TZDIR");
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(zone_directory_test, names_are_looked_up_under_tzdir_and_damaged_files_fail)
{
    EXPECT_EQ(datelib::zone_directory(), dir_.string());
    EXPECT_EQ(choose_zone("Test/Brazil", datelib::rule_set::a).source, zone_source::zone_file);
    EXPECT_EQ(choose_zone("America/New_York", datelib::rule_set::a).source, zone_source::none);
    const chosen_zone footer = choose_zone("Test/Footer", datelib::rule_set::a);
    ASSERT_EQ(footer.source, zone_source::zone_file) << footer.problem;
    EXPECT_EQ(footer.rules, choose_zone("CET-1CEST,M3.5.0,M10.5.0/3", datelib::rule_set::a).rules);
    for (const char* damaged : {"Test/Truncated", "Test/Text", "Test/Absurd", "Test/BadFooter"}) {
        const chosen_zone z = choose_zone(damaged, datelib::rule_set::a);
        EXPECT_EQ(z.source, zone_source::none) << damaged;
        EXPECT_NE(z.problem.find("is damaged or not a zone file"), std::string::npos) << z.problem;
    }
}

datelib::converter converter_in(
    const char* tz, const char* from, const char* to, datelib::reading read = datelib::reading::strict)
{
    datelib::conversion c;
    c.from = *datelib::date_picture::parse(from);
    c.to = *datelib::date_picture::parse(to);
    c.read = read;
    choose_zone(tz, c.rules).apply_to(c);
    const datelib::result<datelib::converter> made = datelib::converter::make(c);
    EXPECT_TRUE(made) << tz;
    return *made;
}

TEST(converter_in_real_zones, reads_dates_and_times_of_day_by_their_kind)
{
    struct {
        const char* tz;
        const char* picture;
        const char* text;
        int64_t time;  // -1: fails
        failure why;
    } const rows[] = {
        // A date is the first instant of its day: 01:00 -02 where the change skips midnight.
        {"America/Sao_Paulo", "YYYYMMDD", "20181104", 1541300400, failure::none},
        {"America/Sao_Paulo", "YYYYMMDD HH:MI", "20181104 00:30", -1, failure::not_a_local_time},
        {"America/Sao_Paulo", "YYYYMMDD HH:MI", "20181104 01:00", 1541300400, failure::none},
        // Repeated: the earlier, daylight time.
        {"America/Sao_Paulo", "YYYYMMDD HH:MI", "20190216 23:30", 1550367000, failure::none},
        {"America/New_York", "YYYYMMDD HH:MI", "20241103 01:30", 1730611800, failure::none},
        {"America/New_York", "YYYYMMDD HH:MI", "20240310 02:30", -1, failure::not_a_local_time},
        {"America/New_York", "YYYYMMDD", "20240310", 1710046800, failure::none},
        {"Europe/Dublin", "YYYYMMDD", "20240701", 1719788400, failure::none},
        {"<+0530>-5:30", "YYYYMMDD", "19700101", -1, failure::no_time_value},       // before 1970 in UTC
        {"Pacific/Kiritimati", "YYYYMMDD", "20380118", 2147335200, failure::none},  // +14:00
        {"Pacific/Kiritimati", "YYYYMMDD", "20380120", -1, failure::no_time_value},
        // The classic grammar keeps its rules: 1999-02-23 00:00 EST.
        {"EST5EDT", "YYYYMMDD", "19990223", 919746000, failure::none},
        // Three letters that name a zone file are that zone, as glibc has it.
        {"HST", "YYYYMMDD", "19990223", 919764000, failure::none},
        {"CET", "YYYYMMDD", "19990723", 932680800, failure::none},
        // A POSIX string's 1969 is read by 1970's reckoning, as glibc's: no
        // change at 0, so 1970-01-01 starts before the span.
        {"UFQJ16<-0330>-18:00,J2/-167,M7.1.4/0:30", "YYYYMMDD", "19700101", -1, failure::no_time_value},
    };
    for (const auto& row : rows) {
        const datelib::result<int32_t> t = converter_in(row.tz, row.picture, row.picture).to_time(row.text);
        EXPECT_EQ(t.why, row.why) << row.tz << " " << row.text;
        if (row.time >= 0) {
            EXPECT_EQ(t.value, row.time) << row.tz << " " << row.text;
        }
    }
}

// Where a change repeats a time of day, the conversion chooses which of
// its two instants it is; a time on the clock once is the same either way.
TEST(converter_in_real_zones, a_repeated_time_is_the_instant_chosen)
{
    struct {
        const char* tz;
        const char* text;
        int64_t earlier;
        int64_t later;
    } const rows[] = {
        {"America/New_York", "20241103 01:30", 1730611800, 1730615400},   // EDT, then EST
        {"America/Sao_Paulo", "20190216 23:30", 1550367000, 1550370600},  // -02, then -03
        {"America/New_York", "20241103 03:30", 1730622600, 1730622600},
    };
    for (const auto& row : rows) {
        datelib::conversion c;
        c.from = c.to = *datelib::date_picture::parse("YYYYMMDD HH:MI");
        choose_zone(row.tz, c.rules).apply_to(c);
        EXPECT_EQ(datelib::converter::make(c)->to_time(row.text).value, row.earlier) << row.tz << " " << row.text;
        c.repeated = datelib::repeated_time::later;
        EXPECT_EQ(datelib::converter::make(c)->to_time(row.text).value, row.later) << row.tz << " " << row.text;
    }
}

TEST(converter_in_real_zones, writes_and_reads_leniently_in_the_zone)
{
    const datelib::converter timed = converter_in("Australia/Lord_Howe", "YYYY-MM-DD HH:MI:SS", "YYYY-MM-DD HH:MI:SS");
    EXPECT_EQ(timed.from_time(1704067200).value, "2024-01-01 11:00:00");  // +11:00, half an hour of daylight saving
    EXPECT_EQ(timed.from_time(1719792000).value, "2024-07-01 10:30:00");  // +10:30
    const datelib::converter lenient = converter_in("Asia/Kolkata", "YY/MM/DD", "YYYYMMDD", datelib::reading::lenient);
    EXPECT_EQ(lenient.to_time("99/02/23").value, 919708200);  // 1999-02-23 00:00 +05:30
    EXPECT_EQ(lenient.from_time(919708199).value, "19990222");
    EXPECT_EQ(lenient.from_time(919708200).value, "19990223");
}

}  // namespace
