// The converter's calls that write texts anew: convert and add_days.
#include "converter.h"

#include <string_view>

namespace datelib::python {

// Texts written anew by write(i, text), in the column's kind. A text
// that does not convert fails for the reading's reason, or for the
// writing's when it reads. `cached`: write gives the same for the same
// text, so repeated texts share their result.
template <class F>
outcome py_converter::rewrite(const py::object& texts, int mode, size_t examples, bool cached, F write) const
{
    column in = texts_in(texts, "texts");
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
    return t.result(out.take(), py::none());
}

// Texts in `from` written in `to`.
outcome py_converter::convert(const py::object& texts, int mode, size_t examples) const
{
    return rewrite(
        texts, mode, examples, true, [this](size_t, std::string_view text) { return converter_.convert(text); });
}

// Texts `days[i]` days after texts[i], written in `to`.
outcome py_converter::add_days(
    const py::object& texts, const py::array_t<int64_t, py::array::c_style>& days, int mode, size_t examples) const
{
    if (days.ndim() != 1 || days.shape(0) != static_cast<py::ssize_t>(py::len(texts)))
        throw py::value_error("days must be one number a text");
    const int64_t* add = days.data();
    return rewrite(texts, mode, examples, false,
        [this, add](size_t i, std::string_view text) { return converter_.add_days(text, add[i]); });
}

}  // namespace datelib::python
