// A column's results in the kind of the column they come from, and the
// tally of its failures: what every call of the native part gives back.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "columns.h"
#include "reasons.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace datelib::python {

inline constexpr int64_t nat = std::numeric_limits<int64_t>::min();  // numpy's NaT

// What a failed text becomes.
enum class on_error : uint8_t { raise, coerce, keep };

// What a call on a column gives the Python layer: the results (`out`, in
// the column's kind for texts), the missing results of an integer column
// (`mask`, None otherwise), how many failed and how many were missing,
// `counts` of the failures by code, and the first failures as `examples`
// (index, code, which text: 0 or 1). What to raise is the Python layer's
// choice.
struct outcome {
    py::object out;
    py::object mask;
    size_t failed = 0;
    size_t missing = 0;
    py::dict counts;
    py::list examples;
};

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

    [[nodiscard]] outcome result(py::object out, py::object mask) const
    {
        py::dict counts;
        for (size_t c = 0; c < by_code.size(); ++c)
            if (by_code[c] != 0)
                counts[py::int_(c)] = by_code[c];
        return {std::move(out), std::move(mask), failed, missing, counts, py::cast(examples)};
    }
};

// The UCS-4 of a UTF-8 text into `out`, room for `room` code points that
// are all NUL before (text_out's array starts as zeros), so that the rest
// stays NUL; a byte that starts no sequence is U+FFFD.
inline void write_ucs4(std::string_view text, char* out, size_t room)
{
    // ASCII, as dates are but for a picture's literals: each byte widened,
    // four at a time (a little-endian code point is its byte and three
    // zeros).
    size_t k = 0;
#if defined(__SSE2__)
    // Eight at a time: each byte to 16 bits and then to 32 with zeros.
    for (; k + 8 <= text.size() && k + 8 <= room; k += 8) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text.data() + k));  // NOLINT
        if ((_mm_movemask_epi8(bytes) & 0xff) != 0)
            break;
        const __m128i zero = _mm_setzero_si128();
        const __m128i halves = _mm_unpacklo_epi8(bytes, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * k), _mm_unpacklo_epi16(halves, zero));       // NOLINT
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * k + 16), _mm_unpackhi_epi16(halves, zero));  // NOLINT
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        for (; k + 4 <= text.size() && k + 4 <= room; k += 4) {
            uint32_t four;
            std::memcpy(&four, text.data() + k, 4);
            if ((four & 0x80808080U) != 0)
                break;
            const uint64_t lo = (four & 0xffU) | uint64_t{(four >> 8) & 0xffU} << 32;
            const uint64_t hi = ((four >> 16) & 0xffU) | uint64_t{four >> 24} << 32;
            std::memcpy(out + 4 * k, &lo, 8);
            std::memcpy(out + 4 * k + 8, &hi, 8);
        }
    }
    // The last few bytes, while ASCII, a byte each.
    for (; k < text.size() && k < room && static_cast<unsigned char>(text[k]) < 0x80; ++k)
        out[4 * k] = text[k];
    for (size_t i = k; i < text.size() && k < room; ++k) {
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
}

inline py::array new_array(const py::dtype& type, size_t n)
{
    return py::array(type, std::vector<py::ssize_t>{static_cast<py::ssize_t>(n)});
}
// An array of n zeros (empty texts) as numpy.zeros makes it: a large one
// from calloc, whose fresh pages are zero without being written, so that
// its items cost only their own writes, made without the GIL.
inline py::array zeros_array(const py::dtype& type, size_t n)
{
    return py::module_::import("numpy").attr("zeros")(n, type);
}
// A str of a UTF-8 text; ASCII, as dates are but for a picture's
// literals, is copied as it is, without decoding.
inline PyObject* new_str(std::string_view t)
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
// a lookup, not a conversion and a new object. Direct mapped; it holds a
// reference to each str it keeps until it is dropped. The references it
// hands out are counted in its slot and added to the str's count when the
// slot is dropped (at the latest when the cache is, before the results
// reach Python), so that a repeated text touches only its slot, not its
// str: with tens of thousands of distinct texts, the strs lie far apart.
class str_cache {
public:
    static constexpr size_t longest = 16;  // longer texts are not kept

    str_cache() = default;
    str_cache(const str_cache&) = delete;
    str_cache& operator=(const str_cache&) = delete;
    ~str_cache()
    {
        for (slot& s : slots_)
            drop(s);
    }

    // The str kept for `text`, as a new reference (counted in its slot);
    // null when there is none.
    [[nodiscard]] PyObject* find(std::string_view text) noexcept
    {
        key k;
        if (!key_of(text, k))
            return nullptr;
        slot& s = slots_[index(k)];
        if (s.value == nullptr || s.low != k.low || s.high != k.high || s.size != k.size)
            return nullptr;
        if (s.owed == std::numeric_limits<uint32_t>::max())
            settle(s);
        ++s.owed;
        return s.value;
    }
    void keep(std::string_view text, PyObject* value) noexcept
    {
        key k;
        if (!key_of(text, k))
            return;
        slot& s = slots_[index(k)];
        drop(s);
        s.low = k.low;
        s.high = k.high;
        s.size = k.size;
        s.value = Py_NewRef(value);
    }

private:
    struct key {  // a text of up to 16 bytes, zero-padded
        uint64_t low = 0;
        uint64_t high = 0;
        uint32_t size = 0;
    };
    struct slot {
        uint64_t low = 0;  // the key's
        uint64_t high = 0;
        uint32_t size = 0;
        uint32_t owed = 0;  // references handed out, not yet in value's count
        PyObject* value = nullptr;
    };
    static_assert(sizeof(slot) == 32);
    static constexpr size_t slots = 1 << 16;

    static void settle(slot& s) noexcept
    {
        Py_SET_REFCNT(s.value, Py_REFCNT(s.value) + static_cast<Py_ssize_t>(s.owed));
        s.owed = 0;
    }
    static void drop(slot& s) noexcept
    {
        if (s.value == nullptr)
            return;
        settle(s);
        Py_DECREF(s.value);
        s.value = nullptr;
    }
    static bool key_of(std::string_view text, key& k) noexcept
    {
        if (text.size() > longest)
            return false;
        char bytes[longest] = {};
        std::memcpy(bytes, text.data(), text.size());
        std::memcpy(&k.low, bytes, 8);
        std::memcpy(&k.high, bytes + 8, 8);
        k.size = static_cast<uint32_t>(text.size());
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
        : storage_(column::storage::objects)
    {
        objects(n);
    }
    text_out(const column& in, size_t width, on_error mode)
        : storage_(in.type())
    {
        const size_t n = in.size();
        if (storage_ == column::storage::objects) {
            objects(n);
            return;
        }
        chars_ = width;
        if (mode == on_error::keep)
            chars_ = std::max(chars_, storage_ == column::storage::unicode ? in.width() / 4 : in.width());
        chars_ = std::max<size_t>(chars_, 1);
        const std::string dtype = std::string(1, static_cast<char>(storage_)) + std::to_string(chars_);
        array_ = zeros_array(py::dtype(dtype), n);
        item_ = static_cast<size_t>(array_.itemsize());
        data_ = static_cast<char*>(array_.mutable_data());
        size_ = n;
    }

    // Result i, the conversion of `from`, is `t`.
    void text(size_t i, std::string_view t, std::string_view from = {})
    {
        switch (storage_) {
        case column::storage::bytes:
            std::memcpy(data_ + i * item_, t.data(), std::min(t.size(), chars_));
            return;
        case column::storage::unicode:
            write_ucs4(t, data_ + i * item_, chars_);
            return;
        case column::storage::objects:
            put_object(i, new_str(t));
            if (!from.empty())
                cache_->keep(from, object(i));
            return;
        }
    }
    // Result i from the results of texts before it, when `from` was one.
    bool seen(size_t i, std::string_view from)
    {
        if (storage_ != column::storage::objects)
            return false;
        PyObject* o = cache_->find(from);
        if (o != nullptr)
            put_object(i, o);
        return o != nullptr;
    }
    // Item i of the column as it was.
    void kept(const column& in, size_t i)
    {
        if (storage_ == column::storage::objects) {
            put_object(i, Py_NewRef(in.object(i)));
            return;
        }
        std::memcpy(data_ + i * item_, in.item(i), std::min(in.width(), item_));
    }
    py::array take()
    {
        if (storage_ == column::storage::objects) {
            cache_.reset();  // every reference it handed out counted
            for (size_t i = 0, n = static_cast<size_t>(array_.size()); i < n; ++i)
                if (items_[i] == nullptr)
                    items_[i] = Py_NewRef(Py_None);
        }
        return std::move(array_);
    }

private:
    void objects(size_t n)
    {
        // Items start null (numpy drops null items as it drops None) and
        // are set once each; take() makes the rest None.
        array_ = new_array(py::dtype("O"), n);
        items_ = static_cast<PyObject**>(array_.mutable_data());
        std::memset(items_, 0, n * sizeof(PyObject*));
        cache_.emplace();
    }
    [[nodiscard]] PyObject* object(size_t i) const { return items_[i]; }
    void put_object(size_t i, PyObject* o) { items_[i] = o; }

    column::storage storage_;
    py::array array_;
    char* data_ = nullptr;
    size_t item_ = 0;
    size_t size_ = 0;  // items
    size_t chars_ = 0;
    PyObject** items_ = nullptr;  // of objects
    // For objects; declared after array_, so that it is dropped first (its
    // references all counted) should a call end early.
    std::optional<str_cache> cache_;
};

// Runs `work` over columns, without the GIL when none of them holds
// objects.
template <class F> void over(std::initializer_list<const column*> columns, F&& work)
{
    bool objects = false;
    for (const column* c : columns)
        objects = objects || c->type() == column::storage::objects;
    if (objects) {
        work();
    } else {
        py::gil_scoped_release unlocked;
        work();
    }
}

inline py::array int64_array(size_t n) { return new_array(py::dtype::of<int64_t>(), n); }
inline py::array bool_array(size_t n) { return new_array(py::dtype::of<bool>(), n); }

}  // namespace datelib::python
