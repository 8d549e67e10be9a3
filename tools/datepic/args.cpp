#include "args.h"

#include <datelib/front.hpp>

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>
#include <vector>

#include "field_converter.h"
#include "number.h"

namespace datepic {

using datelib::front::quoted;

namespace {

// Each command, the number of its arguments before the files, and its line
// in the usage and the help.
struct command_row {
    std::string_view name;
    command what;
    size_t arguments;
    std::string_view synopsis;  // after the name
    std::string_view does;
};

constexpr command_row commands[] = {
    {"convert", command::convert, 2, "FROM TO [FILE...]", "date text in FROM -> date text in TO"},
    {"to-time", command::to_time, 1, "PICTURE [FILE...]", "date text -> time value (seconds, UTC)"},
    {"from-time", command::from_time, 1, "PICTURE [FILE...]", "time value -> date text"},
    {"add", command::add, 2, "PICTURE DAYS [FILE...]", "date text -> the date DAYS days later"},
    {"diff", command::diff, 1, "PICTURE [FILE...]", "two dates a field -> the days between"},
    {"leap", command::leap, 0, "[YEAR...]", "1 or 0 a year (arguments or lines)"},
    {"sniff", command::sniff, 0, "[FILE...]", "which picture a column is in, and why"},
};

// At most 50 lines of at most 80 columns with the usage above it (a test
// checks); the rest is in datepic(1).
constexpr const char* help_body = R"(
A picture (at most 64 bytes) is a text of tokens: YYYY, YY, MM, DD, M, D (one
or two digits), MON, MONTH, DY, DAY (names), DDD (day of the year), CYY, DDTH,
IYYY-IW-ID, HH, HH12 with AM, MI, SS, FF, OF, TZH:TZM (datepic(1) has them
all); other characters stand as they are: YYYY-MM-DD, M/D/YYYY, DD-MON-YY;
EXCEL is a day number. 'A|B' reads each text by the first of A, B that reads
it ('||' is a literal). A text must be laid out so and a real date; blanks
pass. Births: --window past.

Options:
  -d, --delimiter=C  split lines into fields at C (default tab; "," with --csv)
  -f, --field=LIST   the fields worked on, as cut takes them (2, 2,5, 2-4, 3-),
                     or with --csv --header by their names in the header
  --csv              fields as RFC 4180 has them; written ones quoted as needed
  --header[=N]       the first N lines (records) of each file pass unchanged
  --append[=NAME]    each result as a new last field (NAME: its header's name)
  --window=W         YY names the 100 years from W (default 1980); past or
                     future: those up to or from --today=YYYY-MM-DD (today)
  --first-match      with A|B the first picture that reads a text decides
  --lenient          read as the C function date_to_time does (five pictures)
  --invalid=MODE     fail (a message, exit 1), abort, warn (exit 0) or ignore;
                     a field that cannot be converted is written back unchanged
  --rules=a|b        local-time rule set (default a)
  --tz=ZONE          the zone in place of TZ: EST5EDT, POSIX rules, Asia/Tokyo
  --repeated=WHICH   a time the autumn change repeats: earlier (default), later
  --line-buffered    write each line as soon as it is done
  --max-messages=N   failed lines told of (default 20; all); -q: no summary
  --rejects=FILE     each failed field as a CSV record: file,record,field,...
  --trim             spaces and tabs around a field are not part of its text
  --try=PICTURE      sniff tries PICTURE (or A|B) too, besides the common ones
  -h, --help         this text (--version: the version)

Input: the FILEs or standard input. Messages: datepic: FILE:LINE: "TEXT":
reason, then a count of the failed records by reason. Exit status: 0; 1 when a
line failed (fail, abort), a FILE could not be read or output not written
(sniff: no picture or list reads all); 2: usage error.

Examples:
  datepic convert 'MM/DD/YY|YYYYMMDD|M/D/YYYY' YYYY-MM-DD dates.txt
  datepic --csv --header -f born --window past convert MM/DD/YY YYYY-MM-DD a.csv
)";

std::string command_lines(std::string_view indent, size_t width)
{
    std::string lines;
    for (const command_row& c : commands) {
        std::string head = std::string(indent) + "datepic " + std::string(c.name) + " " + std::string(c.synopsis);
        head.resize(std::max(head.size() + 2, width), ' ');
        lines += head + std::string(c.does) + "\n";
    }
    return lines;
}

// Options whose mere presence matters after all are read, and the
// settings datelib-front reads, as the command line has them (views of
// argv, which lives as long as the run).
struct given {
    bool delimiter = false;  // -d: the fields default to field 1
    datelib::front::request request;
};

// How datepic calls the settings datelib-front reads, in its messages.
constexpr datelib::front::setting_names option_names = {
    "picture", "picture", "--window", "--today", "--tz", "--rules", "--repeated", "--first-match", "--lenient"};

bool is_number_like(std::string_view a) { return a.size() >= 2 && a[0] == '-' && a[1] >= '0' && a[1] <= '9'; }

std::string quote(std::string_view s) { return quoted(s); }

// A count of lines or messages: digits without a sign; one beyond 64 bits
// is as many as there can be.
std::optional<uint64_t> count_of(std::string_view value)
{
    const number<uint64_t> n = parse_number<uint64_t>(value);
    if (n.status == number_status::not_a_number || value.starts_with('-') || value.starts_with('+'))
        return std::nullopt;
    return n.status == number_status::too_large ? UINT64_MAX : n.value;
}

using maybe_error = std::optional<usage_error>;

// What an option does with its value (empty for one that takes none):
// sets it in s or, for datelib-front's settings, keeps its text in seen.
using option_handler = maybe_error (*)(std::string_view value, settings& s, given& seen);

maybe_error set_delimiter(std::string_view value, settings& s, given& seen)
{
    if (value.size() != 1 || value[0] == '\n' || value[0] == '\r')
        return usage_error{"-d needs a single character other than LF and CR, not " + quote(value)};
    s.delimiter = value[0];
    seen.delimiter = true;
    return std::nullopt;
}

maybe_error set_fields(std::string_view value, settings& s, given& /*seen*/)
{
    std::optional<field_list> list = field_list::parse(value);
    if (!list)
        return usage_error{"-f needs a list of fields from 1 (as 2, 2,5, 2-4 or 3-), not " + quote(value)};
    s.fields = std::move(*list);
    return std::nullopt;
}

maybe_error set_header(std::string_view value, settings& s, given& /*seen*/)
{
    const std::optional<uint64_t> n = count_of(value.empty() ? "1" : value);
    if (!n)
        return usage_error{"--header needs a number of lines, not " + quote(value)};
    s.header = *n;
    return std::nullopt;
}

maybe_error set_invalid(std::string_view value, settings& s, given& /*seen*/)
{
    constexpr std::pair<std::string_view, invalid_mode> modes[] = {{"fail", invalid_mode::fail},
        {"abort", invalid_mode::abort}, {"warn", invalid_mode::warn}, {"ignore", invalid_mode::ignore}};
    for (const auto& [name, mode] : modes)
        if (value == name) {
            s.invalid = mode;
            return std::nullopt;
        }
    return usage_error{"--invalid needs fail, abort, warn or ignore, not " + quote(value)};
}

maybe_error set_max_messages(std::string_view value, settings& s, given& /*seen*/)
{
    const std::optional<uint64_t> n = value == "all" ? UINT64_MAX : count_of(value);
    if (!n)
        return usage_error{"--max-messages needs a number or all, not " + quote(value)};
    s.max_messages = *n;
    return std::nullopt;
}

maybe_error add_try(std::string_view value, settings& s, given& /*seen*/)
{
    // A picture, or a list of them ("A|B", as a column with several is read).
    const std::optional<datelib::picture_list> list = datelib::picture_list::parse(value);
    if (!list)
        return usage_error{"--try needs a date picture or a list of them (A|B), not " + quote(value)};
    s.tries.insert(s.tries.end(), list->begin(), list->end());
    return std::nullopt;
}

// An option that only keeps its text for datelib-front, or sets one of
// its flags.
using request = datelib::front::request;
template <std::optional<std::string_view> request::*setting>
maybe_error keep(std::string_view value, settings& /*s*/, given& seen)
{
    seen.request.*setting = value;
    return std::nullopt;
}
template <bool request::*flag, bool to> maybe_error mark(std::string_view /*value*/, settings& /*s*/, given& seen)
{
    seen.request.*flag = to;
    return std::nullopt;
}
template <bool settings::*flag> maybe_error turn_on(std::string_view /*value*/, settings& s, given& /*seen*/)
{
    s.*flag = true;
    return std::nullopt;
}

maybe_error set_rejects(std::string_view value, settings& s, given& /*seen*/)
{
    if (value.empty())
        return usage_error{"--rejects needs a file name"};
    s.rejects = value;
    return std::nullopt;
}

maybe_error set_append(std::string_view value, settings& s, given& /*seen*/)
{
    s.append = true;
    s.append_name = value;
    return std::nullopt;
}

enum class takes : uint8_t { nothing, value, optional_value };  // optional: only as --name=value

struct option_row {
    std::string_view name;  // the long form, after "--"
    char letter;            // the short form, after "-"; 0: none
    takes value;
    option_handler apply;  // null: --help and --version, which the caller answers
};

constexpr option_row options[] = {
    {"delimiter", 'd', takes::value, &set_delimiter},
    {"field", 'f', takes::value, &set_fields},
    {"csv", 0, takes::nothing, &turn_on<&settings::csv>},
    {"header", 0, takes::optional_value, &set_header},
    {"append", 0, takes::optional_value, &set_append},
    {"window", 0, takes::value, &keep<&request::window>},
    {"today", 0, takes::value, &keep<&request::today>},
    {"rules", 0, takes::value, &keep<&request::rules>},
    {"tz", 0, takes::value, &keep<&request::tz>},
    {"repeated", 0, takes::value, &keep<&request::repeated>},
    {"invalid", 0, takes::value, &set_invalid},
    {"strict", 0, takes::nothing, &mark<&request::lenient, false>},
    {"lenient", 0, takes::nothing, &mark<&request::lenient, true>},
    {"first-match", 0, takes::nothing, &mark<&request::first_match, true>},
    {"trim", 0, takes::nothing, &mark<&request::trim, true>},
    {"try", 0, takes::value, &add_try},
    {"line-buffered", 0, takes::nothing, &turn_on<&settings::line_buffered>},
    {"max-messages", 0, takes::value, &set_max_messages},
    {"rejects", 0, takes::value, &set_rejects},
    {"quiet", 'q', takes::nothing, &turn_on<&settings::quiet>},
    {"help", 'h', takes::nothing, nullptr},
    {"version", 0, takes::nothing, nullptr},
};

// The settings datelib-front reads, into the run's conversion: the
// pictures of the command's arguments (`from`, and `to` for convert), the
// window, today, the zone and the rule set.
std::optional<usage_error> prepare_conversion(
    const given& seen, std::optional<std::string_view> from, std::optional<std::string_view> to, settings& s)
{
    datelib::front::request r = seen.request;
    r.from = from;
    r.to = to;
    r.several_read = s.what != command::from_time;
    r.zoned = s.what == command::to_time || s.what == command::from_time;
    const datelib::front::made m = datelib::front::prepare(r, option_names);
    if (!m)
        return usage_error{m.refused.message};
    s.conversion = m->converter.settings();
    s.zone_note = m->note;
    s.trim = m->trim;
    return std::nullopt;
}

// The options, applied to s and seen as they come, and the positional
// arguments in order; the help or version text, or a usage error, ends it.
std::optional<parsed> read_options(
    int argc, const char* const* argv, settings& s, given& seen, std::vector<std::string_view>& positional)
{
    bool options_done = false;

    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (options_done || a == "-" || a.empty() || a[0] != '-' || is_number_like(a)) {
            positional.push_back(a);
            continue;
        }
        if (a == "--") {
            options_done = true;
            continue;
        }
        // --name, --name=value, --name value; -x, -xvalue, -x value.
        const option_row* row = nullptr;
        std::optional<std::string_view> value;
        if (a.starts_with("--")) {
            const std::string_view body = a.substr(2);
            const size_t equals = body.find('=');
            const std::string_view name = body.substr(0, equals);
            for (const option_row& o : options)
                if (o.name == name)
                    row = &o;
            if (row != nullptr && equals != std::string_view::npos) {
                if (row->value == takes::nothing)
                    return usage_error{"option --" + std::string(name) + " takes no value"};
                value = body.substr(equals + 1);
            }
        } else {
            for (const option_row& o : options)
                if (o.letter != 0 && o.letter == a[1])
                    row = &o;
            if (row != nullptr && a.size() > 2) {
                if (row->value == takes::nothing)
                    return usage_error{"unknown option " + std::string(a)};
                value = a.substr(2);
            }
        }
        if (row == nullptr)
            return usage_error{"unknown option " + std::string(a)};
        if (row->name == "help")
            return show_text{"datepic: convert date texts by date picture, one line at a time.\n\nUsage:\n" +
                command_lines("  ", 39) + help_body};
        if (row->name == "version")
            return show_text{"datepic (datelib) " DATELIB_VERSION "\n"};
        if (row->value == takes::value && !value) {
            if (i + 1 == argc)
                return usage_error{"option " + std::string(a) + " needs a value"};
            value = argv[++i];
        }
        if (std::optional<usage_error> error = row->apply(value.value_or(""), s, seen))
            return *error;
    }
    return std::nullopt;
}

// What the options say of fields and records, checked together: the
// delimiter --csv implies, the field -d implies, and what names a column.
std::optional<usage_error> check_fields(settings& s, const given& seen)
{
    if (s.csv && !seen.delimiter)
        s.delimiter = ',';
    if ((seen.delimiter || s.csv) && s.fields.empty())
        s.fields = field_list::single(1);
    if (!s.fields.names().empty() && !(s.csv && s.header > 0))
        return usage_error{"-f names a column (" + quote(s.fields.names()[0]) + "): that needs --csv and --header"};
    if (!s.append_name.empty() && s.header == 0)
        return usage_error{"--append=NAME names the new column in the header: that needs --header"};
    if (!s.csv && s.append_name.find_first_of(std::string{s.delimiter, '\r', '\n'}) != std::string::npos)
        return usage_error{"--append=NAME: " + quote(s.append_name) +
            " holds the delimiter or a line break; use --csv, which quotes it"};
    return std::nullopt;
}

// The command and its arguments, the conversion they make with the
// options, and the files.
parsed read_command(const std::vector<std::string_view>& positional, const given& seen, settings& s)
{
    if (positional.empty())
        return usage_error{"no command"};
    const std::string_view name = positional[0];
    const command_row* row = nullptr;
    for (const command_row& c : commands)
        if (c.name == name)
            row = &c;
    if (row == nullptr)
        return usage_error{"unknown command " + quote(name)};
    s.what = row->what;
    const size_t needed = row->arguments;
    if (positional.size() < 1 + needed)
        return usage_error{
            std::string(name) + " needs " + std::string(row->synopsis.substr(0, row->synopsis.find(" [")))};

    if (s.what == command::sniff) {
        if (s.append || seen.request.lenient || seen.request.first_match)
            return usage_error{"sniff reads a column and prints a table: no --append, --lenient or --first-match"};
        if (!s.fields.at_most_one())
            return usage_error{"sniff reads one column: -f names one field"};
        if (std::optional<usage_error> error = prepare_conversion(seen, std::nullopt, std::nullopt, s))
            return *error;
        s.files.assign(positional.begin() + 1, positional.end());
        return s;
    }
    if (!s.tries.empty())
        return usage_error{"--try is for sniff"};
    if (s.what == command::leap) {
        if (std::optional<usage_error> error = prepare_conversion(seen, std::nullopt, std::nullopt, s))
            return *error;
        for (size_t k = 1; k < positional.size(); ++k) {
            const number<int64_t> year = parse_number<int64_t>(positional[k]);
            if (year.status == number_status::not_a_number)
                return usage_error{"not a year: " + quote(positional[k])};
            if (year.status == number_status::too_large)
                return usage_error{"YEAR " + quote(positional[k]) + " is outside the span of time values"};
            s.years.push_back(year.value);
        }
        return s;
    }

    // Pictures read; from-time writes in its picture, so takes one.
    const bool converts = s.what == command::convert;
    if (std::optional<usage_error> error = prepare_conversion(
            seen, positional[1], converts ? std::optional<std::string_view>(positional[2]) : std::nullopt, s))
        return *error;
    if (s.what == command::add) {
        const number<int32_t> days = parse_number<int32_t>(positional[2]);
        if (days.status == number_status::not_a_number)
            return usage_error{"DAYS must be a whole number of days, not " + quote(positional[2])};
        if (days.status == number_status::too_large)
            return usage_error{"DAYS " + quote(positional[2]) + " is outside the span of time values"};
        s.days = days.value;
    } else if (s.what == command::diff && !s.fields.empty()) {
        // One field that holds both dates, or two fields.
        if (!s.fields.at_most_two())
            return usage_error{"diff needs one field (holding both dates) or two fields, not -f with more"};
    }
    // A field written with the delimiter in it would split a line into
    // more fields than it had; under --csv it is quoted instead.
    if (!s.csv && (!s.fields.empty() || s.append) && may_write(s, s.delimiter))
        return usage_error{"the delimiter " + quote(std::string_view(&s.delimiter, 1)) + " can stand in what " +
            std::string(name) + " writes, which would add fields to a line; choose another with -d, or use --csv"};
    for (size_t k = 1 + needed; k < positional.size(); ++k)
        s.files.emplace_back(positional[k]);
    return s;
}

}  // namespace

std::string usage()
{
    // Appended piece by piece: g++ 12 warns wrongly (-Wrestrict) about
    // "literal" + std::string.
    std::string u = "usage: datepic [OPTION...] ";
    for (const command_row& c : commands) {
        u += c.name;
        u += &c == &commands[std::size(commands) - 1] ? " " : "|";
    }
    u += "ARGUMENT... [FILE...]\n"
         "pictures: YYYY-MM-DD, MM/DD/YY, M/D/YYYY, DD-MON-YY and any like them\n"
         "Try 'datepic --help' for more information.\n";
    return u;
}

parsed parse_arguments(int argc, const char* const* argv)
{
    settings s;
    given seen;
    std::vector<std::string_view> positional;
    if (std::optional<parsed> done = read_options(argc, argv, s, seen, positional))
        return *done;
    if (std::optional<usage_error> error = check_fields(s, seen))
        return *error;
    return read_command(positional, seen, s);
}

}  // namespace datepic
