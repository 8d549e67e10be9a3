// No operation allocates: malloc and operator new are counted around many
// calls of each. The counting replaces the C library's malloc family, so
// this test is left out of sanitizer builds, whose runtimes replace it too.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "c/c_semantics.h"
#include "support.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<long> allocations{0};
}

extern "C" {
void* malloc(size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}

namespace {

using namespace datelib;

TEST(Allocation, TheCountSeesAnAllocation)
{
    const long before = allocations.load();
    void* volatile p = std::malloc(16);
    std::free(p);
    EXPECT_EQ(allocations.load() - before, 1);
}

TEST(Allocation, NoOperationAllocates)
{
    for (const char* tz : {static_cast<const char*>(nullptr), "EST5EDT", "Europe/Paris"}) {
        datelib_test::scoped_tz scoped(tz);
        // A first call of each, outside the count: stdout may allocate its
        // buffer on first use.
        char out[10];
        const auto all = [&](int i, const char* picture) {
            const int32_t t = date_to_time("19990223", picture, rule_set::a);
            time_to_date(out, t + i, picture, rule_set::b);
            date_diff_days("01/05/91", "07/05/91", picture, rule_set::a);
            date_add_days(out, "19990223", picture, i, rule_set::b);
            is_leap_year(static_cast<int16_t>(i));
        };
        const std::string printed = datelib_test::stdout_of([&] {
            all(0, "YYYYMMDD");
            all(0, "bad");
            const long before = allocations.load();
            for (int i = 0; i < 10000; ++i)
                all(i, i % 100 == 0 ? "bad" : "YYYYMMDD");
            EXPECT_EQ(allocations.load() - before, 0) << "TZ=" << (tz ? tz : "(unset)");
        });
        EXPECT_GT(printed.size(), 0u);
    }
}

}  // namespace
