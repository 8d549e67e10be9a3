// datelib-bench: datelib's operations against glibc doing the same work and
// against the floor (the same work done plainly, picture and zone known), over 4,096 random dates from 1980 to 2037 and
// over the days around each daylight-saving change.
//
//   datelib-bench [--table] [Google Benchmark flags]
//   datelib-bench --calls OPERATION N [first|last]
//
// --table prints, after the usual output, a Markdown table of ns per call
// with the ratio to glibc from the same run. --calls makes N calls of one
// operation over the random inputs and nothing else, for counting
// instructions with callgrind (bench/callgrind.sh), in an environment of 44
// variables with TZ (set it before) first or last of them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <datelib/datelib.h>
#include <datelib/datelib.hpp>

#include "c/c_semantics.h"
#include "calendar/civil.h"
#include "picture/fixed_layout.h"
#include "zone/dst_rule.h"

namespace {

using namespace datelib;

constexpr size_t input_count = 4096;  // a power of two: inputs are indexed with a mask
constexpr const char* posix_tz = "EST5EDT,M4.1.0/2,M10.5.0/2";

struct date_text {
    char text[10];
};

struct inputs {
    std::vector<date_text> yyyymmdd, mmddyy;
    std::vector<int32_t> times;  // moments of those days
    std::vector<int32_t> days;   // day counts for adding
};

// Dates of 1980 to 2037 only, so that each text fits.
date_text format(const char* format, int a, int b, int c)
{
    char s[40];
    std::snprintf(s, sizeof s, format, a, b, c);
    date_text t{};
    std::memcpy(t.text, s, sizeof t.text - 1);
    return t;
}

date_text format_yyyymmdd(const civil::date& d)
{
    return format("%04d%02d%02d", static_cast<int>(d.year), d.month, d.day);
}

date_text format_mmddyy(const civil::date& d)
{
    return format("%02d/%02d/%02d", d.month, d.day, static_cast<int>(d.year % 100));
}

void add_day(inputs& in, int64_t day, int32_t seconds, int32_t shift)
{
    const civil::date d = civil::civil_from_days(day);
    in.yyyymmdd.push_back(format_yyyymmdd(d));
    in.mmddyy.push_back(format_mmddyy(d));
    in.times.push_back(static_cast<int32_t>(day * 86400 + 5 * 3600 + seconds));
    in.days.push_back(shift);
}

// Uniform over the days of 1980 to 2037, at a random moment of the day.
inputs random_inputs()
{
    std::mt19937 random(1980);
    std::uniform_int_distribution<int64_t> day(
        civil::days_from_civil(1980, 1, 1), civil::days_from_civil(2037, 12, 31));
    std::uniform_int_distribution<int32_t> second(0, 86399), shift(-3650, 3650);
    inputs in;
    while (in.times.size() < input_count)
        add_day(in, day(random), second(random), shift(random));
    return in;
}

// The change days of every year from 1980 to 2037 and the two days either
// side, at moments within two hours of the change; repeated to fill 4,096.
inputs dst_inputs()
{
    std::mt19937 random(1987);
    std::uniform_int_distribution<int32_t> near(5 * 3600, 9 * 3600), shift(-3, 3);
    inputs in;
    while (in.times.size() < input_count)
        for (int64_t year = 1980; year <= 2037 && in.times.size() < input_count; ++year) {
            const dst_window w = dst_window_of(year);
            for (const int64_t change : {w.begin / 86400, w.end / 86400})
                for (int64_t day = change - 2; day <= change + 2; ++day)
                    add_day(in, day, near(random) - 5 * 3600, shift(random));
        }
    in.yyyymmdd.resize(input_count);
    in.mmddyy.resize(input_count);
    in.times.resize(input_count);
    in.days.resize(input_count);
    return in;
}

const inputs& input_set(bool dst)
{
    static const inputs random = random_inputs();
    static const inputs around_changes = dst_inputs();
    return dst ? around_changes : random;
}

// ---- environment ----

void tz_unset(const benchmark::State&)
{
    unsetenv("TZ");
    tzset();
}
void tz_ours(const benchmark::State&)
{
    setenv("TZ", "EST5EDT", 1);
    tzset();
}
void tz_posix(const benchmark::State&)
{
    setenv("TZ", posix_tz, 1);
    tzset();
}

// ---- ours ----

// The C functions with the rule set as a value, each compiled whole as
// c_api.cpp compiles them for a library's own rule set.
[[gnu::flatten, gnu::noinline]] int32_t c_to_time(const char* text, const char* picture, rule_set rules)
{
    return datelib::date_to_time(text, picture, rules);
}
[[gnu::flatten, gnu::noinline]] int16_t c_to_date(char* out, int32_t t, const char* picture, rule_set rules)
{
    return datelib::time_to_date(out, t, picture, rules);
}
[[gnu::flatten, gnu::noinline]] int32_t c_diff(const char* a, const char* b, const char* picture, rule_set rules)
{
    return datelib::date_diff_days(a, b, picture, rules);
}
[[gnu::flatten, gnu::noinline]] int16_t c_add(
    char* out, const char* text, const char* picture, int32_t days, rule_set rules)
{
    return datelib::date_add_days(out, text, picture, days, rules);
}

template <class F> void each_input(benchmark::State& state, bool dst, F&& f)
{
    const inputs& in = input_set(dst);
    size_t i = static_cast<size_t>(state.thread_index()) * 977;
    for (auto _ : state) {
        f(in, i & (input_count - 1));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void ours_to_time(benchmark::State& state, rule_set rules, bool dst, const char* picture)
{
    const bool mmddyy = picture[0] == 'M';
    each_input(state, dst, [&](const inputs& in, size_t i) {
        const char* text = mmddyy ? in.mmddyy[i].text : in.yyyymmdd[i].text;
        benchmark::DoNotOptimize(c_to_time(text, picture, rules));
    });
}

void ours_to_date(benchmark::State& state, rule_set rules, bool dst)
{
    char out[10];
    each_input(state, dst, [&](const inputs& in, size_t i) {
        benchmark::DoNotOptimize(c_to_date(out, in.times[i], "YYYYMMDD", rules));
        benchmark::ClobberMemory();
    });
}

void ours_diff(benchmark::State& state, rule_set rules, bool dst)
{
    each_input(state, dst, [&](const inputs& in, size_t i) {
        const size_t j = (i + 1) & (input_count - 1);
        benchmark::DoNotOptimize(c_diff(in.yyyymmdd[i].text, in.yyyymmdd[j].text, "YYYYMMDD", rules));
    });
}

void ours_add(benchmark::State& state, rule_set rules, bool dst)
{
    char out[10];
    each_input(state, dst, [&](const inputs& in, size_t i) {
        benchmark::DoNotOptimize(c_add(out, in.yyyymmdd[i].text, "YYYYMMDD", in.days[i], rules));
        benchmark::ClobberMemory();
    });
}

// The C++ interface with the zone resolved once and texts of known size,
// as a batch caller uses it: no scan of the environment per call.
void core_to_time(benchmark::State& state, bool dst)
{
    const zone z = default_zone(rule_set::a);
    each_input(state, dst, [&](const inputs& in, size_t i) {
        benchmark::DoNotOptimize(
            datelib::to_time(std::string_view(in.yyyymmdd[i].text, 8), picture::yyyymmdd, z, rule_set::a));
    });
}

void core_to_date(benchmark::State& state, bool dst)
{
    const zone z = default_zone(rule_set::a);
    each_input(state, dst, [&](const inputs& in, size_t i) {
        benchmark::DoNotOptimize(datelib::to_date(in.times[i], picture::yyyymmdd, z));
    });
}

void ours_leap(benchmark::State& state)
{
    int16_t year = 1980;
    for (auto _ : state) {
        benchmark::DoNotOptimize(datelib::is_leap_year(year));
        year = static_cast<int16_t>(year == 2037 ? 1980 : year + 1);
    }
    state.SetItemsProcessed(state.iterations());
}

// ---- glibc ----

std::time_t glibc_read(const char* text, const char* format)
{
    std::tm tm{};
    strptime(text, format, &tm);
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

void glibc_to_time(benchmark::State& state, bool dst, const char* picture)
{
    const bool mmddyy = picture[0] == 'M';
    each_input(state, dst, [&](const inputs& in, size_t i) {
        benchmark::DoNotOptimize(
            mmddyy ? glibc_read(in.mmddyy[i].text, "%m/%d/%y") : glibc_read(in.yyyymmdd[i].text, "%Y%m%d"));
    });
}

void glibc_to_date(benchmark::State& state, bool dst)
{
    char out[10];
    each_input(state, dst, [&](const inputs& in, size_t i) {
        const std::time_t t = in.times[i];
        std::tm tm{};
        localtime_r(&t, &tm);
        benchmark::DoNotOptimize(std::strftime(out, sizeof out, "%Y%m%d", &tm));
        benchmark::ClobberMemory();
    });
}

void glibc_diff(benchmark::State& state, bool dst)
{
    each_input(state, dst, [&](const inputs& in, size_t i) {
        const size_t j = (i + 1) & (input_count - 1);
        const std::time_t a = glibc_read(in.yyyymmdd[i].text, "%Y%m%d");
        const std::time_t b = glibc_read(in.yyyymmdd[j].text, "%Y%m%d");
        benchmark::DoNotOptimize(civil::floor_div(b - a + 43200, 86400));
    });
}

// The date n days after text, the way a C programmer would: read, add to
// the day of the month, normalise with mktime, write into out (10 bytes).
size_t glibc_add_one(const char* text, int32_t n, char* out)
{
    std::tm tm{};
    strptime(text, "%Y%m%d", &tm);
    tm.tm_isdst = -1;
    std::mktime(&tm);
    tm.tm_mday += n;
    tm.tm_isdst = -1;
    std::mktime(&tm);
    return std::strftime(out, 10, "%Y%m%d", &tm);
}

void glibc_add(benchmark::State& state, bool dst)
{
    char out[10];
    each_input(state, dst, [&](const inputs& in, size_t i) {
        benchmark::DoNotOptimize(glibc_add_one(in.yyyymmdd[i].text, in.days[i], out));
        benchmark::ClobberMemory();
    });
}

// ---- the floor: the same work done plainly, with the picture and zone known ----
//
// What a read and a write of YYYYMMDD in EST5EDT must do for the library's
// result, and nothing else: the text's digits and terminator checked, the
// month and day bounded, days from civil (Neri-Schneider), daylight saving
// from the table of midnights, the span checked; and for a write the same
// backwards (daylight saving looked up only in a day's last standard hour,
// the date from the century from 1968), with two-digit formatting.
// "ours / floor" is what the C functions add to it: the picture found, TZ
// found and parsed, the general path kept ready.

constexpr int64_t est = 5 * 3600;

[[gnu::noinline]] int64_t floor_read(const char* s)
{
    uint32_t d[8];
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
        d[k] = static_cast<uint32_t>(static_cast<unsigned char>(s[k])) - '0';
        if (d[k] > 9)
            return -1;
    }
    if (s[8] != '\0')
        return -1;
    const auto year = static_cast<int>(d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3]);
    const uint32_t month = d[4] * 10 + d[5];
    const uint32_t day = d[6] * 10 + d[7];
    if (month - 1 >= 12 || day - 1 >= 31)
        return -1;
    const int64_t days = civil::days_from_civil_ns(year, static_cast<int>(month), static_cast<int>(day));
    const int64_t t = days * 86400 + est - (midnight_in_dst(days) ? 3600 : 0);
    return t >= 0 && t <= INT32_MAX ? t : -1;
}

[[gnu::noinline]] bool floor_write(int32_t t, char* out)
{
    if (t < 0)
        return false;
    const int64_t local = int64_t{t} - est;
    int64_t day = (local + 86400) / 86400 - 1;
    if (local - day * 86400 >= 86400 - 3600 && in_dst_window(local))
        ++day;
    const civil::date d = civil::civil_from_days_1968(day);
    const auto put2 = [](char* at, int v) { std::memcpy(at, &digit_pairs[static_cast<size_t>(v) * 2], 2); };
    put2(out, static_cast<int>(d.year / 100));
    put2(out + 2, static_cast<int>(d.year % 100));
    put2(out + 4, d.month);
    put2(out + 6, d.day);
    out[8] = '\0';
    return true;
}

void floor_to_time(benchmark::State& state)
{
    each_input(
        state, false, [&](const inputs& in, size_t i) { benchmark::DoNotOptimize(floor_read(in.yyyymmdd[i].text)); });
}

void floor_to_date(benchmark::State& state)
{
    char out[10];
    each_input(state, false, [&](const inputs& in, size_t i) {
        benchmark::DoNotOptimize(floor_write(in.times[i], out));
        benchmark::ClobberMemory();
    });
}

// ---- registration ----

using setup_fn = void (*)(const benchmark::State&);

template <class F> void add(const std::string& name, setup_fn setup, F f)
{
    benchmark::RegisterBenchmark(name.c_str(), f)->Setup(setup);
}

void register_all()
{
    struct ours_variant {
        rule_set rules;
        const char* name;
        setup_fn setup;
    };
    const ours_variant variants[] = {
        {rule_set::a, "ours-A/tz-set", tz_ours},
        {rule_set::a, "ours-A/tz-unset", tz_unset},
        {rule_set::b, "ours-B/tz-set", tz_ours},
        {rule_set::b, "ours-B/tz-unset", tz_unset},
    };
    for (const bool dst : {false, true}) {
        const std::string set = dst ? "/dst" : "/random";
        for (const ours_variant& v : variants) {
            const rule_set rules = v.rules;
            add("date_to_time/" + std::string(v.name) + set, v.setup,
                [rules, dst](benchmark::State& s) { ours_to_time(s, rules, dst, "YYYYMMDD"); });
            add("date_to_time MM/DD/YY/" + std::string(v.name) + set, v.setup,
                [rules, dst](benchmark::State& s) { ours_to_time(s, rules, dst, "MM/DD/YY"); });
            add("time_to_date/" + std::string(v.name) + set, v.setup,
                [rules, dst](benchmark::State& s) { ours_to_date(s, rules, dst); });
            add("date_diff_days/" + std::string(v.name) + set, v.setup,
                [rules, dst](benchmark::State& s) { ours_diff(s, rules, dst); });
            add("date_add_days/" + std::string(v.name) + set, v.setup,
                [rules, dst](benchmark::State& s) { ours_add(s, rules, dst); });
        }
        add("date_to_time/core-A" + set, tz_unset, [dst](benchmark::State& s) { core_to_time(s, dst); });
        add("time_to_date/core-A" + set, tz_unset, [dst](benchmark::State& s) { core_to_date(s, dst); });
        add("date_to_time/glibc" + set, tz_posix, [dst](benchmark::State& s) { glibc_to_time(s, dst, "YYYYMMDD"); });
        add("date_to_time MM/DD/YY/glibc" + set, tz_posix,
            [dst](benchmark::State& s) { glibc_to_time(s, dst, "MM/DD/YY"); });
        add("time_to_date/glibc" + set, tz_posix, [dst](benchmark::State& s) { glibc_to_date(s, dst); });
        add("date_diff_days/glibc" + set, tz_posix, [dst](benchmark::State& s) { glibc_diff(s, dst); });
        add("date_add_days/glibc" + set, tz_posix, [dst](benchmark::State& s) { glibc_add(s, dst); });
    }
    add("is_leap_year/ours/random", tz_unset, ours_leap);
    add("date_to_time/floor/random", tz_unset, floor_to_time);
    add("time_to_date/floor/random", tz_unset, floor_to_date);

    // Throughput with 4 threads against one, in wall-clock time.
    for (const int threads : {1, 4}) {
        benchmark::RegisterBenchmark("date_to_time/ours-A/tz-set/random/scaling",
            [](benchmark::State& s) { ours_to_time(s, rule_set::a, false, "YYYYMMDD"); })
            ->Setup(tz_ours)
            ->Threads(threads)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            "date_to_time/glibc/random/scaling", [](benchmark::State& s) { glibc_to_time(s, false, "YYYYMMDD"); })
            ->Setup(tz_posix)
            ->Threads(threads)
            ->UseRealTime();
    }
}

// ---- the table ----

class table_reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the median of each benchmark's runs.
            const bool repeated = run.repetitions > 1;
            if (run.error_occurred || (repeated ? run.aggregate_name != "median" : run.run_type != Run::RT_Iteration))
                continue;
            std::string name = run.benchmark_name();
            if (repeated)
                name = name.substr(0, name.size() - std::string("_median").size());
            ns_[name] = run.GetAdjustedRealTime();
            const auto items = run.counters.find("items_per_second");
            if (items != run.counters.end())
                per_second_[name] = items->second.value;
        }
    }

    void print_table() const
    {
        std::printf("\n| operation | inputs | ours A, TZ set | ours A, TZ unset | ours B, TZ set | ours B, TZ unset "
                    "| glibc | glibc / ours A | core A, zone resolved | floor |\n"
                    "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
        for (const char* op :
            {"date_to_time", "date_to_time MM/DD/YY", "time_to_date", "date_diff_days", "date_add_days"})
            for (const char* set : {"random", "dst"}) {
                const std::string tail = std::string("/") + set;
                const double glibc = get(std::string(op) + "/glibc" + tail);
                const double ours = get(std::string(op) + "/ours-A/tz-set" + tail);
                std::printf("| %s | %s | %s | %s | %s | %s | %s | %.1fx | %s | %s |\n", op, set, cell(ours).c_str(),
                    cell(get(std::string(op) + "/ours-A/tz-unset" + tail)).c_str(),
                    cell(get(std::string(op) + "/ours-B/tz-set" + tail)).c_str(),
                    cell(get(std::string(op) + "/ours-B/tz-unset" + tail)).c_str(), cell(glibc).c_str(),
                    ours > 0 ? glibc / ours : 0.0, cell(get(std::string(op) + "/core-A" + tail)).c_str(),
                    cell(get(std::string(op) + "/floor" + tail)).c_str());
            }
        std::printf("| is_leap_year | random | %s | | | | | | | |\n", cell(get("is_leap_year/ours/random")).c_str());

        const auto scaling = [this](const std::string& name) {
            const auto one = per_second_.find(name + "/real_time/threads:1");
            const auto four = per_second_.find(name + "/real_time/threads:4");
            if (one == per_second_.end() || four == per_second_.end() || one->second <= 0)
                return 0.0;
            return four->second / one->second;
        };
        std::printf("\nThroughput of 4 threads over 1 (date_to_time, YYYYMMDD): ours A %.2fx, glibc %.2fx\n",
            scaling("date_to_time/ours-A/tz-set/random/scaling"), scaling("date_to_time/glibc/random/scaling"));
    }

private:
    double get(const std::string& name) const
    {
        const auto it = ns_.find(name);
        return it == ns_.end() ? 0.0 : it->second;
    }
    static std::string cell(double ns)
    {
        if (ns <= 0)
            return "";
        char s[32];
        std::snprintf(s, sizeof s, "%.1f", ns);
        return s;
    }

    std::map<std::string, double> ns_, per_second_;
};

// A normal process has a few dozen environment variables, and getenv scans
// them; pad a bare environment (as under some CI runners) to 40 so that the
// figures are representative.
void pad_environment()
{
    size_t count = 0;
    for (char** e = environ; *e != nullptr; ++e)
        ++count;
    for (size_t i = count; i < 40; ++i)
        setenv(("DATELIB_BENCH_PAD_" + std::to_string(i)).c_str(), "x", 1);
}

// N calls of one benchmarked operation, for --calls: the call's arguments
// made and its result used in a loop of its own, as a program that calls
// the operation in a loop would, so that the count per call is the
// operation's and little of the benchmark's.
using calls_fn = int64_t (*)(const inputs&, long, char*);

template <class Call> int64_t repeat(const inputs& in, long n, char* out)
{
    int64_t sink = 0;
    for (long k = 0; k < n; ++k)
        sink += Call{}(in, static_cast<size_t>(k) & (input_count - 1), out);
    return sink;
}

template <class Call> constexpr calls_fn calls_of(Call /*call*/) { return &repeat<Call>; }

int64_t call_glibc_add(const inputs& in, size_t i, char* out)
{
    return static_cast<int64_t>(glibc_add_one(in.yyyymmdd[i].text, in.days[i], out));
}

int64_t call_glibc_write(const inputs& in, size_t i, char* out)
{
    const std::time_t t = in.times[i];
    std::tm tm{};
    localtime_r(&t, &tm);
    return static_cast<int64_t>(std::strftime(out, 10, "%Y%m%d", &tm));
}

constexpr size_t next(size_t i) { return (i + 1) & (input_count - 1); }

// EST5EDT, as TZ is for the C calls.
constexpr zone core_zone = default_zone(rule_set::a);

// The C functions are those of libdatelib-a, as a program calls them.
const std::map<std::string, calls_fn> calls = {
    {"ours-date_to_time", calls_of([](const inputs& in, size_t i, char*) -> int64_t {
         return ::date_to_time(in.yyyymmdd[i].text, "YYYYMMDD");
     })},
    {"ours-time_to_date", calls_of([](const inputs& in, size_t i, char* out) -> int64_t {
         return ::time_to_date(out, in.times[i], "YYYYMMDD");
     })},
    {"ours-date_diff_days", calls_of([](const inputs& in, size_t i, char*) -> int64_t {
         return ::date_diff_days(in.yyyymmdd[i].text, in.yyyymmdd[next(i)].text, "YYYYMMDD");
     })},
    {"ours-date_add_days", calls_of([](const inputs& in, size_t i, char* out) -> int64_t {
         return ::date_add_days(out, in.yyyymmdd[i].text, "YYYYMMDD", in.days[i]);
     })},
    {"glibc-date_to_time", calls_of([](const inputs& in, size_t i, char*) -> int64_t {
         return glibc_read(in.yyyymmdd[i].text, "%Y%m%d");
     })},
    {"glibc-time_to_date",
        calls_of([](const inputs& in, size_t i, char* out) { return call_glibc_write(in, i, out); })},
    {"glibc-date_diff_days", calls_of([](const inputs& in, size_t i, char*) -> int64_t {
         return glibc_read(in.yyyymmdd[next(i)].text, "%Y%m%d") - glibc_read(in.yyyymmdd[i].text, "%Y%m%d");
     })},
    {"glibc-date_add_days", calls_of([](const inputs& in, size_t i, char* out) { return call_glibc_add(in, i, out); })},
    {"floor-date_to_time", calls_of([](const inputs& in, size_t i, char*) { return floor_read(in.yyyymmdd[i].text); })},
    {"floor-time_to_date", calls_of([](const inputs& in, size_t i, char* out) -> int64_t {
         return floor_write(in.times[i], out) ? out[7] : 0;
     })},
    // The C++ interface with the zone resolved once and texts of known
    // size, as a batch caller uses it.
    {"core-to_time", calls_of([](const inputs& in, size_t i, char*) -> int64_t {
         return datelib::to_time(std::string_view(in.yyyymmdd[i].text, 8), picture::yyyymmdd, core_zone, rule_set::a)
             .value_or(-1);
     })},
    {"core-to_date", calls_of([](const inputs& in, size_t i, char*) -> int64_t {
         const std::optional<datelib::date_text> d = datelib::to_date(in.times[i], picture::yyyymmdd, core_zone);
         return d ? d->data[7] : 0;
     })},
    {"core-convert", calls_of([](const inputs& in, size_t i, char*) -> int64_t {
         const std::optional<datelib::date_text> d = datelib::convert(
             std::string_view(in.mmddyy[i].text, 8), picture::mm_dd_yy, picture::yyyymmdd, core_zone, rule_set::a);
         return d ? d->data[7] : 0;
     })},
};

// A process environment of 44 variables with TZ (if set) first or last of
// them, whatever the environment the benchmark was started in: getenv's
// scan, part of every C call, costs what TZ's place makes it.
void place_tz(bool first)
{
    const char* tz = std::getenv("TZ");
    const std::string value = tz != nullptr ? tz : "";
    const bool set = tz != nullptr;
    clearenv();
    if (set && first)
        setenv("TZ", value.c_str(), 1);
    for (int i = set ? 1 : 0; i < 44; ++i)
        setenv(("DATELIB_BENCH_PAD_" + std::to_string(i)).c_str(), "x", 1);
    if (set && !first)
        setenv("TZ", value.c_str(), 1);
}

int run_calls(const std::string& operation, long n, const std::string& tz_at)
{
    if (tz_at != "first" && tz_at != "last") {
        std::fprintf(stderr, "datelib-bench: TZ goes first or last, not %s\n", tz_at.c_str());
        return 2;
    }
    place_tz(tz_at == "first");
    const auto found = calls.find(operation);
    if (found == calls.end()) {
        std::fprintf(stderr, "datelib-bench: unknown operation %s\n", operation.c_str());
        return 2;
    }
    const inputs& in = input_set(false);
    char out[10];
    const int64_t sink = found->second(in, n, out);
    std::printf("%lld\n", static_cast<long long>(sink));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--calls") == 0)
        return run_calls(argv[2], std::atol(argv[3]), argc == 5 ? argv[4] : "last");

    bool table = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--table") == 0)
            table = true;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    pad_environment();
    register_all();
    table_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (table)
        reporter.print_table();
    benchmark::Shutdown();
    return 0;
}
