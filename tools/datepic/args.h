// The command line:
//
//   datepic [OPTION...] COMMAND ARGUMENT... [FILE...]
//
// Options may stand anywhere before "--"; an argument of "-" is standard
// input, and one of "-" followed by a digit is a number, not an option.
#pragma once

#include <string>
#include <variant>

#include "settings.h"

namespace datepic {

// What the command line asks for: a run, the help or version text (to
// print on standard output), or a usage error (the message, to print with
// the usage on standard error, exit 2).
struct show_text {
    std::string text;
};
struct usage_error {
    std::string message;
};
using parsed = std::variant<settings, show_text, usage_error>;

parsed parse_arguments(int argc, const char* const* argv);

// The short usage: the commands and the five pictures, ending in the
// pointer to --help.
std::string usage();

}  // namespace datepic
