// A did-you-mean for texts not laid out as the picture read: the picture
// of the same shape (another year, month or day width, month and day
// swapped, other separators) that reads them all, if there is one. datepic
// names it after a run's first failures, the PostgreSQL functions in an
// error's HINT.
#pragma once

#include <datelib/datelib.hpp>

#include <optional>
#include <string>
#include <vector>

namespace datelib::front {

// The first picture near `p` that reads every text of `texts` strictly with
// window w; nothing when none does. The nearest are tried first: one change,
// then two, then three.
std::optional<std::string> picture_that_reads(
    const datelib::date_picture& p, datelib::window w, const std::vector<std::string>& texts);

}  // namespace datelib::front
