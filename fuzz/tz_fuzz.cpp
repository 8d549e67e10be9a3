// Fuzz target for real zones. The first byte chooses what the rest is:
//   even: a TZ text, for choose_zone and the POSIX grammar, checked against
//         a model of the grammar written apart (regular expressions and
//         range checks) and, where it reads, a model of the rules (each
//         year's changes found by walking its days);
//   odd:  the bytes of a zone file, loaded under a zone directory of the
//         target's own (in a child process): a clear failure or a table in
//         order, never a crash or an allocation the file does not account
//         for.
#include <datelib/tz.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "../tz/src/posix_tz.h"
#include "fuzz_check.h"

namespace {

using namespace std::chrono;

// ---- The model of the grammar ----

struct model_rule {
    char kind;  // 'J', 'n' or 'M'
    int a = 0, b = 0, c = 0;
    int64_t time = 7200;
};
struct model_tz {
    int64_t std_west = 0;
    bool dst = false;
    int64_t dst_west = 0;
    model_rule start{'M', 3, 2, 0}, end{'M', 11, 1, 0};
};

// A clock of at most `most` hours: sign, hours, optional minutes and
// seconds; seconds, or nothing.
std::optional<int64_t> model_clock(const std::smatch& m, int first, int most)
{
    if (!m[first + 1].matched)
        return std::nullopt;
    const std::string h = m[first + 1].str();
    if (h.size() > (most >= 100 ? 3u : 2u) || m[first + 2].length() > 2 || m[first + 3].length() > 2)
        return std::nullopt;
    const int hours = std::stoi(h);
    const int minutes = m[first + 2].matched ? std::stoi(m[first + 2].str()) : 0;
    const int seconds = m[first + 3].matched ? std::stoi(m[first + 3].str()) : 0;
    if (hours > most || minutes > 59 || seconds > 59)
        return std::nullopt;
    const int64_t v = hours * 3600 + minutes * 60 + seconds;
    return m[first].str() == "-" ? -v : v;
}

std::optional<model_tz> model_parse(const std::string& text)
{
    static const std::string name = R"(([A-Za-z]{3,}|<[A-Za-z0-9+\-]{3,}>))";
    static const std::string clock = R"(([+\-]?)([0-9]+)(?::([0-9]+)(?::([0-9]+))?)?)";
    static const std::string date = R"((?:J([0-9]+)|([0-9]+)|M([0-9]+)\.([0-9]+)\.([0-9]+)))";
    static const std::regex whole("^" + name + clock + "(?:" + name + "(?:" + clock + ")?(?:,(" + date + "(?:/" +
        clock + ")?),(" + date + "(?:/" + clock + ")?))?)?$");
    std::smatch m;
    if (!std::regex_match(text, m, whole))
        return std::nullopt;
    // Groups: 1 name, 2-5 offset, 6 name, 7-10 offset, 11 rule (12-16 date,
    // 17-20 time), 21 rule (22-26 date, 27-30 time).
    model_tz tz;
    const std::optional<int64_t> west = model_clock(m, 2, 24);
    if (!west)
        return std::nullopt;
    tz.std_west = tz.dst_west = *west;
    if (!m[6].matched)
        return tz;
    tz.dst = true;
    tz.dst_west = *west - 3600;
    if (m[8].matched) {
        const std::optional<int64_t> d = model_clock(m, 7, 24);
        if (!d)
            return std::nullopt;
        tz.dst_west = *d;
    }
    if (!m[11].matched)
        return tz;
    const auto rule_at = [&](int g, model_rule& r) {
        const auto number = [&](int k, size_t digits) {
            return m[g + k].length() <= static_cast<long>(digits) ? std::stoi(m[g + k].str()) : 100000;
        };
        if (m[g + 1].matched)
            r = {'J', number(1, 3)};
        else if (m[g + 2].matched)
            r = {'n', number(2, 3)};
        else
            r = {'M', number(3, 2), number(4, 1), number(5, 1)};
        const bool ok = r.kind == 'J' ? r.a >= 1 && r.a <= 365
            : r.kind == 'n'           ? r.a >= 0 && r.a <= 365
                                      : r.a >= 1 && r.a <= 12 && r.b >= 1 && r.b <= 5 && r.c >= 0 && r.c <= 6;
        if (!ok)
            return false;
        if (m[g + 7].matched) {
            const std::optional<int64_t> t = model_clock(m, g + 6, 167);
            if (!t)
                return false;
            r.time = *t;
        }
        return true;
    };
    if (!rule_at(11, tz.start) || !rule_at(21, tz.end))
        return std::nullopt;
    return tz;
}

// ---- The model of the rules ----

int64_t day_number(year_month_day d) { return sys_days(d).time_since_epoch().count(); }

// The day a rule names in year y, by walking the days.
int64_t model_day(const model_rule& r, int y)
{
    const year yy{y};
    if (r.kind == 'n')
        return day_number(yy / January / 1) + r.a;
    if (r.kind == 'J') {
        int counted = 0;  // days counted, 29 February never
        for (sys_days d = sys_days(yy / January / 1);; d += days(1)) {
            const year_month_day ymd(d);
            if (ymd.month() == February && ymd.day() == day(29))
                continue;
            if (++counted == r.a)
                return d.time_since_epoch().count();
        }
    }
    int64_t found = 0;
    int seen = 0;
    const month mo{static_cast<unsigned>(r.a)};
    for (sys_days d = sys_days(yy / mo / 1); year_month_day(d).month() == mo; d += days(1))
        if (weekday(d).c_encoding() == static_cast<unsigned>(r.c) && seen < r.b) {
            found = d.time_since_epoch().count();
            ++seen;
        }
    return found;  // the w-th, or the last when there are fewer
}

int64_t model_offset(const model_tz& tz, int64_t t)
{
    if (!tz.dst)
        return -tz.std_west;
    const int y = static_cast<int>(year_month_day(floor<days>(sys_seconds(seconds(t)))).year());
    const int64_t start = model_day(tz.start, y) * 86400 + tz.start.time + tz.std_west;
    const int64_t end = model_day(tz.end, y) * 86400 + tz.end.time + tz.dst_west;
    const bool in_dst = start <= end ? t >= start && t < end : t < end || t >= start;
    return -(in_dst ? tz.dst_west : tz.std_west);
}

// The target's zone directories: `empty` for the texts, `files` for the
// zone files; each check sets TZDIR to its own.
struct directories {
    std::filesystem::path empty;
    std::filesystem::path files;
};
const directories& zone_directories()
{
    static const directories dirs = [] {
        const std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("datelib-tz-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d / "empty");
        std::filesystem::create_directories(d / "files");
        return directories{d / "empty", d / "files"};
    }();
    return dirs;
}

void check_text(std::string_view text, const uint8_t* data, size_t size)
{
    const datelib::tz::posix_reading r = datelib::tz::read_posix_tz(text);
    // The regular expressions of the model are for short texts only.
    if (text.size() > 120 || text.find('\0') != std::string_view::npos)
        return;
    const std::optional<model_tz> m = model_parse(std::string(text));
    FUZZ_CHECK(m.has_value() == r.problem.empty());
    if (!m)
        return;
    const datelib::zone_rules z = datelib::tz::rules_of(r.tz);
    FUZZ_CHECK(!z.empty());
    // Instants from the input, each side of every change, and the model's
    // offset at each.
    const auto same = [&](int64_t t) { FUZZ_CHECK(z.offset_at(sys_seconds(seconds(t))) == model_offset(*m, t)); };
    for (size_t k = 0; k + 4 <= size && k < 64; k += 4) {
        const uint32_t v =
            uint32_t{data[k]} << 24 | uint32_t{data[k + 1]} << 16 | uint32_t{data[k + 2]} << 8 | uint32_t{data[k + 3]};
        same(static_cast<int64_t>(v & 0x7fffffff));
    }
    for (const datelib::zone_change& c : z.changes())
        if (const int64_t at = c.at.time_since_epoch().count(); at > 0 && at < INT32_MAX) {
            same(at - 1);
            same(at);
        }
}

void check_choice(std::string_view text)
{
    // Zone names are looked up in the target's own empty directory, so
    // that the text alone decides.
    setenv("TZDIR", zone_directories().empty.c_str(), 1);
    const datelib::chosen_zone z = datelib::choose_zone(text, datelib::rule_set::a);
    FUZZ_CHECK(z.understood() == z.problem.empty());
    const bool classic = datelib::parse_tz(text).has_value();
    FUZZ_CHECK((z.source == datelib::zone_source::classic) == classic);
    if (!classic && (text.empty() || text[0] != ':'))
        FUZZ_CHECK((z.source == datelib::zone_source::posix) == datelib::tz::read_posix_tz(text).problem.empty());
    FUZZ_CHECK(z.source != datelib::zone_source::zone_file);
}

// A zone file is loaded in a child process: cctz keeps every zone it
// loaded for the rest of a process, so that loading each input in one
// process would grow without end. The child's crash or failed check is the
// parent's finding.
void check_file(const uint8_t* data, size_t size)
{
    const std::filesystem::path& dir = zone_directories().files;
    setenv("TZDIR", dir.c_str(), 1);
    std::ofstream(dir / "Fuzz", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    const datelib::chosen_zone z = datelib::choose_zone("Fuzz/../Fuzz", datelib::rule_set::a);
    FUZZ_CHECK(!z.understood());  // no name may climb out and back
    const pid_t child = fork();
    FUZZ_CHECK(child >= 0);
    if (child == 0) {
        const datelib::chosen_zone f = datelib::choose_zone(":Fuzz", datelib::rule_set::a);
        FUZZ_CHECK(f.understood() == f.problem.empty());
        if (f.understood()) {
            FUZZ_CHECK(f.source == datelib::zone_source::zone_file);
            const auto changes = f.rules.changes();
            for (size_t k = 1; k < changes.size(); ++k)
                FUZZ_CHECK(changes[k - 1].at < changes[k].at);
        }
        _exit(0);
    }
    int status = 0;
    FUZZ_CHECK(waitpid(child, &status, 0) == child);
    FUZZ_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 1) {
        check_file(data + 1, size - 1);
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    check_text(text, data + 1, size - 1);
    check_choice(text);
    return 0;
}
