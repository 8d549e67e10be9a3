// datelib._datelib: the package's native part, its definition. The
// converter and its calls are in converter.h, text_calls.cpp and
// value_calls.cpp; a column is read by columns.h and its results made by
// results.h; a column's picture is sniffed in sniff_calls.cpp; the C
// functions' readings are in legacy.cpp.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <datelib/front.hpp>

#include <optional>
#include <string>

#include "columns.h"
#include "converter.h"
#include "legacy.h"
#include "results.h"
#include "sniff_calls.h"

namespace py = pybind11;

// The name must equal the built extension's file name, since Python looks up the init function by
// it. The stl.h include is what lets std::optional arguments and results pass as None.
PYBIND11_MODULE(_datelib, m)
{
    using namespace datelib::python;
    m.doc() = "datelib's native part; use the datelib package.";
    m.attr("real_zones") = datelib::front::real_zones;
    // Python looks these codes up by name, so the numbers are set in reasons.h alone. The
    // no_picture code is the reading step's, without the written flag.
    py::dict codes;
    codes["missing"] = code::missing;
    codes["no_picture"] = code_of(datelib::failure::no_picture, datelib::step::read);
    m.attr("codes") = codes;

    m.def(
        "set_missing_markers",
        [](const py::list& markers) {
            auto& held = missing_markers();
            // The new list replaces the old one. The held pointers are raw, so their references
            // are dropped by hand; an object also in the new list survives, because `markers`
            // still holds it.
            for (PyObject* o : held)
                Py_DECREF(o);
            held.clear();
            // Each marker gets its own reference, as the pointers outlive this call and the list
            // passed in.
            for (const py::handle& h : markers)
                held.push_back(Py_NewRef(h.ptr()));
        },
        "The objects that stand for a missing value besides None and NaN (pandas' NaT and NA).");

    // No constructor is bound, so Python gets these only from calls. Registered before Converter,
    // so that the signatures pybind11 writes for its methods show the Python name.
    py::class_<outcome>(m, "Outcome")
        .def_readonly("out", &outcome::out)
        .def_readonly("mask", &outcome::mask)
        .def_readonly("failed", &outcome::failed)
        .def_readonly("missing", &outcome::missing)
        .def_readonly("counts", &outcome::counts)
        .def_readonly("examples", &outcome::examples);

    // The py::arg names pair with the constructor's parameters by position, so swapping two of one
    // type, such as first_match and zoned, would still compile. pybind11 does not see C++ default
    // arguments, so to_days' keep = true is stated again here. Methods without py::arg, such as
    // convert, take their arguments by position only.
    py::class_<py_converter>(m, "Converter")
        .def(py::init<const std::string&, const std::optional<std::string>&, const std::optional<std::string>&,
                 const std::optional<std::string>&, const std::optional<std::string>&, const std::string&, bool, bool,
                 const std::string&, bool>(),
            py::arg("from_picture"), py::arg("to_picture"), py::arg("window"), py::arg("today"), py::arg("tz"),
            py::arg("rules"), py::arg("first_match") = false, py::arg("zoned") = false, py::arg("repeated") = "earlier",
            py::arg("trim") = false)
        .def("trimmed_reads", &py_converter::trimmed_reads)
        .def("check_rows", &py_converter::check_rows)
        .def("picture_reasons", &py_converter::picture_reasons)
        .def("reason", &py_converter::reason)
        .def("explain", &py_converter::explain)
        .def_property_readonly("width", &py_converter::width)
        .def_property_readonly("from_picture", &py_converter::from_text)
        .def_property_readonly("to_picture", &py_converter::to_text)
        .def("convert", &py_converter::convert)
        .def("to_days", &py_converter::to_days, py::arg("texts"), py::arg("bounds"), py::arg("nanoseconds"),
            py::arg("examples"), py::arg("keep") = true)
        .def("to_datetimes", &py_converter::to_datetimes)
        .def_property_readonly("clock", &py_converter::clock)
        .def("to_time", &py_converter::to_time)
        .def("add_days", &py_converter::add_days)
        .def("diff_days", &py_converter::diff_days)
        .def("from_days", &py_converter::from_days)
        .def("from_local", &py_converter::from_local)
        .def("from_time", &py_converter::from_time);
    // Bound on the module, so a column can be sniffed before there is a picture to make a
    // Converter from.
    m.def("sniff", &sniff, py::arg("texts"), py::arg("tries"), py::arg("window"), py::arg("today"),
        py::arg("trim") = false, "The sniffer's report over a column's texts, as JSON.");
    // The submodule becomes the attribute `legacy` of this module; its handle is passed by value
    // but refers to the same module object.
    define_legacy(m.def_submodule("legacy"));
}
