// The package's sniff (sniff_calls.cpp).
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

namespace datelib::python {

namespace py = pybind11;

// The report of the sniffer over a column's texts (missing ones skipped),
// as JSON; `tries` are pictures or lists of them tried besides the common
// ones. ValueError for a bad picture, window or today.
std::string sniff(const py::object& texts, const std::vector<std::string>& tries,
    const std::optional<std::string>& window, const std::optional<std::string>& today, bool trim);

}  // namespace datelib::python
