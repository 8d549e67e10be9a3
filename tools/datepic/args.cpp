#include "args.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "number.h"

namespace datepic {

namespace {

constexpr const char* help_text = R"(datepic: convert date texts by date picture, one line at a time.

Usage:
  datepic convert FROM TO [FILE...]    date text in picture FROM -> date text in picture TO
  datepic to-time PICTURE [FILE...]    date text -> time value (seconds since 1970, UTC)
  datepic from-time PICTURE [FILE...]  time value -> date text
  datepic add PICTURE DAYS [FILE...]   date text -> the date text DAYS calendar days later
  datepic diff PICTURE [FILE...]       two date texts per line -> days from the first to the second
  datepic leap [YEAR...]               1 or 0 per year, from the arguments or one per line

Pictures: YY/MM/DD  MM/DD/YY  YYMMDD  MMDDYY  YYYYMMDD
Two-digit years 80-99 are 1980-1999, 00-79 are 2000-2079.

Options:
  -d C           split lines into fields at the character C (default: tab)
  -f N           work on field N (from 1); the rest of the line passes unchanged
  --rules a|b    local-time rule set (default a); TZ is read once per run
  --strict       accept only texts laid out exactly as the picture, with digits,
                 "/" where the picture has one, and a real calendar date
  --help         this text
  --version      the version

Input is the FILEs in order, or standard input when there is none or a FILE
is "-". Each input line gives one output line, ending as the input line ended
(LF or CR LF). A line that cannot be converted gives an empty line (or, with
-f, the line with that field emptied) and a message on standard error; the
exit status is then 1. Usage errors exit with 2.

Examples:
  datepic convert MM/DD/YY YYYYMMDD dates.txt
  printf '02/23/99\n' | datepic to-time MM/DD/YY          # 919746000
  datepic -d , -f 3 convert YYMMDD YY/MM/DD export.csv
  datepic add YYYYMMDD -30 due.txt
  printf '01/05/91 07/05/91\n' | datepic diff MM/DD/YY    # 181
  datepic leap 1900 2000                                  # 0, 1
)";

bool is_number_like(std::string_view a) { return a.size() >= 2 && a[0] == '-' && a[1] >= '0' && a[1] <= '9'; }

}  // namespace

std::string usage()
{
    return "usage: datepic [-d C] [-f N] [--rules a|b] [--strict] COMMAND ...\n"
           "  convert FROM TO [FILE...] | to-time PICTURE [FILE...] | from-time PICTURE [FILE...]\n"
           "  add PICTURE DAYS [FILE...] | diff PICTURE [FILE...] | leap [YEAR...]\n"
           "pictures: YY/MM/DD MM/DD/YY YYMMDD MMDDYY YYYYMMDD\n"
           "datepic --help for more\n";
}

parsed parse_arguments(int argc, const char* const* argv)
{
    settings s;
    std::vector<std::string_view> positional;
    bool options_done = false;
    bool field_given = false;
    bool delimiter_given = false;

    // The value of a one-letter option: attached ("-d,") or the next
    // argument ("-d ,"); nothing when there is none.
    const auto short_value = [&](std::string_view option, int& i) -> std::optional<std::string_view> {
        if (option.size() > 2)
            return option.substr(2);
        if (i + 1 == argc)
            return std::nullopt;
        return std::string_view(argv[++i]);
    };

    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (options_done || a == "-" || a.empty() || a[0] != '-' || is_number_like(a)) {
            positional.push_back(a);
            continue;
        }
        if (a == "--") {
            options_done = true;
        } else if (a == "--help") {
            return show_text{help_text};
        } else if (a == "--version") {
            return show_text{"datepic (datelib) " DATELIB_VERSION "\n"};
        } else if (a == "--strict") {
            s.strict = true;
        } else if (a == "--rules" || a.starts_with("--rules=")) {
            std::string_view value;
            if (a == "--rules") {
                if (++i == argc)
                    return usage_error{"--rules needs a or b"};
                value = argv[i];
            } else {
                value = a.substr(std::strlen("--rules="));
            }
            if (value == "a")
                s.rules = datelib::rule_set::a;
            else if (value == "b")
                s.rules = datelib::rule_set::b;
            else
                return usage_error{"--rules needs a or b, not \"" + std::string(value) + "\""};
        } else if (a.starts_with("-d")) {
            const std::optional<std::string_view> value = short_value(a, i);
            if (!value)
                return usage_error{"-d needs a character"};
            if (value->size() != 1 || (*value)[0] == '\n')
                return usage_error{"-d needs a single character other than a line feed"};
            s.delimiter = (*value)[0];
            delimiter_given = true;
        } else if (a.starts_with("-f")) {
            const std::optional<std::string_view> value = short_value(a, i);
            if (!value)
                return usage_error{"-f needs a field number"};
            const std::optional<size_t> n = parse_number<size_t>(*value);
            if (!n || *n == 0)
                return usage_error{"-f needs a field number from 1, not \"" + std::string(*value) + "\""};
            s.field = *n;
            field_given = true;
        } else {
            return usage_error{"unknown option " + std::string(a)};
        }
    }
    if (delimiter_given && !field_given)
        s.field = 1;

    if (positional.empty())
        return usage_error{"no command"};
    // Each command and the number of its arguments before the files.
    struct command_row {
        std::string_view name;
        command what;
        size_t arguments;
    };
    static constexpr command_row commands[] = {
        {"convert", command::convert, 2},
        {"to-time", command::to_time, 1},
        {"from-time", command::from_time, 1},
        {"add", command::add, 2},
        {"diff", command::diff, 1},
        {"leap", command::leap, 0},
    };
    const std::string_view name = positional[0];
    const command_row* row = nullptr;
    for (const command_row& c : commands)
        if (c.name == name)
            row = &c;
    if (row == nullptr)
        return usage_error{"unknown command \"" + std::string(name) + "\""};
    s.what = row->what;
    const size_t needed = row->arguments;
    if (positional.size() < 1 + needed)
        return usage_error{std::string(name) + " needs " + (needed == 2 ? "two arguments" : "a picture")};

    if (s.what == command::leap) {
        for (size_t k = 1; k < positional.size(); ++k) {
            const std::optional<int64_t> year = parse_number<int64_t>(positional[k]);
            if (!year)
                return usage_error{"not a year: \"" + std::string(positional[k]) + "\""};
            s.years.push_back(*year);
        }
        return s;
    }

    const std::optional<datelib::picture> first = datelib::picture_named(positional[1]);
    if (!first)
        return usage_error{"invalid date picture \"" + std::string(positional[1]) + "\""};
    s.from = *first;
    if (s.what == command::convert) {
        const std::optional<datelib::picture> second = datelib::picture_named(positional[2]);
        if (!second)
            return usage_error{"invalid date picture \"" + std::string(positional[2]) + "\""};
        s.to = *second;
    } else if (s.what == command::add) {
        const std::optional<int32_t> days = parse_number<int32_t>(positional[2]);
        if (!days)
            return usage_error{"DAYS must be a whole number of days, not \"" + std::string(positional[2]) + "\""};
        s.days = *days;
    }
    for (size_t k = 1 + needed; k < positional.size(); ++k)
        s.files.emplace_back(positional[k]);
    return s;
}

}  // namespace datepic
