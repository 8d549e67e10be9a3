// datelib.legacy, the C functions' readings: defined into its submodule.
#pragma once

#include <pybind11/pybind11.h>

namespace datelib::python {

void define_legacy(pybind11::module_ legacy);

}  // namespace datelib::python
