// datelib's SQL functions for SQLite, as a loadable extension over the
// public converter: date_convert, date_to_time, date_from_time,
// date_add_days, date_diff_days, their try_ twins, and date_check.
//
// NULL in any argument gives NULL; so does an empty or blank text (a
// missing value). A text that cannot be converted is an error that names it
// and why, so that a statement stops (and an UPDATE rolls back); its try_
// twin gives NULL instead. A bad picture, window, tz or rules argument is an
// error in both. A number given where a text is expected is read as its
// text (an INTEGER 22399 is "22399", not "022399").
//
// The conversion is compiled once per statement: it is kept with the
// picture argument (sqlite3_set_auxdata) as long as every argument it was
// made from stays the same.
#include <sqlite3ext.h>

#include <datelib/datelib.hpp>
#ifdef DATELIB_HAS_TZ
#include <datelib/tz.hpp>
#endif
#include <datelib/reasons.hpp>

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

SQLITE_EXTENSION_INIT1

namespace {

// What a function does with its converter.
enum class kind : uint8_t { convert, to_time, from_time, add_days, diff_days, check };

// Where its arguments stand; -1 for one it does not take. The last ones
// are optional: argc tells which are there.
struct layout {
    int picture;  // the picture read (from_time: written)
    int to;       // the picture written, for convert
    int window;
    int tz;
    int rules;
    int days;
    int texts;  // texts read: arguments 0 and, for diff_days, 1
};

constexpr layout layout_of(kind k) noexcept
{
    switch (k) {
    case kind::convert:
        return {1, 2, 3, -1, -1, -1, 1};
    case kind::to_time:
        return {1, -1, -1, 2, 3, -1, 1};
    case kind::from_time:
        return {1, -1, -1, 2, 3, -1, 0};
    case kind::add_days:
        return {1, -1, 3, -1, -1, 2, 1};
    case kind::diff_days:
        return {2, -1, 3, -1, -1, -1, 2};
    case kind::check:
        return {1, -1, 2, -1, -1, -1, 1};
    }
    return {};
}

// One row per SQL function: its name, what it does, how many arguments it
// takes, and whether it gives NULL rather than an error for a text that
// does not convert.
struct function_row {
    const char* name;
    kind what;
    int least;
    int most;
    bool lenient_result;
};

constexpr function_row functions[] = {
    {"date_convert", kind::convert, 3, 4, false},
    {"try_date_convert", kind::convert, 3, 4, true},
    {"date_to_time", kind::to_time, 2, 4, false},
    {"try_date_to_time", kind::to_time, 2, 4, true},
    {"date_from_time", kind::from_time, 2, 4, false},
    {"try_date_from_time", kind::from_time, 2, 4, true},
    {"date_add_days", kind::add_days, 3, 4, false},
    {"try_date_add_days", kind::add_days, 3, 4, true},
    {"date_diff_days", kind::diff_days, 3, 4, false},
    {"try_date_diff_days", kind::diff_days, 3, 4, true},
    {"date_check", kind::check, 2, 3, false},
};

std::string_view text_of(sqlite3_value* v) noexcept
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int size = sqlite3_value_bytes(v);
    return data == nullptr ? std::string_view() : std::string_view(data, static_cast<size_t>(size));
}

// Outside text in a message: in double quotes, printable ASCII as it is, '"'
// and '\' behind a backslash, any other byte as \xNN; past 64 bytes cut,
// ending in "...".
std::string quoted(std::string_view text)
{
    std::string q = "\"";
    for (size_t i = 0; i < text.size() && i < 64; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            q += '\\';
            q += static_cast<char>(c);
        } else if (c >= 32 && c < 127) {
            q += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            q += hex;
        }
    }
    return q + (text.size() > 64 ? "...\"" : "\"");
}

bool is_blank(std::string_view text) noexcept { return text.find_first_not_of(" \t") == std::string_view::npos; }

// A marker kept with each setting argument other than the picture: while
// every one is still there, none of them has changed since the conversion
// was compiled.
char constant_marker;

// A conversion compiled for a statement, and its messages' pieces.
struct compiled {
    datelib::converter converter;
    std::string outside_from;  // " (1980 to 2079)" for a two-digit year, else ""
    std::string outside_to;
};

std::string window_years(const datelib::date_picture& p, datelib::window w)
{
    if (!p.two_digit_year())
        return "";
    return " (" + std::to_string(w.first()) + " to " + std::to_string(w.last()) + ")";
}

void fail(sqlite3_context* ctx, const char* function, const std::string& message)
{
    const std::string m = std::string(function) + ": " + message;
    sqlite3_result_error(ctx, m.c_str(), static_cast<int>(m.size()));
}

// The conversion of this call's arguments: the one kept from the rows
// before when they are the same, else compiled anew and kept. Nothing,
// with the error given, for an argument outside its range.
const compiled* conversion_for(sqlite3_context* ctx, const function_row& f, int argc, sqlite3_value** argv)
{
    const layout l = layout_of(f.what);
    const auto given = [&](int at) { return at >= 0 && at < argc; };
    const int settings[] = {l.to, l.window, l.tz, l.rules};
    if (auto* kept = static_cast<const compiled*>(sqlite3_get_auxdata(ctx, l.picture))) {
        bool same = true;
        for (const int at : settings)
            same = same && (!given(at) || sqlite3_get_auxdata(ctx, at) == &constant_marker);
        if (same)
            return kept;
    }

    datelib::conversion c;
    // Texts are read in one picture or several ('A|B', '||' a literal);
    // from_time and add_days write in the first.
    const std::string_view picture = text_of(argv[l.picture]);
    const std::optional<datelib::picture_list> from = datelib::picture_list::parse(picture);
    if (!from || (f.what == kind::from_time && from->size() > 1)) {
        fail(ctx, f.name, "picture " + quoted(picture) + " is not a date picture");
        return nullptr;
    }
    c.from = c.to = (*from)[0];
    c.also = from->rest();
    if (given(l.to)) {
        const std::string_view to_text = text_of(argv[l.to]);
        const std::optional<datelib::picture_list> to = datelib::picture_list::parse(to_text);
        if (!to || to->size() != 1) {
            fail(ctx, f.name, "picture " + quoted(to_text) + " is not a date picture");
            return nullptr;
        }
        c.to = (*to)[0];
    }
    if (given(l.window)) {
        // A blob is no number, whatever its bytes: refused, never read as
        // the text its bytes would be.
        if (sqlite3_value_type(argv[l.window]) == SQLITE_BLOB) {
            fail(ctx, f.name, "window is a blob, not a year from 1 to 9900");
            return nullptr;
        }
        const sqlite3_int64 first = sqlite3_value_int64(argv[l.window]);
        if (sqlite3_value_numeric_type(argv[l.window]) != SQLITE_INTEGER || first < 1 || first > 9900) {
            fail(ctx, f.name, "window " + quoted(text_of(argv[l.window])) + " is not a year from 1 to 9900");
            return nullptr;
        }
        c.years = datelib::window(static_cast<int>(first));
    }
    if (given(l.rules)) {
        const std::string_view rules = text_of(argv[l.rules]);
        if (rules != "a" && rules != "b") {
            fail(ctx, f.name, "rules " + quoted(rules) + " is not a or b");
            return nullptr;
        }
        c.rules = rules == "a" ? datelib::rule_set::a : datelib::rule_set::b;
    }
    if (given(l.tz)) {
        const std::string_view tz = text_of(argv[l.tz]);
#ifdef DATELIB_HAS_TZ
        const datelib::chosen_zone z = datelib::choose_zone(tz, c.rules);
        if (!z.understood()) {
            fail(ctx, f.name, "tz " + quoted(tz) + " is not understood: " + z.problem);
            return nullptr;
        }
        z.apply_to(c);
#else
        const std::optional<datelib::zone> z = datelib::parse_tz(tz);
        if (!z) {
            fail(ctx, f.name,
                "tz " + quoted(tz) +
                    " is not understood (this datelib is built without zone names "
                    "and POSIX rule strings)");
            return nullptr;
        }
        c.local = *z;
#endif
    } else {
        // The process's TZ, read once a statement; one that names no zone
        // gives the rule set's default, as for the C functions.
#ifdef DATELIB_HAS_TZ
        datelib::zone_of_environment(c.rules).apply_to(c);
#else
        c.local = datelib::current_zone(c.rules);
#endif
    }
    // A time of day is written only where every picture read may give one.
    bool timed = c.from.reads_time();
    for (const datelib::date_picture& p : c.also)
        timed = timed && p.reads_time();
    if (c.to.has_time() && !timed) {
        fail(ctx, f.name,
            "the target picture has a time of day the source lacks: " + quoted(c.to.text()) + " writes one that " +
                quoted(picture) + " does not read");
        return nullptr;
    }
    const datelib::result<datelib::converter> made = datelib::converter::make(c);
    if (!made) {
        fail(ctx, f.name, "the arguments do not make a conversion");
        return nullptr;
    }
    compiled made_now{*made, window_years(c.from, c.years), window_years(c.to, c.years)};
    auto* kept = new (std::nothrow) compiled(made_now);
    if (kept == nullptr) {
        sqlite3_result_error_nomem(ctx);
        return nullptr;
    }
    // SQLite may free it at once (for a picture that is not constant); what
    // it keeps it frees at the statement's end.
    sqlite3_set_auxdata(ctx, l.picture, kept, [](void* p) { delete static_cast<compiled*>(p); });
    for (const int at : settings)
        if (given(at))
            sqlite3_set_auxdata(ctx, at, &constant_marker, nullptr);
    if (auto* now = static_cast<const compiled*>(sqlite3_get_auxdata(ctx, l.picture)))
        return now;
    // Not kept: this row's own, for this call only.
    static thread_local compiled this_row;
    this_row = std::move(made_now);
    return &this_row;
}

// Why a text did not convert, as a message's end: what it is not.
std::string reason(datelib::failure why, const datelib::date_picture& p, const std::string& years, bool written)
{
    const std::string picture(p.text());
    switch (why) {
    case datelib::failure::not_laid_out:
        return "is not laid out as " + picture;
    case datelib::failure::not_a_calendar_date:
        return "is not a calendar date (" + picture + ")";
    case datelib::failure::outside_years:
        return written ? "gives a date outside the years of " + picture + years
                       : "is outside the years of " + picture + years;
    case datelib::failure::no_time_value:
        return "has no time value";
    case datelib::failure::not_a_date_text:
        return "is not a date text";
    case datelib::failure::not_a_local_time:
        return "is not a local time";
    case datelib::failure::not_a_whole_day:
        return "is not a whole day";
    case datelib::failure::ambiguous:
    case datelib::failure::no_picture:  // said by read_reason, which knows the text
    case datelib::failure::blank:
    case datelib::failure::invalid_argument:
    case datelib::failure::none:
        break;
    }
    return "is not a date";
}

// Why a text was not read: as reason() says it, or for several pictures
// what each makes of it.
std::string read_reason(
    datelib::failure why, const datelib::conversion& c, const std::string& years, std::string_view text)
{
    if (why == datelib::failure::ambiguous || why == datelib::failure::no_picture)
        return "is " + datelib::reading_words(text, why, c);
    return reason(why, c.from, years, false);
}

// The text of row k's failure: an error, or for a try_ twin NULL.
void failed(sqlite3_context* ctx, const function_row& f, std::string_view text, const std::string& why)
{
    if (f.lenient_result)
        sqlite3_result_null(ctx);
    else
        fail(ctx, f.name, quoted(text) + " " + why);
}

void call(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto& f = *static_cast<const function_row*>(sqlite3_user_data(ctx));
    for (int k = 0; k < argc; ++k)
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    const layout l = layout_of(f.what);
    for (int k = 0; k < l.texts; ++k)
        if (is_blank(text_of(argv[k]))) {
            sqlite3_result_null(ctx);
            return;
        }
    const compiled* c = conversion_for(ctx, f, argc, argv);
    if (c == nullptr)
        return;
    const datelib::conversion& settings = c->converter.settings();
    const std::string_view text = text_of(argv[0]);
    const auto result_text = [ctx](const datelib::date_text& t) {
        sqlite3_result_text(ctx, t.data, static_cast<int>(t.size), SQLITE_TRANSIENT);
    };
    switch (f.what) {
    case kind::convert: {
        if (const datelib::result<datelib::date_text> out = c->converter.convert(text))
            return result_text(*out);
        // Each failure from the step that failed, as the reading or the
        // writing says it.
        const datelib::result<std::chrono::sys_days> day = c->converter.to_days(text);
        if (!day)
            return failed(ctx, f, text, read_reason(day.why, settings, c->outside_from, text));
        const datelib::result<datelib::date_text> out = c->converter.from_days(*day);
        if (!out)
            return failed(ctx, f, text, reason(out.why, settings.to, c->outside_to, true));
        return result_text(*out);
    }
    case kind::check: {
        const datelib::result<std::chrono::sys_days> day = c->converter.to_days(text);
        if (day)
            return sqlite3_result_null(ctx);
        std::string why = read_reason(day.why, settings, c->outside_from, text);
        why.erase(0, why.find(' ') + 1);  // "not laid out as ...": what the text is not
        return sqlite3_result_text(ctx, why.data(), static_cast<int>(why.size()), SQLITE_TRANSIENT);
    }
    case kind::to_time: {
        const datelib::result<int32_t> t = c->converter.to_time(text);
        if (!t)
            return failed(ctx, f, text, read_reason(t.why, settings, c->outside_from, text));
        return sqlite3_result_int64(ctx, *t);
    }
    case kind::from_time: {
        if (sqlite3_value_numeric_type(argv[0]) != SQLITE_INTEGER)
            return failed(ctx, f, text, "is not a whole number of seconds");
        const datelib::result<datelib::date_text> out = c->converter.from_time(sqlite3_value_int64(argv[0]));
        if (!out)
            return failed(ctx, f, text,
                out.why == datelib::failure::no_time_value ? "is outside the span of time values"
                                                           : reason(out.why, settings.to, c->outside_to, true));
        return result_text(*out);
    }
    case kind::add_days: {
        if (sqlite3_value_numeric_type(argv[l.days]) != SQLITE_INTEGER) {
            fail(ctx, f.name, "days " + quoted(text_of(argv[l.days])) + " is not a whole number");
            return;
        }
        const datelib::result<datelib::date_text> out = c->converter.add_days(text, sqlite3_value_int64(argv[l.days]));
        if (out)
            return result_text(*out);
        // Which step failed, as the reading or the writing says it.
        if (const datelib::result<std::chrono::sys_days> day = c->converter.to_days(text); !day)
            return failed(ctx, f, text, read_reason(day.why, settings, c->outside_from, text));
        return failed(ctx, f, text, reason(out.why, settings.to, c->outside_to, true));
    }
    case kind::diff_days: {
        const std::string_view second = text_of(argv[1]);
        const datelib::result<std::chrono::sys_days> a = c->converter.to_days(text);
        if (!a)
            return failed(ctx, f, text, read_reason(a.why, settings, c->outside_from, text));
        const datelib::result<std::chrono::sys_days> b = c->converter.to_days(second);
        if (!b)
            return failed(ctx, f, second, read_reason(b.why, settings, c->outside_from, second));
        return sqlite3_result_int64(ctx, (*b - *a).count());
    }
    }
}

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
        const layout l = layout_of(f.what);
        for (int argc = f.least; argc <= f.most; ++argc) {
            // Without a tz argument the zone is the process's TZ: the
            // result then depends on more than the arguments.
            const bool reads_tz = l.tz >= 0 && argc <= l.tz;
            const int flags = SQLITE_UTF8 | (reads_tz ? 0 : SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS);
            const int rc = sqlite3_create_function_v2(
                db, f.name, argc, flags, const_cast<function_row*>(&f), call, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                return rc;
        }
    }
    return SQLITE_OK;
}

}  // extern "C"
