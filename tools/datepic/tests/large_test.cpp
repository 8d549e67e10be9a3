// datepic on large generated inputs: two million lines, checked one by one,
// and one line of 48 MB, through which datepic must pass while its memory
// stays far below the line's size.
//
//   datepic_large_test path/to/datepic work-dir max-rss-KiB (0: not checked)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int failures = 0;

void check(bool ok, const std::string& what)
{
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what.c_str());
        ++failures;
    }
}

struct run_result {
    int status = -1;
    long max_rss_kb = 0;
};

// Runs datepic with args, input from `in`, output to `out`, errors to `err`.
run_result run(const std::string& datepic, const std::vector<std::string>& args, const std::string& in,
    const std::string& out, const std::string& err)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int i = open(in.c_str(), O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (i < 0 || o < 0 || e < 0 || dup2(i, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
            _exit(127);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(datepic.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        unsetenv("TZ");
        execv(datepic.c_str(), argv.data());
        _exit(127);
    }
    run_result r;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    r.max_rss_kb = usage.ru_maxrss;
    return r;
}

std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Two million MM/DD/YY lines from 1980 to 2037, some ending in CR LF, one
// in 997 not a calendar date (30 February), which is written back as it
// was.
void many_lines(const std::string& datepic, const std::string& dir)
{
    const std::string in = dir + "/many.txt", out = dir + "/many.out", err = dir + "/many.err";
    std::string input, expected;
    long failing = 0;
    const std::time_t first = 315532800;  // 1980-01-01 UTC
    for (long k = 0; k < 2000000; ++k) {
        const char* ending = k % 7 == 0 ? "\r\n" : "\n";
        if (k % 997 == 0) {
            input += std::string("02/30/99") + ending;
            expected += std::string("02/30/99") + ending;
            ++failing;
            continue;
        }
        const std::time_t day = first + (k * 7919 % 21185) * 86400;
        std::tm d{};
        gmtime_r(&day, &d);
        char text[32];
        std::snprintf(text, sizeof text, "%02d/%02d/%02d", d.tm_mon + 1, d.tm_mday, d.tm_year % 100);
        input += std::string(text) + ending;
        std::snprintf(text, sizeof text, "%04d%02d%02d", d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
        expected += std::string(text) + ending;
    }
    std::ofstream(in, std::ios::binary) << input;

    const run_result r = run(datepic, {"convert", "MM/DD/YY", "YYYYMMDD", "-"}, in, out, err);
    check(r.status == 1, "two million lines: exit status 1 for the failing lines");
    check(slurp(out) == expected, "two million lines: every output line as expected, in order");
    const std::string errors = slurp(err);
    check(
        errors.find("datepic: " + std::to_string(failing - 20) + " more failed lines not shown\n") != std::string::npos,
        "two million lines: the count of messages not shown");
}

// One line of 48 MB with the field in its middle, then a short line. The
// test writes and checks it in pieces, so that this process stays small too
// (the child's peak memory counts what it shared before exec).
void one_long_line(const std::string& datepic, const std::string& dir, long max_rss_kb)
{
    const std::string in = dir + "/long.txt", out = dir + "/long.out", err = dir + "/long.err";
    const std::string piece(1 << 20, 'x');
    constexpr int pieces = 24;
    {
        std::ofstream f(in, std::ios::binary);
        for (int k = 0; k < pieces; ++k)
            f << piece;
        f << ",990223,";
        for (int k = 0; k < pieces; ++k)
            f << piece;
        f << "\nshort,800101\r\n";
    }

    const run_result r = run(datepic, {"-d", ",", "-f", "2", "convert", "YYMMDD", "YYYYMMDD"}, in, out, err);
    check(r.status == 0, "long line: exit status 0");
    std::ifstream f(out, std::ios::binary);
    std::string got(piece.size(), '\0');
    bool same = true;
    const auto expect = [&](const std::string& text) {
        got.resize(text.size());
        same = same && f.read(got.data(), static_cast<std::streamsize>(got.size())) && got == text;
    };
    for (int k = 0; k < pieces; ++k)
        expect(piece);
    expect(",19990223,");
    for (int k = 0; k < pieces; ++k)
        expect(piece);
    expect("\nshort,19800101\r\n");
    check(same && f.peek() == std::char_traits<char>::eof(), "long line: passed through whole");
    check(slurp(err).empty(), "long line: no message");
    std::printf("datepic's peak memory on a 48 MB line: %ld KiB\n", r.max_rss_kb);
    if (max_rss_kb > 0)
        check(r.max_rss_kb < max_rss_kb, "long line: memory stays below " + std::to_string(max_rss_kb) + " KiB");
}

// Lines of odd shapes, each 16 MiB: nothing but delimiters before a field
// far beyond them, and one field far longer than any date text. Each goes
// through unchanged, as a failed line; the time taken is linear in the size
// (bench/datepic_shapes.sh measures it).
void odd_shapes(const std::string& datepic, const std::string& dir)
{
    struct shape {
        const char* name;
        std::vector<std::string> args;
        char fill;
        const char* reason;
    };
    const shape shapes[] = {
        {"delimiters", {"-d", ",", "-f", "99999999999", "to-time", "YYMMDD"}, ',', "no field 99999999999"},
        {"long field", {"-d", ",", "-f", "2", "to-time", "YYMMDD"}, '7', "too long"},
    };
    for (const shape& s : shapes) {
        const std::string in = dir + "/shape.txt", out = dir + "/shape.out", err = dir + "/shape.err";
        const std::string line = "a," + std::string(size_t{16} << 20, s.fill) + "\n";
        std::ofstream(in, std::ios::binary) << line;
        const run_result r = run(datepic, s.args, in, out, err);
        const std::string name = s.name;
        check(r.status == 1, name + ": exit status 1");
        check(slurp(out) == line, name + ": the line passes through unchanged");
        check(slurp(err).find(s.reason) != std::string::npos, name + ": the reason is " + s.reason);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: datepic_large_test path/to/datepic work-dir max-rss-KiB\n");
        return 2;
    }
    one_long_line(argv[1], argv[2], std::atol(argv[3]));
    many_lines(argv[1], argv[2]);
    odd_shapes(argv[1], argv[2]);
    std::printf("%s\n", failures == 0 ? "all checks passed" : "some checks failed");
    return failures == 0 ? 0 : 1;
}
