#include "report.h"

#include <cstring>
#include <string>

#include "quote.h"

namespace datepic {

void reporter::say(std::string_view message)
{
    // One write per message, so that messages of processes sharing standard
    // error do not interleave within a line. A message that cannot be
    // written has nowhere else to go.
    std::string line = "datepic: ";
    line += message;
    line += '\n';
    (void)sink_.write(line);
}

void reporter::line_failed(
    std::string_view file, uint64_t line, std::string_view text, bool cut, std::string_view reason, bool new_line)
{
    failed_lines_ += new_line ? 1 : 0;
    if (mode_ == invalid_mode::ignore || failed_lines_ > shown)
        return;
    std::string m(file);
    m += ':';
    m += std::to_string(line);
    m += ": ";
    m += quoted(text, cut);
    m += ": ";
    m += reason;
    say(m);
}

void reporter::file_error(std::string_view message)
{
    ++file_errors_;
    say(message);
}

void reporter::output_error(int error)
{
    output_failed_ = true;
    say(std::string("cannot write the output: ") + std::strerror(error));
}

void reporter::note(std::string_view message) { say(message); }

void reporter::finish()
{
    if (mode_ != invalid_mode::ignore && failed_lines_ > shown)
        say(std::to_string(failed_lines_ - shown) + " more failed lines not shown");
}

int reporter::exit_status() const
{
    const bool lines_fail = mode_ == invalid_mode::fail || mode_ == invalid_mode::abort;
    return (lines_fail && failed_lines_ > 0) || file_errors_ > 0 || output_failed_ ? 1 : 0;
}

}  // namespace datepic
