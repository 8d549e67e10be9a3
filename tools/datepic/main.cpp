// datepic: converts whole files of date texts by date picture. See
// `datepic --help`.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "args.h"
#include "field_converter.h"
#include "filter.h"
#include "output.h"
#include "rejects.h"
#include "report.h"

namespace {

using namespace datepic;

// Streams one input through the filter; stops early when the filter stops.
void run_file(const std::string& name, line_filter& filter, reporter& report, std::vector<char>& buffer)
{
    const bool is_stdin = name == "-";
    const std::string shown = is_stdin ? std::string("(standard input)") : name;
    const int fd = is_stdin ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        report.file_error(shown + ": " + std::strerror(errno));
        return;
    }
    filter.start_file(name);
    while (!filter.stopped()) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            report.file_error(shown + ": " + std::strerror(errno));
            break;
        }
        if (n == 0)
            break;
        filter.feed(buffer.data(), static_cast<size_t>(n));
    }
    filter.end_file();
    if (!is_stdin)
        ::close(fd);
}

}  // namespace

int main(int argc, char** argv)
{
    fd_sink standard_output(STDOUT_FILENO);
    fd_sink standard_error(STDERR_FILENO);

    const parsed p = parse_arguments(argc, argv);
    if (const auto* text = std::get_if<show_text>(&p)) {
        if (const int error = standard_output.write(text->text)) {
            reporter(standard_error, invalid_mode::fail).output_error(error);
            return 1;
        }
        return 0;
    }
    if (const auto* error = std::get_if<usage_error>(&p)) {
        (void)standard_error.write("datepic: " + error->message + "\n" + usage());
        return 2;
    }
    settings s = std::get<settings>(p);
    s.line_buffered = s.line_buffered || ::isatty(STDOUT_FILENO) == 1;
    reporter report(standard_error, s.invalid, s.max_messages, !s.quiet);

    // The zone is chosen once; every line is converted in it. A TZ the
    // library does not understand falls back to the default zone, which is
    // said before any output.
    if (!s.zone_note.empty())
        report.note(s.zone_note);

    // The rejects file is opened before any input is read, so that a run
    // whose failed fields would have nowhere to go does not start.
    std::optional<rejects> rejected;
    if (!s.rejects.empty()) {
        rejected.emplace(s.rejects);
        if (rejected->error() != 0) {
            report.file_error(datelib::front::quoted(s.rejects) + ": " + std::strerror(rejected->error()));
            return 1;
        }
        report.send_rejects_to(&*rejected);
    }
    // Written out at the end; a write that failed is an output error.
    const auto close_rejects = [&] {
        if (rejected && rejected->finish() != 0)
            report.file_error(
                "the rejects file " + datelib::front::quoted(s.rejects) + ": " + std::strerror(rejected->error()));
    };

    output out(standard_output, size_t{1} << 20, s.line_buffered);
    if (s.what == command::leap && !s.years.empty()) {
        for (const int64_t year : s.years) {
            out.write(datelib::is_leap(year) ? "1\n" : "0\n");
            out.end_line();
        }
    } else {
        // sniff reads the column and writes its table at the end, the
        // records themselves going nowhere.
        std::optional<sniffer> sniff;
        if (s.what == command::sniff)
            sniff.emplace(s.tries, s.conversion.two_digit_years);
        null_sink nowhere;
        output records(nowhere, size_t{1} << 16, false);
        const field_converter convert(s, sniff ? &*sniff : nullptr);
        line_filter filter(s, convert, sniff ? records : out, report);
        std::vector<char> buffer(size_t{1} << 20);
        const std::vector<std::string> stdin_only = {"-"};
        for (const std::string& name : s.files.empty() ? stdin_only : s.files) {
            run_file(name, filter, report, buffer);
            if (filter.stopped())
                break;
        }
        if (sniff) {
            records.flush();
            const datelib::front::sniff_report found = sniff->report();
            out.write(found.text());
            out.flush();
            if (out.error() != 0)
                report.output_error(out.error());
            close_rejects();
            report.finish();
            const int status = report.exit_status();
            return status != 0 ? status : found.reads_all() ? 0 : 1;
        }
    }
    out.flush();
    if (out.error() != 0)
        report.output_error(out.error());
    close_rejects();
    report.finish();
    return report.exit_status();
}
