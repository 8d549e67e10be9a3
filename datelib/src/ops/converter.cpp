// The public converter: a conversion checked once, its fast path chosen
// once, and each call the work of one text.
#include <datelib/datelib.hpp>

#include <algorithm>

#include "base/ascii.h"
#include "calendar/year_bounds.h"
#include "ops/layout_slots.h"
#include "ops/operations.h"
#include "picture/date_time.h"
#include "picture/overlap.h"

namespace datelib {

namespace {

using std::chrono::sys_days;

bool no_fixed_path(const char* /*text*/, char* /*out*/) noexcept { return false; }

// The strict conversions of whole date texts between the five pictures
// with the classic window, by pair: each takes the years the picture
// written holds, 1 to 9999 for four digits, the window's for two.
constexpr auto strict_fixed = pair_table([](auto from, auto to) {
    constexpr size_t f = decltype(from)::value;
    constexpr size_t t = decltype(to)::value;
    constexpr bool four_digits = pictures[t].century_at >= 0;
    constexpr int first = four_digits ? static_cast<int>(picture_years.first) : classic_window.first();
    constexpr int last = four_digits ? static_cast<int>(picture_years.last) : classic_window.last();
    return &fixed_convert<f, t, first, last>;
});

// The lenient conversions' fast path, by pair: a text laid out exactly as
// the picture read names the same date either way, and the dates of 1971
// to 2037 have a time value in every valid zone (their midnights lie more
// than a day and an hour inside the span, and more than the widest offset
// of a zone of real rules).
constexpr auto lenient_fixed = pair_table(
    [](auto from, auto to) { return &fixed_convert<decltype(from)::value, decltype(to)::value, 1971, 2037>; });
static_assert(civil::days_from_civil(1971, 1, 1) * 86400 - zone_rules::widest_offset > first_time_value);
static_assert(civil::days_from_civil(2038, 1, 1) * 86400 + zone_rules::widest_offset <= last_time_value);
static_assert(zone_rules::widest_offset > 86400 + 3600);

constexpr bool is_blank_text(std::string_view text) noexcept
{
    return std::ranges::all_of(text, [](char c) { return is_blank(c); });
}

constexpr int64_t day_count(sys_days d) noexcept { return d.time_since_epoch().count(); }

constexpr sys_days as_sys_days(int64_t day) noexcept { return sys_days(std::chrono::days(day)); }

// The shifts add_days takes: far beyond any date of 1 to 9999, and small
// enough that a text's day count (within 2^31) plus one stays within 2^40,
// as midnight_in_span needs.
constexpr int64_t longest_shift = int64_t{1} << 39;

// The items of a batch: f(k) gives the result of item k, which goes to
// out[k] and why[k]; the count of failures, or invalid_argument when out or
// why is shorter than the input.
template <class Out, class F>
result<size_t> for_each_item(size_t n, std::span<Out> out, std::span<failure> why, F f) noexcept
{
    if (out.size() < n || why.size() < n)
        return {{}, failure::invalid_argument};
    size_t failed = 0;
    for (size_t k = 0; k < n; ++k) {
        const auto r = f(k);
        why[k] = r.why;
        if (r)
            out[k] = *r;
        else
            ++failed;
    }
    return {failed, failure::none};
}

// A date and the seconds of its day: what a text gives, and what a time
// value is locally.
struct moment {
    int64_t day;          // from 1970-01-01
    int32_t seconds;      // [0, 86399]; 0 for a picture without a time of day
    bool timed = false;   // read by a picture with a time of day
    int32_t nanos = 0;    // of the second (FF)
    utc_offset offset{};  // the text's own UTC offset, which makes it an exact instant
};

// Picture k of those a conversion reads: 0 is `from`, then its alternatives.
const date_picture& read_picture(const conversion& c, size_t k) noexcept
{
    return k == 0 ? c.from : c.alternatives[k - 1];
}

// A text read strictly in picture p. `whole`: only a date is wanted, so a
// day number with a fraction (EXCEL's time of day, where the picture has
// no HH) does not read as one: not_a_whole_day. This and read_from are on
// every text's path: inlined, so that the test costs a comparison.
[[gnu::always_inline]] inline result<date_and_time> read_one(
    std::string_view text, const date_picture& p, window w, bool whole) noexcept
{
    const result<date_and_time> d = read_date_time(text, p, w);
    if (d && whole && is_fraction_of_day(*d, p))
        return {{}, failure::not_a_whole_day};
    return d;
}

// A text read by several pictures: by the first that reads it, then
// checked against the later ones that may read it too (`share`: their bits,
// of each picture).
result<date_and_time> read_by_any(
    const conversion& c, const uint16_t* share, std::string_view text, bool whole, size_t& which) noexcept
{
    if (is_blank_text(text))
        return {{}, failure::blank};
    const size_t n = 1 + c.alternatives.size();
    size_t first = 0;
    result<date_and_time> d;
    for (; first < n; ++first) {
        d = read_one(text, read_picture(c, first), c.two_digit_years, whole);
        if (d)
            break;
    }
    if (first == n)
        return {{}, failure::no_picture};
    which = first;
    if (c.first_match)
        return d;
    for (size_t k = first + 1; k < n; ++k) {
        if (((share[first] >> k) & 1) == 0)
            continue;
        const result<date_and_time> other = read_one(text, read_picture(c, k), c.two_digit_years, whole);
        if (other && (other->date != d->date || other->seconds != d->seconds))
            return {{}, failure::ambiguous};
    }
    return d;
}

// A text read strictly in c.from alone.
[[gnu::always_inline]] inline result<date_and_time> read_from(
    const conversion& c, std::string_view text, bool whole) noexcept
{
    const result<date_and_time> d = read_date_time(text, c.from, c.two_digit_years);
    if (!d)
        return {{}, is_blank_text(text) ? failure::blank : d.why};
    if (whole && is_fraction_of_day(*d, c.from))
        return {{}, failure::not_a_whole_day};
    return d;
}

// A text read strictly: in c.from, or in the first of its pictures that
// reads it.
result<date_and_time> read_strictly(
    const conversion& c, const uint16_t* share, std::string_view text, bool whole) noexcept
{
    size_t which = 0;
    return c.alternatives.empty() ? read_from(c, text, whole) : read_by_any(c, share, text, whole, which);
}

// The first instant of local day `day` (|day| below 2^40) in a zone of
// real rules, as a time value; -1 outside the span.
int32_t first_instant_of(int64_t day, const zone_rules& z) noexcept
{
    return to_time_value(
        z.first_instant_of(std::chrono::local_days(std::chrono::days(day))).time_since_epoch().count());
}

// Whether local day `day` (|day| below 2^40) starts within the span: the
// lenient reading's test of a date.
bool day_in_span(int64_t day, const conversion& c) noexcept
{
    if (c.real_zone.empty())
        return midnight_in_span(day, c.classic_zone);
    return first_instant_of(day, c.real_zone) != no_time_value;
}

// The work of one text, by the reading, on day counts: the day of a text
// in c.from (or, strictly, in its other pictures) and its time of day.
// `timed`: of each picture read, whether it has a time of day, as bits.
// `whole`: only a day is wanted, so a day number's fraction fails.
result<moment> read_day_of(const conversion& c, const uint16_t* share, uint16_t timed, const compiled_layout* compiled,
    std::string_view text, bool whole = true) noexcept
{
    if (c.read == reading::lenient) {
        const std::optional<std::string_view> t = lenient_text(text.data(), text.size());
        if (!t)
            return {{}, failure::not_a_date_text};
        const int64_t day = datelib::read_day(*t, layout_of(*c.from.classic()), c.rules);
        if (!day_in_span(day, c))
            return {{}, failure::no_time_value};
        return {{day, 0}, failure::none};
    }
    // A text of c.from's compiled layout, which c.from alone reads.
    if (compiled_date d; compiled != nullptr && compiled->read(text, d))
        return {{civil::days_from_civil(d.year, d.month, d.day), d.seconds, (timed & 1) != 0, d.nanos, d.offset},
            failure::none};
    // Which picture read the text matters only with more than one, for
    // whether it had a time of day (a day number's fraction is one).
    size_t which = 0;
    const result<date_and_time> d =
        c.alternatives.empty() ? read_from(c, text, whole) : read_by_any(c, share, text, whole, which);
    if (!d)
        return {{}, d.why};
    const bool fraction = is_fraction_of_day(*d, read_picture(c, which));
    return {{day_count(sys_days(d->date)), d->seconds, fraction || ((timed >> which) & 1) != 0, d->nanos, d->offset},
        failure::none};
}

// Day `day` written leniently in c.to: a day of the span, or a day either
// side (the local day of a time value).
result<date_text> write_lenient_day(const conversion& c, int64_t day) noexcept
{
    result<date_text> out;
    const picture_layout& to = layout_of(*c.to.classic());
    write_civil(out.value.data, civil::civil_from_days_1968(day), to);
    out.value.size = to.text.size();
    return out;
}

// The time value of local day `day` at `seconds` into it in c's zone: the
// first instant of a day without a time of day (`timed`), the instant a
// conversion chooses where a change repeats the time; not_a_local_time
// where it skips it.
result<int32_t> local_instant(const conversion& c, int64_t day, int32_t seconds, bool timed) noexcept
{
    if (!c.real_zone.empty()) {
        // A date alone is the first instant of its day, whatever a change
        // does to its midnight; a time of day must be on the clock, and
        // where a change repeats it is the one the conversion chooses.
        const zone_rules::local_instant r =
            c.real_zone.instant_of(std::chrono::local_seconds(std::chrono::seconds(day * 86400 + seconds)));
        if (timed && r.what == zone_rules::local_kind::skipped)
            return {{}, failure::not_a_local_time};
        const bool later = timed && c.repeated == repeated_time::later;
        const int32_t t = to_time_value((later ? r.later : r.at).time_since_epoch().count());
        if (t == no_time_value)
            return {{}, failure::no_time_value};
        return {t, failure::none};
    }
    // A midnight the quick way; any other time of day through the change
    // hours (the same result at 00:00).
    if (seconds != 0) {
        const local_reading r =
            local_time_of(day, seconds, c.classic_zone, c.rules, timed && c.repeated == repeated_time::later);
        if (r.skipped)
            return {{}, failure::not_a_local_time};
        if (r.t == no_time_value)
            return {{}, failure::no_time_value};
        return {r.t, failure::none};
    }
    const int32_t t = local_midnight(day, c.classic_zone, c.rules);
    if (t == no_time_value)
        return {{}, failure::no_time_value};
    return {t, failure::none};
}

// The local date and time of time value t (of the span) in c's zone,
// with the zone's offset at t.
local_date_time local_time_of(const conversion& c, int64_t t) noexcept
{
    int64_t day = 0;
    int32_t seconds = 0;
    if (!c.real_zone.empty()) {
        const int64_t local =
            c.real_zone.local_of(std::chrono::sys_seconds(std::chrono::seconds(t))).time_since_epoch().count();
        day = civil::floor_div(local, 86400);
        seconds = static_cast<int32_t>(local - day * 86400);
    } else {
        const local_moment m = local_moment_of(static_cast<int32_t>(t), c.classic_zone);
        day = m.day;
        seconds = m.seconds;
    }
    // East of UTC by the local time less the instant: within a day either
    // way, as every zone's offset is.
    return {std::chrono::local_days(std::chrono::days(day)), seconds, 0,
        static_cast<int32_t>(day * 86400 + seconds - t), true};
}

// A local time written in c.to, which names a UTC offset that the time
// has none of (a text without one): the zone's offset at that time.
[[gnu::noinline]] result<date_text> write_with_zone_offset(const conversion& c, date_and_time d) noexcept
{
    const int64_t day = day_count(sys_days(d.date));
    const result<int32_t> t = local_instant(c, day, d.seconds, true);
    if (!t)
        return {{}, t.why, step::write};
    d.offset = {static_cast<int32_t>(day * 86400 + d.seconds - *t), true};
    return write_date_time(d, c.to, c.two_digit_years);
}

// A reading written in c.to, with the zone's offset where c.to names one
// the reading has not.
[[gnu::always_inline]] inline result<date_text> write_reading(const conversion& c, const date_and_time& d) noexcept
{
    result<date_text> out = write_date_time(d, c.to, c.two_digit_years);
    if (out.why == failure::invalid_argument && !d.offset.given)
        out = write_with_zone_offset(c, d);
    return out;
}

// Date d written by the target's compiled layout, where the conversion
// has one and it takes d: true, with the text in out. Where it declines
// (a window that does not read the year back, an offset it cannot
// write), the general writer writes, and says why it fails.
bool write_compiled(const compiled_layout* compiled, const compiled_date& d, result<date_text>& out) noexcept
{
    if (compiled == nullptr)
        return false;
    if (compiled->writes_sized()) {
        out.value.size = compiled->write_sized(d, out.value.data);
        return out.value.size != 0;
    }
    if (!compiled->writes() || !compiled->write(d, out.value.data))
        return false;
    out.value.size = compiled->fixed_size_to();
    return true;
}

// Day count `day`, at `seconds` (and `nanos`) into it, written in c.to,
// with its UTC offset where it has one; by the target's compiled layout
// where it has one.
result<date_text> write_day_in(const conversion& c, const compiled_layout* compiled, int64_t day, int32_t seconds = 0,
    int32_t nanos = 0, utc_offset offset = {}) noexcept
{
    if (c.read == reading::lenient) {
        // Any day count may come in (from_days): beyond 2^40 days there is
        // no time value, and midnight_in_span needs no more.
        if (day > (int64_t{1} << 40) || day < -(int64_t{1} << 40) || !day_in_span(day, c))
            return {{}, failure::no_time_value, step::write};
        return write_lenient_day(c, day);
    }
    if (!picture_years.holds_day(day))
        return {{}, failure::outside_years, step::write};
    if (compiled != nullptr) {
        result<date_text> out{date_text(date_text::unfilled), failure::none, step::write};
        const civil::date d = civil::civil_from_days(day);
        if (write_compiled(compiled, {static_cast<int>(d.year), d.month, d.day, seconds, nanos, offset}, out))
            return out;
    }
    return write_reading(c, {std::chrono::year_month_day(as_sys_days(day)), seconds, nanos, offset});
}

// convert() of a text the fast paths do not take: read by the compiled
// layout where its target does not compile, else by the general reader;
// and written by the general writer. Apart, so that the fast paths pay
// nothing for what this needs.
[[gnu::noinline]] result<date_text> convert_in_general(const conversion& c, const uint16_t* share, uint16_t timed,
    bool writes_time, const compiled_layout* compiled, std::string_view text) noexcept
{
    if (c.read == reading::strict) {
        // Read by the compiled layout, where the target is not one (of
        // several widths, written token by token, or by the general
        // writer).
        if (compiled_date d; compiled != nullptr && !compiled->writes() && compiled->read(text, d)) {
            if (result<date_text> out{date_text(date_text::unfilled), failure::none, step::write};
                write_compiled(compiled, d, out))
                return out;
            return write_reading(c, {std::chrono::year(d.year) / d.month / d.day, d.seconds, d.nanos, d.offset});
        }
        // Calendar to calendar, without a day count between; the time of
        // day carried across.
        const result<date_and_time> d = read_strictly(c, share, text, !writes_time);
        if (!d)
            return {{}, d.why};
        // Written by the target's compiled layout where it has one (the
        // text read having none).
        if (compiled != nullptr) {
            result<date_text> out{date_text(date_text::unfilled), failure::none, step::write};
            const std::chrono::year_month_day& ymd = d->date;
            if (write_compiled(compiled,
                    {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                        static_cast<int>(static_cast<unsigned>(ymd.day())), d->seconds, d->nanos, d->offset},
                    out))
                return out;
        }
        return write_reading(c, *d);
    }
    const result<moment> day = read_day_of(c, share, timed, compiled, text);
    if (!day)
        return {{}, day.why};
    return write_day_in(c, nullptr, day->day);
}

}  // namespace

result<local_date_time> read_local(std::string_view text, const date_picture& p, window w) noexcept
{
    const result<date_and_time> d = read_date_time(text, p, w);
    if (!d)
        return {{}, d.why};
    return {{std::chrono::local_days(std::chrono::sys_days(d->date).time_since_epoch()), d->seconds, d->nanos,
                d->offset.east, d->offset.given},
        failure::none};
}

converter::converter(const conversion& c) noexcept
    : c_(c)
    , fixed_(&no_fixed_path)
{
    const size_t n = 1 + c.alternatives.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t k = i + 1; k < n; ++k)
            if (may_read_alike(read_picture(c, i), read_picture(c, k)))
                may_share_[i] |= static_cast<uint16_t>(1u << k);
    for (size_t i = 0; i < n; ++i)
        if (read_picture(c, i).has_time())
            timed_ |= static_cast<uint16_t>(1u << i);
    writes_time_ = c.to.has_time();
    const std::optional<picture> from = c.from.classic();
    const std::optional<picture> to = c.to.classic();
    // With more pictures, a text `from` lays out is `from`'s alone when no
    // later picture may read it (or the first match decides).
    const bool from_alone = c.first_match || may_share_[0] == 0;
    if (c.two_digit_years == classic_window && from && to && from_alone) {
        const size_t pair = pair_index(static_cast<size_t>(*from), static_cast<size_t>(*to));
        fixed_ = c.read == reading::strict ? strict_fixed[pair] : lenient_fixed[pair];
        fixed_size_ = static_cast<uint8_t>(layout_of(*from).text.size());
        fixed_size_to_ = static_cast<uint8_t>(layout_of(*to).text.size());
    } else if (c.read == reading::strict && from_alone) {
        // Any other pictures of fixed layouts, and any window: compiled.
        if (const fast_path compiled = compiled_path(c)) {
            const compiled_layout& layout = *layout_behind(compiled);
            fixed_ = compiled;
            fixed_size_ = static_cast<uint8_t>(layout.fixed_size());
            // A target compiled alone (the text read has no layout) is no
            // fast path.
            fixed_size_to_ = fixed_size_ != 0 ? static_cast<uint8_t>(layout.fixed_size_to()) : 0;
        }
    }
}

converter::converter() noexcept
    : converter(conversion{})
{
}

result<converter> converter::make(const conversion& c) noexcept
{
    const bool lenient = c.read == reading::lenient;
    if (!c.two_digit_years.valid() || !c.classic_zone.valid() || (c.read != reading::strict && !lenient))
        return {{}, failure::invalid_argument};
    if (lenient &&
        (!c.from.classic() || !c.to.classic() || c.two_digit_years != classic_window || !c.alternatives.empty()))
        return {{}, failure::invalid_argument};
    // A time of day is written only where every picture read may give one.
    if (c.to.has_time()) {
        bool timed = c.from.reads_time();
        for (const date_picture& p : c.alternatives)
            timed = timed && p.reads_time();
        if (!timed)
            return {{}, failure::invalid_argument};
    }
    return {converter(c), failure::none};
}

result<date_text> converter::convert(std::string_view text) const noexcept
{
    // The fast path writes the whole text, its terminator included. Every
    // return is of `out`, so that it is built in the caller's place, not
    // copied there.
    result<date_text> out{date_text(date_text::unfilled), failure::none};
    if (text.size() == fixed_size_ && fixed_(text.data(), out.value.data)) {
        out.value.size = fixed_size_to_;
        return out;
    }
    // A text of another width of a compiled layout (M, D, full names), or
    // into a target of several widths: the slot's own path for texts of
    // any width.
    const compiled_layout* compiled = layout_behind(fixed_);
    if (compiled != nullptr && compiled->reads())
        if (const size_t n = compiled->convert_sized(text.data(), text.size(), out.value.data); n != 0) {
            out.value.size = n;
            return out;
        }
    out = convert_in_general(c_, may_share_, timed_, writes_time_, compiled, text);
    return out;
}

converter::sized_path converter::sized() const noexcept
{
    // The slot's own function, where the layout reads and writes.
    const compiled_layout* compiled = layout_behind(fixed_);
    return compiled != nullptr && compiled->reads() && (compiled->writes() || compiled->writes_sized())
        ? sized_path_of(fixed_)
        : nullptr;
}

result<sys_days> converter::to_days(std::string_view text) const noexcept
{
    // A text of the compiled layout straight to its day, as read_day_of
    // would give it.
    const compiled_layout* compiled = layout_behind(fixed_);
    if (compiled_date d; compiled != nullptr && compiled->read(text, d))
        return {as_sys_days(civil::days_from_civil(d.year, d.month, d.day)), failure::none};
    const result<moment> day = read_day_of(c_, may_share_, timed_, nullptr, text);  // not the compiled layout again
    if (!day)
        return {{}, day.why};
    return {as_sys_days(day->day), failure::none};
}

result<int32_t> converter::to_time(std::string_view text) const noexcept
{
    // A time value holds a day number's fraction: its time of day.
    const result<moment> day = read_day_of(c_, may_share_, timed_, layout_behind(fixed_), text, false);
    if (!day)
        return {{}, day.why};
    // A text with its own UTC offset is an exact instant, whatever the zone.
    if (day->offset.given) {
        const int32_t t = to_time_value(day->day * 86400 + day->seconds - day->offset.east);
        if (t == no_time_value)
            return {{}, failure::no_time_value};
        return {t, failure::none};
    }
    return local_instant(c_, day->day, day->seconds, day->timed);
}

result<local_date_time> converter::to_local(std::string_view text) const noexcept
{
    const result<moment> day = read_day_of(c_, may_share_, timed_, layout_behind(fixed_), text, false);
    if (!day)
        return {{}, day.why};
    return {{std::chrono::local_days(std::chrono::days(day->day)), day->seconds, day->nanos, day->offset.east,
                day->offset.given},
        failure::none};
}

result<date_text> converter::from_days(sys_days d) const noexcept
{
    return write_day_in(c_, layout_behind(fixed_), day_count(d));
}

result<date_text> converter::from_time(int64_t t) const noexcept
{
    if (t < first_time_value || t > last_time_value)
        return {{}, failure::outside_span};
    if (c_.read == reading::strict) {
        const local_date_time local = local_time_of(c_, t);
        return write_day_in(c_, layout_behind(fixed_), local.day.time_since_epoch().count(), local.seconds, 0,
            {local.utc_offset, true});
    }
    // Leniently: the local date of a time value, whether or not its own
    // midnight has one (the first day of the span in a zone east of UTC).
    if (!c_.real_zone.empty())
        return write_lenient_day(c_, local_time_of(c_, t).day.time_since_epoch().count());
    return write_lenient_day(c_, local_day_of(static_cast<int32_t>(t), c_.classic_zone));
}

result<local_date_time> converter::local_of(int64_t t) const noexcept
{
    if (t < first_time_value || t > last_time_value)
        return {{}, failure::outside_span};
    return {local_time_of(c_, t), failure::none};
}

result<date_text> converter::from_local(const local_date_time& t) const noexcept
{
    // Fields outside their ranges name no time: refused, not carried into
    // the next second or day.
    if (t.seconds < 0 || t.seconds > 86399 || t.nanos < 0 || t.nanos > 999999999 ||
        (t.has_offset && (t.utc_offset < -86340 || t.utc_offset > 86340)))
        return {{}, failure::invalid_argument, step::write};
    return write_day_in(
        c_, layout_behind(fixed_), t.day.time_since_epoch().count(), t.seconds, t.nanos, {t.utc_offset, t.has_offset});
}

result<date_text> converter::add_days(std::string_view text, int64_t days) const noexcept
{
    const result<moment> day = read_day_of(c_, may_share_, timed_, layout_behind(fixed_), text, !writes_time_);
    if (!day)
        return {{}, day.why};
    if (days > longest_shift || days < -longest_shift)
        return {{}, c_.read == reading::lenient ? failure::no_time_value : failure::outside_years, step::write};
    return write_day_in(c_, layout_behind(fixed_), day->day + days, day->seconds, day->nanos, day->offset);
}

result<int64_t> converter::diff_days(std::string_view first, std::string_view second) const noexcept
{
    const result<moment> a = read_day_of(c_, may_share_, timed_, layout_behind(fixed_), first);
    if (!a)
        return {{}, a.why};
    const result<moment> b = read_day_of(c_, may_share_, timed_, layout_behind(fixed_), second);
    if (!b)
        return {{}, b.why};
    return {b->day - a->day, failure::none};
}

result<size_t> converter::convert(
    std::span<const std::string_view> texts, std::span<date_text> out, std::span<failure> why) const noexcept
{
    return for_each_item(texts.size(), out, why, [&](size_t k) { return convert(texts[k]); });
}

result<size_t> converter::to_days(
    std::span<const std::string_view> texts, std::span<sys_days> out, std::span<failure> why) const noexcept
{
    return for_each_item(texts.size(), out, why, [&](size_t k) { return to_days(texts[k]); });
}

result<size_t> converter::to_time(
    std::span<const std::string_view> texts, std::span<int32_t> out, std::span<failure> why) const noexcept
{
    return for_each_item(texts.size(), out, why, [&](size_t k) { return to_time(texts[k]); });
}

result<size_t> converter::from_days(
    std::span<const sys_days> days, std::span<date_text> out, std::span<failure> why) const noexcept
{
    return for_each_item(days.size(), out, why, [&](size_t k) { return from_days(days[k]); });
}

result<size_t> converter::from_time(
    std::span<const int64_t> times, std::span<date_text> out, std::span<failure> why) const noexcept
{
    return for_each_item(times.size(), out, why, [&](size_t k) { return from_time(times[k]); });
}

}  // namespace datelib
