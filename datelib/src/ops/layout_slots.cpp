// The slots of compiled layouts (layout_slots.h): filled under a lock, each
// at most once, and read without one.
#include "ops/layout_slots.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

namespace datelib {

namespace {

// Slot k's layout is complete before `taken` counts it (a release store),
// and never changes after.
compiled_layout layouts[slot_count];
std::atomic<size_t> taken{0};

// Taking a slot: rare (once per distinct conversion made), so a spin lock,
// which needs nothing of the C++ runtime.
std::atomic_flag locked = ATOMIC_FLAG_INIT;

template <size_t K> bool slot_path(const char* text, char* out) noexcept { return layouts[K].convert_fixed(text, out); }
template <size_t K> size_t sized_slot_path(const char* text, size_t size, char* out) noexcept
{
    return layouts[K].convert_sized(text, size, out);
}
// A slot whose text read has one layout, copied, calls it without asking;
// one of several, copied, finds that of the text's width.
template <size_t K> size_t one_layout_slot_path(const char* text, size_t size, char* out) noexcept
{
    return layouts[K].convert_one(text, size, out);
}
template <size_t K> size_t copied_slot_path(const char* text, size_t size, char* out) noexcept
{
    return layouts[K].convert_copied(text, size, out);
}

template <size_t... K> constexpr std::array<fast_path, slot_count> paths_of(std::index_sequence<K...> /*k*/) noexcept
{
    return {&slot_path<K>...};
}
template <size_t... K>
constexpr std::array<sized_fast_path, slot_count> sized_paths_of(std::index_sequence<K...> /*k*/) noexcept
{
    return {&sized_slot_path<K>...};
}
template <size_t... K>
constexpr std::array<sized_fast_path, slot_count> one_layout_paths_of(std::index_sequence<K...> /*k*/) noexcept
{
    return {&one_layout_slot_path<K>...};
}
template <size_t... K>
constexpr std::array<sized_fast_path, slot_count> copied_paths_of(std::index_sequence<K...> /*k*/) noexcept
{
    return {&copied_slot_path<K>...};
}
constexpr std::array<fast_path, slot_count> paths = paths_of(std::make_index_sequence<slot_count>{});
constexpr std::array<sized_fast_path, slot_count> sized_paths = sized_paths_of(std::make_index_sequence<slot_count>{});
constexpr std::array<sized_fast_path, slot_count> one_layout_paths =
    one_layout_paths_of(std::make_index_sequence<slot_count>{});
constexpr std::array<sized_fast_path, slot_count> copied_paths =
    copied_paths_of(std::make_index_sequence<slot_count>{});

// From a slot's function to the slot: open addressing over 4 times as
// many entries as slots, by the function's address. An entry is written
// once, before the slot's converters exist.
constexpr size_t index_size = 4 * slot_count;
std::atomic<fast_path> index_keys[index_size];
uint8_t index_slots[index_size];
static_assert(slot_count <= 256, "a slot's number is a byte");

size_t hash_of(fast_path f) noexcept
{
    const auto a = reinterpret_cast<uintptr_t>(f);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    return static_cast<size_t>((a >> 4) ^ (a >> 12)) % index_size;
}

void add_to_index(size_t slot) noexcept
{
    size_t at = hash_of(paths[slot]);
    while (index_keys[at].load(std::memory_order_relaxed) != nullptr)
        at = (at + 1) % index_size;
    index_slots[at] = static_cast<uint8_t>(slot);
    index_keys[at].store(paths[slot], std::memory_order_release);
}

}  // namespace

fast_path compiled_path(const conversion& c) noexcept
{
    while (locked.test_and_set(std::memory_order_acquire)) {
    }
    fast_path found = nullptr;
    const size_t n = taken.load(std::memory_order_relaxed);
    for (size_t k = 0; k < n && found == nullptr; ++k)
        if (layouts[k].made_from(c))
            found = paths[k];
    if (found == nullptr && n < slot_count && compiled_layout::compile(c, layouts[n])) {
        add_to_index(n);
        taken.store(n + 1, std::memory_order_release);
        found = paths[n];
    }
    locked.clear(std::memory_order_release);
    return found;
}

namespace {

// The slot of a fast path compiled_path gave, or slot_count.
size_t slot_of(fast_path f) noexcept
{
    if (taken.load(std::memory_order_acquire) == 0)
        return slot_count;
    for (size_t at = hash_of(f);; at = (at + 1) % index_size) {
        const fast_path key = index_keys[at].load(std::memory_order_acquire);
        if (key == f)
            return index_slots[at];
        if (key == nullptr)
            return slot_count;
    }
}

}  // namespace

const compiled_layout* layout_behind(fast_path f) noexcept
{
    const size_t k = slot_of(f);
    return k < slot_count ? &layouts[k] : nullptr;
}

sized_fast_path sized_path_of(fast_path f) noexcept
{
    const size_t k = slot_of(f);
    if (k == slot_count)
        return nullptr;
    const compiled_layout& l = layouts[k];
    return l.one_layout() ? one_layout_paths[k] : l.copies() ? copied_paths[k] : sized_paths[k];
}

}  // namespace datelib
