// datelib's SQL functions for PostgreSQL, over datelib-front: in the
// schema datelib (CREATE EXTENSION datelib), to_date, to_local,
// to_timestamp, convert, add_days, diff_days and format, their try_ twins,
// check, and the aggregates sniff and sniff_report. Their declarations,
// with the volatility of each form, are in datelib--1.0.sql.
//
// Every function is STRICT (NULL in, NULL out); a blank text is NULL too,
// as in the other front ends. A text that does not read is an error whose
// message quotes it with the layer's words ("02/30/99": not a calendar
// date), SQLSTATE 22007 for a text not laid out as the picture and 22008
// for one that names no date it could hold; DETAIL names the picture, and
// HINT the try_ twin, which gives NULL instead. A bad picture, window or
// today is 22023 (invalid_parameter_value), in the twins too. The settings
// after the required arguments are a window, today, the flags first_match
// and trimmed (booleans), and for to_timestamp and format of a timestamptz
// the zone tz: '' (the default) is the session's TimeZone, through
// PostgreSQL's own zone code; any other text is a zone of datelib's, read
// as every other front end reads one (a zone name, a POSIX rule string),
// whose time values run from 1970 to 2038; to_timestamp's rules and
// repeated after it are that zone's rule set and choice of instant.
//
// The conversion is made once per call site: kept in fn_extra, in the
// function's memory context, with the setting arguments it was made from,
// which each row compares (they are constants in the common case).
//
// PostgreSQL reports errors by longjmp: every ereport here is made from a
// frame that holds nothing with a destructor, with the words copied into
// the memory context first. (Running out of memory inside the layer ends
// the backend, as the module is built without exceptions, like SQLite's.)

// The module is built with hidden visibility; the functions the server
// looks up (and its magic block) are marked to be seen.
#ifndef PGDLLEXPORT
#define PGDLLEXPORT __attribute__((visibility("default")))
#endif

extern "C" {
#include <postgres.h>

#include <catalog/pg_type_d.h>
#include <fmgr.h>
#include <pgtime.h>
#include <utils/builtins.h>
#include <utils/date.h>
#include <utils/datetime.h>
#include <utils/lsyscache.h>
#include <utils/memutils.h>
#include <utils/timestamp.h>

PG_MODULE_MAGIC;
}

#include <datelib/datelib.hpp>
#include <datelib/front.hpp>
#include <datelib/hint.hpp>
#include <datelib/sniff.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace {

using datelib::front::quoted;

// What a function does with its converter.
enum class operation : uint8_t { to_date, to_local, to_timestamp, convert, check, format, add_days, diff_days };

// One row per C entry point: what it does, where its picture stands, the
// arguments before its window (the texts or value, the picture, and
// convert's picture written or add_days' days), and whether it gives NULL
// rather than an error for a value that does not convert.
struct function_row {
    const char* name;
    operation what;
    int picture;
    int required;
    bool null_for_failure;
};

constexpr function_row to_date_row = {"datelib.to_date", operation::to_date, 1, 2, false};
constexpr function_row try_to_date_row = {"datelib.try_to_date", operation::to_date, 1, 2, true};
constexpr function_row to_local_row = {"datelib.to_local", operation::to_local, 1, 2, false};
constexpr function_row try_to_local_row = {"datelib.try_to_local", operation::to_local, 1, 2, true};
constexpr function_row to_timestamp_row = {"datelib.to_timestamp", operation::to_timestamp, 1, 2, false};
constexpr function_row try_to_timestamp_row = {"datelib.try_to_timestamp", operation::to_timestamp, 1, 2, true};
constexpr function_row convert_row = {"datelib.convert", operation::convert, 1, 3, false};
constexpr function_row try_convert_row = {"datelib.try_convert", operation::convert, 1, 3, true};
constexpr function_row check_row = {"datelib.check", operation::check, 1, 2, false};
constexpr function_row format_row = {"datelib.format", operation::format, 1, 2, false};
constexpr function_row try_format_row = {"datelib.try_format", operation::format, 1, 2, true};
constexpr function_row add_days_row = {"datelib.add_days", operation::add_days, 1, 3, false};
constexpr function_row try_add_days_row = {"datelib.try_add_days", operation::add_days, 1, 3, true};
constexpr function_row diff_days_row = {"datelib.diff_days", operation::diff_days, 2, 3, false};
constexpr function_row try_diff_days_row = {"datelib.try_diff_days", operation::diff_days, 2, 3, true};

// How the functions call their settings in messages.
constexpr datelib::front::setting_names names = {
    "picture", "to", "window", "today", "tz", "rules", "repeated", "first_match", "lenient"};

// PostgreSQL's dates and timestamps count from 2000-01-01, datelib's days
// from 1970-01-01.
constexpr int32_t days_1970_to_2000 = 10957;
constexpr int64_t micros_a_day = int64_t{86400} * 1000000;
constexpr int64_t seconds_1970_to_2000 = int64_t{days_1970_to_2000} * 86400;

std::string_view text_of(const text* t) noexcept { return {VARDATA_ANY(t), static_cast<size_t>(VARSIZE_ANY_EXHDR(t))}; }

bool is_blank(std::string_view text) noexcept { return text.find_first_not_of(" \t") == std::string_view::npos; }

// A date as YYYY-MM-DD, as the layer reads today. PostgreSQL's dates run
// from 4714 BC to 5874897 AD, the calendar's of the layer from 1 to 9999:
// one beyond them is said so (and refused by the layer as no date).
std::string date_text_of(DateADT d)
{
    if (DATE_NOT_FINITE(d))
        return "infinity";
    const int64_t day = static_cast<int64_t>(d) + days_1970_to_2000;
    if (day < -719162 || day > 2932896)
        return "beyond the years 1 to 9999";
    const std::chrono::year_month_day ymd{std::chrono::sys_days(std::chrono::days(day))};
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
        static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return {buf, n > 0 ? static_cast<size_t>(n) : 0};
}

// A setting argument as text: a text as it stands, an integer (a window's
// first year) or a date (today) in the words the layer reads.
std::string setting_text(FunctionCallInfo fcinfo, int k)
{
    const Oid type = get_fn_expr_argtype(fcinfo->flinfo, k);
    if (type == INT4OID)
        return std::to_string(PG_GETARG_INT32(k));
    if (type == DATEOID)
        return date_text_of(PG_GETARG_DATEADT(k));
    return std::string(text_of(PG_GETARG_TEXT_PP(k)));
}

// The setting arguments of a call, as texts: picture, to (convert),
// window, today (those given: `given` of the last two), the flags
// first_match and trim (the boolean arguments after the others), and tz
// (the last argument of the functions that take one, or, of to_timestamp,
// the last but two, before rules and repeated; empty: the session's
// TimeZone).
struct settings {
    std::array<std::string, 4> texts;
    int given = 0;
    bool first_match = false;
    bool trim = false;
    std::string tz;
    std::string rules;
    std::string repeated;

    friend bool operator==(const settings&, const settings&) = default;
};

// A conversion made for a call site, the arguments it was made from, and
// its failures' words. Lives in fn_mcxt; its destructor runs when that
// context is reset or deleted.
struct site {
    settings made_from;
    int argc = 0;
    datelib::converter converter;
    std::optional<datelib::front::wording> words;
    bool trim = false;
    bool zoned = false;  // a tz was given: the converter's zone, not the session's

    static void destroy(void* p) { static_cast<site*>(p)->~site(); }
};

// What a call ends in besides a value: an error with its SQLSTATE and
// words, copied into palloc'd memory before any C++ object goes away.
struct error_words {
    int code = 0;  // 0: none
    char* message = nullptr;
    char* detail = nullptr;
    char* hint = nullptr;
};

char* copied(const std::string& s) { return pnstrdup(s.data(), s.size()); }

// Whether a function's last argument is tz: to_timestamp's, and format's
// of a timestamptz.
bool takes_tz(FunctionCallInfo fcinfo, const function_row& f)
{
    return f.what == operation::to_timestamp ||
        (f.what == operation::format && get_fn_expr_argtype(fcinfo->flinfo, 0) == TIMESTAMPTZOID);
}

// A past or future window without today takes the current date in the
// session's TimeZone (the transaction's, as current_date), tz or none.
settings settings_of(FunctionCallInfo fcinfo, const function_row& f)
{
    settings s;
    s.texts[0] = setting_text(fcinfo, f.picture);
    if (f.what == operation::convert)
        s.texts[1] = setting_text(fcinfo, 2);
    int last = PG_NARGS();
    if (f.what == operation::to_timestamp) {
        s.repeated = setting_text(fcinfo, --last);
        s.rules = setting_text(fcinfo, --last);
    }
    if (takes_tz(fcinfo, f))
        s.tz = setting_text(fcinfo, --last);
    int flags = 0;
    for (int k = f.required; k < last; ++k) {
        if (get_fn_expr_argtype(fcinfo->flinfo, k) == BOOLOID)
            (flags++ == 0 ? s.first_match : s.trim) = PG_GETARG_BOOL(k);
        else if (s.given < 2)
            s.texts[2 + static_cast<size_t>(s.given++)] = setting_text(fcinfo, k);
    }
    if (s.given == 1 && (s.texts[2] == "past" || s.texts[2] == "future")) {
        s.texts[3] = date_text_of(GetSQLCurrentDate());
        s.given = 2;
    }
    return s;
}

// The call site's conversion, made anew where its settings differ from
// the kept one's; nullptr with `e` set where a setting is refused.
site* site_of(FunctionCallInfo fcinfo, const function_row& f, error_words& e)
{
    const settings given = settings_of(fcinfo, f);
    auto* kept = static_cast<site*>(fcinfo->flinfo->fn_extra);
    if (kept != nullptr && kept->argc == PG_NARGS() && kept->made_from == given)
        return kept;
    datelib::front::request r;
    r.from = given.texts[0];
    if (f.what == operation::convert)
        r.to = given.texts[1];
    if (f.what == operation::format)
        r.several_read = false;
    if (given.given > 0)
        r.window = given.texts[2];
    if (given.given > 1)
        r.today = given.texts[3];
    r.first_match = given.first_match;
    r.trim = given.trim;
    if (!given.tz.empty()) {
        r.tz = given.tz;
        r.zoned = true;
        if (f.what == operation::to_timestamp) {
            r.rules = given.rules;
            r.repeated = given.repeated;
        }
    } else if (f.what == operation::to_timestamp && (given.rules != "a" || given.repeated != "earlier")) {
        e = {ERRCODE_INVALID_PARAMETER_VALUE, copied("rules and repeated are those of a tz => zone"), nullptr,
            copied("the session's TimeZone takes PostgreSQL's own reading")};
        return nullptr;
    }
    const datelib::front::made m = datelib::front::prepare(r, names);
    if (!m) {
        e = {ERRCODE_INVALID_PARAMETER_VALUE, copied(m.refused.message), nullptr, nullptr};
        return nullptr;
    }
    if (kept == nullptr) {
        void* room = MemoryContextAlloc(fcinfo->flinfo->fn_mcxt, sizeof(site));
        kept = new (room) site();
        auto* callback = static_cast<MemoryContextCallback*>(
            MemoryContextAlloc(fcinfo->flinfo->fn_mcxt, sizeof(MemoryContextCallback)));
        callback->func = site::destroy;
        callback->arg = kept;
        MemoryContextRegisterResetCallback(fcinfo->flinfo->fn_mcxt, callback);
        fcinfo->flinfo->fn_extra = kept;
    }
    kept->made_from = given;
    kept->argc = PG_NARGS();
    kept->converter = m->converter;
    kept->words.emplace(kept->converter.settings());
    kept->trim = m->trim;
    kept->zoned = !given.tz.empty();
    return kept;
}

// The SQLSTATE of a failure: a text not laid out as the picture (or not
// one picture's alone) is of the wrong format; one laid out right names no
// date the picture holds.
int code_of(datelib::failure why) noexcept
{
    switch (why) {
    case datelib::failure::not_a_calendar_date:
    case datelib::failure::outside_years:
    case datelib::failure::outside_span:
    case datelib::failure::no_time_value:
    case datelib::failure::not_a_local_time:
        return ERRCODE_DATETIME_FIELD_OVERFLOW;
    default:
        return ERRCODE_INVALID_DATETIME_FORMAT;
    }
}

// The error of a text that did not convert.
error_words failure_words(
    const function_row& f, const site& s, std::string_view text, datelib::failure why, datelib::step at)
{
    const std::string words = quoted(text) + ": " + std::string(s.words->of(why, at, text));
    const datelib::conversion& c = s.converter.settings();
    std::string detail = at == datelib::step::write ? "written in the picture \"" + std::string(c.to.text()) + "\""
                                                    : "read in the picture \"" + std::string(c.from.text());
    if (at != datelib::step::write) {
        for (const datelib::date_picture& p : c.alternatives)
            detail += "|" + std::string(p.text());
        detail += "\"";
    }
    // A text of another layout: the picture near this one that reads it,
    // as datepic's hint names one; the twin in any case.
    std::string hint;
    if (why == datelib::failure::not_laid_out && at == datelib::step::read && c.alternatives.empty())
        if (const std::optional<std::string> near =
                datelib::front::picture_that_reads(c.from, c.two_digit_years, {std::string(text)}))
            hint = quoted(text) + " is laid out as " + *near + "; ";
    hint += std::string(f.name).replace(0, 8, "datelib.try_") + " gives NULL where a text does not convert";
    return {code_of(why), copied(words), copied(detail), copied(hint)};
}

// A local date and time of a PostgreSQL timestamp (microseconds from
// 2000-01-01 00:00), with the offset east of UTC where it is an instant
// shown in the session's TimeZone.
datelib::local_date_time local_of(Timestamp ts, bool in_session_zone)
{
    int64_t east = 0;
    if (in_session_zone) {
        // PostgreSQL's zone, as the server shows a timestamptz; its offset
        // counts west of UTC.
        struct pg_tm tm { };
        fsec_t fsec = 0;
        int tz = 0;
        if (timestamp2tm(ts, &tz, &tm, &fsec, nullptr, nullptr) == 0)
            east = -tz;
    }
    const int64_t local = ts + east * 1000000;
    const int64_t day = local >= 0 ? local / micros_a_day : -((-local + micros_a_day - 1) / micros_a_day);
    const int64_t into = local - day * micros_a_day;
    return {std::chrono::local_days(std::chrono::days(day + days_1970_to_2000)), static_cast<int32_t>(into / 1000000),
        static_cast<int32_t>(into % 1000000 * 1000), static_cast<int32_t>(east), in_session_zone};
}

// A timestamptz written in the converter's zone (a tz given): the local
// time of its second there, with its fraction; outside_span beyond the
// zone's time values.
datelib::result<datelib::date_text> written_in_zone(const datelib::converter& conv, Timestamp ts)
{
    // Time values lie within 2^52 microseconds (142 years) of 2000: one
    // beyond is outside their span, and moving it to 1970 could overflow.
    constexpr int64_t far = int64_t{1} << 52;
    if (ts > far || ts < -far)
        return {{}, datelib::failure::outside_span};
    const int64_t micros = ts + seconds_1970_to_2000 * 1000000;
    const int64_t second = micros >= 0 ? micros / 1000000 : -((-micros + 999999) / 1000000);
    datelib::result<datelib::local_date_time> local = conv.local_of(second);
    if (!local)
        return {{}, local.why, local.at};
    local.value.nanos = static_cast<int32_t>((micros - second * 1000000) * 1000);
    return conv.from_local(*local);
}

// format's result: a date, a timestamp or a timestamptz written.
Datum give_format(FunctionCallInfo fcinfo, const function_row& f, const site& s, error_words& e, bool& null)
{
    const datelib::converter& conv = s.converter;
    const Oid type = get_fn_expr_argtype(fcinfo->flinfo, 0);
    const std::string written = "written in the picture \"" + std::string(conv.settings().to.text()) + "\"";
    if (type != TIMESTAMPTZOID && conv.settings().to.has_offset()) {
        e = {ERRCODE_INVALID_PARAMETER_VALUE,
            copied("picture \"" + std::string(conv.settings().to.text()) +
                "\" names a UTC offset, which a date or a timestamp without time zone has not"),
            nullptr,
            copied("format a timestamptz, written with the offset of the session's TimeZone or of tz => zone")};
        return 0;
    }
    bool finite = true;
    datelib::result<datelib::date_text> out;
    if (type == DATEOID) {
        const DateADT d = PG_GETARG_DATEADT(0);
        finite = !DATE_NOT_FINITE(d);
        if (finite)
            out = conv.from_days(std::chrono::sys_days(std::chrono::days(static_cast<int64_t>(d) + days_1970_to_2000)));
    } else {
        const Timestamp ts = PG_GETARG_TIMESTAMP(0);
        finite = !TIMESTAMP_NOT_FINITE(ts);
        if (finite && s.zoned)
            out = written_in_zone(conv, ts);
        else if (finite)
            out = conv.from_local(local_of(ts, type == TIMESTAMPTZOID));
    }
    if (finite && out)
        return PointerGetDatum(cstring_to_text_with_len(out->data, static_cast<int>(out->size)));
    if (f.null_for_failure) {
        null = true;
        return 0;
    }
    e = {ERRCODE_DATETIME_FIELD_OVERFLOW,
        copied(finite ? std::string(s.words->of(out.why, out.at, {})) : "infinity is no date a picture writes"),
        copied(written), nullptr};
    return 0;
}

// A local date and time as a PostgreSQL timestamp; false beyond its range.
bool timestamp_of(const datelib::local_date_time& t, int64_t east, Timestamp& out)
{
    const int64_t days = t.day.time_since_epoch().count() - days_1970_to_2000;
    out = days * micros_a_day + (t.seconds - east) * int64_t{1000000} + t.nanos / 1000;  // years 1 to 9999: no overflow
    return IS_VALID_TIMESTAMP(out);
}

// A text argument as the call reads it, trimmed where the site trims;
// false for a blank one, which is NULL.
bool text_read(const text* argument, const site& s, std::string_view& out)
{
    const std::string_view t = text_of(argument);
    if (is_blank(t))
        return false;
    out = s.trim ? datelib::front::trimmed(t) : t;
    return true;
}

// The row's result as a Datum, or `e` set (an error), or `null` set.
Datum give(FunctionCallInfo fcinfo, const function_row& f, const site& s, error_words& e, bool& null)
{
    const datelib::converter& conv = s.converter;
    if (f.what == operation::format)
        return give_format(fcinfo, f, s, e, null);
    std::string_view t;
    if (!text_read(PG_GETARG_TEXT_PP(0), s, t)) {
        null = true;
        return 0;
    }
    const auto failed = [&](datelib::failure why, datelib::step at) -> Datum {
        if (f.null_for_failure)
            null = true;
        else
            e = failure_words(f, s, t, why, at);
        return 0;
    };
    switch (f.what) {
    case operation::to_date: {
        const datelib::result<std::chrono::sys_days> day = conv.to_days(t);
        if (!day)
            return failed(day.why, day.at);
        return DateADTGetDatum(static_cast<DateADT>(day->time_since_epoch().count() - days_1970_to_2000));
    }
    case operation::to_local:
    case operation::to_timestamp: {
        const datelib::result<datelib::local_date_time> local = conv.to_local(t);
        if (!local)
            return failed(local.why, local.at);
        int64_t east = local->has_offset ? local->utc_offset : 0;
        if (f.what == operation::to_timestamp && !local->has_offset && s.zoned) {
            // A zone of datelib's: the instant its rules give the local
            // time (the earlier where a change repeats it).
            const datelib::result<int32_t> at = conv.to_time(t);
            if (!at)
                return failed(at.why, at.at);
            return TimestampGetDatum((*at - seconds_1970_to_2000) * 1000000 + local->nanos / 1000);
        }
        if (f.what == operation::to_timestamp && !local->has_offset) {
            // A local time without an offset is one of the session's
            // TimeZone, as PostgreSQL reads a timestamptz text.
            const std::chrono::year_month_day ymd{std::chrono::sys_days(local->day.time_since_epoch())};
            struct pg_tm tm { };
            tm.tm_year = static_cast<int>(ymd.year());
            tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month()));
            tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
            tm.tm_hour = local->seconds / 3600;
            tm.tm_min = local->seconds / 60 % 60;
            tm.tm_sec = local->seconds % 60;
            east = -DetermineTimeZoneOffset(&tm, session_timezone);
        }
        if (f.what == operation::to_local)
            east = 0;  // the time as the text names it
        Timestamp ts = 0;
        if (!timestamp_of(*local, east, ts))
            return failed(datelib::failure::outside_years, datelib::step::read);
        return TimestampGetDatum(ts);
    }
    case operation::add_days: {
        const datelib::result<datelib::date_text> out = conv.add_days(t, PG_GETARG_INT32(2));
        if (!out)
            return failed(out.why, out.at);
        return PointerGetDatum(cstring_to_text_with_len(out->data, static_cast<int>(out->size)));
    }
    case operation::diff_days: {
        std::string_view second;
        if (!text_read(PG_GETARG_TEXT_PP(1), s, second)) {
            null = true;
            return 0;
        }
        const datelib::result<std::chrono::sys_days> a = conv.to_days(t);
        if (!a)
            return failed(a.why, a.at);
        const datelib::result<std::chrono::sys_days> b = conv.to_days(second);
        if (!b) {
            t = second;
            return failed(b.why, b.at);
        }
        return Int32GetDatum(static_cast<int32_t>((*b - *a).count()));
    }
    case operation::convert: {
        const datelib::result<datelib::date_text> out = conv.convert(t);
        if (!out)
            return failed(out.why, out.at);
        return PointerGetDatum(cstring_to_text_with_len(out->data, static_cast<int>(out->size)));
    }
    case operation::check: {
        const datelib::result<std::chrono::sys_days> day = conv.to_days(t);
        if (day) {
            null = true;
            return 0;
        }
        const std::string_view why = s.words->of(day.why, day.at, t);
        return PointerGetDatum(cstring_to_text_with_len(why.data(), static_cast<int>(why.size())));
    }
    case operation::format:
        break;
    }
    return 0;
}

// The body of each function: the work in C++ frames, then the error, if
// any, raised from this one, where nothing with a destructor lives.
Datum call(FunctionCallInfo fcinfo, const function_row& f)
{
    error_words e;
    bool null = false;
    Datum out = 0;
    if (site* s = site_of(fcinfo, f, e))
        out = give(fcinfo, f, *s, e, null);
    if (e.code != 0)
        ereport(ERROR,
            (errcode(e.code), errmsg("%s", e.message), e.detail ? errdetail("%s", e.detail) : 0,
                e.hint ? errhint("%s", e.hint) : 0));
    if (null)
        PG_RETURN_NULL();
    return out;
}

// ---- The aggregates: sniff(text [, window [, today]]) gives the picture
// the column's texts decide (a list "A|B" where several read more than
// one), or NULL; sniff_report gives the sniffer's report as jsonb. NULL
// and blank texts are not values; the first row's window and today serve.

struct sniffing {
    datelib::front::sniffer sniffer;
    static void destroy(void* p) { static_cast<sniffing*>(p)->~sniffing(); }
};

// The sniffer of the aggregate in `context`, made at the first row by its
// settings; nullptr with `e` set where one is refused.
sniffing* start_sniffing(FunctionCallInfo fcinfo, MemoryContext context, error_words& e)
{
    datelib::front::request r;
    std::string window;
    std::string today;
    if (PG_NARGS() > 2 && !PG_ARGISNULL(2))
        r.window = window = setting_text(fcinfo, 2);
    if (PG_NARGS() > 3 && !PG_ARGISNULL(3))
        r.today = today = setting_text(fcinfo, 3);
    else if (window == "past" || window == "future")
        r.today = today = date_text_of(GetSQLCurrentDate());
    const datelib::front::made m = datelib::front::prepare(r, names);
    if (!m) {
        e = {ERRCODE_INVALID_PARAMETER_VALUE, copied(m.refused.message), nullptr, nullptr};
        return nullptr;
    }
    void* room = MemoryContextAlloc(context, sizeof(sniffing));
    auto* made = new (room) sniffing{datelib::front::sniffer({}, m->converter.settings().two_digit_years)};
    auto* callback = static_cast<MemoryContextCallback*>(MemoryContextAlloc(context, sizeof(MemoryContextCallback)));
    callback->func = sniffing::destroy;
    callback->arg = made;
    MemoryContextRegisterResetCallback(context, callback);
    return made;
}

Datum sniff_step(FunctionCallInfo fcinfo)
{
    MemoryContext context = nullptr;
    if (AggCheckCallContext(fcinfo, &context) == 0)
        ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED), errmsg("datelib.sniff is an aggregate")));
    error_words e;
    auto* s = PG_ARGISNULL(0) ? nullptr : reinterpret_cast<sniffing*>(PG_GETARG_POINTER(0));
    if (s == nullptr)
        s = start_sniffing(fcinfo, context, e);
    if (e.code != 0)
        ereport(ERROR, (errcode(e.code), errmsg("%s", e.message)));
    if (!PG_ARGISNULL(1))
        s->sniffer.see(text_of(PG_GETARG_TEXT_PP(1)));
    PG_RETURN_POINTER(s);
}

// The report of the rows seen (of none where there were none), as text in
// the memory context: the picture, or its JSON.
char* sniffed(FunctionCallInfo fcinfo, bool json)
{
    const auto* s = PG_ARGISNULL(0) ? nullptr : reinterpret_cast<const sniffing*>(PG_GETARG_POINTER(0));
    const datelib::front::sniff_report r = s != nullptr ? s->sniffer.report() : datelib::front::sniff_report{};
    if (json)
        return copied(r.json());
    return r.picture ? copied(*r.picture) : nullptr;
}

}  // namespace

extern "C" {

PG_FUNCTION_INFO_V1(datelib_to_date);
PG_FUNCTION_INFO_V1(datelib_try_to_date);
PG_FUNCTION_INFO_V1(datelib_convert);
PG_FUNCTION_INFO_V1(datelib_try_convert);
PG_FUNCTION_INFO_V1(datelib_check);
PG_FUNCTION_INFO_V1(datelib_format);
PG_FUNCTION_INFO_V1(datelib_try_format);
PG_FUNCTION_INFO_V1(datelib_to_local);
PG_FUNCTION_INFO_V1(datelib_try_to_local);
PG_FUNCTION_INFO_V1(datelib_to_timestamp);
PG_FUNCTION_INFO_V1(datelib_try_to_timestamp);
PG_FUNCTION_INFO_V1(datelib_add_days);
PG_FUNCTION_INFO_V1(datelib_try_add_days);
PG_FUNCTION_INFO_V1(datelib_diff_days);
PG_FUNCTION_INFO_V1(datelib_try_diff_days);
PG_FUNCTION_INFO_V1(datelib_sniff_step);
PG_FUNCTION_INFO_V1(datelib_sniff_final);
PG_FUNCTION_INFO_V1(datelib_sniff_report_final);

PGDLLEXPORT Datum datelib_to_date(PG_FUNCTION_ARGS) { return call(fcinfo, to_date_row); }
PGDLLEXPORT Datum datelib_try_to_date(PG_FUNCTION_ARGS) { return call(fcinfo, try_to_date_row); }
PGDLLEXPORT Datum datelib_convert(PG_FUNCTION_ARGS) { return call(fcinfo, convert_row); }
PGDLLEXPORT Datum datelib_try_convert(PG_FUNCTION_ARGS) { return call(fcinfo, try_convert_row); }
PGDLLEXPORT Datum datelib_check(PG_FUNCTION_ARGS) { return call(fcinfo, check_row); }
PGDLLEXPORT Datum datelib_format(PG_FUNCTION_ARGS) { return call(fcinfo, format_row); }
PGDLLEXPORT Datum datelib_try_format(PG_FUNCTION_ARGS) { return call(fcinfo, try_format_row); }
PGDLLEXPORT Datum datelib_to_local(PG_FUNCTION_ARGS) { return call(fcinfo, to_local_row); }
PGDLLEXPORT Datum datelib_try_to_local(PG_FUNCTION_ARGS) { return call(fcinfo, try_to_local_row); }
PGDLLEXPORT Datum datelib_to_timestamp(PG_FUNCTION_ARGS) { return call(fcinfo, to_timestamp_row); }
PGDLLEXPORT Datum datelib_try_to_timestamp(PG_FUNCTION_ARGS) { return call(fcinfo, try_to_timestamp_row); }
PGDLLEXPORT Datum datelib_add_days(PG_FUNCTION_ARGS) { return call(fcinfo, add_days_row); }
PGDLLEXPORT Datum datelib_try_add_days(PG_FUNCTION_ARGS) { return call(fcinfo, try_add_days_row); }
PGDLLEXPORT Datum datelib_diff_days(PG_FUNCTION_ARGS) { return call(fcinfo, diff_days_row); }
PGDLLEXPORT Datum datelib_try_diff_days(PG_FUNCTION_ARGS) { return call(fcinfo, try_diff_days_row); }
PGDLLEXPORT Datum datelib_sniff_step(PG_FUNCTION_ARGS) { return sniff_step(fcinfo); }
PGDLLEXPORT Datum datelib_sniff_final(PG_FUNCTION_ARGS)
{
    char* picture = sniffed(fcinfo, false);
    if (picture == nullptr)
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(cstring_to_text(picture));
}
PGDLLEXPORT Datum datelib_sniff_report_final(PG_FUNCTION_ARGS)
{
    return DirectFunctionCall1(jsonb_in, CStringGetDatum(sniffed(fcinfo, true)));
}
}
