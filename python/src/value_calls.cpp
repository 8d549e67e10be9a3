// The converter's calls between texts and values: texts read into dates,
// time values and day counts, and dates and time values written as texts.
#include "converter.h"

#include <datelib/reasons.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string_view>

namespace datelib::python {

namespace {

// Each text of `in` read by `read` (a call of the converter's), without
// the GIL where the column allows: a missing or blank one counted as
// missing, a failure by its code, and `keep(i, value)` given each value
// read.
template <class Read, class Keep> void read_each(column& in, tally& t, Read read, Keep keep)
{
    over({&in}, [&] {
        std::string_view text;
        for (size_t i = 0; i < in.size(); ++i) {
            if (!in.text(i, text)) {
                ++t.missing;
                continue;
            }
            const auto r = read(text);
            if (r.why == failure::blank)
                ++t.missing;
            else if (!r)
                t.fail(i, code_of(r.why, r.at));
            else
                keep(i, *r);
        }
    });
}

// Units of a second, and the divisor that cuts nanoseconds to one.
struct time_unit {
    int64_t per_second;
    int32_t nanos_each;
};

time_unit unit_named(const std::string& unit)
{
    if (unit == "s")
        return {1, 1000000000};
    if (unit == "ms")
        return {1000, 1000000};
    if (unit == "us")
        return {1000000, 1000};
    if (unit == "ns")
        return {1000000000, 1};
    throw py::value_error("unit must be 'D', 's', 'ms', 'us' or 'ns', not '" + unit + "'");
}

// Each of `days` (datetime64[D] as int64; NaT missing) written by
// `write(i, day)`, as str objects. Days past the calendar's years 1 to 9999
// are outside any picture: they fail before they reach sys_days'
// arithmetic.
template <class Write>
outcome write_days(const py::array_t<int64_t, py::array::c_style>& days, size_t examples, Write write)
{
    const int64_t* d = days.data();
    const auto n = static_cast<size_t>(days.size());
    text_out out(n);
    tally t(examples);
    for (size_t i = 0; i < n; ++i) {
        if (d[i] == nat) {
            ++t.missing;
            continue;
        }
        const result<date_text> r = d[i] >= -719162 && d[i] <= 2932896
            ? write(i, d[i])
            : result<date_text>{{}, failure::outside_years, step::write};
        if (r)
            out.text(i, r->view());
        else
            t.fail(i, code_of(r.why, r.at));
    }
    return t.result(out.take(), py::none());
}

}  // namespace

// The dates of texts, as datetime64[D]; a date outside [lo, hi] days
// fails (pandas' datetime64[ns]).
// As datetime64[ns] when `nanoseconds` (a pandas datetime column). Only
// counted, with no array of dates made, unless `keep` (check()).
outcome py_converter::to_days(const py::object& texts, std::optional<std::pair<int64_t, int64_t>> bounds,
    bool nanoseconds, size_t examples, bool keep) const
{
    column in = texts_in(texts, "texts");
    const int64_t scale = nanoseconds ? int64_t{86400} * 1000000000 : 1;
    py::object out = py::none();
    int64_t* days = nullptr;
    if (keep) {
        py::array dates = new_array(py::dtype(nanoseconds ? "datetime64[ns]" : "datetime64[D]"), in.size());
        days = static_cast<int64_t*>(dates.mutable_data());
        out = std::move(dates);
    }
    // Its own loop, not read_each's: the column's dates are the package's
    // most read values, and this keeps each in one pass.
    tally t(examples);
    over({&in}, [&] {
        std::string_view text;
        int64_t ignored = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            int64_t& day = days != nullptr ? days[i] : ignored;
            day = nat;
            if (!in.text(i, text)) {
                ++t.missing;
                continue;
            }
            const result<std::chrono::sys_days> r = converter_.to_days(text);
            if (r.why == failure::blank) {
                ++t.missing;
            } else if (!r) {
                t.fail(i, code_of(r.why, r.at));
            } else if (const int64_t d = r->time_since_epoch().count();
                       bounds && (d < bounds->first || d > bounds->second)) {
                t.fail(i, code::beyond_datetime);
            } else {
                day = d * scale;  // within the bounds given for ns: no overflow
            }
        }
    });
    return t.result(out, py::none());
}

outcome py_converter::to_datetimes(
    const py::object& texts, const std::string& unit, const std::string& stored, size_t examples) const
{
    const time_unit u = unit_named(unit);
    const time_unit held = unit_named(stored);
    if (held.per_second < u.per_second)
        throw py::value_error("a datetime64[" + stored + "] cannot hold " + unit);
    const int64_t scale = held.per_second / u.per_second;
    column in = texts_in(texts, "texts");
    py::array out = new_array(py::dtype("datetime64[" + stored + "]"), in.size());
    auto* values = static_cast<int64_t*>(out.mutable_data());
    std::fill_n(values, in.size(), nat);
    tally t(examples);
    read_each(
        in, t, [&](std::string_view text) { return converter_.to_local(text); },
        [&](size_t i, const local_date_time& l) {
            // Years 1 to 9999 are within 3.2e11 seconds of 1970: s, ms and
            // us hold them all; ns only 1677 to 2262 (its least is NaT).
            const int64_t seconds =
                l.day.time_since_epoch().count() * 86400 + l.seconds - (l.has_offset ? l.utc_offset : 0);
            int64_t v = 0;
            if (__builtin_mul_overflow(seconds, u.per_second, &v) ||
                __builtin_add_overflow(v, l.nanos / u.nanos_each, &v) || __builtin_mul_overflow(v, scale, &v) ||
                v == nat)
                t.fail(i, code::beyond_nanoseconds);
            else
                values[i] = v;
        });
    return t.result(out, py::none());
}

// The time values of the local midnights of texts.
outcome py_converter::to_time(const py::object& texts, size_t examples) const
{
    column in = texts_in(texts, "texts");
    py::array out = int64_array(in.size());
    py::array mask = bool_array(in.size());
    auto* values = static_cast<int64_t*>(out.mutable_data());
    auto* masked = static_cast<bool*>(mask.mutable_data());
    std::fill_n(values, in.size(), 0);
    std::fill_n(masked, in.size(), true);
    tally t(examples);
    read_each(
        in, t, [&](std::string_view text) { return converter_.to_time(text); },
        [&](size_t i, int32_t time) {
            values[i] = time;
            masked[i] = false;
        });
    return t.result(out, mask);
}

// Days from first[i] to second[i].
outcome py_converter::diff_days(const py::object& first, const py::object& second, size_t examples) const
{
    column a = texts_in(first, "first");
    column b = texts_in(second, "second");
    if (a.size() != b.size())
        throw py::value_error("first and second must be of one length");
    py::array out = int64_array(a.size());
    py::array mask = bool_array(a.size());
    auto* values = static_cast<int64_t*>(out.mutable_data());
    auto* masked = static_cast<bool*>(mask.mutable_data());
    tally t(examples);
    const auto work = [&] {
        std::string_view x;
        std::string_view y;
        for (size_t i = 0; i < a.size(); ++i) {
            values[i] = 0;
            masked[i] = true;
            const bool has_x = a.text(i, x);
            const bool has_y = b.text(i, y);
            if (!has_x || !has_y) {
                ++t.missing;
                continue;
            }
            // A missing text makes the difference missing, whatever the
            // other one is.
            const result<std::chrono::sys_days> dx = converter_.to_days(x);
            const result<std::chrono::sys_days> dy = converter_.to_days(y);
            if (dx.why == failure::blank || dy.why == failure::blank) {
                ++t.missing;
            } else if (!dx) {
                t.fail(i, code_of(dx.why, dx.at), 0);
            } else if (!dy) {
                t.fail(i, code_of(dy.why, dy.at), 1);
            } else {
                values[i] = (*dy - *dx).count();
                masked[i] = false;
            }
        }
    };
    over({&a, &b}, work);
    return t.result(out, mask);
}

// Dates (datetime64[D] as int64; NaT missing) written in `to`, as str
// objects.
outcome py_converter::from_days(const py::array_t<int64_t, py::array::c_style>& days, size_t examples) const
{
    return write_days(days, examples,
        [&](size_t, int64_t day) { return converter_.from_days(std::chrono::sys_days(std::chrono::days(day))); });
}

// Local date-times (days as from_days', nanoseconds into each day, seconds
// east of UTC) written in `to`, as str objects.
outcome py_converter::from_local(const py::array_t<int64_t, py::array::c_style>& days,
    const py::array_t<int64_t, py::array::c_style>& nanos, const py::array_t<int32_t, py::array::c_style>& east,
    size_t examples) const
{
    const auto n = static_cast<size_t>(days.size());
    if (static_cast<size_t>(nanos.size()) != n || static_cast<size_t>(east.size()) != n)
        throw py::value_error("days, nanos and east must be of one length");
    const int64_t* ns = nanos.data();
    const int32_t* e = east.data();
    return write_days(days, examples, [&](size_t i, int64_t day) {
        if (ns[i] < 0 || ns[i] >= int64_t{86400} * 1000000000)
            return result<date_text>{{}, failure::invalid_argument, step::write};
        return converter_.from_local({std::chrono::local_days(std::chrono::days(day)),
            static_cast<int32_t>(ns[i] / 1000000000), static_cast<int32_t>(ns[i] % 1000000000), e[i], true});
    });
}

// Time values written in `to` as the local dates they fall on.
outcome py_converter::from_time(const py::array_t<int64_t, py::array::c_style>& times,
    const std::optional<py::array_t<bool, py::array::c_style>>& mask, size_t examples) const
{
    const int64_t* v = times.data();
    const auto n = static_cast<size_t>(times.size());
    if (mask && static_cast<size_t>(mask->size()) != n)
        throw py::value_error("the mask must be one flag a value");
    const bool* masked = mask ? mask->data() : nullptr;
    text_out out(n);
    tally t(examples);
    for (size_t i = 0; i < n; ++i) {
        if (masked != nullptr && masked[i]) {
            ++t.missing;
            continue;
        }
        const result<date_text> r = converter_.from_time(v[i]);
        if (r)
            out.text(i, r->view());
        else
            t.fail(i, code_of(r.why, r.at));
    }
    return t.result(out.take(), py::none());
}

size_t py_converter::trimmed_reads(const py::object& texts) const
{
    if (trim_)
        return 0;
    column in(texts, "texts");
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t n = 0;
    std::string_view text;
    for (size_t i = 0; i < in.size(); ++i)
        if (in.text(i, text) && !text.empty() && (blank(text.front()) || blank(text.back())) &&
            !converter_.to_days(text) && front::reads_trimmed(converter_, text))
            ++n;
    return n;
}

py::array py_converter::check_rows(const py::object& texts) const
{
    column in = texts_in(texts, "texts");
    py::array_t<uint8_t> codes(static_cast<py::ssize_t>(in.size()));
    uint8_t* out = codes.mutable_data();
    over({&in}, [&] {
        std::string_view text;
        for (size_t i = 0; i < in.size(); ++i) {
            if (!in.text(i, text)) {
                out[i] = code::missing;
                continue;
            }
            const result<std::chrono::sys_days> r = converter_.to_days(text);
            out[i] = r.why == failure::blank ? code::missing : r ? 0 : code_of(r.why, r.at);
        }
    });
    return codes;
}

py::list py_converter::picture_reasons(const py::object& text) const
{
    const std::string_view t = text_read(text);
    const conversion& c = converter_.settings();
    py::list reasons;
    for (size_t k = 0; k <= c.alternatives.size(); ++k) {
        const date_picture& p = k == 0 ? c.from : c.alternatives[k - 1];
        const result<std::chrono::year_month_day> d = read_date(t, p, c.two_digit_years);
        reasons.append(py::make_tuple(
            std::string(p.text()), d ? std::string() : picture_words(t, d.why, p, c.two_digit_years, true)));
    }
    return reasons;
}

}  // namespace datelib::python
