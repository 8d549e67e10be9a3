// The layer between datelib's core and its front ends (datepic, the Python
// package, the SQL extensions): the settings as a user writes them, read
// once into a ready converter, and a text's failure and a refused setting
// put in words once, so that every front end says the same of the same
// texts and settings. A front end only translates: its options, keywords
// or arguments into a `request`, and a `refusal` or a failure's words into
// its own kind of error.
//
//     datelib::front::request r;
//     r.from = "MM/DD/YY|DD/MM/YY";
//     r.to = "YYYY-MM-DD";
//     r.window = "past";  // today: the local date, in tz (else TZ's zone)
//     const datelib::front::made m = datelib::front::prepare(r, datelib::front::plain_names);
//     if (!m)
//         throw std::invalid_argument(m.refused.message);
//     const datelib::front::wording words(m->converter.settings());
//     const auto out = m->converter.convert("02/30/99");
//     if (!out)
//         std::cerr << words.of(out.why, out.at, "02/30/99") << '\n';
//
// Unlike the core, it allocates (words, notes) and reads the environment
// (TZ, the clock) where a request leaves a setting to it; a made converter
// and a wording are then used without either.
#pragma once

#include <datelib/datelib.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace datelib::front {

// Whether this build reads zone names and POSIX rule strings (datelib-tz);
// without it a tz is of the classic grammar alone.
extern const bool real_zones;

// ---- Texts in messages ----

// Outside text as a message shows it: in double quotes, printable ASCII
// as it is, '"' and '\' behind a backslash, every other byte (controls,
// bytes above 127) as \xNN, so that a message cannot carry terminal
// controls; past `shown` bytes it is cut and ends in "...". `cut` adds the
// "..." also where the caller has already cut the text.
inline constexpr size_t quoted_bytes = 64;
std::string quoted(std::string_view text, bool cut = false, size_t shown = quoted_bytes);

// ---- Settings ----

// The settings a request holds; a refusal names the one at fault.
enum class setting : uint8_t { from, to, window, today, tz, rules, repeated, first_match, lenient, count };

// How a front end calls each setting in its messages: "--window" in
// datepic, "window" in Python and SQL.
using setting_names = std::array<std::string_view, static_cast<size_t>(setting::count)>;
inline constexpr setting_names plain_names = {
    "picture", "to_picture", "window", "today", "tz", "rules", "repeated", "first_match", "lenient"};

// The settings as the user wrote them; a setting not given is empty.
struct request {
    // The pictures texts are read in, "A|B" for several ("||" a literal
    // |); none for a call that reads no date text (datepic sniff, leap).
    std::optional<std::string_view> from;
    // The picture written; none: the first picture read.
    std::optional<std::string_view> to;
    // A year from 1 to 9900 (the 100 years a two-digit year names from
    // it), "past" or "future" (those up to or from today); none: 1980.
    std::optional<std::string_view> window;
    // The reference date of a past or future window, as YYYY-MM-DD; none:
    // the local date when the request is prepared, in the zone.
    std::optional<std::string_view> today;
    // The zone of time values and of today: a TZ text (the classic
    // grammar, a POSIX rule string, a zone name); none: the TZ variable,
    // read once, and the rule set's default zone where TZ is not set.
    std::optional<std::string_view> tz;
    // "a" or "b", the local-time rule set; none: a.
    std::optional<std::string_view> rules;
    // "earlier" or "later": the instant of a time of day a change of the
    // clock repeats; none: earlier.
    std::optional<std::string_view> repeated;
    // With several pictures read, the first that reads a text decides.
    bool first_match = false;
    // Texts read as the C function date_to_time reads them (the five
    // pictures, 1980's window, one picture).
    bool lenient = false;
    // Several pictures may be read (false where `from` is also the picture
    // written, as for from_time).
    bool several_read = true;
    // The calls use the zone (time values): it is read even where the
    // window does not need it.
    bool zoned = false;
    // Spaces and tabs around a text are not part of it (trimmed() before
    // each call); off, a text is read as it stands.
    bool trim = false;
};

// A setting that cannot be taken, and why, in the front end's names:
// `--window needs a year from 1 to 9900, past or future, not "19"`.
struct refusal {
    setting which = setting::count;
    std::string message;
};

// A request prepared: its converter, and what a front end tells the user.
struct prepared {
    datelib::converter converter;
    // Not empty: a note to show (the TZ variable names no zone, so the
    // default zone stands in).
    std::string note;
    // What the converter depends on besides the request: the TZ variable,
    // the date it was prepared on. A front end that promises results from
    // the arguments alone (an SQL function registered deterministic)
    // refuses a request that depends on either.
    bool read_environment = false;
    bool read_clock = false;
    // The request's trim: each text is trimmed() before it is read.
    bool trim = false;
};

// A prepared request, or the refusal of one of its settings.
struct made {
    std::optional<prepared> ready;
    refusal refused;

    explicit operator bool() const noexcept { return ready.has_value(); }
    const prepared& operator*() const noexcept { return *ready; }
    const prepared* operator->() const noexcept { return &*ready; }
};

// The request checked and compiled: every setting read once, TZ and the
// clock only where the request leaves them to the layer and needs them.
made prepare(const request& r, const setting_names& names = plain_names);

// ---- Blanks around a text ----

// `text` without the spaces and tabs around it.
constexpr std::string_view trimmed(std::string_view text) noexcept
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.substr(begin, end - begin);
}

// Whether a text that failed to read would read trimmed: it has spaces or
// tabs around it and c reads what is left. What a front end's report
// counts as "would read with trim", where trim is off.
bool reads_trimmed(const converter& c, std::string_view text) noexcept;

// "2 values would read with --trim": the words of such a count, in the
// front end's name of the setting.
std::string trim_words(uint64_t count, std::string_view trim_name);

// ---- Pieces front ends share ----

// A year a window holds whole (every date of it reads and writes through
// the window): its first year, or for past and future the year before or
// after the reference date's.
int year_held_whole(window w) noexcept;

// ---- A text's failure in words ----

// The words of a conversion's failures: "not laid out as MM/DD/YY", "not a
// calendar date", "outside the years of YYMMDD (1980 to 2079)" (of the
// picture written where the writing failed), "outside the span of time
// values"; for several pictures read, what each makes of the text. Made
// once for a conversion: the words of each reason are ready, and only
// those that quote a text's own dates are made for it.
class wording {
public:
    explicit wording(const conversion& c);

    // The words of a failure `why` at step `at` of `text` (the text the
    // reading was given). Valid until the next call; one thread at a time.
    // Inline but for the words made for a text: a column's failures cost a
    // lookup each.
    std::string_view of(failure why, step at, std::string_view text) const
    {
        return quotes_text(why, at) ? detail(why, text) : kind_of(why, at);
    }
    // Whether the words of a failure quote the text's own dates (and so
    // are made for each text, apart from its kind).
    bool quotes_text(failure why, step at) const noexcept
    {
        return at == step::read &&
            ((several_ && (why == failure::ambiguous || why == failure::no_picture)) ||
                why == failure::not_that_weekday);
    }
    // The kind of a failure, as a summary counts it: its words, but for
    // those that quote the text's own dates, "ambiguous (A|B)", "no
    // picture reads it (A|B)" and "not that weekday".
    std::string_view kind_of(failure why, step at) const
    {
        const auto k = static_cast<size_t>(why);
        if (k >= read_.size())
            return "not a date";
        if (several_ && at == step::read && why == failure::ambiguous)
            return ambiguous_kind_;
        if (several_ && at == step::read && why == failure::no_picture)
            return no_picture_kind_;
        return at == step::write ? written_[k] : read_[k];
    }

private:
    // What each picture makes of a text several pictures fail to read.
    std::string_view detail(failure why, std::string_view text) const;

    conversion c_;
    bool several_ = false;              // pictures read besides `from`
    std::array<std::string, 32> read_;  // by failure, for the picture read
    std::array<std::string, 32> written_;
    std::string ambiguous_kind_;
    std::string no_picture_kind_;
    mutable std::string detail_;
};

}  // namespace datelib::front
