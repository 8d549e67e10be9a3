#include "args.h"

#include <optional>
#include <string_view>
#include <vector>

#include "number.h"
#include "quote.h"

namespace datepic {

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
    {"convert", command::convert, 2, "FROM TO [FILE...]", "date text in picture FROM -> date text in picture TO"},
    {"to-time", command::to_time, 1, "PICTURE [FILE...]", "date text -> time value (seconds since 1970, UTC)"},
    {"from-time", command::from_time, 1, "PICTURE [FILE...]", "time value -> date text"},
    {"add", command::add, 2, "PICTURE DAYS [FILE...]", "date text -> the date text DAYS calendar days later"},
    {"diff", command::diff, 1, "PICTURE [FILE...]", "two date texts per field -> days from the first to the second"},
    {"leap", command::leap, 0, "[YEAR...]", "1 or 0 per year, from the arguments or one per line"},
};

enum class option_id : uint8_t { delimiter, field, rules, invalid, strict, lenient, line_buffered, help, version };

struct option_row {
    std::string_view name;  // the long form, after "--"
    char letter;            // the short form, after "-"; 0: none
    bool takes_value;
    option_id id;
};

constexpr option_row options[] = {
    {"delimiter", 'd', true, option_id::delimiter},
    {"field", 'f', true, option_id::field},
    {"rules", 0, true, option_id::rules},
    {"invalid", 0, true, option_id::invalid},
    {"strict", 0, false, option_id::strict},
    {"lenient", 0, false, option_id::lenient},
    {"line-buffered", 0, false, option_id::line_buffered},
    {"help", 'h', false, option_id::help},
    {"version", 0, false, option_id::version},
};

constexpr const char* help_body = R"(
Pictures: YY/MM/DD  MM/DD/YY  YYMMDD  MMDDYY  YYYYMMDD
Two-digit years 80-99 are 1980-1999, 00-79 are 2000-2079.

A date text is read only if it is laid out exactly as its picture (its
length, a digit under every letter, the picture's other characters in place)
and names a real calendar date: "2/3/99", "N/A" and "02/30/99" are not dates
in MM/DD/YY. An empty field, or one of only spaces and tabs, is a missing
value: it passes through unchanged and is not a failure.

Options:
  -d, --delimiter=C  split lines into fields at the character C (default: tab;
                     not LF or CR)
  -f, --field=N      work on field N (from 1); the rest of the line passes
                     unchanged. -d alone means field 1
  --lenient          read date texts exactly as the C function date_to_time
                     reads them: separators ignored, fields carried (02/30/99
                     in MM/DD/YY is 2 March 1999), a field without digits read
                     as 0, an empty field too: what a program built on the C
                     functions would compute
  --strict           the default reading (accepted for older scripts)
  --invalid=MODE     a line that cannot be converted is written back unchanged;
                     MODE says what else happens: fail (the default: a message,
                     go on, exit 1), abort (a message, stop before that line,
                     exit 1), warn (a message, exit 0), ignore (exit 0)
  --rules=a|b        local-time rule set (default a); TZ is read once per run
  --line-buffered    write each line as soon as it is done (the default when
                     standard output is a terminal)
  -h, --help         this text
  --version          the version

Input is the FILEs in order, or standard input when there is none or a FILE
is "-". Each input line gives one output line, ending as the input line ended
(LF or CR LF); a file whose last line has no line feed gets one when more
input follows. Messages name the line: datepic: FILE:LINE: "TEXT": reason.
After 20 of them only a count is printed. Exit status: 0, or 1 when a line
failed (under fail and abort), a FILE could not be read or the output could
not be written; 2 for a usage error.

Examples:
  datepic convert MM/DD/YY YYYYMMDD dates.txt
  printf '02/23/99\n' | datepic to-time MM/DD/YY          # 919746000
  printf '02/23/99\n\n2/3/99\n' | datepic convert MM/DD/YY YYYYMMDD
                                   # 19990223, an empty line, 2/3/99 (fails)
  printf '2/3/99\n' | datepic --lenient convert MM/DD/YY YYYYMMDD
                                   # 20000131, as date_to_time reads it
  datepic -d , -f 3 convert YYMMDD YY/MM/DD export.csv
  datepic --invalid=warn add YYYYMMDD -30 due.txt
  printf '01/05/91 07/05/91\n' | datepic diff MM/DD/YY    # 181
  datepic leap 1900 2000                                  # 0, 1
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

bool is_number_like(std::string_view a) { return a.size() >= 2 && a[0] == '-' && a[1] >= '0' && a[1] <= '9'; }

std::string quote(std::string_view s) { return quoted(s); }

// Applies one option and its value to s; a usage error, or nothing.
std::optional<usage_error> apply(option_id id, std::string_view value, settings& s, bool& field_given)
{
    switch (id) {
    case option_id::delimiter:
        if (value.size() != 1 || value[0] == '\n' || value[0] == '\r')
            return usage_error{"-d needs a single character other than LF and CR, not " + quote(value)};
        s.delimiter = value[0];
        if (!field_given)
            s.field = 1;
        return std::nullopt;
    case option_id::field: {
        // A field number beyond 64 bits names a field no line has.
        const number<uint64_t> n = parse_number<uint64_t>(value);
        const bool positive = !value.empty() && value[0] != '-';
        if (n.status == number_status::too_large && positive)
            s.field = SIZE_MAX;
        else if (n.status == number_status::ok && n.value > 0)
            s.field = n.value > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(n.value);
        else
            return usage_error{"-f needs a field number from 1, not " + quote(value)};
        field_given = true;
        return std::nullopt;
    }
    case option_id::rules:
        if (value == "a")
            s.rules = datelib::rule_set::a;
        else if (value == "b")
            s.rules = datelib::rule_set::b;
        else
            return usage_error{"--rules needs a or b, not " + quote(value)};
        return std::nullopt;
    case option_id::invalid: {
        constexpr std::pair<std::string_view, invalid_mode> modes[] = {{"fail", invalid_mode::fail},
            {"abort", invalid_mode::abort}, {"warn", invalid_mode::warn}, {"ignore", invalid_mode::ignore}};
        for (const auto& [name, mode] : modes)
            if (value == name) {
                s.invalid = mode;
                return std::nullopt;
            }
        return usage_error{"--invalid needs fail, abort, warn or ignore, not " + quote(value)};
    }
    case option_id::strict:
        s.lenient = false;
        return std::nullopt;
    case option_id::lenient:
        s.lenient = true;
        return std::nullopt;
    case option_id::line_buffered:
        s.line_buffered = true;
        return std::nullopt;
    case option_id::help:
    case option_id::version:
        break;  // handled by the caller
    }
    return std::nullopt;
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
         "pictures: YY/MM/DD MM/DD/YY YYMMDD MMDDYY YYYYMMDD\n"
         "Try 'datepic --help' for more information.\n";
    return u;
}

parsed parse_arguments(int argc, const char* const* argv)
{
    settings s;
    std::vector<std::string_view> positional;
    bool options_done = false;
    bool field_given = false;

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
                if (!row->takes_value)
                    return usage_error{"option --" + std::string(name) + " takes no value"};
                value = body.substr(equals + 1);
            }
        } else {
            for (const option_row& o : options)
                if (o.letter != 0 && o.letter == a[1])
                    row = &o;
            if (row != nullptr && a.size() > 2) {
                if (!row->takes_value)
                    return usage_error{"unknown option " + std::string(a)};
                value = a.substr(2);
            }
        }
        if (row == nullptr)
            return usage_error{"unknown option " + std::string(a)};
        if (row->id == option_id::help)
            return show_text{"datepic: convert date texts by date picture, one line at a time.\n\nUsage:\n" +
                command_lines("  ", 39) + help_body};
        if (row->id == option_id::version)
            return show_text{"datepic (datelib) " DATELIB_VERSION "\n"};
        if (row->takes_value && !value) {
            if (i + 1 == argc)
                return usage_error{"option " + std::string(a) + " needs a value"};
            value = argv[++i];
        }
        if (std::optional<usage_error> error = apply(row->id, value.value_or(""), s, field_given))
            return *error;
    }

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

    if (s.what == command::leap) {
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

    const std::optional<datelib::picture> first = datelib::picture_named(positional[1]);
    if (!first)
        return usage_error{"invalid date picture " + quote(positional[1])};
    s.from = *first;
    if (s.what == command::convert) {
        const std::optional<datelib::picture> second = datelib::picture_named(positional[2]);
        if (!second)
            return usage_error{"invalid date picture " + quote(positional[2])};
        s.to = *second;
    } else if (s.what == command::add) {
        const number<int32_t> days = parse_number<int32_t>(positional[2]);
        if (days.status == number_status::not_a_number)
            return usage_error{"DAYS must be a whole number of days, not " + quote(positional[2])};
        if (days.status == number_status::too_large)
            return usage_error{"DAYS " + quote(positional[2]) + " is outside the span of time values"};
        s.days = days.value;
    }
    for (size_t k = 1 + needed; k < positional.size(); ++k)
        s.files.emplace_back(positional[k]);
    return s;
}

}  // namespace datepic
