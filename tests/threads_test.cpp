// The operations from 8 threads at once give exactly the single-threaded
// results: nothing is shared between calls. Also run under ThreadSanitizer
// (the tsan preset).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "c/c_semantics.h"
#include "support.h"

namespace {

using namespace datelib;

struct input {
    std::string first, second;
    const char* picture;
    int32_t t, days;
};

struct output {
    int32_t read, diff;
    int16_t write_status, add_status;
    std::string written, added;

    friend bool operator==(const output&, const output&) = default;
};

// Calls all four operations on one input and keeps every status and text, so that a difference in
// any of them shows in the comparison.
output run(const input& in, rule_set rules)
{
    output o{};
    o.read = date_to_time(in.first.c_str(), in.picture, rules);
    o.diff = date_diff_days(in.first.c_str(), in.second.c_str(), in.picture, rules);
    // Starts as an empty string so that it can be copied into written even when the write fails,
    // as it does for a negative t.
    char out[10] = "";
    o.write_status = time_to_date(out, in.t, in.picture, rules);
    o.written = out;
    // Reuses the buffer: a failed add leaves it unchanged, and added then repeats written.
    o.add_status = date_add_days(out, in.first.c_str(), in.picture, in.days, rules);
    o.added = out;
    return o;
}

TEST(Threads, EightThreadsGetTheSingleThreadedResults)
{
    // TZ is set before any thread starts and put back after all have joined, since changing the
    // environment while other threads read it would be a race.
    datelib_test::scoped_tz tz("EST5EDT");
    std::mt19937 random(8);
    std::uniform_int_distribution<int> digit('0', '9');
    std::uniform_int_distribution<int32_t> any_t(-1000, INT32_MAX), any_days(-30000, 30000);
    std::vector<input> inputs;
    for (int i = 0; i < 2000; ++i) {
        // The picture text only sets the length; all eight characters are overwritten below.
        std::string a = "YYYYMMDD", b = a;
        for (char& c : a)
            c = static_cast<char>(digit(random));
        for (char& c : b)
            c = static_cast<char>(digit(random));
        a[0] = b[0] = '1';
        a[1] = b[1] = '9';
        inputs.push_back(
            {a, b, pictures[static_cast<size_t>(i) % pictures.size()].text.data(), any_t(random), any_days(random)});
    }

    for (const rule_set rules : {rule_set::a, rule_set::b}) {
        std::vector<output> expected;
        for (const input& in : inputs)
            expected.push_back(run(in, rules));

        // Sized once and not resized afterwards, so each thread's reference to its own element
        // stays valid and no two threads write to the same vector.
        std::vector<std::vector<output>> got(8);
        std::vector<std::thread> threads;
        for (auto& results : got)
            threads.emplace_back([&inputs, &results, rules] {
                for (int round = 0; round < 5; ++round) {
                    // Each round replaces the one before, so the comparison sees the results of
                    // the last.
                    results.clear();
                    for (const input& in : inputs)
                        results.push_back(run(in, rules));
                }
            });
        for (std::thread& t : threads)
            t.join();
        for (const auto& results : got)
            EXPECT_TRUE(results == expected);
    }
}

}  // namespace
