// A column of texts as numpy holds it, read one text at a time without a
// Python object per text where the array has none:
//  - 'S': fixed-width bytes, trailing NULs dropped (numpy's padding; a NUL
//    before other bytes is the text's own, as numpy keeps it);
//  - 'U': fixed-width UCS-4, trailing NULs dropped, each text encoded as
//    UTF-8 into a scratch buffer the column owns;
//  - 'O': Python objects: a str is its UTF-8, None, a float NaN and the
//    missing markers the package registers (pandas' NaT and NA) are
//    missing, anything else is a TypeError naming its index.
// 'S' and 'U' columns are read without the GIL; 'O' columns, and lists
// and tuples of objects, need it.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <datelib/front.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace datelib::python {

namespace py = pybind11;

// The objects that stand for a missing value besides None and NaN.
inline std::vector<PyObject*>& missing_markers()
{
    static std::vector<PyObject*> markers;  // held by the package for the process's life
    return markers;
}

// The type name of an object, for a TypeError.
inline std::string type_name(PyObject* o) { return Py_TYPE(o)->tp_name; }

class column {
public:
    enum class storage : char { bytes = 'S', unicode = 'U', objects = 'O' };

    // `name` names the argument in errors ("texts", "first", ...). A list
    // or tuple is read in place, as the object array it would make.
    column(const py::object& texts, const char* name)
        : held_(texts)
        , name_(name)
    {
        PyObject* o = texts.ptr();
        if (PyList_CheckExact(o) || PyTuple_CheckExact(o)) {
            storage_ = storage::objects;
            // The items as an object array holds them; the GIL is held
            // while an object column is read, so the list stays as it is.
            data_ = reinterpret_cast<const char*>(
                PySequence_Fast_ITEMS(o));  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
            width_ = sizeof(PyObject*);
            size_ = static_cast<size_t>(PySequence_Fast_GET_SIZE(o));
            return;
        }
        const auto a = py::reinterpret_borrow<py::array>(texts);
        if (!py::isinstance<py::array>(texts) || a.ndim() != 1 || !(a.flags() & py::array::c_style))
            throw py::value_error(std::string(name) + " must be a one-dimensional contiguous array");
        const char k = a.dtype().kind();
        if (k != 'S' && k != 'U' && k != 'O')
            throw py::type_error(
                std::string(name) + " must hold texts (str or bytes), not " + std::string(py::str(a.dtype())));
        storage_ = static_cast<storage>(k);
        data_ = static_cast<const char*>(a.data());
        width_ = static_cast<size_t>(a.itemsize());
        size_ = static_cast<size_t>(a.shape(0));
        if (storage_ == storage::unicode)
            scratch_.resize(width_);  // 4 bytes a code point: room for its UTF-8
    }

    [[nodiscard]] storage type() const noexcept { return storage_; }
    [[nodiscard]] size_t size() const noexcept { return size_; }
    [[nodiscard]] size_t width() const noexcept { return width_; }  // bytes an item
    [[nodiscard]] const char* name() const noexcept { return name_; }
    [[nodiscard]] PyObject* object(size_t i) const noexcept
    {
        PyObject* o;
        std::memcpy(&o, data_ + i * width_, sizeof o);  // NOLINT(bugprone-sizeof-expression): the item is a pointer
        return o;
    }
    // The characters of text i of a 'U' column, trailing NULs dropped.
    [[nodiscard]] size_t code_points(size_t i) const noexcept
    {
        const char* p = data_ + i * width_;
        size_t n = width_ / 4;
        while (n > 0 && code_point(p, n - 1) == 0)
            --n;
        return n;
    }
    [[nodiscard]] static uint32_t code_point(const char* p, size_t k) noexcept
    {
        uint32_t c;
        std::memcpy(&c, p + 4 * k, 4);
        return c;
    }
    [[nodiscard]] const char* item(size_t i) const noexcept { return data_ + i * width_; }

    // Text i; false when it is a missing object. Throws TypeError for an
    // object that is not a text (with the GIL held, as 'O' columns are).
    // Without the spaces and tabs around it, after trim(true).
    bool text(size_t i, std::string_view& out)
    {
        const bool present = text_as_is(i, out);
        if (trim_)
            out = front::trimmed(out);
        return present;
    }
    void trim(bool on) noexcept { trim_ = on; }

    // Text i as it stands.
    bool text_as_is(size_t i, std::string_view& out)
    {
        switch (storage_) {
        case storage::bytes: {
            const char* p = data_ + i * width_;
            size_t n = width_;
            while (n > 0 && p[n - 1] == '\0')
                --n;
            out = {p, n};
            return true;
        }
        case storage::unicode:
            out = utf8(i);
            return true;
        case storage::objects:
            return object_text(object(i), i, out);
        }
        return false;
    }

private:
    std::string_view utf8(size_t i)
    {
        const char* p = data_ + i * width_;
        const size_t n = code_points(i);
        size_t size = 0;
        size_t k = 0;
#if defined(__SSE2__)
        // ASCII, the common case, eight code points at a time: each below
        // 0x80, packed to 16 bits and then to 8.
        for (; k + 8 <= n; k += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * k));       // NOLINT
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * k + 16));  // NOLINT
            const __m128i high = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi32(static_cast<int>(0xffffff80U)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(high, _mm_setzero_si128())) != 0xffff)
                break;
            const __m128i halves = _mm_packs_epi32(a, b);
            _mm_storel_epi64(
                reinterpret_cast<__m128i*>(scratch_.data() + size), _mm_packus_epi16(halves, halves));  // NOLINT
            size += 8;
        }
#endif
        // Four code points (two words) at a time.
        if constexpr (std::endian::native == std::endian::little) {
            for (; k + 4 <= n; k += 4) {
                uint64_t lo;
                uint64_t hi;
                std::memcpy(&lo, p + 4 * k, 8);
                std::memcpy(&hi, p + 4 * k + 8, 8);
                if (((lo | hi) & 0xffffff80ffffff80U) != 0)
                    break;
                const auto four = static_cast<uint32_t>(lo | (lo >> 24) | (hi << 16) | (hi >> 8));
                std::memcpy(scratch_.data() + size, &four, 4);
                size += 4;
            }
        }
        // A code point takes 1 to 4 bytes; one that is not Unicode's (above
        // 0x10FFFF) is written as U+FFFD, 3 bytes: never more than 4 a
        // code point, the scratch buffer's room.
        for (; k < n; ++k) {
            uint32_t c = code_point(p, k);
            if (c > 0x10FFFF)
                c = 0xFFFD;
            char* s = scratch_.data() + size;
            if (c < 0x80) {
                s[0] = static_cast<char>(c);
                size += 1;
            } else if (c < 0x800) {
                s[0] = static_cast<char>(0xC0 | (c >> 6));
                s[1] = static_cast<char>(0x80 | (c & 0x3F));
                size += 2;
            } else if (c < 0x10000) {
                s[0] = static_cast<char>(0xE0 | (c >> 12));
                s[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                s[2] = static_cast<char>(0x80 | (c & 0x3F));
                size += 3;
            } else {
                s[0] = static_cast<char>(0xF0 | (c >> 18));
                s[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                s[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                s[3] = static_cast<char>(0x80 | (c & 0x3F));
                size += 4;
            }
        }
        return {scratch_.data(), size};
    }

    bool object_text(PyObject* o, size_t i, std::string_view& out) const
    {
        if (PyUnicode_Check(o)) {
            Py_ssize_t size = 0;
            const char* s = PyUnicode_AsUTF8AndSize(o, &size);
            if (s == nullptr) {
                // A str with lone surrogates has no UTF-8: a text no picture
                // lays out, never a crash.
                PyErr_Clear();
                out = "\xff";
                return true;
            }
            out = {s, static_cast<size_t>(size)};
            return true;
        }
        if (o == Py_None || (PyFloat_Check(o) && std::isnan(PyFloat_AS_DOUBLE(o))))
            return false;
        for (PyObject* m : missing_markers())
            if (o == m)
                return false;
        throw py::type_error(std::string(name_) + "[" + std::to_string(i) + "] is " + type_name(o) + ", not str" +
            (PyBytes_Check(o) ? " (bytes go in a numpy array of dtype S)" : ""));
    }

    py::object held_;  // keeps the data alive
    const char* name_;
    storage storage_ = storage::objects;
    const char* data_ = nullptr;
    size_t width_ = 0;
    size_t size_ = 0;
    std::string scratch_;
    bool trim_ = false;  // text() gives texts without the spaces and tabs around them
};

}  // namespace datelib::python
