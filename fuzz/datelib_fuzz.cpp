// Fuzz target: every operation on arbitrary pictures, texts, time values,
// day counts and TZ values, checking what must always hold, and each fast
// path against the general path it stands in for.
//
// Input layout (missing bytes read as 0):
//   byte 0       bits 0-2: the picture, 0-4 one of the five, 5-7 arbitrary
//                bytes; bit 3: rule set B; bit 4: TZ unset; bit 5: the
//                arbitrary zone (the time value's offset) has daylight saving;
//                bit 6: a future window rather than a past one (its
//                reference date from the day count)
//   byte 1       length of the arbitrary picture, mod 12
//   bytes 2-5    time value, little-endian
//   bytes 6-9    day count, little-endian
//   byte 10      length of the TZ text, mod 16
//   byte 11      length of the first date text
//   then         the picture bytes, the TZ bytes, the first date text, and
//                the rest: the second date text
// Texts are copied into buffers of exactly their size plus a terminator, so
// that AddressSanitizer catches a read past the terminator.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "c/c_semantics.h"
#include "fuzz_check.h"
#include "local_time_model.h"
#include "ops/compiled_layout.h"
#include "ops/operations.h"
#include "picture/date_time.h"
#include "reference.h"

namespace {

using namespace datelib;

constexpr char message[] = "Invalid date picture.\r\n";
constexpr size_t message_size = sizeof message - 1;

// Standard output goes to an in-memory file opened for appending, so that
// the messages of each call can be counted and thrown away.
void capture_stdout()
{
    static bool done = false;
    if (done)
        return;
    std::FILE* f = std::tmpfile();
    FUZZ_CHECK(f != nullptr);
    std::fflush(stdout);
    FUZZ_CHECK(dup2(fileno(f), STDOUT_FILENO) == STDOUT_FILENO);
    done = true;
}

int messages_since_last_call()
{
    std::fflush(stdout);
    const off_t size = lseek(STDOUT_FILENO, 0, SEEK_END);
    FUZZ_CHECK(size >= 0);
    const auto bytes = static_cast<size_t>(size);
    FUZZ_CHECK(bytes % message_size == 0);
    std::vector<char> printed(bytes);
    FUZZ_CHECK(pread(STDOUT_FILENO, printed.data(), bytes, 0) == static_cast<ssize_t>(bytes));
    for (size_t at = 0; at < bytes; at += message_size)
        FUZZ_CHECK(std::memcmp(printed.data() + at, message, message_size) == 0);
    FUZZ_CHECK(ftruncate(STDOUT_FILENO, 0) == 0);
    FUZZ_CHECK(lseek(STDOUT_FILENO, 0, SEEK_SET) == 0);
    return static_cast<int>(bytes / message_size);
}

struct reader {
    const uint8_t* data;
    size_t size;

    uint8_t byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    int32_t int32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t{byte()} << (8 * i);
        return static_cast<int32_t>(v);
    }
    std::string take(size_t n)
    {
        n = n < size ? n : size;
        std::string s(reinterpret_cast<const char*>(data), n);
        data += n;
        size -= n;
        return s;
    }
};

// An output buffer with guard bytes on both sides.
struct guarded_out {
    static constexpr size_t guard = 16;
    char region[guard + 10 + guard];

    guarded_out() { std::memset(region, 0xa5, sizeof region); }
    char* out() { return region + guard; }
    void check_guards() const
    {
        for (size_t i = 0; i < sizeof region; ++i)
            if (i < guard || i >= guard + 10)
                FUZZ_CHECK(static_cast<unsigned char>(region[i]) == 0xa5);
    }
    // After a call: unchanged on failure, a text of the picture's length on
    // success.
    void check(int16_t status, const picture_layout* p, const char (&before)[10]) const
    {
        check_guards();
        FUZZ_CHECK(status == 0 || status == 1);
        if (status == 1) {
            FUZZ_CHECK(std::memcmp(region + guard, before, 10) == 0);
        } else {
            FUZZ_CHECK(p != nullptr);
            FUZZ_CHECK(strnlen(region + guard, 10) == p->text.size());
        }
    }
};

// Whether the local year of t can be written in p and read back as itself.
bool year_writable(int32_t t, const picture_layout& p, rule_set rules)
{
    const std::optional<std::tm> local = datelib::time_to_tm(t, rules);
    if (!local)
        return false;
    const int year = local->tm_year + 1900;
    return p.century_at >= 0 || (year >= 1980 && year <= 2079);
}

// A date written in picture p the long way: each field's digits from the
// layout's positions, over a copy of the picture text.
std::string write_plainly(const civil::date& d, const picture_layout& p)
{
    std::string out(p.text);
    const auto put2 = [&out](int at, int64_t v) {
        out[static_cast<size_t>(at)] = static_cast<char>('0' + v / 10);
        out[static_cast<size_t>(at) + 1] = static_cast<char>('0' + v % 10);
    };
    if (p.century_at >= 0)
        put2(p.century_at, d.year / 100);
    put2(p.year_at, d.year % 100);
    put2(p.month_at, d.month);
    put2(p.day_at, d.day);
    return out;
}

// Each fast path against the general path on the same input: wherever the
// fast path answers, the general one gives the same.
void check_fast_paths(
    const std::vector<char>& text, const std::string& bytes, int32_t t, int32_t days, const zone& z, rule_set rules)
{
    for (const picture_layout& p : pictures) {
        // Reading a terminated text in place, and one of known size.
        const std::optional<std::string_view> c_text = lenient_text(text.data(), longest_date_text + 1);
        with_row(p, [&](auto row) {
            if (fixed_date d{}; fixed_c_fields<decltype(row)::value>(text.data(), d)) {
                FUZZ_CHECK(c_text.has_value());
                FUZZ_CHECK(d.days() == read_day_general(*c_text, p, rules));
            }
        });
        if (int64_t day = 0; fixed_day(std::string_view(bytes), p, day)) {
            FUZZ_CHECK(c_text.has_value() && *c_text == bytes);
            FUZZ_CHECK(day == read_day_general(bytes, p, rules));
        }
        const std::optional<civil::date> calendar = read_calendar_date(bytes, p);
        if (const std::optional<civil::date> d = calendar) {
            const int64_t day = read_day_general(bytes, p, rules);
            const civil::date back = civil::civil_from_days(day);
            FUZZ_CHECK(back.year == d->year && back.month == d->month && back.day == d->day);
        }
        // Requiring the picture's own separators: the same date where the
        // text has them, nothing where it has others.
        bool own_separators = bytes.size() == p.text.size();
        for (size_t k = 0; own_separators && k < bytes.size(); ++k)
            own_separators = p.text[k] == 'Y' || p.text[k] == 'M' || p.text[k] == 'D' || bytes[k] == p.text[k];
        const std::optional<civil::date> strict = read_calendar_date<true>(bytes, p);
        FUZZ_CHECK(strict.has_value() == (own_separators && calendar.has_value()));
        if (strict)
            FUZZ_CHECK(
                strict->year == calendar->year && strict->month == calendar->month && strict->day == calendar->day);

        // The whole C read, against the general read and the full
        // local-time conversion.
        const int32_t general = c_text ? local_to_time(read_day_general(*c_text, p, rules), 0, 0, z, rules) : -1;
        FUZZ_CHECK(datelib::date_to_time(text.data(), p.text.data(), rules) == general);

        // Writing: the picture's positions, filled one digit at a time.
        if (t >= 0) {
            char out[10];
            char c_out[10] = {};
            FUZZ_CHECK(write_local_date(out, t, p, z));
            FUZZ_CHECK(datelib::time_to_date(c_out, t, p.text.data(), rules) == 0);
            const std::optional<std::tm> local = datelib::time_to_tm(t, z);
            FUZZ_CHECK(local.has_value());
            const civil::date d{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
            FUZZ_CHECK(write_plainly(d, p) == out);
            FUZZ_CHECK(write_plainly(d, p) == c_out);
        }

        // A sum in days, against a shift of the time value.
        if (const std::optional<std::string_view> c = c_text) {
            const int64_t day = read_day_general(*c, p, rules);
            char fast[10] = {};
            char chained[10] = {};
            const bool added = add_to_day(fast, day, days, p, z);
            const bool shifted =
                write_local_date(chained, shift_days(local_midnight(day, z, rules), days, z, rules), p, z);
            FUZZ_CHECK(added == shifted);
            FUZZ_CHECK(std::memcmp(fast, chained, sizeof fast) == 0);
            // A difference in days, against one of time values.
            const int64_t other = day + days / 7;
            FUZZ_CHECK(diff_of_days(day, other, z) ==
                days_between(local_midnight(day, z, rules), local_midnight(other, z, rules)));
        }
    }

    // Midnights and local days, against the full local-time conversion.
    for (const int64_t day : {int64_t{days}, int64_t{days} / 2, int64_t{t} / 86400}) {
        FUZZ_CHECK(local_midnight(day, z, rules) == local_to_time(day, 0, 0, z, rules));
    }
    if (const std::optional<std::tm> local = datelib::time_to_tm(t, z)) {
        const std::optional<int64_t> day = local_day(t, z);
        FUZZ_CHECK(day == civil::days_from_civil(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday));
    } else {
        FUZZ_CHECK(!local_day(t, z).has_value());
    }
}

// One text through the compiled layouts of each pair of pictures under
// window w (check_compiled_layouts, below).
void check_compiled_layout_on(
    const std::string& text, const std::vector<date_picture>& from, const std::vector<date_picture>& to, window w)
{
    using namespace std::chrono;
    for (const date_picture& f : from) {
        conversion c;
        c.from = f;
        c.two_digit_years = w;
        const result<date_and_time> read = read_date_time(text, f, w);
        for (const date_picture& t : to) {
            c.to = t;
            // Both ways of copying: by byte shuffles, where this processor
            // has them, and field by field.
            for (const bool shuffles : {true, false}) {
                compiled_layout layout;
                if (!compiled_layout::compile(c, layout, shuffles))
                    continue;
                compiled_date d{};
                const bool took = layout.read(text, d);
                // A target of several widths is written token by token,
                // as the general writer writes it.
                if (layout.writes_sized() && read && !(t.has_time() && !f.has_time())) {
                    const result<date_text> written = write_date_time(*read, t, w);
                    const year_month_day ymd = read->date;
                    char sized[date_picture::longest + 24];
                    const size_t n = layout.write_sized(
                        {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                            static_cast<int>(static_cast<unsigned>(ymd.day())), read->seconds, read->nanos,
                            read->offset},
                        sized);
                    FUZZ_CHECK((n != 0) == static_cast<bool>(written));
                    if (n != 0)
                        FUZZ_CHECK(std::string_view(sized, n) == written->view());
                }
                // A target compiled alone (the text read does not compile)
                // reads nothing and writes what the general reader read.
                if (!layout.reads()) {
                    FUZZ_CHECK(!took);
                    if (!layout.writes() || !read || (t.has_time() && !f.has_time()))
                        continue;
                    const result<date_text> written = write_date_time(*read, t, w);
                    const year_month_day ymd = read->date;
                    const compiled_date at{static_cast<int>(ymd.year()),
                        static_cast<int>(static_cast<unsigned>(ymd.month())),
                        static_cast<int>(static_cast<unsigned>(ymd.day())), read->seconds, read->nanos, read->offset};
                    char out[compiled_layout::most_bytes + 1];
                    const bool wrote = layout.write(at, out);
                    FUZZ_CHECK(wrote == static_cast<bool>(written));
                    if (wrote)
                        FUZZ_CHECK(std::string_view(out, layout.fixed_size_to()) == written->view());
                    continue;
                }
                // A day number with a fraction (a time of day), and a text
                // wider than the masks, are left to the general reader.
                const bool fraction =
                    (f.text() == "EXCEL" || f.text() == "EXCEL1904") && text.find('.') != std::string::npos;
                FUZZ_CHECK(took == (read && !fraction && text.size() <= compiled_layout::most_bytes));
                if (!took)
                    continue;
                FUZZ_CHECK(year(d.year) / d.month / d.day == read->date && d.seconds == read->seconds);
                FUZZ_CHECK(d.nanos == read->nanos && d.offset.given == read->offset.given &&
                    d.offset.east == read->offset.east);
                if (!layout.writes() || (t.has_time() && !f.has_time()))
                    continue;
                const result<date_text> written = write_date_time(*read, t, w);
                char out[compiled_layout::most_bytes + 1];
                const bool wrote = layout.write(d, out);
                FUZZ_CHECK(wrote == static_cast<bool>(written));
                if (wrote)
                    FUZZ_CHECK(std::string_view(out, layout.fixed_size_to()) == written->view());
                // The whole conversion of a text of any width, by copies where it copies.
                char converted[compiled_layout::most_bytes + 1];
                FUZZ_CHECK(layout.convert(text, converted) == wrote);
                if (wrote)
                    FUZZ_CHECK(std::string_view(converted, layout.fixed_size_to()) == written->view());
                if (text.size() == layout.fixed_size()) {
                    char fixed_out[compiled_layout::most_bytes + 1];
                    const bool fixed = layout.convert_fixed(text.data(), fixed_out);
                    FUZZ_CHECK(fixed == wrote);  // the widest layout, the one of that width
                    if (fixed)
                        FUZZ_CHECK(std::string_view(fixed_out, layout.fixed_size_to()) == written->view());
                }
            }
        }
    }
}

// Compiled layouts against the general reader and writer, whose results
// they stand in for: pictures of every kind of token, the input's own
// picture among them, under a fixed window and one that follows a
// reference date. The compiled reader takes exactly the texts the general
// one reads, as the same date and time; the compiled writer writes exactly
// what the general one writes, and declines where it fails; the whole
// conversion (by copies of the text's digits where it copies) and the fixed
// path are the two together.
void check_compiled_layouts(const std::string& input, const std::string& own, int32_t days, uint32_t choice)
{
    using namespace std::chrono;
    static const char* const listed[] = {"MM/DD/YY", "YYYY-MM-DD", "DD-MON-YY", "M/D/YY", "YYDDD", "CYYMMDD",
        "YYYY-MM-DD HH:MI:SS", "D.M.YYYY", "YYYYDDD", "MON D YY", "YYMMDD HH:MI", "YYYYMMDD", "EXCEL", "Dy DD-Mon-YYYY",
        "MON DTH, YY", "MM/DD/YYYY HH12:MI AM", "YYMMDD HH24:MI:SS.FF3", "YYYY-MM-DDTHH:MITZH:TZM",
        "D.M.YY HH12 p.m. TZHTZM", "YYYYMMDD HH:MI:SS.FF7TZH", "IYYY-WIW-ID", "IYYYIWID HH:MI", "MONTH D, YYYY",
        "DD-MON-YY HH:MI:SSOF", "DAY, DD.MM.YY", "M/D/YYYY Day", "DD month YY", "YYMMDD HH:MI:SS.FF", "D/M/YY HH:MIOF",
        "M/D/YYYY HH:MI:SS.FF", "YYYY-MM-DDTHH:MI:SS.FFOF"};
    constexpr size_t n = std::size(listed);
    std::vector<date_picture> from;
    if (const std::optional<date_picture> p = date_picture::parse(own))
        from.push_back(*p);
    from.push_back(*date_picture::parse(listed[choice % n]));
    std::vector<date_picture> to = from;
    to.push_back(*date_picture::parse(listed[(choice / n) % n]));
    const sys_days reference = sys_days(year(100) / 1 / 1) + std::chrono::days(static_cast<uint32_t>(days) % 3600000);
    const window windows[] = {window(1 + static_cast<int>(static_cast<uint32_t>(days) % 9900)),
        (choice & 1u) != 0 ? window::future(reference) : window::past(reference)};
    for (const window w : windows) {
        if (!w.valid())
            continue;
        // The input's text; and, so that every layout sees texts it takes,
        // the date of the day count written in each picture read, and that
        // text with one byte changed.
        std::vector<std::string> texts = {input};
        const sys_days day = sys_days(year(1900) / 1 / 1) + std::chrono::days(static_cast<uint32_t>(days) % 73000);
        const auto seconds = static_cast<int32_t>(static_cast<uint32_t>(days) / 73000 % 86400);
        const auto nanos = static_cast<int32_t>(choice % 1000000000);
        const auto east = static_cast<int32_t>(choice % 2879) * 60 - 86340;  // whole minutes of [-23:59, +23:59]
        const date_and_time at{year_month_day(day), seconds, nanos, {east, true}};
        for (const date_picture& f : from)
            if (const result<date_text> t = write_date_time(at, f, w)) {
                texts.emplace_back(t->view());
                std::string changed(t->view());
                changed[(choice >> 8) % changed.size()] = static_cast<char>(choice >> 16);
                texts.push_back(changed);
            }
        for (const std::string& text : texts)
            check_compiled_layout_on(text, from, to, w);
    }
}

// Windows that follow the data, against a model that tries every year of
// the two centuries around the reference: a text of two digits each in
// MM/DD/YY names the latest year ending in its digits that puts the date on
// or before the reference (past), or the earliest on or after (future);
// written back, a date gives its text only when it reads back as itself.
void check_windows_that_follow(const std::string& text, int32_t days, bool future)
{
    using namespace std::chrono;
    const sys_days reference = sys_days(year(1) / 1 / 1) + std::chrono::days(static_cast<uint32_t>(days) % 3650000);
    const year_month_day r(reference);
    const datelib::window w = future ? datelib::window::future(reference) : datelib::window::past(reference);
    const int ry = static_cast<int>(r.year());
    FUZZ_CHECK(w.valid() == (ry >= 100 && ry <= 9899));
    if (!w.valid())
        return;
    const datelib::date_picture p(datelib::picture::mm_dd_yy);
    const datelib::result<year_month_day> got = datelib::read_date(text, p, w);
    bool laid_out = text.size() == 8 && text[2] == '/' && text[5] == '/';
    for (const size_t k : {0u, 1u, 3u, 4u, 6u, 7u})
        laid_out = laid_out && k < text.size() && text[k] >= '0' && text[k] <= '9';
    if (!laid_out) {
        FUZZ_CHECK(!got);
        return;
    }
    const auto two = [&](size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    const int m = two(0);
    const int d = two(3);
    const int yy = two(6);
    // (y, m, d) against the reference, as the calendar orders dates.
    const auto order = [&](int y) {
        const std::tuple<int, unsigned, unsigned> a{y, static_cast<unsigned>(m), static_cast<unsigned>(d)};
        const std::tuple<int, unsigned, unsigned> b{
            ry, static_cast<unsigned>(r.month()), static_cast<unsigned>(r.day())};
        return a < b ? -1 : a == b ? 0 : 1;
    };
    int chosen = 0;
    for (int y = ry - 100; y <= ry + 100; ++y)
        if (y % 100 == yy && (future ? order(y) >= 0 : order(y) <= 0) &&
            (chosen == 0 || (future ? y < chosen : y > chosen)))
            chosen = y;
    const bool real = m >= 1 && m <= 12 && d >= 1 && d <= datelib_reference::month_days(chosen, m);
    FUZZ_CHECK(static_cast<bool>(got) == real);
    if (!real) {
        FUZZ_CHECK(got.why == datelib::failure::not_a_calendar_date);
        return;
    }
    FUZZ_CHECK(*got == year(chosen) / m / d);
    FUZZ_CHECK(datelib::write_date(*got, p, w)->view() == text);
    // The same date a century on the other side does not read back.
    const year_month_day other = *got + years(future ? 100 : -100);
    if (other.ok())
        FUZZ_CHECK(datelib::write_date(other, p, w).why == datelib::failure::outside_years);
}

// The layouts of older systems against a model written here from their
// rules: day counts from 0001-01-01 by whole years and months, a day of the
// year, a century digit, spreadsheet day numbers. Each picture reads a
// text of its own layout (a digit under every letter) or fails, and a day
// in the years it holds is written and reads back.
int64_t model_days(int64_t y, int m, int d)  // days from 1970-01-01
{
    const auto before = [](int64_t year) {  // days from 0001-01-01 to year-01-01
        const int64_t p = year - 1;
        return 365 * p + p / 4 - p / 100 + p / 400;
    };
    int64_t n = before(y) - before(1970);
    for (int k = 1; k < m; ++k)
        n += datelib_reference::month_days(y, k);
    return n + d - 1;
}

void check_legacy_layouts(const std::string& text, int32_t seed)
{
    using namespace std::chrono;
    struct layout {
        const char* picture;
        int kind;  // 0 YYYYDDD, 1 YYDDD (1980's window), 2 CYYMMDD, 3 EXCEL, 4 EXCEL1904
    };
    constexpr layout layouts[] = {{"YYYYDDD", 0}, {"YYDDD", 1}, {"CYYMMDD", 2}, {"EXCEL", 3}, {"EXCEL1904", 4}};
    const auto digits_at = [&](size_t at, size_t n) {
        int64_t v = 0;
        for (size_t k = at; k < at + n; ++k)
            v = v * 10 + (text[k] - '0');
        return v;
    };
    const bool all_digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // A day number as the picture table tells it: 1 to 7 digits, then
    // perhaps "." and digits, of which the first 12 make the fraction; its
    // seconds are fraction * 86400 rounded half up, 86400 the next day.
    const size_t point = text.find('.');
    const std::string whole_part = text.substr(0, point);
    const std::string fraction_part = point == std::string::npos ? "" : text.substr(point + 1);
    const auto only_digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const bool serial_shape = !whole_part.empty() && whole_part.size() <= 7 && only_digits(whole_part) &&
        (point == std::string::npos || (!fraction_part.empty() && only_digits(fraction_part)));
    int64_t serial_n = 0;
    int64_t serial_seconds = 0;
    if (serial_shape) {
        for (const char c : whole_part)
            serial_n = serial_n * 10 + (c - '0');
        const std::string twelve = (fraction_part + std::string(12, '0')).substr(0, 12);
        const int64_t f = std::stoll(twelve);  // of 10^12
        const int64_t ten12 = 1000000000000;
        serial_seconds = f * 86400 / ten12;
        if ((f * 86400 % ten12) * 2 >= ten12)
            ++serial_seconds;
        if (serial_seconds == 86400) {
            ++serial_n;
            serial_seconds = 0;
        }
    }
    for (const layout& l : layouts) {
        const datelib::date_picture p = *datelib::date_picture::parse(l.picture);
        const datelib::result<year_month_day> got = datelib::read_date(text, p);
        // The model's reading: a day count, or the reason there is none.
        datelib::failure why = datelib::failure::none;
        int64_t day = 0;
        const size_t width = l.kind == 0 ? 7 : l.kind == 1 ? 5 : l.kind == 2 ? 7 : 0;
        if (l.kind >= 3 ? !serial_shape : !all_digits || text.empty() || text.size() != width) {
            why = datelib::failure::not_laid_out;
        } else if (l.kind <= 1) {
            const int64_t y = l.kind == 0 ? digits_at(0, 4) : (digits_at(0, 2) < 80 ? 2000 : 1900) + digits_at(0, 2);
            const int64_t ordinal = digits_at(l.kind == 0 ? 4 : 2, 3);
            if (ordinal < 1 || ordinal > (datelib_reference::is_leap(y) ? 366 : 365))
                why = datelib::failure::not_a_calendar_date;
            else if (y < 1)
                why = datelib::failure::outside_years;
            else
                day = model_days(y, 1, 1) + ordinal - 1;
        } else if (l.kind == 2) {
            const int64_t c = digits_at(0, 1);
            const int64_t y = 1900 + 100 * c + digits_at(1, 2);
            const int m = static_cast<int>(digits_at(3, 2));
            const int d = static_cast<int>(digits_at(5, 2));
            if (c > 1)
                why = datelib::failure::outside_years;
            else if (m < 1 || m > 12 || d < 1 || d > datelib_reference::month_days(y, m))
                why = datelib::failure::not_a_calendar_date;
            else
                day = model_days(y, m, d);
        } else {
            const int64_t n = serial_n;
            // 1900 system: 1 is 1900-01-01, 59 1900-02-28, 60 no day, 61
            // 1900-03-01; 1904 system: 0 is 1904-01-01.
            if (l.kind == 3 && (n == 0 || n == 60))
                why = datelib::failure::not_a_calendar_date;
            else
                day = l.kind == 4 ? model_days(1904, 1, 1) + n : model_days(1900, 1, 1) + n - (n < 60 ? 1 : 2);
            if (why == datelib::failure::none && day > model_days(9999, 12, 31))
                why = datelib::failure::outside_years;
            // A fraction of a day is no date.
            if (why == datelib::failure::none && serial_seconds != 0)
                why = datelib::failure::not_a_whole_day;
        }
        FUZZ_CHECK(got.why == why);
        if (got)
            FUZZ_CHECK((sys_days(*got) - sys_days(year(1970) / 1 / 1)).count() == day);

        // Writing a day of years 1 to 9999: the text the model reads back
        // as that day, or outside_years for a day the picture does not hold.
        const int64_t any = model_days(1, 1, 1) + static_cast<int64_t>(static_cast<uint32_t>(seed) % 3652059u);
        const year_month_day date{sys_days(days(any))};
        const int y = static_cast<int>(date.year());
        const bool holds = l.kind == 0 ? true
            : l.kind == 1              ? y >= 1980 && y <= 2079
            : l.kind == 2              ? y >= 1900 && y <= 2099
            : l.kind == 3              ? any >= model_days(1900, 1, 1)
                                       : any >= model_days(1904, 1, 1);
        const datelib::result<datelib::date_text> written = datelib::write_date(date, p);
        FUZZ_CHECK(static_cast<bool>(written) == holds);
        if (!written) {
            FUZZ_CHECK(written.why == datelib::failure::outside_years);
            continue;
        }
        const datelib::result<year_month_day> back = datelib::read_date(written->view(), p);
        FUZZ_CHECK(back && *back == date);
    }
}

// Names, a twelve-hour clock and ISO week dates against a model written
// here: the weekday from the day count (1970-01-01 a Thursday), the ISO
// week from the day of the year and the weekday of 1 January, English
// names, ordinal suffixes. A day (and a time) from the seed is written by
// the model and by the library, which must agree and read it back; the
// model's text with one byte changed by the input is then read by both.
struct named_model {
    // Each picture as the model reads it: a literal, n digits of a field,
    // or a word.
    enum class part : uint8_t { literal, digits, weekday3, weekday, month3, month, suffix, meridiem };
    enum field : uint8_t { year, month_field, day, iso_year, iso_week, iso_day, hour, minute, fields };
    struct element {
        part what;
        char c;     // a literal
        uint8_t n;  // digits
        field f;
    };
    static constexpr const char* months[12] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST",
        "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    static constexpr const char* weekdays[7] = {
        "SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

    static int weekday_of(int64_t day) { return static_cast<int>(((day + 4) % 7 + 7) % 7); }  // 0: Sunday
    static bool long_iso_year(int64_t y)  // 53 weeks: 1 January a Thursday, or a Wednesday in a leap year
    {
        const int jan1 = weekday_of(model_days(y, 1, 1));
        return jan1 == 4 || (jan1 == 3 && datelib_reference::is_leap(y));
    }
    static const char* suffix_of(int d)
    {
        return d / 10 == 1 ? "TH" : d % 10 == 1 ? "ST" : d % 10 == 2 ? "ND" : d % 10 == 3 ? "RD" : "TH";
    }

    // The ISO week date of a day: week = (ordinal - iso weekday + 10) / 7,
    // week 0 the last of the year before, week 53 of a short year the
    // first of the next.
    static void iso_of(int64_t day, int64_t y, int ordinal, int64_t& iy, int& week, int& wd)
    {
        wd = (weekday_of(day) + 6) % 7 + 1;
        iy = y;
        week = (ordinal - wd + 10) / 7;
        if (week < 1) {
            iy = y - 1;
            week = long_iso_year(iy) ? 53 : 52;
        } else if (week == 53 && !long_iso_year(y)) {
            iy = y + 1;
            week = 1;
        }
    }

    // An upper-case word with its letters from `from` on in lower case.
    static std::string lowered(const std::string& upper, size_t from)
    {
        std::string s = upper;
        for (size_t i = from; i < s.size(); ++i)
            s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
        return s;
    }

    // The model's reading of `text`: the day count (and seconds), or why not.
    static failure read(
        const std::vector<element>& picture, const std::string& text, int64_t& out_day, int& out_seconds)
    {
        int64_t v[fields] = {};
        int weekday = -1;  // 0: Sunday
        int meridiem = 0;  // 1 AM, 2 PM
        bool iso = false, twelve = false;
        size_t at = 0;
        const auto upper = [&](size_t k) {
            return static_cast<char>(std::toupper(static_cast<unsigned char>(text[k])));
        };
        const auto word_at = [&](const std::string& w) {
            if (text.size() - at < w.size())
                return false;
            for (size_t k = 0; k < w.size(); ++k)
                if (upper(at + k) != w[k])
                    return false;
            return true;
        };
        for (const element& e : picture) {
            bool ok = false;
            size_t used = 0;
            switch (e.what) {
            case part::literal:
                ok = at < text.size() && text[at] == e.c;
                used = 1;
                break;
            case part::digits:
                ok = text.size() - at >= e.n;
                for (size_t k = 0; ok && k < e.n; ++k)
                    ok = text[at + k] >= '0' && text[at + k] <= '9';
                if (ok) {
                    v[e.f] = std::stoll(text.substr(at, e.n));
                    used = e.n;
                }
                iso = iso || e.f == iso_year;
                twelve = twelve || e.f == hour;  // the only clock of the model is HH12
                break;
            case part::weekday3:
            case part::weekday:
                for (int k = 0; k < 7 && !ok; ++k) {
                    const std::string w = std::string(weekdays[k]).substr(0, e.what == part::weekday3 ? 3 : 99);
                    if ((ok = word_at(w))) {
                        weekday = k;
                        used = w.size();
                    }
                }
                break;
            case part::month3:
            case part::month:
                for (int k = 0; k < 12 && !ok; ++k) {
                    const std::string w = std::string(months[k]).substr(0, e.what == part::month3 ? 3 : 99);
                    if ((ok = word_at(w))) {
                        v[month_field] = k + 1;
                        used = w.size();
                    }
                }
                break;
            case part::suffix:
                ok = word_at(suffix_of(static_cast<int>(v[day])));
                used = 2;
                break;
            case part::meridiem:
                meridiem = word_at("AM") ? 1 : word_at("PM") ? 2 : 0;
                ok = meridiem != 0;
                used = 2;
                break;
            }
            if (!ok)
                return failure::not_laid_out;
            at += used;
        }
        if (at != text.size())
            return failure::not_laid_out;
        int64_t h = v[hour];
        if (twelve) {
            if (h < 1 || h > 12)
                return failure::not_a_calendar_date;
            h = h % 12 + (meridiem == 2 ? 12 : 0);
        }
        if (v[minute] > 59)
            return failure::not_a_calendar_date;
        out_seconds = static_cast<int>(h * 3600 + v[minute] * 60);
        if (iso) {
            const int64_t y = v[iso_year];
            if (v[iso_week] < 1 || v[iso_week] > (long_iso_year(y) ? 53 : 52) || v[iso_day] < 1 || v[iso_day] > 7)
                return failure::not_a_calendar_date;
            // Week 1 holds the year's first Thursday; its Monday is then
            // 1 January less (its ISO weekday - 1), or a week later.
            const int64_t jan1 = model_days(y, 1, 1);
            const int jan1_wd = (weekday_of(jan1) + 6) % 7 + 1;
            const int64_t monday = jan1 - (jan1_wd - 1) + (jan1_wd > 4 ? 7 : 0);
            out_day = monday + (v[iso_week] - 1) * 7 + v[iso_day] - 1;
            if (out_day < model_days(1, 1, 1) || out_day > model_days(9999, 12, 31))
                return failure::outside_years;
            return failure::none;
        }
        const int m = static_cast<int>(v[month_field]);
        if (m < 1 || m > 12 || v[day] < 1 || v[day] > datelib_reference::month_days(v[year], m))
            return failure::not_a_calendar_date;
        if (v[year] < 1)
            return failure::outside_years;
        out_day = model_days(v[year], m, static_cast<int>(v[day]));
        if (weekday >= 0 && weekday != weekday_of(out_day))
            return failure::not_that_weekday;
        return failure::none;
    }
};

void check_named_fields(const std::string& input, int32_t seed)
{
    using namespace std::chrono;
    using part = named_model::part;
    using e = named_model::element;
    const auto lit = [](char c) { return e{part::literal, c, 0, named_model::year}; };
    const auto num = [](uint8_t n, named_model::field f) { return e{part::digits, 0, n, f}; };
    const auto word = [](part p) { return e{p, 0, 0, named_model::year}; };
    struct layout {
        const char* picture;
        std::vector<e> model;
        bool timed;
    };
    const layout layouts[] = {
        {"DY DD-MON-YYYY",
            {word(part::weekday3), lit(' '), num(2, named_model::day), lit('-'), word(part::month3), lit('-'),
                num(4, named_model::year)},
            false},
        {"Day, Month DDth, YYYY",
            {word(part::weekday), lit(','), lit(' '), word(part::month), lit(' '), num(2, named_model::day),
                word(part::suffix), lit(','), lit(' '), num(4, named_model::year)},
            false},
        {"IYYY-WIW-ID",
            {num(4, named_model::iso_year), lit('-'), lit('W'), num(2, named_model::iso_week), lit('-'),
                num(1, named_model::iso_day)},
            false},
        {"MM/DD/YYYY HH12:MI AM",
            {num(2, named_model::month_field), lit('/'), num(2, named_model::day), lit('/'), num(4, named_model::year),
                lit(' '), num(2, named_model::hour), lit(':'), num(2, named_model::minute), lit(' '),
                word(part::meridiem)},
            true},
    };
    const auto u = static_cast<uint32_t>(seed);
    const int64_t any = model_days(1, 1, 1) + static_cast<int64_t>(u % 3652059u);
    const int minutes = static_cast<int>(u / 3652059u % 1440);
    const year_month_day date{sys_days(days(any))};
    const int y = static_cast<int>(date.year());
    const int m = static_cast<int>(static_cast<unsigned>(date.month()));
    const int d = static_cast<int>(static_cast<unsigned>(date.day()));
    int64_t iy = 0;
    int week = 0, wd = 0;
    named_model::iso_of(any, y, static_cast<int>(any - model_days(y, 1, 1)) + 1, iy, week, wd);
    const char* wname = named_model::weekdays[named_model::weekday_of(any)];
    char texts[4][80];
    std::snprintf(texts[0], sizeof texts[0], "%.3s %02d-%.3s-%04d", wname, d, named_model::months[m - 1], y);
    std::snprintf(texts[1], sizeof texts[1], "%s, %s %02d%s, %04d", named_model::lowered(wname, 1).c_str(),
        named_model::lowered(named_model::months[m - 1], 1).c_str(), d,
        named_model::lowered(named_model::suffix_of(d), 0).c_str(), y);
    std::snprintf(texts[2], sizeof texts[2], "%04lld-W%02d-%d", static_cast<long long>(iy), week, wd);
    const int h = minutes / 60;
    std::snprintf(texts[3], sizeof texts[3], "%02d/%02d/%04d %02d:%02d %s", m, d, y, h % 12 == 0 ? 12 : h % 12,
        minutes % 60, h < 12 ? "AM" : "PM");
    // The texts are read into, and written from, the plain ISO form.
    const datelib::date_picture plain_date = *datelib::date_picture::parse("YYYY-MM-DD");
    const datelib::date_picture plain_time = *datelib::date_picture::parse("YYYY-MM-DD HH24:MI");
    for (size_t k = 0; k < std::size(layouts); ++k) {
        const layout& l = layouts[k];
        const datelib::date_picture p = *datelib::date_picture::parse(l.picture);
        datelib::conversion c;
        c.from = p;
        c.to = l.timed ? plain_time : plain_date;
        const datelib::converter reading = *datelib::converter::make(c);
        c.from = c.to;
        c.to = p;
        const datelib::converter writing = *datelib::converter::make(c);
        const auto as_plain = [&](int64_t day, int seconds) {
            const year_month_day ymd{sys_days(days(day))};
            char t[32];
            std::snprintf(t, sizeof t, "%04d-%02u-%02u %02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), seconds / 3600,
                seconds / 60 % 60);
            return std::string(t).substr(0, l.timed ? 16 : 10);
        };
        const int seconds = l.timed ? minutes * 60 : 0;
        // Written alike, and read back.
        const datelib::result<datelib::date_text> written = writing.convert(as_plain(any, seconds));
        FUZZ_CHECK(written && written->view() == texts[k]);
        const datelib::result<datelib::date_text> back = reading.convert(texts[k]);
        FUZZ_CHECK(back && back->view() == as_plain(any, seconds));
        // A byte changed: read alike.
        std::string text = texts[k];
        if (input.size() >= 2)
            text[static_cast<uint8_t>(input[0]) % text.size()] = input[1];
        int64_t model_day = 0;
        int model_seconds = 0;
        const failure why = named_model::read(l.model, text, model_day, model_seconds);
        const datelib::result<datelib::date_text> got = reading.convert(text);
        FUZZ_CHECK(got.why == why);
        if (got)
            FUZZ_CHECK(got->view() == as_plain(model_day, model_seconds));
    }
}

// Fractions of a second and UTC offsets against a model: a text of
// "YYYY-MM-DDTHH:MI:SS.FFOF" from the seed (1 to 9 fraction digits, an
// offset of Z, +hh, +hhmm or +hh:mm) is the instant its local time less its
// offset, and converts with its fraction and offset to
// "YYYY-MM-DD HH24:MI:SS.FF9 TZH:TZM"; with one byte changed by the input,
// the model's reading and the library's agree.
void check_fractions_and_offsets(const std::string& input, uint32_t seed)
{
    const int64_t day = model_days(1970, 1, 1) + seed % 24800;  // 1970 to 2037
    const int64_t seconds = seed / 24800 % 86400;
    const int digits = static_cast<int>(seed / 7 % 9) + 1;
    const int offset_form = static_cast<int>(seed / 11 % 4);  // Z, +hh, +hhmm, +hh:mm
    const int offset_minutes = offset_form == 0 ? 0 : static_cast<int>(seed / 13 % 2879) - 1439;  // [-23:59, 23:59]
    const std::chrono::year_month_day ymd{std::chrono::sys_days(std::chrono::days(day))};
    std::string fraction = std::to_string(seed % 1000000000);
    fraction = (std::string(9, '0') + fraction).substr(fraction.size()).substr(0, static_cast<size_t>(digits));
    const int om = offset_minutes < 0 ? -offset_minutes : offset_minutes;
    char offset[16];
    if (offset_form == 0)
        std::snprintf(offset, sizeof offset, "Z");
    else
        std::snprintf(offset, sizeof offset,
            offset_form == 1       ? "%c%02d"
                : offset_form == 2 ? "%c%02d%02d"
                                   : "%c%02d:%02d",
            offset_minutes < 0 ? '-' : '+', om / 60, om % 60);
    const int64_t east = offset_form == 1 ? (offset_minutes < 0 ? -1 : 1) * (om / 60) * 3600 : offset_minutes * 60;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%s%s", static_cast<int>(ymd.year()),
        static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(seconds / 3600),
        static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60), fraction.c_str(), offset);

    // The model's reading: fields at fixed places, then 1 to 9 digits,
    // then the offset.
    struct reading {
        failure why = failure::none;
        int64_t day = 0, seconds = 0, nanos = 0, east = 0;
    };
    const auto model_read = [](const std::string& t) {
        reading r;
        const auto digits_at = [&](size_t at, size_t n, int64_t& v) {
            if (t.size() < at + n)
                return false;
            v = 0;
            for (size_t k = at; k < at + n; ++k) {
                if (t[k] < '0' || t[k] > '9')
                    return false;
                v = v * 10 + (t[k] - '0');
            }
            return true;
        };
        int64_t y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
        const char* lits = "--T::.";
        const size_t lit_at[] = {4, 7, 10, 13, 16, 19};
        bool ok = digits_at(0, 4, y) && digits_at(5, 2, mo) && digits_at(8, 2, d) && digits_at(11, 2, h) &&
            digits_at(14, 2, mi) && digits_at(17, 2, se);
        for (size_t k = 0; ok && k < 6; ++k)
            ok = t.size() > lit_at[k] && t[lit_at[k]] == lits[k];
        size_t at = 20;
        size_t n = 0;
        while (ok && at + n < t.size() && n < 9 && t[at + n] >= '0' && t[at + n] <= '9')
            ++n;
        ok = ok && n >= 1;
        int64_t f = 0;
        ok = ok && digits_at(at, n, f);
        at += n;
        int64_t oh = 0, omin = 0;
        int sign = 1;
        if (ok && at < t.size() && (t[at] == 'Z' || t[at] == 'z')) {
            ++at;
        } else if (ok && at < t.size() && (t[at] == '+' || t[at] == '-')) {
            sign = t[at] == '-' ? -1 : 1;
            ok = digits_at(at + 1, 2, oh);
            at += 3;
            if (ok && at < t.size() && t[at] == ':') {
                ok = digits_at(at + 1, 2, omin);
                at += 3;
            } else if (ok && at < t.size()) {
                ok = digits_at(at, 2, omin);
                at += 2;
            }
        } else {
            ok = false;
        }
        if (!ok || at != t.size()) {
            r.why = failure::not_laid_out;
            return r;
        }
        if (h > 23 || mi > 59 || se > 59 || oh > 23 || omin > 59 || mo < 1 || mo > 12 || d < 1 ||
            d > datelib_reference::month_days(y, static_cast<int>(mo))) {
            r.why = failure::not_a_calendar_date;
            return r;
        }
        if (y < 1) {
            r.why = failure::outside_years;
            return r;
        }
        for (size_t k = n; k < 9; ++k)
            f *= 10;
        r.day = model_days(y, static_cast<int>(mo), static_cast<int>(d));
        r.seconds = h * 3600 + mi * 60 + se;
        r.nanos = f;
        r.east = sign * (oh * 3600 + omin * 60);
        return r;
    };
    const auto written = [](const reading& r) {
        const std::chrono::year_month_day d{std::chrono::sys_days(std::chrono::days(r.day))};
        const int64_t size = r.east < 0 ? -r.east : r.east;
        char t[64];
        std::snprintf(t, sizeof t, "%04d-%02u-%02u %02d:%02d:%02d.%09lld %c%02d:%02d", static_cast<int>(d.year()),
            static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()), static_cast<int>(r.seconds / 3600),
            static_cast<int>(r.seconds / 60 % 60), static_cast<int>(r.seconds % 60), static_cast<long long>(r.nanos),
            r.east < 0 ? '-' : '+', static_cast<int>(size / 3600), static_cast<int>(size / 60 % 60));
        return std::string(t);
    };

    conversion c;
    c.from = *date_picture::parse("YYYY-MM-DDTHH:MI:SS.FFOF");
    c.to = *date_picture::parse("YYYY-MM-DD HH24:MI:SS.FF9 TZH:TZM");
    const converter conv = *converter::make(c);
    const reading own = model_read(text);
    FUZZ_CHECK(own.why == failure::none && own.east == east);
    const int64_t instant = own.day * 86400 + own.seconds - own.east;
    const result<int32_t> t = conv.to_time(text);
    FUZZ_CHECK(instant >= 0 && instant <= INT32_MAX ? t && *t == instant : t.why == failure::no_time_value);
    const result<date_text> got = conv.convert(text);
    FUZZ_CHECK(got && got->view() == written(own));

    std::string changed = text;
    if (input.size() >= 2)
        changed[static_cast<uint8_t>(input[0]) % changed.size()] = input[1];
    const reading r = model_read(changed);
    const result<date_text> back = conv.convert(changed);
    FUZZ_CHECK(back.why == r.why);
    if (back)
        FUZZ_CHECK(back->view() == written(r));
    // The local date and time, field by field as the model reads them, and
    // written back by from_local as convert writes the text.
    const result<local_date_time> local = conv.to_local(changed);
    FUZZ_CHECK(local.why == r.why);
    if (local) {
        FUZZ_CHECK(local->day.time_since_epoch().count() == r.day && local->seconds == r.seconds &&
            local->nanos == r.nanos && local->has_offset && local->utc_offset == r.east);
        const result<date_text> again = conv.from_local(*local);
        FUZZ_CHECK(again && again->view() == written(r));
    }
}

// Several pictures: the converter reads a text as the first picture that
// reads it, fails as ambiguous when any later one reads it as another date
// (its skipping of pictures that cannot meet must never hide one), and as
// no_picture when none reads it; a picture of the fuzzer's own bytes joins
// the list now and then.
void check_several_pictures(const std::string& text, const std::string& own, uint32_t choice)
{
    constexpr const char* known[] = {"MM/DD/YY", "DD/MM/YY", "YYYYMMDD", "YYYYDDMM", "M/D/YY", "M/D/YYYY", "D MON YYYY",
        "YYMMDD", "EXCEL", "YYDDD", "DD.MM.YYYY", "YYYY-MM-DD"};
    datelib::conversion c;
    std::vector<datelib::date_picture> list;
    for (size_t k = 0; k < 3; ++k, choice /= 16) {
        const unsigned pick = choice % 16;
        if (pick < std::size(known))
            list.push_back(*datelib::date_picture::parse(known[pick]));
        else if (const std::optional<datelib::date_picture> p = datelib::date_picture::parse(own))
            list.push_back(*p);
    }
    if (list.size() < 2)
        return;
    c.from = list[0];
    for (size_t k = 1; k < list.size(); ++k)
        c.alternatives.push_back(list[k]);
    c.first_match = (choice & 1) != 0;
    c.to = *datelib::date_picture::parse("YYYY-MM-DD");
    const datelib::converter conv = *datelib::converter::make(c);

    datelib::failure why = datelib::failure::no_picture;
    std::chrono::year_month_day day{};
    bool found = false;
    for (const datelib::date_picture& p : list) {
        const datelib::result<std::chrono::year_month_day> d = datelib::read_date(text, p);
        if (!d)
            continue;
        if (!found) {
            found = true;
            day = *d;
            why = datelib::failure::none;
        } else if (!c.first_match && *d != day) {
            why = datelib::failure::ambiguous;
        }
    }
    if (text.find_first_not_of(" \t") == std::string::npos)
        why = datelib::failure::blank;
    const datelib::result<std::chrono::sys_days> got = conv.to_days(text);
    FUZZ_CHECK(got.why == why);
    if (got)
        FUZZ_CHECK(*got == std::chrono::sys_days(day));
    const datelib::result<datelib::date_text> written = conv.convert(text);
    FUZZ_CHECK(written.why == why);
    if (written)
        FUZZ_CHECK(*written == *datelib::write_date(day, c.to));
}

// Times of day against the local-time model: a text of
// "YYYY-MM-DD HH:MI:SS" reads (a digit under each letter, the literals in
// place, a calendar date, 00:00:00 to 23:59:59) and gives the time value
// the model gives, but for a time the spring change skips under rule set
// A, which is no local time; a time value is written as the model's local
// time.
void check_times_of_day(const std::string& text, int32_t t, const zone& z, rule_set rules)
{
    constexpr std::string_view layout = "YYYY-MM-DD HH:MI:SS";
    datelib::conversion c;
    c.from = c.to = *datelib::date_picture::parse(layout);
    c.classic_zone = z;
    c.rules = rules;
    const datelib::converter conv = *datelib::converter::make(c);

    bool laid_out = text.size() == layout.size();
    for (size_t k = 0; laid_out && k < layout.size(); ++k) {
        const bool letter = layout[k] >= 'A' && layout[k] <= 'Z';
        laid_out = letter ? text[k] >= '0' && text[k] <= '9' : text[k] == layout[k];
    }
    const datelib::result<int32_t> got = conv.to_time(text);
    const bool blank = text.find_first_not_of(" \t") == std::string::npos;
    if (!laid_out) {
        FUZZ_CHECK(got.why == (blank ? datelib::failure::blank : datelib::failure::not_laid_out));
    } else {
        const auto num = [&](size_t at, size_t n) {
            int v = 0;
            for (size_t k = at; k < at + n; ++k)
                v = v * 10 + (text[k] - '0');
            return v;
        };
        const int y = num(0, 4);
        const int m = num(5, 2);
        const int d = num(8, 2);
        const int seconds = num(11, 2) * 3600 + num(14, 2) * 60 + num(17, 2);
        const bool date_ok = m >= 1 && m <= 12 && d >= 1 && d <= datelib_reference::month_days(y, m);
        const bool time_ok = num(11, 2) < 24 && num(14, 2) < 60 && num(17, 2) < 60;
        if (!date_ok || !time_ok) {
            FUZZ_CHECK(got.why == datelib::failure::not_a_calendar_date);
        } else if (y < 1) {
            FUZZ_CHECK(got.why == datelib::failure::outside_years);
        } else {
            const int64_t day = model_days(y, m, d);
            const int32_t model = datelib::local_to_time(day, seconds, rules == rule_set::a ? -1 : 0, z, rules);
            const std::optional<std::tm> back = datelib::time_to_tm(model, z);
            const bool shown =
                back && back->tm_hour * 3600 + back->tm_min * 60 + back->tm_sec == seconds && back->tm_mday == d;
            if (model != -1 && rules == rule_set::a && z.has_dst && !shown)
                FUZZ_CHECK(got.why == datelib::failure::not_a_local_time);
            else if (model == -1)
                FUZZ_CHECK(got.why == datelib::failure::no_time_value || got.why == datelib::failure::not_a_local_time);
            else
                FUZZ_CHECK(got && *got == model);
        }
    }
    // Written: the local time of t, as the model has it.
    const datelib::result<datelib::date_text> written = conv.from_time(t);
    const std::optional<std::tm> local = datelib::time_to_tm(t, z);
    FUZZ_CHECK(static_cast<bool>(written) == local.has_value());
    if (local) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%04d-%02d-%02d %02d:%02d:%02d", local->tm_year + 1900,
            local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
        FUZZ_CHECK(written->view() == expected);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    capture_stdout();
    reader in{data, size};
    const uint8_t flags = in.byte();
    const size_t picture_length = in.byte() % 12;
    const int32_t t = in.int32();
    const int32_t days = in.int32();
    const size_t tz_length = in.byte() % 16;
    const size_t first_length = in.byte();

    const unsigned picture_choice = flags & 7u;
    const rule_set rules = (flags & 8u) ? rule_set::b : rule_set::a;
    std::string picture_text =
        picture_choice < 5 ? std::string(pictures[picture_choice].text) : in.take(picture_length);
    const std::string tz = in.take(tz_length);
    const std::string first_bytes = in.take(first_length);
    const std::string second_bytes = in.take(in.size);

    if (flags & 16u)
        unsetenv("TZ");
    else
        setenv("TZ", tz.c_str(), 1);

    // Exactly sized, terminated copies; kept to check that nothing writes them.
    std::vector<char> first(first_bytes.begin(), first_bytes.end()), second(second_bytes.begin(), second_bytes.end());
    first.push_back('\0');
    second.push_back('\0');
    const std::vector<char> first_copy = first, second_copy = second;
    std::vector<char> picture_buffer(picture_text.begin(), picture_text.end());
    picture_buffer.push_back('\0');
    const char* picture_arg = picture_buffer.data();
    const picture_layout* p = find_picture(picture_arg);
    const int per_call = p == nullptr ? 1 : 0;

    // Read.
    const int32_t read_first = datelib::date_to_time(first.data(), picture_arg, rules);
    FUZZ_CHECK(read_first >= -1);
    FUZZ_CHECK(messages_since_last_call() == per_call);
    if (p == nullptr)
        FUZZ_CHECK(read_first == -1);

    // Write.
    {
        guarded_out g;
        char before[10];
        std::memcpy(before, g.out(), 10);
        const int16_t status = datelib::time_to_date(g.out(), t, picture_arg, rules);
        FUZZ_CHECK(messages_since_last_call() == per_call);
        g.check(status, p, before);
        if (p != nullptr)
            FUZZ_CHECK((status == 0) == (t >= 0));
    }

    // Round trip of a successful read.
    if (read_first != -1) {
        guarded_out g;
        char before[10];
        std::memcpy(before, g.out(), 10);
        const int16_t status = datelib::time_to_date(g.out(), read_first, picture_arg, rules);
        g.check(status, p, before);
        FUZZ_CHECK(status == 0);
        if (year_writable(read_first, *p, rules))
            FUZZ_CHECK(datelib::date_to_time(g.out(), picture_arg, rules) == read_first);
        FUZZ_CHECK(messages_since_last_call() == 0);
    }

    // Difference.
    const int32_t diff = datelib::date_diff_days(first.data(), second.data(), picture_arg, rules);
    FUZZ_CHECK(messages_since_last_call() == 2 * per_call);
    const int32_t read_second = datelib::date_to_time(second.data(), picture_arg, rules);
    FUZZ_CHECK(messages_since_last_call() == per_call);
    if (read_first == -1 || read_second == -1)
        FUZZ_CHECK(diff == 0);
    else
        FUZZ_CHECK(datelib::date_diff_days(second.data(), first.data(), picture_arg, rules) == -diff);

    // Sum.
    {
        guarded_out g;
        char before[10];
        std::memcpy(before, g.out(), 10);
        const int16_t status = datelib::date_add_days(g.out(), first.data(), picture_arg, days, rules);
        FUZZ_CHECK(messages_since_last_call() == 2 * per_call);
        g.check(status, p, before);
        if (read_first == -1)
            FUZZ_CHECK(status == 1);
        if (status == 0) {
            const int32_t target = datelib::date_to_time(g.out(), picture_arg, rules);
            // A year the picture cannot write reads back as one without a
            // time value.
            if (target != -1)
                FUZZ_CHECK(datelib::date_diff_days(first.data(), g.out(), picture_arg, rules) == days);
        }
        FUZZ_CHECK(messages_since_last_call() == 0);
    }

    // The C++ interface on the same bytes, terminators included: it reads
    // what the C function reads, and convert agrees with a read and a write.
    if (p != nullptr) {
        const auto pic = static_cast<datelib::picture>(p - pictures.data());
        const datelib::zone z = datelib::current_zone(rules);
        const std::optional<int32_t> t_cpp = datelib::to_time(first_bytes, pic, z, rules);
        FUZZ_CHECK(t_cpp.value_or(-1) == read_first);
        for (const datelib::picture to : datelib::all_pictures) {
            const std::optional<datelib::date_text> converted = datelib::convert(first_bytes, pic, to, z, rules);
            FUZZ_CHECK(converted.has_value() == t_cpp.has_value());
            if (converted)
                FUZZ_CHECK(converted->view() == datelib::to_date(*t_cpp, to, z)->view());
        }
    }

    // The converter on the same bytes: strictly, what read_date and
    // write_date give, its fixed path wherever it answers; leniently, what
    // the free functions give.
    if (p != nullptr) {
        const auto pic = static_cast<datelib::picture>(p - pictures.data());
        const datelib::zone z = datelib::current_zone(rules);
        for (const datelib::picture to : datelib::all_pictures) {
            datelib::conversion c;
            c.from = pic;
            c.to = to;
            c.classic_zone = z;
            c.rules = rules;
            const datelib::converter strict = *datelib::converter::make(c);
            const datelib::result<datelib::date_text> got = strict.convert(first_bytes);
            const datelib::result<std::chrono::year_month_day> read = datelib::read_date(first_bytes, c.from);
            const datelib::result<datelib::date_text> written =
                read ? datelib::write_date(*read, c.to) : datelib::result<datelib::date_text>{{}, read.why};
            const bool blank = first_bytes.find_first_not_of(" \t") == std::string::npos;
            FUZZ_CHECK(got.why == (blank ? datelib::failure::blank : written.why));
            if (got)
                FUZZ_CHECK(got->view() == written->view());
            std::vector<char> fixed(first_bytes.begin(), first_bytes.end());
            fixed.resize(strict.fixed_size());
            char out[16];  // a text of the five and its terminator
            if (strict.convert_fixed(fixed.data(), out)) {
                const datelib::result<datelib::date_text> whole = strict.convert({fixed.data(), fixed.size()});
                FUZZ_CHECK(whole && whole->view() == std::string_view(out, strict.fixed_size_to()));
            }
            c.read = datelib::reading::lenient;
            const datelib::converter lenient = *datelib::converter::make(c);
            const std::optional<datelib::date_text> free = datelib::convert(first_bytes, pic, to, z, rules);
            const datelib::result<datelib::date_text> ours = lenient.convert(first_bytes);
            FUZZ_CHECK(static_cast<bool>(ours) == free.has_value());
            if (free)
                FUZZ_CHECK(ours->view() == free->view());
            FUZZ_CHECK(lenient.to_time(first_bytes).why == datelib::read_time(first_bytes, pic, z, rules).why);
            if (lenient.convert_fixed(fixed.data(), out)) {
                const std::optional<datelib::date_text> whole =
                    datelib::convert({fixed.data(), fixed.size()}, pic, to, z, rules);
                FUZZ_CHECK(whole && whole->view() == std::string_view(out, lenient.fixed_size_to()));
            }
        }
        // A zone of any offset: nothing but a failure outside a day of UTC.
        const datelib::zone any{t, (flags & 32u) != 0};
        const std::optional<datelib::date_text> at = datelib::to_date(days, pic, any);
        const std::optional<int32_t> back = datelib::to_time(first_bytes, pic, any, rules);
        const std::optional<datelib::date_text> moved = datelib::convert(first_bytes, pic, pic, any, rules);
        if (!any.valid())
            FUZZ_CHECK(!at && !back && !moved);
    }

    check_windows_that_follow(first_bytes, days, (flags & 64u) != 0);
    check_legacy_layouts(first_bytes, days);
    check_named_fields(first_bytes, t);
    check_fractions_and_offsets(first_bytes, static_cast<uint32_t>(days));
    check_several_pictures(first_bytes, picture_text, static_cast<uint32_t>(t));
    check_compiled_layouts(first_bytes, picture_text, days, static_cast<uint32_t>(t));
    check_times_of_day(first_bytes, t, current_zone(rules), rules);

    check_fast_paths(first, first_bytes, t, days, current_zone(rules), rules);

    // Leap years.
    const auto year = static_cast<int16_t>(days);
    const int16_t leap = datelib::is_leap_year(year);
    FUZZ_CHECK(leap == ((year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 1 : 0));

    FUZZ_CHECK(first == first_copy);
    FUZZ_CHECK(second == second_copy);
    return 0;
}
