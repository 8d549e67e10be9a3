// datelib._datelib: the package's native part. A `converter` is one
// datelib::converter with its reasons' words; each of its calls works on a
// whole one-dimensional column and gives
//     (out, mask, failed, missing, counts, examples)
// where `out` is the results (in the column's kind for texts), `mask` marks
// the missing results of an integer column (None otherwise), `counts` maps
// a failure's code to how many texts failed so, and `examples` lists the
// first failures as (index, code, which text: 0 or 1). What to raise is
// the Python layer's choice. Columns of numpy 'S' and 'U' are worked on
// without the GIL.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <datelib/datelib.hpp>
#include <datelib/front.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "columns.h"
#include "reasons.h"

namespace py = pybind11;

namespace datelib::python {
namespace {

constexpr int64_t nat = std::numeric_limits<int64_t>::min();  // numpy's NaT

// What a failed text becomes.
enum class on_error : uint8_t { raise, coerce, keep };

// The failures of one call: how many, by code, and the first few.
struct tally {
    explicit tally(size_t wanted)
        : wanted(wanted)
    {
    }
    void fail(size_t index, uint8_t code, int which = 0)
    {
        ++failed;
        ++by_code[code];
        if (examples.size() < wanted)
            examples.emplace_back(index, code, which);
    }
    size_t wanted;
    size_t failed = 0;
    size_t missing = 0;
    std::array<size_t, code::count> by_code{};
    std::vector<std::tuple<size_t, int, int>> examples;

    [[nodiscard]] py::tuple outcome(const py::object& out, const py::object& mask) const
    {
        py::dict counts;
        for (size_t c = 0; c < by_code.size(); ++c)
            if (by_code[c] != 0)
                counts[py::int_(c)] = by_code[c];
        return py::make_tuple(out, mask, failed, missing, counts, examples);
    }
};

// The rule set a keyword names, as datelib-front reads it.
rule_set rules_named(const std::string& rules)
{
    front::request r;
    r.rules = rules;
    const front::made m = front::prepare(r);
    if (!m)
        throw py::value_error(m.refused.message);
    return m->converter.settings().rules;
}

// The UCS-4 of a UTF-8 text into `out` (room for `room` code points, the
// rest NUL); a byte that starts no sequence is U+FFFD.
void write_ucs4(std::string_view text, char* out, size_t room)
{
    size_t k = 0;
    for (size_t i = 0; i < text.size() && k < room; ++k) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        uint32_t c = 0xFFFD;
        if (n == 0 || i + n > text.size()) {
            i += 1;
        } else {
            c = n == 1 ? b : b & (0x7F >> n);
            for (size_t j = 1; j < n; ++j)
                c = (c << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3F);
            i += n;
        }
        std::memcpy(out + 4 * k, &c, 4);
    }
    std::memset(out + 4 * k, 0, 4 * (room - k));
}

py::array new_array(const py::dtype& type, size_t n)
{
    return py::array(type, std::vector<py::ssize_t>{static_cast<py::ssize_t>(n)});
}
// A str of a UTF-8 text; ASCII, as dates are but for a picture's
// literals, is copied as it is, without decoding.
PyObject* new_str(std::string_view t)
{
    bool ascii = true;
    for (const char c : t)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    PyObject* s = nullptr;
    if (ascii) {
        s = PyUnicode_New(static_cast<Py_ssize_t>(t.size()), 127);
        if (s != nullptr)
            std::memcpy(PyUnicode_DATA(s), t.data(), t.size());
    } else {
        s = PyUnicode_FromStringAndSize(t.data(), static_cast<Py_ssize_t>(t.size()));
    }
    if (s == nullptr)
        throw py::error_already_set();
    return s;
}

// The str results of recent texts, by text: a column of dates repeats
// its texts (a century has 36,525 days), and a text seen before then costs
// a lookup and a reference, not a conversion and a new object. Direct
// mapped; it holds a reference to each str it keeps until it is dropped.
class str_cache {
public:
    static constexpr size_t longest = 16;  // longer texts are not kept

    str_cache() = default;
    str_cache(const str_cache&) = delete;
    str_cache& operator=(const str_cache&) = delete;
    ~str_cache()
    {
        for (slot& s : slots_)
            Py_XDECREF(s.value);
    }

    // The str kept for `text`, as a new reference; null when there is none.
    [[nodiscard]] PyObject* find(std::string_view text) const noexcept
    {
        key k;
        if (!key_of(text, k))
            return nullptr;
        const slot& s = slots_[index(k)];
        if (s.value == nullptr || s.k.low != k.low || s.k.high != k.high || s.k.size != k.size)
            return nullptr;
        return Py_NewRef(s.value);
    }
    void keep(std::string_view text, PyObject* value) noexcept
    {
        key k;
        if (!key_of(text, k))
            return;
        slot& s = slots_[index(k)];
        Py_XDECREF(s.value);
        s.k = k;
        s.value = Py_NewRef(value);
    }

private:
    struct key {  // a text of up to 16 bytes, zero-padded
        uint64_t low = 0;
        uint64_t high = 0;
        size_t size = 0;
    };
    struct slot {
        key k;
        PyObject* value = nullptr;
    };
    static constexpr size_t slots = 1 << 16;

    static bool key_of(std::string_view text, key& k) noexcept
    {
        if (text.size() > longest)
            return false;
        char bytes[longest] = {};
        std::memcpy(bytes, text.data(), text.size());
        std::memcpy(&k.low, bytes, 8);
        std::memcpy(&k.high, bytes + 8, 8);
        k.size = text.size();
        return true;
    }
    static size_t index(const key& k) noexcept
    {
        const uint64_t h = (k.low * 0x9E3779B97F4A7C15U) ^ ((k.high + k.size) * 0xC2B2AE3D27D4EB4FU);
        return static_cast<size_t>(h >> 48);  // the top 16 bits
    }

    std::vector<slot> slots_ = std::vector<slot>(slots);
};
static_assert(str_cache::longest <= 255);

// Results in the kind of the column they come from: fixed-width bytes,
// fixed-width UCS-4, or objects (str, None, or the text kept).
class text_out {
public:
    // An object array of n str, None where there is none.
    explicit text_out(size_t n)
        : kind_(column::kind::objects)
    {
        objects(n);
    }
    text_out(const column& in, size_t width, on_error mode)
        : kind_(in.type())
    {
        const size_t n = in.size();
        if (kind_ == column::kind::objects) {
            objects(n);
            return;
        }
        chars_ = width;
        if (mode == on_error::keep)
            chars_ = std::max(chars_, kind_ == column::kind::unicode ? in.width() / 4 : in.width());
        chars_ = std::max<size_t>(chars_, 1);
        const std::string dtype = std::string(1, static_cast<char>(kind_)) + std::to_string(chars_);
        array_ = new_array(py::dtype(dtype), n);
        item_ = static_cast<size_t>(array_.itemsize());
        data_ = static_cast<char*>(array_.mutable_data());
        std::memset(data_, 0, n * item_);  // missing: the empty text
    }

    // Result i, the conversion of `from`, is `t`.
    void text(size_t i, std::string_view t, std::string_view from = {})
    {
        switch (kind_) {
        case column::kind::bytes:
            std::memcpy(data_ + i * item_, t.data(), std::min(t.size(), chars_));
            return;
        case column::kind::unicode:
            write_ucs4(t, data_ + i * item_, chars_);
            return;
        case column::kind::objects:
            put_object(i, new_str(t));
            if (!from.empty())
                cache_->keep(from, object(i));
            return;
        }
    }
    // Result i from the results of texts before it, when `from` was one.
    bool seen(size_t i, std::string_view from)
    {
        if (kind_ != column::kind::objects)
            return false;
        PyObject* o = cache_->find(from);
        if (o != nullptr)
            put_object(i, o);
        return o != nullptr;
    }
    // Item i of the column as it was.
    void kept(const column& in, size_t i)
    {
        if (kind_ == column::kind::objects) {
            put_object(i, Py_NewRef(in.object(i)));
            return;
        }
        std::memcpy(data_ + i * item_, in.item(i), std::min(in.width(), item_));
    }
    py::array take()
    {
        if (kind_ == column::kind::objects) {
            auto* items = static_cast<PyObject**>(array_.mutable_data());
            for (size_t i = 0, n = static_cast<size_t>(array_.size()); i < n; ++i)
                if (items[i] == nullptr)
                    items[i] = Py_NewRef(Py_None);
        }
        return std::move(array_);
    }

private:
    void objects(size_t n)
    {
        // Items start null (numpy drops null items as it drops None) and
        // are set once each; take() makes the rest None.
        array_ = new_array(py::dtype("O"), n);
        std::memset(array_.mutable_data(), 0, n * sizeof(PyObject*));
        cache_.emplace();
    }
    [[nodiscard]] PyObject* object(size_t i) const { return static_cast<PyObject* const*>(array_.data())[i]; }
    void put_object(size_t i, PyObject* o)
    {
        auto* items = static_cast<PyObject**>(array_.mutable_data());
        items[i] = o;
    }

    column::kind kind_;
    py::array array_;
    char* data_ = nullptr;
    size_t item_ = 0;
    size_t chars_ = 0;
    std::optional<str_cache> cache_;  // for objects
};

// Runs `work` over columns, without the GIL when none of them holds
// objects.
template <class F> void over(std::initializer_list<const column*> columns, F&& work)
{
    bool objects = false;
    for (const column* c : columns)
        objects = objects || c->type() == column::kind::objects;
    if (objects) {
        work();
    } else {
        py::gil_scoped_release unlocked;
        work();
    }
}

py::array int64_array(size_t n) { return new_array(py::dtype::of<int64_t>(), n); }
py::array bool_array(size_t n) { return new_array(py::dtype::of<bool>(), n); }

class py_converter {
public:
    // The settings as the keywords give them (window and today as texts),
    // read by datelib-front; `to` none: texts are written in the first
    // picture read. `zoned`: the calls are of time values, which read the
    // zone (tz, else TZ, once a call) even where the window does not.
    py_converter(const std::string& from, const std::optional<std::string>& to,
        const std::optional<std::string>& window, const std::optional<std::string>& today,
        const std::optional<std::string>& tz, const std::string& rules, bool first_match, bool zoned)
    {
        static constexpr front::setting_names names = {
            "picture", "to_picture", "window", "today", "tz", "rules", "first_match", "lenient"};
        front::request r;
        r.from = from;
        r.to = to;
        r.window = window;
        r.today = today;
        r.tz = tz;
        r.rules = rules;
        r.first_match = first_match;
        r.zoned = zoned;
        const front::made m = front::prepare(r, names);
        if (!m)
            throw py::value_error(m.refused.message);
        // Level 3: the caller of the package function that made the converter.
        if (!m->note.empty() && PyErr_WarnEx(PyExc_RuntimeWarning, m->note.c_str(), 3) != 0)
            throw py::error_already_set();
        converter_ = m->converter;
        words_.emplace(converter_.settings());
        width_ = converter_.settings().to.widest();  // room for every text `to` writes
    }

    // The words of code c, as the counts of failures name them.
    [[nodiscard]] std::string reason(int c) const { return std::string(kind_words(*words_, static_cast<uint8_t>(c))); }
    // The words of text's failure of code c: for several pictures, what
    // each makes of the text.
    [[nodiscard]] std::string explain(const py::object& text, int c) const
    {
        std::string_view t = "\xff";  // a text that has no UTF-8 is laid out as no picture
        Py_ssize_t size = 0;
        if (PyBytes_Check(text.ptr()))
            t = {PyBytes_AS_STRING(text.ptr()), static_cast<size_t>(PyBytes_GET_SIZE(text.ptr()))};
        else if (const char* s = PyUnicode_Check(text.ptr()) ? PyUnicode_AsUTF8AndSize(text.ptr(), &size) : nullptr)
            t = {s, static_cast<size_t>(size)};
        else
            PyErr_Clear();
        return std::string(text_words(*words_, static_cast<uint8_t>(c), t));
    }
    [[nodiscard]] size_t width() const noexcept { return width_; }
    [[nodiscard]] std::string from_text() const { return std::string(converter_.settings().from.text()); }
    [[nodiscard]] std::string to_text() const { return std::string(converter_.settings().to.text()); }

    // Texts in `from` written in `to`.
    py::tuple convert(const py::array& texts, int mode, size_t examples) const
    {
        return rewrite(
            texts, mode, examples, true, [this](size_t, std::string_view text) { return converter_.convert(text); });
    }

    // The dates of texts, as datetime64[D]; a date outside [lo, hi] days
    // fails (pandas' datetime64[ns]).
    // As datetime64[ns] when `nanoseconds` (a pandas datetime column).
    py::tuple to_days(const py::array& texts, std::optional<std::pair<int64_t, int64_t>> bounds, bool nanoseconds,
        size_t examples) const
    {
        column in(texts, "texts");
        const int64_t scale = nanoseconds ? int64_t{86400} * 1000000000 : 1;
        py::array out = new_array(py::dtype(nanoseconds ? "datetime64[ns]" : "datetime64[D]"), in.size());
        auto* days = static_cast<int64_t*>(out.mutable_data());
        tally t(examples);
        over({&in}, [&] {
            std::string_view text;
            for (size_t i = 0; i < in.size(); ++i) {
                days[i] = nat;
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
                    days[i] = d * scale;  // within the bounds given for ns: no overflow
                }
            }
        });
        return t.outcome(out, py::none());
    }

    // The time values of the local midnights of texts.
    py::tuple to_time(const py::array& texts, size_t examples) const
    {
        column in(texts, "texts");
        py::array out = int64_array(in.size());
        py::array mask = bool_array(in.size());
        auto* values = static_cast<int64_t*>(out.mutable_data());
        auto* masked = static_cast<bool*>(mask.mutable_data());
        tally t(examples);
        over({&in}, [&] {
            std::string_view text;
            for (size_t i = 0; i < in.size(); ++i) {
                values[i] = 0;
                masked[i] = true;
                if (!in.text(i, text)) {
                    ++t.missing;
                    continue;
                }
                const result<int32_t> r = converter_.to_time(text);
                if (r.why == failure::blank) {
                    ++t.missing;
                } else if (!r) {
                    t.fail(i, code_of(r.why, r.at));
                } else {
                    values[i] = *r;
                    masked[i] = false;
                }
            }
        });
        return t.outcome(out, mask);
    }

    // Texts `days[i]` days after texts[i], written in `to`.
    py::tuple add_days(
        const py::array& texts, const py::array_t<int64_t, py::array::c_style>& days, int mode, size_t examples) const
    {
        if (days.ndim() != 1 || days.shape(0) != texts.size())
            throw py::value_error("days must be one number a text");
        const int64_t* add = days.data();
        return rewrite(texts, mode, examples, false,
            [this, add](size_t i, std::string_view text) { return converter_.add_days(text, add[i]); });
    }

    // Days from first[i] to second[i].
    py::tuple diff_days(const py::array& first, const py::array& second, size_t examples) const
    {
        column a(first, "first");
        column b(second, "second");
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
        return t.outcome(out, mask);
    }

    // Dates (datetime64[D] as int64; NaT missing) written in `to`, as str
    // objects.
    py::tuple from_days(const py::array_t<int64_t, py::array::c_style>& days, size_t examples) const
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
            // Days past the calendar's years 1 to 9999 are outside any
            // picture; checked before they reach sys_days' arithmetic.
            const bool in_calendar = d[i] >= -719162 && d[i] <= 2932896;
            const result<date_text> r = in_calendar
                ? converter_.from_days(std::chrono::sys_days(std::chrono::days(static_cast<int32_t>(d[i]))))
                : result<date_text>{{}, failure::outside_years, step::write};
            if (r)
                out.text(i, r->view());
            else
                t.fail(i, code_of(r.why, r.at));
        }
        return t.outcome(out.take(), py::none());
    }

    // Time values written in `to` as the local dates they fall on.
    py::tuple from_time(const py::array_t<int64_t, py::array::c_style>& times,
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
        return t.outcome(out.take(), py::none());
    }

private:
    // Texts written anew by write(i, text), in the column's kind. A text
    // that does not convert fails for the reading's reason, or for the
    // writing's when it reads. `cached`: write gives the same for the same
    // text, so repeated texts share their result.
    template <class F> py::tuple rewrite(const py::array& texts, int mode, size_t examples, bool cached, F write) const
    {
        column in(texts, "texts");
        const auto m = static_cast<on_error>(mode);
        text_out out(in, width_, m);
        tally t(examples);
        over({&in}, [&] {
            std::string_view text;
            for (size_t i = 0; i < in.size(); ++i) {
                if (!in.text(i, text)) {
                    ++t.missing;
                    continue;
                }
                if (cached && out.seen(i, text))
                    continue;
                const result<date_text> r = write(i, text);
                if (r) {
                    out.text(i, r->view(), cached ? text : std::string_view());
                    continue;
                }
                if (r.why == failure::blank) {
                    ++t.missing;
                    continue;
                }
                t.fail(i, code_of(r.why, r.at));
                if (m == on_error::keep)
                    out.kept(in, i);
            }
        });
        return t.outcome(out.take(), py::none());
    }

    converter converter_;
    std::optional<front::wording> words_;
    size_t width_ = 0;
};

// ---- The five C functions' readings, with the rule set as an argument ----

picture classic_or_raise(const std::string& p)
{
    const std::optional<picture> named = picture_named(p);
    if (!named)
        throw py::value_error("Invalid date picture.");
    return *named;
}

std::string text_of(const py::handle& h)
{
    if (py::isinstance<py::bytes>(h))
        return h.cast<std::string>();
    if (py::isinstance<py::str>(h))
        return h.cast<std::string>();
    throw py::type_error("a date text is str or bytes, not " + type_name(h.ptr()));
}

}  // namespace
}  // namespace datelib::python

PYBIND11_MODULE(_datelib, m)
{
    using namespace datelib::python;
    m.doc() = "datelib's native part; use the datelib package.";
    m.attr("real_zones") = datelib::front::real_zones;

    m.def(
        "set_missing_markers",
        [](const py::list& markers) {
            auto& held = missing_markers();
            for (PyObject* o : held)
                Py_DECREF(o);
            held.clear();
            for (const py::handle& h : markers)
                held.push_back(Py_NewRef(h.ptr()));
        },
        "The objects that stand for a missing value besides None and NaN (pandas' NaT and NA).");

    py::class_<py_converter>(m, "Converter")
        .def(
            py::init<const std::string&, const std::optional<std::string>&, const std::optional<std::string>&,
                const std::optional<std::string>&, const std::optional<std::string>&, const std::string&, bool, bool>(),
            py::arg("from_picture"), py::arg("to_picture"), py::arg("window"), py::arg("today"), py::arg("tz"),
            py::arg("rules"), py::arg("first_match") = false, py::arg("zoned") = false)
        .def("reason", &py_converter::reason)
        .def("explain", &py_converter::explain)
        .def_property_readonly("width", &py_converter::width)
        .def_property_readonly("from_picture", &py_converter::from_text)
        .def_property_readonly("to_picture", &py_converter::to_text)
        .def("convert", &py_converter::convert)
        .def("to_days", &py_converter::to_days)
        .def("to_time", &py_converter::to_time)
        .def("add_days", &py_converter::add_days)
        .def("diff_days", &py_converter::diff_days)
        .def("from_days", &py_converter::from_days)
        .def("from_time", &py_converter::from_time);

    py::module_ legacy = m.def_submodule("legacy");
    legacy.def(
        "date_to_time",
        [](const py::object& text, const std::string& p, const std::string& rules) -> int32_t {
            const datelib::picture pic = classic_or_raise(p);
            if (text.is_none())
                return -1;
            const datelib::rule_set r = rules_named(rules);
            const std::optional<int32_t> t = datelib::to_time(text_of(text), pic, datelib::current_zone(r), r);
            return t ? *t : -1;
        },
        py::arg("text"), py::arg("picture"), py::kw_only(), py::arg("rules") = "a");
    legacy.def(
        "time_to_date",
        [](int64_t t, const std::string& p, const std::string& rules) -> std::optional<std::string> {
            const datelib::picture pic = classic_or_raise(p);
            const datelib::rule_set r = rules_named(rules);
            if (t < 0 || t > INT32_MAX)
                return std::nullopt;
            const auto text = datelib::to_date(static_cast<int32_t>(t), pic, datelib::current_zone(r));
            return text ? std::optional<std::string>(text->str()) : std::nullopt;
        },
        py::arg("t"), py::arg("picture"), py::kw_only(), py::arg("rules") = "a");
    legacy.def(
        "date_diff_days",
        [](const py::object& first, const py::object& second, const std::string& p, const std::string& rules) {
            const datelib::picture pic = classic_or_raise(p);
            const datelib::rule_set r = rules_named(rules);
            if (first.is_none() || second.is_none())
                return 0;
            const auto d = datelib::diff_days(text_of(first), text_of(second), pic, datelib::current_zone(r), r);
            return d ? *d : 0;
        },
        py::arg("first"), py::arg("second"), py::arg("picture"), py::kw_only(), py::arg("rules") = "a");
    legacy.def(
        "date_add_days",
        [](const py::object& text, const std::string& p, int64_t days,
            const std::string& rules) -> std::optional<std::string> {
            const datelib::picture pic = classic_or_raise(p);
            const datelib::rule_set r = rules_named(rules);
            if (days < INT32_MIN || days > INT32_MAX)
                throw py::value_error("days must fit in 32 bits, as the C function takes them");
            if (text.is_none())
                return std::nullopt;
            const auto out =
                datelib::add_days(text_of(text), pic, static_cast<int32_t>(days), datelib::current_zone(r), r);
            return out ? std::optional<std::string>(out->str()) : std::nullopt;
        },
        py::arg("text"), py::arg("picture"), py::arg("days"), py::kw_only(), py::arg("rules") = "a");
    legacy.def(
        "is_leap_year",
        [](int64_t year) {
            if (year < INT16_MIN || year > INT16_MAX)
                throw py::value_error("year must fit in 16 bits, as the C function takes it");
            return datelib::is_leap(year);
        },
        py::arg("year"));
}
