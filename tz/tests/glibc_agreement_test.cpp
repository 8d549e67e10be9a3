// Real zones against glibc, which reads the same zone files and POSIX TZ
// strings: under the same TZ value, every hour from 1970 to 2037 has the
// offset localtime_r gives, every change comes at the same second, every
// local hour and every date reads as mktime and the changes localtime_r
// shows say, and time values write as localtime_r shows them. Then the same
// for random POSIX rule strings.
#include <datelib/tz.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

using datelib::zone_rules;
using kind = zone_rules::local_kind;

// The rules on plain seconds, as the reference counts them.
struct plain_change {
    int64_t at;
    int32_t offset;
};
struct plain_instant {
    int64_t at;
    kind what;
};
int32_t offset_at(const zone_rules& z, int64_t t)
{
    return z.offset_at(std::chrono::sys_seconds(std::chrono::seconds(t)));
}
plain_instant instant_of(const zone_rules& z, int64_t local)
{
    const zone_rules::local_instant r = z.instant_of(std::chrono::local_seconds(std::chrono::seconds(local)));
    return {r.at.time_since_epoch().count(), r.what};
}
std::vector<plain_change> changes_of(const zone_rules& z)
{
    std::vector<plain_change> out;
    for (const datelib::zone_change& c : z.changes())
        out.push_back({c.at.time_since_epoch().count(), c.offset});
    return out;
}

constexpr int64_t hour = 3600;
constexpr int64_t day = 86400;
constexpr int64_t first_instant = 0;              // 1970-01-01 00:00 UTC
constexpr int64_t last_instant = 2145916800 - 1;  // 2037-12-31 23:59:59 UTC
constexpr int64_t first_day = 1;                  // 1970-01-02: its midnight has a time value everywhere
constexpr int64_t last_day = 24836;               // 2037-12-30

void use_tz(const std::string& tz)
{
    setenv("TZ", tz.c_str(), 1);
    tzset();
}

int32_t glibc_offset(int64_t t)
{
    const time_t tt = static_cast<time_t>(t);
    std::tm r{};
    localtime_r(&tt, &r);
    return static_cast<int32_t>(r.tm_gmtoff);
}

// The changes localtime_r shows: an hourly scan, each change then found to
// the second by bisection.
struct reference_zone {
    int32_t initial = 0;
    std::vector<plain_change> changes;

    // The offset of period i: before change i, after change i - 1.
    [[nodiscard]] int32_t offset_of(size_t i) const { return i == 0 ? initial : changes[i - 1].offset; }
};

reference_zone glibc_changes()
{
    reference_zone z;
    z.initial = glibc_offset(first_instant - 2 * day);
    int32_t now = z.initial;
    for (int64_t t = first_instant - 2 * day + hour; t <= last_instant + 2 * day; t += hour) {
        const int32_t o = glibc_offset(t);
        if (o == now)
            continue;
        int64_t lo = t - hour;  // offset `now`
        int64_t hi = t;         // another
        while (hi - lo > 1) {
            const int64_t mid = lo + (hi - lo) / 2;
            (glibc_offset(mid) == now ? lo : hi) = mid;
        }
        z.changes.push_back({hi, glibc_offset(hi)});
        now = z.changes.back().offset;
        if (now != o) {  // two changes within the hour
            z.changes.push_back({t, o});
            now = o;
        }
    }
    return z;
}

// What local time `local` is on the reference's clock: the earliest instant
// that shows it and whether another does, or the change that skips it.
plain_instant expected_instant(const reference_zone& z, int64_t local)
{
    const size_t n = z.changes.size();
    size_t i = static_cast<size_t>(std::upper_bound(z.changes.begin(), z.changes.end(), local - 2 * day,
                                       [](int64_t v, const plain_change& c) { return v < c.at; }) -
        z.changes.begin());
    plain_instant found{0, kind::skipped};
    int valid = 0;
    int64_t gap = 0;
    for (; i <= n; ++i) {
        const int64_t begin = i == 0 ? INT64_MIN : z.changes[i - 1].at;
        const int64_t end = i == n ? INT64_MAX : z.changes[i].at;
        if (begin > local + 2 * day)
            break;
        const int64_t at = local - z.offset_of(i);
        if (at >= begin && at < end) {
            if (valid++ == 0)
                found = {at, kind::unique};
        } else if (at >= end && local - z.offset_of(i + 1) < end) {
            gap = end;
        }
    }
    if (valid == 0)
        return {gap, kind::skipped};
    if (valid > 1)
        found.what = kind::repeated;
    return found;
}

// mktime of a local time, daylight saving left to it.
int64_t glibc_mktime(int64_t local)
{
    const time_t as_utc = static_cast<time_t>(local);
    std::tm r{};
    gmtime_r(&as_utc, &r);
    r.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&r));
}

std::string glibc_text(int64_t t)
{
    const time_t tt = static_cast<time_t>(t);
    std::tm r{};
    localtime_r(&tt, &r);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &r);
    return text;
}

std::string day_text(int64_t d)
{
    const std::chrono::year_month_day ymd{std::chrono::sys_days(std::chrono::days(d))};
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
        static_cast<unsigned>(ymd.day()));
    return text;
}

datelib::converter converter_for(const datelib::chosen_zone& z, const char* from, const char* to)
{
    datelib::conversion c;
    c.from = *datelib::date_picture::parse(from);
    c.to = *datelib::date_picture::parse(to);
    z.apply_to(c);
    return *datelib::converter::make(c);
}

// The zones, chosen for their traps.
const char* const zones[] = {
    "America/New_York",     // the US rules of 1967, 1974-75, 1987 and 2007
    "Europe/Paris",         // EU rules since 1996
    "Europe/London",        // British Standard Time, 1968-71
    "Europe/Dublin",        // daylight saving below standard time in the files
    "Europe/Moscow",        // standard offset changed in 1991, 2011 and 2014
    "Asia/Kolkata",         // +05:30
    "Asia/Kathmandu",       // +05:30, then +05:45 from 1986
    "Asia/Tehran",          // +03:30, changes at midnight
    "Asia/Pyongyang",       // +09:00, +08:30 2015-18
    "Australia/Lord_Howe",  // half an hour of daylight saving
    "Australia/Adelaide",   // +09:30, southern hemisphere
    "Australia/Sydney",     // southern hemisphere
    "Pacific/Chatham",      // +12:45
    "Pacific/Apia",         // crossed the date line at the end of 2011
    "Pacific/Kiritimati",   // -10:40, then -10:00, then +14:00 in 1995
    "America/St_Johns",     // -03:30, two hours of daylight saving in 1988
    "America/Sao_Paulo",    // changes at midnight, until 2019
    "America/Santiago",     // southern hemisphere, changes at midnight
    "America/Havana",       // changes at midnight
    "Africa/Casablanca",    // Ramadan; daylight saving below standard since 2018
    "Antarctica/Troll",     // two hours of daylight saving (from 2005)
    "Etc/UTC",
};

class glibc_zone : public testing::TestWithParam<const char*> { };

TEST_P(glibc_zone, agrees_every_hour_change_local_hour_and_day)
{
    const std::string name = GetParam();
    const datelib::chosen_zone z = datelib::choose_zone(name, datelib::rule_set::a);
    ASSERT_EQ(z.source, datelib::zone_source::zone_file) << z.problem;
    use_tz(name);
    const reference_zone ref = glibc_changes();
    const zone_rules& ours = z.rules;

    // Every hour, and the same changes to the second.
    for (int64_t t = first_instant; t <= last_instant; t += hour)
        ASSERT_EQ(offset_at(ours, t), glibc_offset(t)) << name << " at " << t;
    std::vector<plain_change> mine;
    for (const plain_change& c : changes_of(ours))
        if (c.at > first_instant - 2 * day && c.at <= last_instant + 2 * day)
            mine.push_back(c);
    ASSERT_EQ(mine.size(), ref.changes.size()) << name;
    for (size_t k = 0; k < mine.size(); ++k) {
        EXPECT_EQ(mine[k].at, ref.changes[k].at) << name << " change " << k;
        EXPECT_EQ(mine[k].offset, ref.changes[k].offset) << name << " change " << k;
    }

    // Time values written as local times: every 7th hour and each side of
    // every change.
    const datelib::converter timed = converter_for(z, "YYYY-MM-DD HH:MI:SS", "YYYY-MM-DD HH:MI:SS");
    const auto written = [&](int64_t t) {
        ASSERT_EQ(timed.from_time(t).value.view(), glibc_text(t)) << name << " at " << t;
    };
    for (int64_t t = first_instant; t <= last_instant; t += 7 * hour)
        written(t);
    for (const plain_change& c : ref.changes)
        if (c.at > first_instant && c.at < last_instant) {
            written(c.at - 1);
            written(c.at);
        }

    // Every local hour and half hour: unique ones as mktime gives them, the
    // earlier of a repeated one, the change that skips a skipped one; and
    // the converter's reading of the same as a text.
    int checked_mktime = 0;
    for (int64_t local = first_day * day; local < (last_day + 1) * day; local += hour / 2) {
        const plain_instant want = expected_instant(ref, local);
        const plain_instant got = instant_of(ours, local);
        ASSERT_EQ(got.what, want.what) << name << " local " << local;
        ASSERT_EQ(got.at, want.at) << name << " local " << local;
        if (want.what == kind::unique && (local / (hour / 2)) % 11 == 0) {
            ASSERT_EQ(glibc_mktime(local), want.at) << name << " local " << local;
            ++checked_mktime;
        }
    }
    EXPECT_GT(checked_mktime, 50000);

    // Every date: the first instant of its day, as mktime gives it, also
    // where a change skips midnight.
    const datelib::converter dates = converter_for(z, "YYYYMMDD", "YYYYMMDD");
    for (int64_t d = first_day; d <= last_day; ++d) {
        const int64_t midnight = d * day;
        const plain_instant want = expected_instant(ref, midnight);
        const datelib::result<int32_t> got = dates.to_time(day_text(d));
        ASSERT_TRUE(got) << name << " " << day_text(d);
        ASSERT_EQ(*got, want.at) << name << " " << day_text(d);
        if (want.what != kind::repeated) {
            ASSERT_EQ(*got, glibc_mktime(midnight)) << name << " " << day_text(d);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    zones, glibc_zone, testing::ValuesIn(zones), [](const testing::TestParamInfo<const char*>& info) {
        std::string n = info.param;
        std::replace(n.begin(), n.end(), '/', '_');
        return n;
    });

// Random valid POSIX strings: a name, an offset with minutes and seconds
// now and then, angle-bracketed names, each kind of rule, times of change
// from -167 to 167 hours.
class posix_strings {
public:
    explicit posix_strings(uint32_t seed)
        : random_(seed)
    {
    }

    std::string next()
    {
        std::string s = name() + clock(24);
        if (pick(5) == 0)
            return s;
        s += name();
        if (pick(2) == 0)
            s += clock(24);
        s += "," + rule() + "," + rule();
        return s;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

    std::string name()
    {
        if (pick(4) == 0)
            return "<" + std::string(pick(2) ? "+" : "-") + two(pick(15)) + (pick(2) ? two(pick(60)) : "") + ">";
        std::string n;
        for (int k = 3 + pick(3); k > 0; --k)
            n += static_cast<char>((pick(2) ? 'A' : 'a') + pick(26));
        return n;
    }
    std::string clock(int most_hours)
    {
        std::string c;
        const int sign = pick(3);
        c += sign == 0 ? "" : (sign == 1 ? "+" : "-");
        c += std::to_string(pick(most_hours + 1));
        if (pick(3) == 0) {
            c += ":" + two(pick(60));
            if (pick(2) == 0)
                c += ":" + two(pick(60));
        }
        return c;
    }
    std::string rule()
    {
        std::string r;
        switch (pick(3)) {
        case 0:
            r = "J" + std::to_string(1 + pick(365));
            break;
        case 1:
            r = std::to_string(pick(366));
            break;
        default:
            r = "M" + std::to_string(1 + pick(12)) + "." + std::to_string(1 + pick(5)) + "." + std::to_string(pick(7));
        }
        if (pick(5) < 3)
            r += "/" + clock(167);
        return r;
    }

    std::mt19937 random_;
};

TEST(glibc_posix, random_rule_strings_agree)
{
    posix_strings strings(20261224);
    std::mt19937_64 instants(7);
    std::uniform_int_distribution<int64_t> in_span(first_instant, last_instant);
    int compared = 0;
    while (compared < 10000) {
        const std::string s = strings.next();
        const datelib::chosen_zone z = datelib::choose_zone(s, datelib::rule_set::a);
        if (z.source == datelib::zone_source::classic)
            continue;  // "abc5": the classic grammar's
        ASSERT_EQ(z.source, datelib::zone_source::posix) << s << ": " << z.problem;
        use_tz(s);
        const auto same = [&](int64_t t) { ASSERT_EQ(offset_at(z.rules, t), glibc_offset(t)) << s << " at " << t; };
        for (const plain_change& c : changes_of(z.rules))
            if (c.at > first_instant && c.at <= last_instant) {
                same(c.at - 1);
                same(c.at);
            }
        for (int k = 0; k < 400; ++k)
            same(in_span(instants));
        // The first and last days of the span, where the years either side
        // are read by glibc's own reckoning (1969 by 1970's base).
        for (int64_t t = first_instant - 2 * day; t <= first_instant + 2 * day; t += hour / 2) {
            same(t);
            same(last_instant - t);
        }
        // Some local times, as mktime reads those on the clock once.
        for (int k = 0; k < 20; ++k) {
            const int64_t local = in_span(instants);
            const plain_instant r = instant_of(z.rules, local);
            if (r.what == kind::unique) {
                ASSERT_EQ(r.at, glibc_mktime(local)) << s << " local " << local;
            }
        }
        ++compared;
    }
}

}  // namespace
