// The package's sniff: a column's texts through datelib-front's sniffer,
// its report as JSON, which the package reads into a SniffReport.
#include "sniff_calls.h"

#include <datelib/front.hpp>
#include <datelib/sniff.hpp>

#include <vector>

#include "columns.h"

namespace datelib::python {

std::string sniff(const py::object& texts, const std::vector<std::string>& tries,
    const std::optional<std::string>& window, const std::optional<std::string>& today, bool trim)
{
    // The window and today as every front end reads them; the pictures
    // tried as lists are.
    static constexpr front::setting_names names = {
        "try_", "to_picture", "window", "today", "tz", "rules", "repeated", "first_match", "lenient"};
    std::vector<date_picture> tried;
    for (const std::string& t : tries) {
        front::request r;
        r.from = t;
        const front::made m = front::prepare(r, names);
        if (!m)
            throw py::value_error(m.refused.message);
        tried.push_back(m->converter.settings().from);
        for (const date_picture& p : m->converter.settings().alternatives)
            tried.push_back(p);
    }
    front::request r;
    r.window = window;
    r.today = today;
    r.trim = trim;
    const front::made m = front::prepare(r, names);
    if (!m)
        throw py::value_error(m.refused.message);
    front::sniffer s(tried, m->converter.settings().two_digit_years);
    column in(texts, "texts");
    in.trim(trim);
    std::string_view text;
    for (size_t i = 0; i < in.size(); ++i)
        if (in.text(i, text))
            s.see(text);
    return s.report().json();
}

}  // namespace datelib::python
