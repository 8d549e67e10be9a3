// datelib.legacy: the five C functions, with their exact reading, the
// zone of TZ read as they read it and the rule set as an argument.
#include "legacy.h"

#include <pybind11/stl.h>

#include <datelib/datelib.hpp>
#include <datelib/front.hpp>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "columns.h"

namespace datelib::python {
namespace {

// The rule set a keyword names, as datelib-front reads it.
rule_set rules_named(const std::string& rules)
{
    // Only the rule set is taken from the prepared request, the rest keeping front's defaults. A
    // name that front refuses raises ValueError with front's own message.
    front::request r;
    r.rules = rules;
    const front::made m = front::prepare(r);
    if (!m)
        throw py::value_error(m.refused.message);
    return m->converter.settings().rules;
}

// Each picture call below runs this before looking at its other arguments, so an unknown picture
// raises even when the text is None.
picture classic_or_raise(const std::string& p)
{
    const std::optional<picture> named = picture_named(p);
    if (!named)
        throw py::value_error("Invalid date picture.");
    return *named;
}

// Bytes pass unchanged and a str becomes UTF-8. None would raise TypeError here, so callers test
// for it first.
std::string text_of(const py::handle& h)
{
    if (py::isinstance<py::bytes>(h))
        return h.cast<std::string>();
    if (py::isinstance<py::str>(h))
        return h.cast<std::string>();
    throw py::type_error("a date text is str or bytes, not " + type_name(h.ptr()));
}

}  // namespace

void define_legacy(py::module_ legacy)
{
    legacy.def(
        "date_to_time",
        [](const py::object& text, const std::string& p, const std::string& rules) -> int32_t {
            const picture pic = classic_or_raise(p);
            // None gives -1 before the rule set is read, so its name is not checked on this path;
            // the other picture calls read it first.
            if (text.is_none())
                return -1;
            const rule_set r = rules_named(rules);
            const std::optional<int32_t> t = to_time(text_of(text), pic, current_zone(r), r);
            // An unreadable text gives the same -1 as None, not an exception.
            return t ? *t : -1;
        },
        py::arg("text"), py::arg("picture"), py::kw_only(), py::arg("rules") = "a");
    legacy.def(
        "time_to_date",
        [](int64_t t, const std::string& p, const std::string& rules) -> std::optional<std::string> {
            const picture pic = classic_or_raise(p);
            const rule_set r = rules_named(rules);
            // Tested before the cast to 32 bits: 2147483648 would otherwise wrap to -2147483648.
            // Negative times give None as well.
            if (t < 0 || t > INT32_MAX)
                return std::nullopt;
            const auto text = to_date(static_cast<int32_t>(t), pic, current_zone(r));
            return text ? std::optional<std::string>(text->str()) : std::nullopt;
        },
        py::arg("t"), py::arg("picture"), py::kw_only(), py::arg("rules") = "a");
    legacy.def(
        "date_diff_days",
        [](const py::object& first, const py::object& second, const std::string& p, const std::string& rules) {
            const picture pic = classic_or_raise(p);
            const rule_set r = rules_named(rules);
            // A missing text gives 0, as does a failed difference below, so the caller cannot tell
            // either from two equal dates. The lambda names no return type, so both returns must
            // have the same one, int.
            if (first.is_none() || second.is_none())
                return 0;
            const auto d = diff_days(text_of(first), text_of(second), pic, current_zone(r), r);
            return d ? *d : 0;
        },
        py::arg("first"), py::arg("second"), py::arg("picture"), py::kw_only(), py::arg("rules") = "a");
    legacy.def(
        "date_add_days",
        [](const py::object& text, const std::string& p, int64_t days,
            const std::string& rules) -> std::optional<std::string> {
            const picture pic = classic_or_raise(p);
            const rule_set r = rules_named(rules);
            // A count outside 32 bits raises instead of being cut by the cast below, and does so
            // even when the text is None, which is tested after it.
            if (days < INT32_MIN || days > INT32_MAX)
                throw py::value_error("days must fit in 32 bits, as the C function takes them");
            if (text.is_none())
                return std::nullopt;
            const auto out = add_days(text_of(text), pic, static_cast<int32_t>(days), current_zone(r), r);
            return out ? std::optional<std::string>(out->str()) : std::nullopt;
        },
        py::arg("text"), py::arg("picture"), py::arg("days"), py::kw_only(), py::arg("rules") = "a");
    legacy.def(
        "is_leap_year",
        [](int64_t year) {
            // The argument is taken as 64 bits so that a year such as 40000 arrives whole and is
            // refused here with a clear ValueError.
            if (year < INT16_MIN || year > INT16_MAX)
                throw py::value_error("year must fit in 16 bits, as the C function takes it");
            return is_leap(year);
        },
        py::arg("year"));
}

}  // namespace datelib::python
