// Fuzz target for datelib-front's reading of settings as users write them.
// The input is split at NUL bytes into the texts of a request: the
// pictures read, the picture written, the window, today and the rules
// (a missing piece is a setting not given); the last byte's bits set
// first-match and lenient. What prepare() takes or refuses is checked
// against a model of the rules written here apart:
//   window = digits{1,4} naming 1 to 9900 | "past" | "future"
//   today  = YYYY-MM-DD, a calendar date, given only with past or future,
//            in the years 100 to 9899
//   rules  = "a" | "b"
// with the pictures as datelib::picture_list::parse takes them (the
// library's own grammar, fuzzed by datelib-fuzz). A refusal names the
// setting at fault, in words that quote the text safely (no byte below
// 0x20 or above 0x7e).
// The same pieces also try the sniffer's one-pass reading of pictures of
// digits and separators (numeric_form) against read_date: the first piece
// as a picture (and a few common ones), the second as a value.
#include <datelib/front.hpp>
#include <datelib/numeric_form.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"

namespace {

using datelib::front::setting;

bool is_digits(std::string_view t)
{
    if (t.empty())
        return false;
    for (const char c : t)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The model: the year a window text names, or 0 for past/future, or -1.
int model_window(std::string_view t)
{
    if (t == "past" || t == "future")
        return 0;
    if (!is_digits(t) || t.size() > 4)
        return -1;
    const int year = std::stoi(std::string(t));
    return year >= 1 && year <= 9900 ? year : -1;
}

// Whether a today text is a calendar date as YYYY-MM-DD in years 100 to
// 9899, where a past or future window can hold it.
enum class day_kind : uint8_t { not_a_date, outside, fine };
day_kind model_today(std::string_view t)
{
    if (t.size() != 10 || t[4] != '-' || t[7] != '-' || !is_digits(t.substr(0, 4)) || !is_digits(t.substr(5, 2)) ||
        !is_digits(t.substr(8, 2)))
        return day_kind::not_a_date;
    const int y = std::stoi(std::string(t.substr(0, 4)));
    const unsigned m = static_cast<unsigned>(std::stoi(std::string(t.substr(5, 2))));
    const unsigned d = static_cast<unsigned>(std::stoi(std::string(t.substr(8, 2))));
    if (y < 1 || !std::chrono::year_month_day(std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)).ok())
        return day_kind::not_a_date;
    return y >= 100 && y <= 9899 ? day_kind::fine : day_kind::outside;
}

bool printable(std::string_view message)
{
    for (const char c : message)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            return false;
    return true;
}

}  // namespace

// What numeric_form reads of `value`, in `own` and in common pictures,
// under each kind of window: exactly what read_date reads.
void check_numeric_form(const std::string& own, const std::string& value)
{
    const std::chrono::sys_days reference{std::chrono::year(2026) / 12 / 25};
    const datelib::window windows[] = {
        datelib::window(), datelib::window(1930), datelib::window::past(reference), datelib::window::future(reference)};
    for (const std::string_view text : {std::string_view(own), std::string_view("MM/DD/YY"),
             std::string_view("M/D/YYYY"), std::string_view("YYYYMMDD"), std::string_view("D.M.YY"),
             std::string_view("DD-MON-YY"), std::string_view("Mon D, YYYY")}) {
        const std::optional<datelib::date_picture> p = datelib::date_picture::parse(text);
        const std::optional<datelib::front::numeric_form> form =
            p ? datelib::front::numeric_form::of(*p) : std::nullopt;
        if (!form)
            continue;
        for (const datelib::window& w : windows) {
            const datelib::result<std::chrono::year_month_day> expected = datelib::read_date(value, *p, w);
            const std::optional<std::chrono::year_month_day> got = form->read(value, w);
            FUZZ_CHECK(got.has_value() == static_cast<bool>(expected));
            if (got)
                FUZZ_CHECK(*got == *expected);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t flags = data[size - 1];
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i + 1 < size && pieces.size() <= 5; ++i) {
        if (data[i] == 0)
            pieces.emplace_back();
        else
            pieces.back() += static_cast<char>(data[i]);
    }
    pieces.resize(5, std::string("\x01"));  // "\x01": not given
    check_numeric_form(pieces[0], pieces[1]);
    const auto given = [&](size_t k) -> std::optional<std::string_view> {
        if (pieces[k] == "\x01")
            return std::nullopt;
        return pieces[k];
    };

    datelib::front::request r;
    r.from = given(0);
    r.to = given(1);
    r.window = given(2);
    r.today = given(3);
    r.rules = given(4);
    r.first_match = (flags & 1) != 0;
    r.lenient = (flags & 2) != 0;
    r.tz = "UTC0";  // the zone is tz_fuzz's; here it stays one the model knows
    const datelib::front::made m = datelib::front::prepare(r);

    // What the model expects, setting by setting in the order prepare reads
    // them: pictures (with lenient), rules, window, today.
    const auto pictures_read = r.from ? datelib::picture_list::parse(*r.from) : std::optional<datelib::picture_list>();
    const auto picture_written = r.to ? datelib::picture_list::parse(*r.to) : std::optional<datelib::picture_list>();
    const bool window_follows = r.window && model_window(*r.window) == 0;
    std::optional<setting> refused;
    if (r.from && !pictures_read)
        refused = setting::from;
    else if (r.to && (!picture_written || picture_written->size() != 1))
        refused = setting::to;
    if (!refused) {
        const datelib::picture_list read = pictures_read.value_or(datelib::date_picture(datelib::picture::yymmdd));
        const datelib::date_picture from = read[0];
        const datelib::date_picture to = r.to ? (*picture_written)[0] : from;
        bool timed = from.reads_time();
        for (const datelib::date_picture& p : read.rest())
            timed = timed && p.reads_time();
        if (to.has_time() && !timed)
            refused = setting::to;
        else if (r.lenient && (read.size() > 1 || !from.classic() || !to.classic()))
            refused = setting::lenient;
        else if (r.lenient && r.window)
            refused = setting::window;
    }
    if (!refused && r.rules && *r.rules != "a" && *r.rules != "b")
        refused = setting::rules;
    if (!refused && r.today && !window_follows)
        refused = setting::today;
    else if (!refused && r.window && model_window(*r.window) < 0)
        refused = setting::window;
    else if (!refused && window_follows && r.today && model_today(*r.today) != day_kind::fine)
        refused = setting::today;

    FUZZ_CHECK(static_cast<bool>(m) == !refused.has_value());
    if (!m) {
        FUZZ_CHECK(m.refused.which == *refused);
        FUZZ_CHECK(printable(m.refused.message));
        return 0;
    }
    const datelib::conversion& c = m->converter.settings();
    FUZZ_CHECK(c.rules == (r.rules == "b" ? datelib::rule_set::b : datelib::rule_set::a));
    FUZZ_CHECK(c.first_match == r.first_match);
    if (r.window && !window_follows)
        FUZZ_CHECK(c.two_digit_years == datelib::window(model_window(*r.window)));
    if (!r.window)
        FUZZ_CHECK(c.two_digit_years == datelib::window());
    if (window_follows)
        FUZZ_CHECK(c.two_digit_years.type() ==
            (*r.window == "past" ? datelib::window::kind::past : datelib::window::kind::future));
    return 0;
}
