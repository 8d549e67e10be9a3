// Fuzz target for datepic's line filter: random bytes as one to four input
// files, fed in pieces of random size down to one byte, through a tiny
// output buffer, under every command, option and field number, checked
// against a model of the README's rules written here, apart from datepic's
// code: what the output, the messages and the exit status must be.
//
// The zone is a whole number of hours from UTC without daylight saving, so
// that the model can compute time values itself; the library's local time
// is checked against glibc elsewhere.
//
// Input layout (missing bytes read as 0):
//   byte 0   command (mod 6)
//   byte 1   bits 0-2 picture read (mod 5), bits 3-5 picture written
//            (mod 5), bit 6 rule set B, bit 7 --lenient
//   byte 2   bits 0-1 --invalid mode, bits 2-4 field: 0-5, 6 far beyond
//            the fields, 7 beyond 64 bits; bit 5 --line-buffered
//   byte 3   delimiter, one of a few
//   byte 4-5 DAYS, signed 16 bits, little-endian
//   byte 6   bits 0-3 output buffer size - 1; bits 4-7 the hours west + 8
//   byte 7   bits 0-1 number of files - 1; bits 2-7 output failure: 0 never,
//            else after that many bytes * 7
//   byte 8   seed of the piece sizes
//   then     the input, cut into the files at the bytes 0xfe
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert.h"
#include "filter.h"
#include "fuzz_check.h"
#include "output.h"
#include "report.h"
#include "settings.h"

namespace {

// ---- the model ----

namespace model {

// The five pictures in the order of datelib::picture: where each field
// starts, and which field runs to the end of the text.
struct layout {
    std::string_view text;
    int century_at;  // -1: a two-digit year
    int year_at;
    int month_at;
    int day_at;
    char last;  // 'Y', 'M' or 'D'
};
constexpr layout layouts[5] = {
    {"YY/MM/DD", -1, 0, 3, 6, 'D'},
    {"MM/DD/YY", -1, 6, 0, 3, 'Y'},
    {"YYMMDD", -1, 0, 2, 4, 'D'},
    {"MMDDYY", -1, 4, 0, 2, 'Y'},
    {"YYYYMMDD", 0, 2, 4, 6, 'D'},
};

int64_t floor_div(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

bool leap(int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int month_days(int64_t y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return days[m - 1] + (m == 2 && leap(y) ? 1 : 0);
}

// Days from 1970-01-01: whole years by the Gregorian counts, then months.
int64_t days_from_date(int64_t y, int m, int d)
{
    const auto before = [](int64_t year) {  // days from 0001-01-01 to year-01-01
        const int64_t p = year - 1;
        return 365 * p + floor_div(p, 4) - floor_div(p, 100) + floor_div(p, 400);
    };
    int64_t days = before(y) - before(1970);
    for (int k = 1; k < m; ++k)
        days += month_days(y, k);
    return days + d - 1;
}

struct date {
    int64_t y;
    int m;
    int d;
};

// Only for days within the span of time values, give or take a day.
date date_from_days(int64_t days)
{
    int64_t y = 1969;
    days += 365;  // from 1969-01-01
    while (days >= (leap(y) ? 366 : 365)) {
        days -= leap(y) ? 366 : 365;
        ++y;
    }
    int m = 1;
    while (days >= month_days(y, m)) {
        days -= month_days(y, m);
        ++m;
    }
    return {y, m, static_cast<int>(days) + 1};
}

std::string two(int64_t n) { return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)}; }

// A date in a picture: YYYY the full year, YY its last two digits.
std::string write(const layout& p, const date& d)
{
    std::string s;
    for (size_t i = 0; i < p.text.size();) {
        const char c = p.text[i];
        if (c == 'Y' && p.text.substr(i, 4) == "YYYY") {
            s += two(d.y / 100) + two(d.y);
            i += 4;
        } else if (c == 'Y' || c == 'M' || c == 'D') {
            s += two(c == 'Y' ? d.y : c == 'M' ? d.m : d.d);
            i += 2;
        } else {
            s += c;
            ++i;
        }
    }
    return s;
}

struct config {
    datepic::command what;
    int from;
    int to;
    bool rules_b;
    bool lenient;
    datepic::invalid_mode invalid;
    size_t field;
    char delimiter;
    int32_t days;
    int64_t west;  // seconds
};

bool blank(std::string_view s)
{
    for (const char c : s)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

// The README's default reading: the picture's length, a digit under every
// letter, every other character in place, a real calendar date.
std::optional<date> strict_read(std::string_view t, const layout& p, std::string& why)
{
    why = "not laid out as " + std::string(p.text);
    if (t.size() != p.text.size())
        return std::nullopt;
    for (size_t i = 0; i < t.size(); ++i) {
        const char pc = p.text[i];
        const bool letter = pc == 'Y' || pc == 'M' || pc == 'D';
        if (letter ? !(t[i] >= '0' && t[i] <= '9') : t[i] != pc)
            return std::nullopt;
    }
    const auto num = [&](int at) {
        return (t[static_cast<size_t>(at)] - '0') * 10 + (t[static_cast<size_t>(at) + 1] - '0');
    };
    int64_t y = num(p.year_at);
    y = p.century_at >= 0 ? num(p.century_at) * 100 + y : y < 80 ? 2000 + y : 1900 + y;
    const int m = num(p.month_at);
    const int d = num(p.day_at);
    if (m < 1 || m > 12 || d < 1 || d > month_days(y, m)) {
        why = "not a calendar date";
        return std::nullopt;
    }
    return date{y, m, d};
}

// date_to_time's reading, as the README tells it: the text up to a NUL, at
// most 9 characters; fields at fixed positions, two wide but the last; white
// space, one sign, digits, the low 16 bits; the window; carrying.
std::optional<int64_t> lenient_days(std::string_view t, const layout& p, bool rules_b, std::string& why)
{
    t = t.substr(0, std::min(t.size(), t.find('\0')));
    if (t.size() >= 10) {
        why = "not a date text (10 or more characters)";
        return std::nullopt;
    }
    const auto read = [&](int at, bool last) -> int64_t {
        const auto from = static_cast<size_t>(at);
        if (from >= t.size())
            return 0;
        const std::string_view f = t.substr(from, last ? std::string_view::npos : 2);
        size_t i = 0;
        const auto space = [&](char c) {
            return c == ' ' || c == '\t' || (!rules_b && (c == '\n' || c == '\v' || c == '\f' || c == '\r'));
        };
        while (i < f.size() && space(f[i]))
            ++i;
        int64_t sign = 1;
        if (i < f.size() && (f[i] == '+' || f[i] == '-'))
            sign = f[i++] == '-' ? -1 : 1;
        int64_t v = 0;  // at most 9 digits: no overflow
        while (i < f.size() && f[i] >= '0' && f[i] <= '9')
            v = v * 10 + (f[i++] - '0');
        v = (sign * v) & 0xffff;
        return v >= 0x8000 ? v - 0x10000 : v;
    };
    const int64_t yy = read(p.year_at, p.last == 'Y');
    const int64_t y = p.century_at >= 0 ? read(p.century_at, false) * 100 + yy : yy < 80 ? 2000 + yy : 1900 + yy;
    const int64_t m0 = read(p.month_at, p.last == 'M') - 1;
    const int64_t d = read(p.day_at, p.last == 'D');
    // Months carry into years, then days count on from the first.
    const int64_t year = y + floor_div(m0, 12);
    const auto month = static_cast<int>(m0 - floor_div(m0, 12) * 12) + 1;
    return days_from_date(year, month, 1) + d - 1;
}

bool in_span(int64_t t) { return t >= 0 && t <= INT32_MAX; }

// A date text to its day, read as the config says; nothing and why.
std::optional<int64_t> read_day(const config& c, std::string_view t, std::string& why)
{
    std::optional<int64_t> day;
    if (c.lenient) {
        day = lenient_days(t, layouts[c.from], c.rules_b, why);
    } else if (const std::optional<date> d = strict_read(t, layouts[c.from], why)) {
        day = days_from_date(d->y, d->m, d->d);
    }
    if (!day)
        return std::nullopt;
    if (!in_span(*day * 86400 + c.west)) {
        why = "no time value";
        return std::nullopt;
    }
    return day;
}

enum class number_kind { ok, bad, large };

number_kind number(std::string_view s, int64_t& v)
{
    size_t i = s.size() > 0 && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (i == s.size())
        return number_kind::bad;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return number_kind::bad;
    while (i + 1 < s.size() && s[i] == '0')
        ++i;
    const std::string_view digits = s.substr(i);
    // Against the decimal text of the bound, compared as text.
    const std::string_view bound = s[0] == '-' ? "9223372036854775808" : "9223372036854775807";
    if (digits.size() > bound.size() || (digits.size() == bound.size() && digits > bound))
        return number_kind::large;
    uint64_t u = 0;
    for (const char ch : digits)
        u = u * 10 + static_cast<uint64_t>(ch - '0');
    v = s[0] == '-' ? static_cast<int64_t>(0 - u) : static_cast<int64_t>(u);
    return number_kind::ok;
}

// One field: its output, or nothing and why.
std::optional<std::string> convert(const config& c, std::string_view f, std::string& why)
{
    const std::string outside = "outside the span of time values";
    switch (c.what) {
    case datepic::command::convert: {
        const std::optional<int64_t> day = read_day(c, f, why);
        if (!day)
            return std::nullopt;
        return write(layouts[c.to], date_from_days(*day));
    }
    case datepic::command::to_time: {
        const std::optional<int64_t> day = read_day(c, f, why);
        if (!day)
            return std::nullopt;
        return std::to_string(*day * 86400 + c.west);
    }
    case datepic::command::from_time: {
        int64_t t = 0;
        const number_kind k = number(f, t);
        why = k == number_kind::bad ? "not a number" : outside;
        if (k != number_kind::ok || !in_span(t))
            return std::nullopt;
        return write(layouts[c.from], date_from_days(floor_div(t - c.west, 86400)));
    }
    case datepic::command::add: {
        const std::optional<int64_t> day = read_day(c, f, why);
        if (!day)
            return std::nullopt;
        const int64_t target = *day + c.days;
        if (!in_span(target * 86400 + c.west)) {
            why = "no time value " + std::to_string(c.days) + " days later";
            return std::nullopt;
        }
        return write(layouts[c.from], date_from_days(target));
    }
    case datepic::command::diff: {
        std::vector<std::string_view> words;
        for (size_t i = 0; i < f.size();) {
            if (f[i] == ' ' || f[i] == '\t') {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < f.size() && f[j] != ' ' && f[j] != '\t')
                ++j;
            words.push_back(f.substr(i, j - i));
            i = j;
        }
        if (words.size() != 2) {
            why = "not two date texts";
            return std::nullopt;
        }
        const std::optional<int64_t> a = read_day(c, words[0], why);
        if (!a)
            return std::nullopt;
        const std::optional<int64_t> b = read_day(c, words[1], why);
        if (!b)
            return std::nullopt;
        return std::to_string(*b - *a);
    }
    case datepic::command::leap: {
        int64_t y = 0;
        const number_kind k = number(f, y);
        why = k == number_kind::bad ? "not a year" : outside;
        if (k != number_kind::ok)
            return std::nullopt;
        return std::string(leap(y) ? "1" : "0");
    }
    }
    return std::nullopt;
}

std::string quote(std::string_view s)
{
    std::string q = "\"";
    for (size_t i = 0; i < s.size() && i < 64; ++i) {
        const auto u = static_cast<unsigned char>(s[i]);
        if (u == '"' || u == '\\')
            q += {'\\', s[i]};
        else if (u >= 32 && u < 127)
            q += s[i];
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            q += hex;
        }
    }
    return q + (s.size() > 64 ? "...\"" : "\"");
}

struct line {
    std::string out;       // the output line with its ending
    std::string original;  // the input line with its ending
    std::optional<std::string> message;
};

// Every line of every file, in order, with what it gives.
std::vector<line> run(const config& c, const std::vector<std::string>& files, const std::vector<std::string>& names)
{
    std::vector<line> lines;
    const bool passes_blank = !c.lenient || c.what == datepic::command::from_time || c.what == datepic::command::leap;
    for (size_t k = 0; k < files.size(); ++k) {
        const std::string& file = files[k];
        bool more_follows = false;
        for (size_t j = k + 1; j < files.size(); ++j)
            more_follows = more_follows || !files[j].empty();
        uint64_t number = 0;
        for (size_t at = 0; at < file.size();) {
            const size_t lf = file.find('\n', at);
            const bool terminated = lf != std::string::npos;
            std::string content = file.substr(at, terminated ? lf - at : std::string::npos);
            at = terminated ? lf + 1 : file.size();
            line l;
            l.original = content + (terminated ? "\n" : "");
            std::string ending = terminated ? "\n" : more_follows ? "\n" : "";
            if (terminated && !content.empty() && content.back() == '\r') {
                content.pop_back();
                ending = "\r\n";
            }
            ++number;
            const std::string where = names[k] + ":" + std::to_string(number) + ": ";
            // The fields, and which one is worked on.
            std::vector<std::string> fields;
            if (c.field == 0) {
                fields.push_back(content);
            } else {
                size_t from = 0;
                for (;;) {
                    const size_t d = content.find(c.delimiter, from);
                    fields.push_back(content.substr(from, d == std::string::npos ? d : d - from));
                    if (d == std::string::npos)
                        break;
                    from = d + 1;
                }
            }
            const size_t index = c.field == 0 ? 0 : c.field - 1;
            if (index >= fields.size()) {
                if (!(blank(content) && passes_blank))
                    l.message = where + quote(content) + ": no field " + std::to_string(c.field);
            } else {
                std::string& f = fields[index];
                std::string why;
                if (blank(f) && passes_blank) {
                } else if (f.size() > 64) {
                    l.message = where + quote(f) + ": too long";
                } else if (const std::optional<std::string> converted = convert(c, f, why)) {
                    f = *converted;
                } else {
                    l.message = where + quote(f) + ": " + why;
                }
            }
            for (size_t i = 0; i < fields.size(); ++i)
                l.out += (i > 0 ? std::string(1, c.delimiter) : std::string()) + fields[i];
            l.out += ending;
            lines.push_back(std::move(l));
        }
    }
    return lines;
}

}  // namespace model

// ---- the filter under test ----

// Memory that fails with ENOSPC once `limit` bytes are in it (0: never).
class memory_sink final : public datepic::sink {
public:
    explicit memory_sink(size_t limit)
        : limit_(limit)
    {
    }
    int write(std::string_view bytes) noexcept override
    {
        FUZZ_CHECK(!failed_);  // nothing is written after a failed write
        if (limit_ > 0 && bytes_.size() + bytes.size() > limit_) {
            bytes_.append(bytes.substr(0, limit_ - bytes_.size()));
            failed_ = true;
            return ENOSPC;
        }
        bytes_.append(bytes);
        return 0;
    }
    bool failed() const { return failed_; }
    std::string bytes_;

private:
    size_t limit_;
    bool failed_ = false;
};

uint8_t byte_at(const uint8_t* data, size_t size, size_t i) { return i < size ? data[i] : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t header = 9;
    const auto b = [&](size_t i) { return byte_at(data, size, i); };
    constexpr datepic::invalid_mode modes[] = {datepic::invalid_mode::fail, datepic::invalid_mode::abort,
        datepic::invalid_mode::warn, datepic::invalid_mode::ignore};
    constexpr char delimiters[] = {',', '\t', ' ', '/', ';', '0', '"', '\r' + 1};

    model::config c{};
    c.what = static_cast<datepic::command>(b(0) % 6);
    c.from = (b(1) & 7) % 5;
    c.to = ((b(1) >> 3) & 7) % 5;
    c.rules_b = (b(1) & 0x40) != 0;
    c.lenient = (b(1) & 0x80) != 0;
    c.invalid = modes[b(2) & 3];
    const int field_choice = (b(2) >> 2) & 7;
    c.field = field_choice <= 5 ? static_cast<size_t>(field_choice) : field_choice == 6 ? 1000 : SIZE_MAX;
    c.delimiter = delimiters[b(3) % sizeof delimiters];
    c.days = static_cast<int16_t>(b(4) | (b(5) << 8));
    c.west = ((b(6) >> 4) - 8) * 3600;
    const size_t capacity = (b(6) & 15) + 1u;
    const bool line_buffered = (b(2) & 0x20) != 0;
    const size_t file_count = (b(7) & 3) + 1u;
    const size_t fail_after = (b(7) >> 2) * 7u;
    uint32_t seed = b(8) * 2654435761u + 1;

    // The input, cut into files at 0xfe.
    std::vector<std::string> files(1);
    for (size_t i = header; i < size; ++i) {
        if (data[i] == 0xfe && files.size() < file_count)
            files.emplace_back();
        else
            files.back() += static_cast<char>(data[i]);
    }
    std::vector<std::string> names;
    for (size_t k = 0; k < files.size(); ++k)
        names.push_back(std::string(1, static_cast<char>('a' + k)));

    datepic::settings s;
    s.what = c.what;
    s.from = static_cast<datelib::picture>(c.from);
    s.to = static_cast<datelib::picture>(c.to);
    s.days = c.days;
    s.delimiter = c.delimiter;
    s.field = c.field;
    s.rules = c.rules_b ? datelib::rule_set::b : datelib::rule_set::a;
    s.lenient = c.lenient;
    s.invalid = c.invalid;
    s.line_buffered = line_buffered;
    const datelib::zone zone{static_cast<int32_t>(c.west), false};

    memory_sink out_bytes(fail_after);
    memory_sink err_bytes(0);
    int status = 0;
    {
        const datepic::converter convert(s, zone);
        datepic::output out(out_bytes, capacity, line_buffered);
        datepic::reporter report(err_bytes, s.invalid);
        datepic::line_filter filter(s, convert, out, report);
        for (size_t k = 0; k < files.size() && !filter.stopped(); ++k) {
            filter.start_file(names[k]);
            for (size_t at = 0; at < files[k].size() && !filter.stopped();) {
                seed = seed * 1103515245u + 12345u;
                const size_t piece =
                    std::min<size_t>(files[k].size() - at, 1 + ((seed >> 16) % (1u << ((seed >> 8) % 9))));
                filter.feed(files[k].data() + at, piece);
                at += piece;
            }
            filter.end_file();
        }
        out.flush();
        if (out.error() != 0)
            report.output_error(out.error());
        report.finish();
        status = report.exit_status();
    }

    // What the model says.
    const std::vector<model::line> lines = model::run(c, files, names);
    std::string expected_out;
    std::string expected_err;
    std::string withheld;  // under abort: the failing line, which may go out whole
    uint64_t failures = 0;
    for (const model::line& l : lines) {
        if (l.message) {
            ++failures;
            if (c.invalid != datepic::invalid_mode::ignore && failures <= 20)
                expected_err += "datepic: " + *l.message + "\n";
            if (c.invalid == datepic::invalid_mode::abort) {
                withheld = l.original;
                break;
            }
        }
        expected_out += l.out;
    }
    if (c.invalid != datepic::invalid_mode::ignore && failures > 20)
        expected_err += "datepic: " + std::to_string(failures - 20) + " more failed lines not shown\n";

    const std::string& got = out_bytes.bytes_;
    if (out_bytes.failed()) {
        // The output failed: what went out is the start of what should have,
        // and the run ended with the message and status 1.
        FUZZ_CHECK((expected_out + withheld).compare(0, got.size(), got) == 0);
        const std::string message = "datepic: cannot write the output: No space left on device\n";
        FUZZ_CHECK(err_bytes.bytes_.find(message) != std::string::npos);
        FUZZ_CHECK(status == 1);
        return 0;
    }
    FUZZ_CHECK(got == expected_out || (!withheld.empty() && got == expected_out + withheld));
    FUZZ_CHECK(err_bytes.bytes_ == expected_err);
    const bool lines_fail = c.invalid == datepic::invalid_mode::fail || c.invalid == datepic::invalid_mode::abort;
    FUZZ_CHECK(status == (lines_fail && failures > 0 ? 1 : 0));
    return 0;
}
