// datepic: converts whole files of date texts by date picture. See
// `datepic --help`.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>
#include <vector>

#include "args.h"
#include "convert.h"
#include "stream.h"

namespace {

using namespace datepic;

// Streams one input through the filter; false if it cannot be read.
bool run_file(const std::string& name, line_filter& filter, reporter& report, std::vector<char>& buffer)
{
    const bool is_stdin = name == "-";
    const int fd = is_stdin ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        report.error(name + ": " + std::strerror(errno));
        return false;
    }
    filter.start_file(name);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            report.error((is_stdin ? std::string("(standard input)") : name) + ": " + std::strerror(errno));
            ok = false;
            break;
        }
        if (n == 0)
            break;
        filter.feed(buffer.data(), static_cast<size_t>(n));
    }
    filter.end_file();
    if (!is_stdin)
        ::close(fd);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    const parsed p = parse_arguments(argc, argv);
    if (const auto* text = std::get_if<show_text>(&p)) {
        std::fputs(text->text.c_str(), stdout);
        return 0;
    }
    if (const auto* error = std::get_if<usage_error>(&p)) {
        std::fprintf(stderr, "datepic: %s\n%s", error->message.c_str(), usage().c_str());
        return 2;
    }
    const settings& s = std::get<settings>(p);

    // TZ is read once; every line is converted in that zone.
    const datelib::zone zone = datelib::zone_from_tz(std::getenv("TZ"), s.rules);
    output out(STDOUT_FILENO);
    reporter report;

    if (s.what == command::leap && !s.years.empty()) {
        for (const int64_t year : s.years)
            out.write(datelib::is_leap(year) ? "1\n" : "0\n");
    } else {
        const converter convert(s, zone);
        line_filter filter(s, convert, out, report);
        std::vector<char> buffer(size_t{1} << 20);
        const std::vector<std::string> stdin_only = {"-"};
        for (const std::string& name : s.files.empty() ? stdin_only : s.files)
            run_file(name, filter, report, buffer);
    }
    out.flush();
    if (out.failed())
        report.error(std::string("cannot write the output: ") + std::strerror(errno));
    report.finish();
    return report.failures() == 0 ? 0 : 1;
}
