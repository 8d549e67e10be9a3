// POSIX TZ rule strings, read by their grammar and turned into a table of
// changes the way glibc's localtime applies them.
//
//   tz       = std offset [ dst [ offset ] [ "," rule "," rule ] ]
//   std, dst = alpha alpha alpha { alpha }
//            | "<" char char char { char } ">"     char: alnum, "+" or "-"
//   offset   = [ "+" | "-" ] hh [ ":" mm [ ":" ss ] ]   hh 0-24: west of UTC
//   rule     = date [ "/" time ]
//   date     = "J" n (1-365) | n (0-365) | "M" m (1-12) "." w (1-5) "." d (0-6)
//   time     = [ "+" | "-" ] hhh [ ":" mm [ ":" ss ] ]  hhh 0-167
//
// mm and ss are 0-59, each number at most as many digits as its largest
// value has; nothing may follow. A daylight name without rules takes the
// US rules, M3.2.0,M11.1.0; a daylight name without an offset is an hour
// east of standard time.
#include "posix_tz.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace datelib::tz {

namespace {

bool is_alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A reader over the text: each step takes what it reads off the front, or
// fails with the problem it names.
class reader {
public:
    explicit reader(std::string_view text)
        : rest_(text)
    {
    }

    [[nodiscard]] bool done() const { return rest_.empty(); }
    [[nodiscard]] bool next_is(char c) const { return !rest_.empty() && rest_.front() == c; }
    bool take(char c)
    {
        if (!next_is(c))
            return false;
        rest_.remove_prefix(1);
        return true;
    }

    // name = alpha{3,} | "<" char{3,} ">"
    bool name(std::string& out, const char* what)
    {
        size_t n = 0;
        if (take('<')) {
            while (n < rest_.size() && (is_alpha(rest_[n]) || is_digit(rest_[n]) || rest_[n] == '+' || rest_[n] == '-'))
                ++n;
            if (n < 3 || n == rest_.size() || rest_[n] != '>')
                return fail(std::string("a ") + what + " name in <> of 3 or more letters, digits, + or - expected");
            out.assign(rest_.substr(0, n));
            rest_.remove_prefix(n + 1);
            return true;
        }
        while (n < rest_.size() && is_alpha(rest_[n]))
            ++n;
        if (n < 3)
            return fail(std::string("a ") + what + " name of 3 or more letters expected");
        out.assign(rest_.substr(0, n));
        rest_.remove_prefix(n);
        return true;
    }

    // [ "+" | "-" ] h [ ":" mm [ ":" ss ] ], the hours at most most_hours
    // (of at most hour_digits digits): seconds, signed.
    bool clock(int32_t& out, int most_hours, size_t hour_digits, const char* what)
    {
        const bool negative = next_is('-');
        if (next_is('-') || next_is('+'))
            rest_.remove_prefix(1);
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
        if (!number(hours, hour_digits) || hours > most_hours)
            return fail(std::string(what) + ": hours 0-" + std::to_string(most_hours) + " expected");
        if (take(':') && (!number(minutes, 2) || minutes > 59 || (take(':') && (!number(seconds, 2) || seconds > 59))))
            return fail(std::string(what) + ": minutes and seconds 00-59 expected");
        const int32_t value = hours * 3600 + minutes * 60 + seconds;  // [0, 167:59:59]
        out = negative ? -value : value;
        return true;
    }

    // rule = date [ "/" time ]
    bool rule(posix_rule& out)
    {
        if (take('J')) {
            out.how = posix_rule::form::julian;
            if (!number(out.day, 3) || out.day < 1 || out.day > 365)
                return fail("a day J1-J365 expected");
        } else if (take('M')) {
            out.how = posix_rule::form::month_week_day;
            if (!number(out.month, 2) || out.month < 1 || out.month > 12 || !take('.') || !number(out.week, 1) ||
                out.week < 1 || out.week > 5 || !take('.') || !number(out.weekday, 1) || out.weekday > 6)
                return fail("a day Mm.w.d expected (month 1-12, week 1-5, weekday 0-6)");
        } else {
            out.how = posix_rule::form::zero_based;
            if (!number(out.day, 3) || out.day > 365)
                return fail("a rule Jn, n or Mm.w.d expected");
        }
        if (take('/'))
            return clock(out.time, 167, 3, "the time of a change");
        return true;
    }

    bool fail(std::string problem)
    {
        if (problem_.empty())
            problem_ = std::move(problem);
        return false;
    }
    [[nodiscard]] const std::string& problem() const { return problem_; }

private:
    // One to `most` digits.
    bool number(int& out, size_t most)
    {
        size_t n = 0;
        out = 0;
        while (n < most && n < rest_.size() && is_digit(rest_[n]))
            out = out * 10 + (rest_[n++] - '0');  // at most 3 digits: [0, 999]
        rest_.remove_prefix(n);
        return n > 0;
    }

    std::string_view rest_;
    std::string problem_;
};

}  // namespace

posix_reading read_posix_tz(std::string_view text)
{
    posix_reading r;
    posix_tz& tz = r.tz;
    reader in(text);
    const auto failed = [&] {
        r.problem = in.problem();
        return r;
    };
    int32_t west = 0;
    if (!in.name(tz.standard_name, "standard") || !in.clock(west, 24, 2, "the offset"))
        return failed();
    tz.standard_west = west;
    tz.daylight_west = west;
    if (in.done())
        return r;
    if (!in.name(tz.daylight_name, "daylight"))
        return failed();
    tz.daylight_west = west - 3600;
    if (!in.done() && !in.next_is(',') && !in.clock(tz.daylight_west, 24, 2, "the daylight offset"))
        return failed();
    tz.start = {posix_rule::form::month_week_day, 0, 3, 2, 0, 2 * 3600};
    tz.end = {posix_rule::form::month_week_day, 0, 11, 1, 0, 2 * 3600};
    if (in.done())
        return r;
    if (!in.take(',') || !in.rule(tz.start) || !in.take(',') || !in.rule(tz.end)) {
        in.fail("two rules after ',' expected");
        return failed();
    }
    if (!in.done()) {
        in.fail("nothing expected after the rules");
        return failed();
    }
    return r;
}

namespace {

constexpr int64_t day_seconds = 86400;

// The day count (from 1970-01-01) of a date.
int64_t days_from_civil(int64_t year, int month, int day) noexcept
{
    using namespace std::chrono;
    return sys_days(std::chrono::year(static_cast<int>(year)) / month / day).time_since_epoch().count();
}

// The day (from 1970-01-01) a rule names in `year`, as glibc counts it:
// its day within `year` (by that year's calendar), counted from the year's
// first day, but for every year up to 1970 from 1970-01-01 (glibc's base
// for those years), so that 1969 takes 1970's instants of change, shifted
// by its own calendar, and no change falls at 0 that glibc does not make.
int64_t day_of(const posix_rule& rule, int64_t year) noexcept
{
    const int64_t january1 = days_from_civil(year, 1, 1);
    const int64_t base = year > 1970 ? january1 : 0;
    const bool leap = is_leap(year);
    switch (rule.how) {
    case posix_rule::form::julian:
        return base + rule.day - 1 + (leap && rule.day >= 60 ? 1 : 0);
    case posix_rule::form::zero_based:
        return base + rule.day;
    case posix_rule::form::month_week_day:
        break;
    }
    const int64_t first = days_from_civil(year, rule.month, 1);
    const auto weekday = static_cast<int>(
        std::chrono::weekday(std::chrono::sys_days(std::chrono::days(first))).c_encoding());  // 0 Sunday
    int d = rule.weekday - weekday;                                                           // [-6, 6]
    if (d < 0)
        d += 7;
    // Week 5 is the last: each further week while it stays in the month.
    using std::chrono::last;
    const auto length =
        static_cast<int>(static_cast<unsigned>((std::chrono::year(static_cast<int>(year)) / rule.month / last).day()));
    for (int w = 1; w < rule.week && d + 7 < length; ++w)
        d += 7;
    return base + (first - january1) + d;
}

}  // namespace

zone_rules rules_of(const posix_tz& tz) noexcept
{
    const auto offset = [&](bool daylight) { return -(daylight ? tz.daylight_west : tz.standard_west); };
    if (tz.daylight_name.empty())
        return *zone_rules::make(offset(false), {});
    // The UTC years of time values and a year either side.
    constexpr int64_t first_year = 1969;
    constexpr int64_t last_year = 2038;
    std::array<zone_change, 3 * (last_year - first_year + 1)> changes{};
    size_t count = 0;
    int32_t initial = 0;
    int32_t now = 0;
    for (int64_t year = first_year; year <= last_year; ++year) {
        const int64_t begin = days_from_civil(year, 1, 1) * day_seconds;
        const int64_t end = days_from_civil(year + 1, 1, 1) * day_seconds;
        const int64_t start = day_of(tz.start, year) * day_seconds + tz.start.time + tz.standard_west;
        const int64_t stop = day_of(tz.end, year) * day_seconds + tz.end.time + tz.daylight_west;
        const auto daylight = [&](int64_t t) {
            return start <= stop ? start <= t && t < stop : t < stop || t >= start;
        };
        std::array<int64_t, 3> points{begin, start, stop};
        std::sort(points.begin(), points.end());
        for (const int64_t t : points) {
            if (t < begin || t >= end)
                continue;
            const int32_t o = offset(daylight(t));
            if (year == first_year && t == begin)
                initial = now = o;
            else if (o != now)
                changes[count++] = {std::chrono::sys_seconds(std::chrono::seconds(t)), now = o};
        }
    }
    return *zone_rules::make(initial, {changes.data(), count});
}

}  // namespace datelib::tz
