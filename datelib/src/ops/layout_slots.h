// Where compiled layouts live: outside the converters that use them, so
// that a converter keeps the size and layout programs were built against
// (its fast path is a function pointer, `convert_fixed` inline in the
// header). Each distinct layout a process compiles takes one of
// `slot_count` slots for good, and each slot has a function of its own,
// which a converter holds as its fast path; the converter finds its layout
// again from that function. Converters made alike share a slot (the window
// counts only where a picture has a two-digit year). Once every
// slot is taken, a further layout is not compiled and its converter takes
// the general path, with the same results.
#pragma once

#include <cstddef>

#include "ops/compiled_layout.h"

namespace datelib {

using fast_path = bool (*)(const char* text, char* out) noexcept;

inline constexpr size_t slot_count = 256;

// The fast path of c's compiled layout, compiled now or found among those
// compiled before; nullptr when c's pictures do not compile or every slot
// is taken. Safe from several threads at once.
fast_path compiled_path(const conversion& c) noexcept;

// The layout behind a fast path compiled_path gave; nullptr for any other
// function (the five pictures' fast paths, none).
const compiled_layout* layout_behind(fast_path f) noexcept;

// The same slot's function for texts of any width
// (compiled_layout::convert_sized); nullptr where layout_behind is.
using sized_fast_path = size_t (*)(const char* text, size_t size, char* out) noexcept;
sized_fast_path sized_path_of(fast_path f) noexcept;

}  // namespace datelib
