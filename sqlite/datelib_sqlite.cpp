// datelib's SQL functions for SQLite, as a loadable extension over
// datelib-front: date_convert, date_to_time, date_from_time, date_add_days,
// date_diff_days, their try_ twins, and date_check; and the aggregates
// date_sniff and date_sniff_report, which decide a column's picture.
//
// NULL in any argument gives NULL; so does an empty or blank text (a
// missing value). A text that cannot be converted is an error that names it
// and why, in datelib-front's words, so that a statement stops (and an
// UPDATE rolls back); its try_ twin gives NULL instead. A bad picture,
// window, today, tz, rules or repeated argument is an error in both. A
// number given where a text is expected is read as its text (an INTEGER
// 22399 is "22399", not "022399").
//
// The optional arguments after the required ones are the function's
// settings in order (window and today; tz, rules and, for date_to_time,
// repeated), and the flags 'first-match' and 'trim' (spaces and tabs
// around a text are not part of it) wherever they stand among them.
//
// The conversion is compiled once per statement: kept with the picture
// argument (sqlite3_set_auxdata, after the row's result is given, as
// SQLite's own regexp extension keeps its pattern) together with the
// other setting arguments it was made from, which each row compares.
#include <sqlite3ext.h>

#include <datelib/datelib.hpp>
#include <datelib/front.hpp>
#include <datelib/sniff.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

SQLITE_EXTENSION_INIT1

namespace {

using datelib::front::quoted;
using datelib::front::setting;

// What a function does with its converter.
enum class operation : uint8_t { convert, to_time, from_time, add_days, diff_days, check };

// One row per SQL function: its name, what it does, its required
// arguments (the texts read, then the picture, then `to` or days), the
// settings its optional arguments give in order, and whether it gives NULL
// rather than an error for a text that does not convert.
struct function_row {
    const char* name;
    operation what;
    int required;
    std::array<setting, 3> optional;  // setting::count: none
    bool null_for_failure;
};

constexpr std::array<setting, 3> window_today = {setting::window, setting::today, setting::count};
constexpr std::array<setting, 3> tz_rules_repeated = {setting::tz, setting::rules, setting::repeated};
constexpr std::array<setting, 3> tz_rules = {setting::tz, setting::rules, setting::count};

constexpr function_row functions[] = {
    {"date_convert", operation::convert, 3, window_today, false},
    {"try_date_convert", operation::convert, 3, window_today, true},
    {"date_to_time", operation::to_time, 2, tz_rules_repeated, false},
    {"try_date_to_time", operation::to_time, 2, tz_rules_repeated, true},
    {"date_from_time", operation::from_time, 2, tz_rules, false},
    {"try_date_from_time", operation::from_time, 2, tz_rules, true},
    {"date_add_days", operation::add_days, 3, window_today, false},
    {"try_date_add_days", operation::add_days, 3, window_today, true},
    {"date_diff_days", operation::diff_days, 3, window_today, false},
    {"try_date_diff_days", operation::diff_days, 3, window_today, true},
    {"date_check", operation::check, 2, window_today, false},
};

// The flag an optional argument may be, wherever it stands.
constexpr std::string_view first_match_flag = "first-match";
constexpr std::string_view trim_flag = "trim";
// Each function takes its optional settings and the flags: at most this many.
constexpr int most_optional = 5;

// The optional arguments a function takes: its settings and the two flags.
constexpr int optional_arguments(const function_row& f) noexcept
{
    int n = 2;
    for (const setting s : f.optional)
        n += s != setting::count ? 1 : 0;
    return n;
}

constexpr int texts_read(operation k) noexcept { return k == operation::diff_days ? 2 : 1; }
constexpr int picture_at(operation k) noexcept { return k == operation::diff_days ? 2 : 1; }

std::string_view text_of(sqlite3_value* v) noexcept
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int size = sqlite3_value_bytes(v);
    return data == nullptr ? std::string_view() : std::string_view(data, static_cast<size_t>(size));
}

bool is_blank(std::string_view text) noexcept { return text.find_first_not_of(" \t") == std::string_view::npos; }

void fail(sqlite3_context* ctx, const function_row& f, const std::string& message)
{
    const std::string m = std::string(f.name) + ": " + message;
    sqlite3_result_error(ctx, m.c_str(), static_cast<int>(m.size()));
}

// The arguments a conversion is made from besides the picture: `to` for
// convert, and the optional ones (not the texts, nor add_days' days).
template <class F> void for_each_setting(operation k, int required, int argc, F f)
{
    if (k == operation::convert)
        f(2);
    for (int at = required; at < argc; ++at)
        f(at);
}

// One argument as a conversion was made from it: its type and its text or
// number, so that an INTEGER is compared without being made a text.
struct argument_value {
    int type = SQLITE_NULL;
    sqlite3_int64 number = 0;
    std::string text;

    static argument_value of(sqlite3_value* v)
    {
        argument_value a;
        a.type = sqlite3_value_type(v);
        if (a.type == SQLITE_INTEGER)
            a.number = sqlite3_value_int64(v);
        else
            a.text = text_of(v);
        return a;
    }
    [[nodiscard]] bool same_as(sqlite3_value* v) const
    {
        const int t = sqlite3_value_type(v);
        if (t != type)
            return false;
        return t == SQLITE_INTEGER ? sqlite3_value_int64(v) == number : text_of(v) == text;
    }
};

// A conversion compiled for a statement, the arguments it was made from
// (SQLite keeps it with the picture only while the picture stays the same,
// so the others are compared as each row comes), and its failures' words.
struct compiled {
    std::array<argument_value, 1 + most_optional> made_from;
    int argc = 0;
    datelib::converter converter;
    std::optional<datelib::front::wording> words;
    bool trim = false;  // 'trim': texts are read without the spaces and tabs around them

    bool made_from_these(const function_row& f, int n, sqlite3_value** argv) const
    {
        if (n != argc)
            return false;
        size_t k = 0;
        bool same = true;
        for_each_setting(f.what, f.required, n, [&](int at) { same = same && made_from[k++].same_as(argv[at]); });
        return same;
    }
};

// How the functions call their settings in messages.
constexpr datelib::front::setting_names names = {
    "picture", "to", "window", "today", "tz", "rules", "repeated", "first-match", "lenient"};

// Whether SQLite was told, for this count of arguments, that the results
// depend on the arguments alone: every count but those that leave tz out.
bool registered_deterministic(const function_row& f, int argc) noexcept
{
    return f.optional[0] != setting::tz || argc > f.required;
}

// The conversion of this call's settings: compiled anew, or nothing with
// the error given.
std::unique_ptr<compiled> compile(sqlite3_context* ctx, const function_row& f, int argc, sqlite3_value** argv)
{
    const int picture = picture_at(f.what);
    datelib::front::request r;
    r.from = text_of(argv[picture]);
    r.several_read = f.what != operation::from_time;
    r.zoned = f.what == operation::to_time || f.what == operation::from_time;
    if (f.what == operation::convert)
        r.to = text_of(argv[2]);
    size_t next = 0;  // the optional setting the next argument gives
    for (int k = f.required; k < argc; ++k) {
        // A blob is looked at before its text is asked for, which would
        // make it a text.
        if (sqlite3_value_type(argv[k]) == SQLITE_BLOB) {
            // A blob is no setting, whatever its bytes.
            const std::string what = next < f.optional.size() && f.optional[next] != setting::count
                ? std::string(names[static_cast<size_t>(f.optional[next])])
                : "argument " + std::to_string(k + 1);
            fail(ctx, f, what + " is a blob, not a text");
            return nullptr;
        }
        const std::string_view text = text_of(argv[k]);
        if (text == first_match_flag && !r.first_match) {
            r.first_match = true;
            continue;
        }
        if (text == trim_flag && !r.trim) {
            r.trim = true;
            continue;
        }
        if (next == f.optional.size() || f.optional[next] == setting::count) {
            fail(ctx, f,
                "argument " + std::to_string(k + 1) + " " + quoted(text) + " is not " + std::string(first_match_flag) +
                    " or " + std::string(trim_flag) + ", and the settings are all given");
            return nullptr;
        }
        switch (f.optional[next++]) {
        case setting::window:
            r.window = text;
            break;
        case setting::today:
            r.today = text;
            break;
        case setting::tz:
            r.tz = text;
            break;
        case setting::rules:
            r.rules = text;
            break;
        case setting::repeated:
            r.repeated = text;
            break;
        default:
            break;
        }
    }
    const datelib::front::made m = datelib::front::prepare(r, names);
    if (!m) {
        fail(ctx, f, m.refused.message);
        return nullptr;
    }
    // A function registered deterministic must not depend on TZ or the
    // date it runs on, or an index over it would go stale.
    if (registered_deterministic(f, argc) && m->read_clock) {
        fail(ctx, f,
            "window " + std::string(*r.window) +
                " needs today here (date('now', 'localtime') for the local date), as the function is deterministic");
        return nullptr;
    }
    if (registered_deterministic(f, argc) && m->read_environment) {
        fail(ctx, f, "without tz the result depends on TZ: give tz before " + std::string(first_match_flag));
        return nullptr;
    }
    auto c = std::unique_ptr<compiled>(new (std::nothrow) compiled());
    if (c == nullptr) {
        sqlite3_result_error_nomem(ctx);
        return nullptr;
    }
    c->argc = argc;
    size_t k = 0;
    for_each_setting(f.what, f.required, argc, [&](int at) { c->made_from[k++] = argument_value::of(argv[at]); });
    c->converter = m->converter;
    c->words.emplace(c->converter.settings());
    c->trim = m->trim;
    return c;
}

// The text of a failure: an error, or for a try_ twin NULL.
void failed(sqlite3_context* ctx, const function_row& f, const compiled& c, std::string_view text, datelib::failure why,
    datelib::step at)
{
    if (f.null_for_failure)
        sqlite3_result_null(ctx);
    else
        fail(ctx, f, quoted(text) + ": " + std::string(c.words->of(why, at, text)));
}

// The row's result, by the conversion.
void give(sqlite3_context* ctx, const function_row& f, const compiled& c, sqlite3_value** argv, std::string_view text)
{
    const datelib::converter& conv = c.converter;
    if (c.trim)
        text = datelib::front::trimmed(text);
    const auto result_text = [&](const datelib::result<datelib::date_text>& out) {
        if (!out)
            return failed(ctx, f, c, text, out.why, out.at);
        sqlite3_result_text(ctx, out->data, static_cast<int>(out->size), SQLITE_TRANSIENT);
    };
    switch (f.what) {
    case operation::convert:
        return result_text(conv.convert(text));
    case operation::check: {
        const datelib::result<std::chrono::sys_days> day = conv.to_days(text);
        if (day)
            return sqlite3_result_null(ctx);
        const std::string_view why = c.words->of(day.why, day.at, text);
        return sqlite3_result_text(ctx, why.data(), static_cast<int>(why.size()), SQLITE_TRANSIENT);
    }
    case operation::to_time: {
        const datelib::result<int32_t> t = conv.to_time(text);
        if (!t)
            return failed(ctx, f, c, text, t.why, t.at);
        return sqlite3_result_int64(ctx, *t);
    }
    case operation::from_time:
        if (sqlite3_value_numeric_type(argv[0]) != SQLITE_INTEGER) {
            if (f.null_for_failure)
                return sqlite3_result_null(ctx);
            return fail(ctx, f, quoted(text) + ": not a whole number of seconds");
        }
        return result_text(conv.from_time(sqlite3_value_int64(argv[0])));
    case operation::add_days:
        if (sqlite3_value_numeric_type(argv[2]) != SQLITE_INTEGER)
            return fail(ctx, f, "days " + quoted(text_of(argv[2])) + " is not a whole number");
        return result_text(conv.add_days(text, sqlite3_value_int64(argv[2])));
    case operation::diff_days: {
        const std::string_view second = c.trim ? datelib::front::trimmed(text_of(argv[1])) : text_of(argv[1]);
        const datelib::result<std::chrono::sys_days> a = conv.to_days(text);
        if (!a)
            return failed(ctx, f, c, text, a.why, a.at);
        const datelib::result<std::chrono::sys_days> b = conv.to_days(second);
        if (!b)
            return failed(ctx, f, c, second, b.why, b.at);
        return sqlite3_result_int64(ctx, (*b - *a).count());
    }
    }
}

void call(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto& f = *static_cast<const function_row*>(sqlite3_user_data(ctx));
    // NULL in any argument, or a blank text, gives NULL. The arguments a
    // kept conversion was made from (none of them NULL) are compared with
    // this row's in any case; the others are looked at here.
    const int texts = texts_read(f.what);
    for (int k = 0; k < texts; ++k)
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    if (f.what == operation::add_days && sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const int picture = picture_at(f.what);
    const auto* kept = static_cast<const compiled*>(sqlite3_get_auxdata(ctx, picture));
    if (kept == nullptr || !kept->made_from_these(f, argc, argv)) {
        kept = nullptr;
        for (int k = texts; k < argc; ++k)
            if (sqlite3_value_type(argv[k]) == SQLITE_NULL)
                return sqlite3_result_null(ctx);
    }
    const std::string_view text = text_of(argv[0]);
    if (is_blank(text) || (texts == 2 && is_blank(text_of(argv[1]))))
        return sqlite3_result_null(ctx);
    if (kept != nullptr)
        return give(ctx, f, *kept, argv, text);
    std::unique_ptr<compiled> made = compile(ctx, f, argc, argv);
    if (made == nullptr)
        return;
    give(ctx, f, *made, argv, text);
    // Kept for the rows after while the picture stays the same (SQLite
    // frees it at once where the argument is not constant); the settings
    // after it are compared as each row comes.
    sqlite3_set_auxdata(ctx, picture, made.release(), [](void* p) { delete static_cast<compiled*>(p); });
}

// ---- The aggregates: date_sniff(text [, window [, today]]) gives the
// picture the column's texts decide (a list "A|B" where several read more
// than one), or NULL; date_sniff_report gives the sniffer's report as
// JSON. NULL and blank texts are not values; 'trim' among the optional
// arguments reads texts without the spaces and tabs around them.

struct sniffing {
    std::optional<datelib::front::sniffer> sniffer;
    bool trim = false;
    bool failed = false;  // an argument was refused: the error is given
};

// The sniffer of the first row's window, today and flag; false, with the
// error given, for one refused.
bool start_sniffing(sqlite3_context* ctx, const char* name, sniffing& s, int argc, sqlite3_value** argv)
{
    datelib::front::request r;
    int given = 0;
    for (int k = 1; k < argc; ++k) {
        const std::string_view text = text_of(argv[k]);
        if (text == trim_flag && !r.trim) {
            r.trim = true;
        } else if (given < 2 && sqlite3_value_type(argv[k]) != SQLITE_BLOB) {
            (given++ == 0 ? r.window : r.today) = text;
        } else {
            const std::string m = std::string(name) + ": argument " + std::to_string(k + 1) + " " + quoted(text) +
                " is not " + std::string(trim_flag) + ", and window and today are given";
            sqlite3_result_error(ctx, m.c_str(), static_cast<int>(m.size()));
            return false;
        }
    }
    const datelib::front::made m = datelib::front::prepare(r, names);
    std::string error;
    if (!m)
        error = m.refused.message;
    else if (m->read_clock)
        error = "window " + std::string(*r.window) +
            " needs today here (date('now', 'localtime') for the local date), as the function is deterministic";
    if (!error.empty()) {
        error = std::string(name) + ": " + error;
        sqlite3_result_error(ctx, error.c_str(), static_cast<int>(error.size()));
        return false;
    }
    s.sniffer.emplace(std::vector<datelib::date_picture>{}, m->converter.settings().two_digit_years);
    s.trim = m->trim;
    return true;
}

void sniff_step(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // The aggregate's room holds a pointer to its sniffer, made at the
    // first row.
    constexpr int room = sizeof(void*);
    auto** held = static_cast<sniffing**>(sqlite3_aggregate_context(ctx, room));
    if (held == nullptr)
        return sqlite3_result_error_nomem(ctx);
    if (*held == nullptr) {
        *held = new (std::nothrow) sniffing();
        if (*held == nullptr)
            return sqlite3_result_error_nomem(ctx);
        const auto* name = static_cast<const char*>(sqlite3_user_data(ctx));
        (*held)->failed = !start_sniffing(ctx, name, **held, argc, argv);
    }
    sniffing& s = **held;
    if (s.failed || sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const std::string_view text = text_of(argv[0]);
    s.sniffer->see(s.trim ? datelib::front::trimmed(text) : text);
}

void sniff_final(sqlite3_context* ctx)
{
    auto** held = static_cast<sniffing**>(sqlite3_aggregate_context(ctx, 0));
    const std::unique_ptr<sniffing> s(held != nullptr ? *held : nullptr);
    const auto* name = static_cast<const char*>(sqlite3_user_data(ctx));
    const bool report = std::string_view(name) == "date_sniff_report";
    if (s != nullptr && s->failed)
        return;  // the first row's error stands
    // No rows: the report of none.
    const datelib::front::sniff_report r = s != nullptr ? s->sniffer->report() : datelib::front::sniff_report{};
    if (report) {
        const std::string json = r.json();
        return sqlite3_result_text(ctx, json.data(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
    }
    if (!r.picture)
        return sqlite3_result_null(ctx);
    sqlite3_result_text(ctx, r.picture->data(), static_cast<int>(r.picture->size()), SQLITE_TRANSIENT);
}

constexpr const char* sniff_names[] = {"date_sniff", "date_sniff_report"};

}  // namespace

extern "C" {

// The entry point SQLite derives from the file's name (datelib.so):
// .load path/to/datelib, or sqlite3_load_extension.
#ifdef _WIN32
__declspec(dllexport)
#else
[[gnu::visibility("default")]]
#endif
    int sqlite3_datelib_init(sqlite3* db, char** error, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    (void)error;
    for (const function_row& f : functions) {
        for (int argc = f.required; argc <= f.required + optional_arguments(f); ++argc) {
            // Without a tz argument the zone is the process's TZ: the
            // result then depends on more than the arguments.
            const bool deterministic = registered_deterministic(f, argc);
            const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
            const int rc = sqlite3_create_function_v2(
                db, f.name, argc, flags, const_cast<function_row*>(&f), call, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                return rc;
        }
    }
    // The text, then window, today and 'trim': 1 to 4 arguments.
    for (const char* name : sniff_names)
        for (int argc = 1; argc <= 4; ++argc) {
            const int rc =
                sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                    const_cast<char*>(name), nullptr, sniff_step, sniff_final, nullptr);
            if (rc != SQLITE_OK)
                return rc;
        }
    return SQLITE_OK;
}

}  // extern "C"
