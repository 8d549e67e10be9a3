// A request's settings, each read once, into a converter: the pictures,
// the window and its today, the zone (the TZ variable read here and
// nowhere else), the rule set, the instant of a repeated time and the
// reading.
#include <datelib/front.hpp>
#include <datelib/reasons.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "zone_choice.h"

namespace datelib::front {

namespace {

// What reading a request has made so far, and the setting at fault when
// there is one.
struct reading_state {
    const request& r;
    const setting_names& names;
    conversion c;
    prepared out;
    refusal refused;

    [[nodiscard]] std::string name(setting s) const { return std::string(names[static_cast<size_t>(s)]); }
    bool refuse(setting s, std::string message)
    {
        refused = {s, std::move(message)};
        return false;
    }
};

// The pictures of a list as texts ('A|B', '||' a literal |).
std::vector<std::string> pictures_in(std::string_view text)
{
    std::vector<std::string> pictures(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '|' && (i + 1 == text.size() || text[i + 1] != '|')) {
            pictures.emplace_back();
            continue;
        }
        i += text[i] == '|' ? 1U : 0U;
        pictures.back() += text[i];
    }
    return pictures;
}

// The pictures of `text`: one unless `several`.
std::optional<picture_list> pictures_of(reading_state& s, setting which, std::string_view text, bool several)
{
    const std::string head = s.name(which) + " " + quoted(text);
    const std::optional<picture_list> list = picture_list::parse(text);
    if (!list) {
        // Why: the first picture that is none, or too many of them.
        const std::vector<std::string> pictures = pictures_in(text);
        std::string message = head + " names more than " + std::to_string(picture_list::most) + " pictures";
        for (const std::string& p : pictures) {
            const std::string why(date_picture::refusal(p));
            if (why.empty())
                continue;
            message = head;
            if (pictures.size() == 1)
                message += " is not a date picture: it ";
            else
                (message += " is not a list of date pictures: ") += quoted(p) + " ";
            message += why;
            break;
        }
        s.refuse(which, message);
        return std::nullopt;
    }
    if (list->size() > 1 && !several) {
        s.refuse(which,
            head + " names " + std::to_string(list->size()) +
                " pictures where one is written (a literal | is written ||)");
        return std::nullopt;
    }
    return list;
}

bool read_pictures(reading_state& s)
{
    const request& r = s.r;
    if (r.from) {
        const std::optional<picture_list> read = pictures_of(s, setting::from, *r.from, r.several_read);
        if (!read)
            return false;
        s.c.from = s.c.to = (*read)[0];
        s.c.alternatives = read->rest();
    }
    if (r.to) {
        const std::optional<picture_list> written = pictures_of(s, setting::to, *r.to, false);
        if (!written)
            return false;
        s.c.to = (*written)[0];
    }
    s.c.first_match = r.first_match;
    // A time of day is written only from pictures that may all read one.
    bool timed = s.c.from.reads_time();
    for (const date_picture& p : s.c.alternatives)
        timed = timed && p.reads_time();
    if (s.c.to.has_time() && !timed)
        return s.refuse(setting::to,
            s.name(setting::to) + " " + quoted(s.c.to.text()) + " writes a time of day that " +
                quoted(r.from.value_or("")) + " does not read");
    if (!r.lenient)
        return true;
    s.c.read = reading::lenient;
    const std::string lenient = s.name(setting::lenient);
    if (!s.c.alternatives.empty())
        return s.refuse(setting::lenient, lenient + " reads by one picture, not " + quoted(r.from.value_or("")));
    for (const date_picture* p : {&s.c.from, &s.c.to})
        if (!p->classic())
            return s.refuse(setting::lenient,
                lenient + " reads only the pictures YY/MM/DD, MM/DD/YY, YYMMDD, MMDDYY and YYYYMMDD, not " +
                    quoted(p->text()));
    if (r.window)
        return s.refuse(setting::window,
            s.name(setting::window) + " does not go with " + lenient +
                ", which reads two-digit years as the C functions do");
    return true;
}

bool read_rules(reading_state& s)
{
    if (!s.r.rules || *s.r.rules == "a")
        return true;
    if (*s.r.rules == "b") {
        s.c.rules = rule_set::b;
        return true;
    }
    return s.refuse(setting::rules, s.name(setting::rules) + " needs a or b, not " + quoted(*s.r.rules));
}

bool read_repeated(reading_state& s)
{
    if (!s.r.repeated || *s.r.repeated == "earlier")
        return true;
    if (*s.r.repeated == "later") {
        s.c.repeated = repeated_time::later;
        return true;
    }
    return s.refuse(
        setting::repeated, s.name(setting::repeated) + " needs earlier or later, not " + quoted(*s.r.repeated));
}

// The zone: tz's, else the TZ variable's (read here, once), else the rule
// set's default. A tz that names none is refused; a TZ variable that
// names none gives the default zone and a note that says so.
bool read_zone(reading_state& s)
{
    std::string_view text;
    if (s.r.tz) {
        text = *s.r.tz;
    } else {
        const char* variable = std::getenv("TZ");
        s.out.read_environment = true;
        if (variable == nullptr) {
            s.c.classic_zone = default_zone(s.c.rules);
            return true;
        }
        text = variable;
    }
    const zone_choice z = zone_named(text, s.c.rules);
    s.c.classic_zone = z.classic;
    s.c.real_zone = z.real;
    if (z.problem.empty())
        return true;
    if (s.r.tz)
        return s.refuse(setting::tz, s.name(setting::tz) + " " + quoted(text) + " is not understood: " + z.problem);
    s.out.note = "TZ " + quoted(text) + " is not understood (" + z.problem + "); using " + zone_words(z.classic);
    return true;
}

// The window, and for past and future their reference date: today's, or
// the local date now in the zone.
bool read_window(reading_state& s)
{
    const request& r = s.r;
    const std::string window_name = s.name(setting::window);
    const std::string_view w = r.window.value_or("");
    const bool follows = w == "past" || w == "future";
    if (r.today && !follows)
        return s.refuse(
            setting::today, s.name(setting::today) + " is the reference date of " + window_name + " past or future");
    if (r.window && !follows) {
        int first = 0;
        const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), first);
        const bool digits =
            !w.empty() && w.size() <= 4 && std::ranges::all_of(w, [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || error != std::errc() || end != w.data() + w.size() || first < 1 || first > 9900)
            return s.refuse(
                setting::window, window_name + " needs a year from 1 to 9900, past or future, not " + quoted(w));
        s.c.two_digit_years = window(first);
    }
    if (!follows)
        return true;
    std::chrono::sys_days today{};
    if (r.today) {
        const result<std::chrono::year_month_day> d = read_date(*r.today, *date_picture::parse("YYYY-MM-DD"));
        if (!d)
            return s.refuse(
                setting::today, s.name(setting::today) + " needs a date as YYYY-MM-DD, not " + quoted(*r.today));
        today = std::chrono::sys_days(*d);
    } else {
        today = local_date(static_cast<int64_t>(std::time(nullptr)), s.c);
        s.out.read_clock = true;
    }
    s.c.two_digit_years = w == "past" ? window::past(today) : window::future(today);
    if (!s.c.two_digit_years.valid())
        return s.refuse(setting::today,
            s.name(setting::today) + " must lie in the years 100 to 9899 for " + window_name + " past or future");
    return true;
}

}  // namespace

made prepare(const request& r, const setting_names& names)
{
    reading_state s{r, names, {}, {}, {}};
    made m;
    // The zone is read where it is used: by time values, by a tz given
    // (which is then checked), and by a past or future window's today.
    const bool follows = r.window == "past" || r.window == "future";
    const bool zone_needed = r.zoned || r.tz || (follows && !r.today);
    if (!read_pictures(s) || !read_rules(s) || !read_repeated(s) || (zone_needed && !read_zone(s)) || !read_window(s)) {
        m.refused = std::move(s.refused);
        return m;
    }
    if (!zone_needed)
        s.c.classic_zone = default_zone(s.c.rules);
    const result<converter> conv = converter::make(s.c);
    if (!conv) {
        m.refused = {setting::count, "the settings make no conversion"};
        return m;
    }
    s.out.converter = *conv;
    s.out.trim = r.trim;
    m.ready = std::move(s.out);
    return m;
}

int year_held_whole(window w) noexcept
{
    if (w.type() == window::kind::fixed)
        return w.first();
    const int year = static_cast<int>(std::chrono::year_month_day(w.reference()).year());
    return w.type() == window::kind::past ? year - 1 : year + 1;
}

}  // namespace datelib::front
