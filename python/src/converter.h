// The package's converter: one datelib-front conversion and its words,
// and its calls, each on a whole one-dimensional column: texts rewritten
// (text_calls.cpp), texts read into values and values written as texts
// (value_calls.cpp). Columns of numpy 'S' and 'U' are worked on without
// the GIL.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <datelib/datelib.hpp>
#include <datelib/front.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "columns.h"
#include "reasons.h"
#include "results.h"

namespace datelib::python {

class py_converter {
public:
    // The settings as the keywords give them (window and today as texts),
    // read by datelib-front; `to` none: texts are written in the first
    // picture read. `zoned`: the calls are of time values, which read the
    // zone (tz, else TZ, once a call) even where the window does not.
    py_converter(const std::string& from, const std::optional<std::string>& to,
        const std::optional<std::string>& window, const std::optional<std::string>& today,
        const std::optional<std::string>& tz, const std::string& rules, bool first_match, bool zoned,
        const std::string& repeated, bool trim)
    {
        static constexpr front::setting_names names = {
            "picture", "to_picture", "window", "today", "tz", "rules", "repeated", "first_match", "lenient"};
        front::request r;
        r.from = from;
        r.to = to;
        r.window = window;
        r.today = today;
        r.tz = tz;
        r.rules = rules;
        r.repeated = repeated;
        r.first_match = first_match;
        r.zoned = zoned;
        r.trim = trim;
        const front::made m = front::prepare(r, names);
        if (!m)
            throw py::value_error(m.refused.message);
        // Level 3: the caller of the package function that made the converter.
        if (!m->note.empty() && PyErr_WarnEx(PyExc_RuntimeWarning, m->note.c_str(), 3) != 0)
            throw py::error_already_set();
        converter_ = m->converter;
        trim_ = m->trim;
        words_.emplace(converter_.settings());
        width_ = converter_.settings().to.widest();  // room for every text `to` writes
    }

    // The words of code c, as the counts of failures name them.
    [[nodiscard]] std::string reason(int c) const { return std::string(kind_words(*words_, static_cast<uint8_t>(c))); }
    // The words of text's failure of code c: for several pictures, what
    // each makes of the text.
    [[nodiscard]] std::string explain(const py::object& text, int c) const
    {
        return std::string(text_words(*words_, static_cast<uint8_t>(c), text_read(text)));
    }
    [[nodiscard]] size_t width() const noexcept { return width_; }
    [[nodiscard]] std::string from_text() const { return std::string(converter_.settings().from.text()); }
    [[nodiscard]] std::string to_text() const { return std::string(converter_.settings().to.text()); }

    // How many of texts have spaces or tabs around them, fail as they
    // stand and read without them (where trim is off; else none).
    [[nodiscard]] size_t trimmed_reads(const py::object& texts) const;

    // Each text's code: 0 where it reads, code::missing where it is
    // missing, else its failure's (check's view of every row).
    [[nodiscard]] py::array check_rows(const py::object& texts) const;
    // Of each picture read, its text and why it does not read `text` (as
    // the counts of failures name it; empty where it reads).
    [[nodiscard]] py::list picture_reasons(const py::object& text) const;

    // Texts in `from` written in `to`.
    outcome convert(const py::object& texts, int mode, size_t examples) const;

    // The dates of texts, as datetime64[D]; a date outside [lo, hi] days
    // fails (pandas' datetime64[ns]).
    // As datetime64[ns] when `nanoseconds` (a pandas datetime column).
    outcome to_days(const py::object& texts, std::optional<std::pair<int64_t, int64_t>> bounds, bool nanoseconds,
        size_t examples, bool keep = true) const;

    // The date-times of texts as datetime64 of `unit` (s, ms, us or ns):
    // the local time, or the UTC instant of a text with its own offset;
    // a fraction of a second cut to the unit; held in the array as
    // `stored`, as fine or finer (a pandas column's ns). A time that ns
    // cannot hold fails.
    outcome to_datetimes(
        const py::object& texts, const std::string& unit, const std::string& stored, size_t examples) const;

    // What the pictures read say of a time of day: whether any has one,
    // the most digits of a fraction of a second any has, and how many of
    // them name a UTC offset, of how many.
    [[nodiscard]] py::tuple clock() const
    {
        const conversion& c = converter_.settings();
        bool timed = false;
        int digits = 0;
        size_t offsets = 0;
        for (size_t k = 0; k <= c.alternatives.size(); ++k) {
            const date_picture& p = k == 0 ? c.from : c.alternatives[k - 1];
            timed = timed || p.has_time();
            digits = std::max(digits, p.fraction_digits());
            offsets += p.has_offset() ? 1 : 0;
        }
        return py::make_tuple(timed, digits, offsets, c.alternatives.size() + 1);
    }

    // The time values of the local midnights of texts.
    outcome to_time(const py::object& texts, size_t examples) const;

    // Texts `days[i]` days after texts[i], written in `to`.
    outcome add_days(
        const py::object& texts, const py::array_t<int64_t, py::array::c_style>& days, int mode, size_t examples) const;

    // Days from first[i] to second[i].
    outcome diff_days(const py::object& first, const py::object& second, size_t examples) const;

    // Dates (datetime64[D] as int64; NaT missing) written in `to`, as str
    // objects.
    outcome from_days(const py::array_t<int64_t, py::array::c_style>& days, size_t examples) const;

    // Local date-times written in `to`, as str objects: days as from_days',
    // the nanoseconds into each day, and the seconds east of UTC of each
    // (for a picture that names an offset).
    outcome from_local(const py::array_t<int64_t, py::array::c_style>& days,
        const py::array_t<int64_t, py::array::c_style>& nanos, const py::array_t<int32_t, py::array::c_style>& east,
        size_t examples) const;

    // Time values written in `to` as the local dates they fall on.
    outcome from_time(const py::array_t<int64_t, py::array::c_style>& times,
        const std::optional<py::array_t<bool, py::array::c_style>>& mask, size_t examples) const;

private:
    // Texts written anew by write(i, text), in the column's kind. A text
    // that does not convert fails for the reading's reason, or for the
    // writing's when it reads. `cached`: write gives the same for the same
    // text, so repeated texts share their result.
    template <class F> outcome rewrite(const py::object& texts, int mode, size_t examples, bool cached, F write) const;

    // One failed text (str or bytes) as it was read: trimmed where trim is
    // on; a text that has no UTF-8 (a lone surrogate) is laid out as no
    // picture.
    [[nodiscard]] std::string_view text_read(const py::object& text) const
    {
        std::string_view t = "\xff";
        Py_ssize_t size = 0;
        if (PyBytes_Check(text.ptr()))
            t = {PyBytes_AS_STRING(text.ptr()), static_cast<size_t>(PyBytes_GET_SIZE(text.ptr()))};
        else if (const char* s = PyUnicode_Check(text.ptr()) ? PyUnicode_AsUTF8AndSize(text.ptr(), &size) : nullptr)
            t = {s, static_cast<size_t>(size)};
        else
            PyErr_Clear();
        return trim_ ? front::trimmed(t) : t;
    }

    // A column of texts, trimmed where trim is on.
    [[nodiscard]] column texts_in(const py::object& texts, const char* name) const
    {
        column c(texts, name);
        c.trim(trim_);
        return c;
    }

    converter converter_;
    std::optional<front::wording> words_;
    size_t width_ = 0;
    bool trim_ = false;  // texts are read without the spaces and tabs around them
};

}  // namespace datelib::python
