// Runs both demonstration programs and compares their standard output, byte
// for byte, with the fifteen expected lines. The present date is computed
// with the C library, not with datelib.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <sys/wait.h>

#include "support.h"

namespace {

struct run_result {
    std::string out;
    int status;
};

run_result run(const char* program)
{
    run_result r{{}, -1};
    FILE* pipe = popen(program, "r");
    if (pipe == nullptr)
        return r;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Today's date in MM/DD/YY under a POSIX rule string that models the
// library's daylight-saving rule for years from 1987.
std::string today(const char* posix_tz)
{
    datelib_test::scoped_tz tz(posix_tz);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char s[16];
    std::strftime(s, sizeof s, "%m/%d/%y", &local);
    return s;
}

std::string expected(const std::string& time_value, const std::string& present)
{
    const std::string lines[] = {
        time_value,
        "99/02/23",
        time_value,
        "02/23/99",
        time_value,
        "990223",
        time_value,
        "022399",
        time_value,
        "19990223",
        "40",
        "12/31/92",
        present,
        "0",
        "1",
    };
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

// Runs program and compares with the lines for time_value; retried once if
// midnight passed during the run.
void expect_output(const char* program, const char* tz, const std::string& time_value, const char* posix_tz)
{
    datelib_test::scoped_tz scoped(tz);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string before = today(posix_tz);
        const run_result r = run(program);
        if (today(posix_tz) != before)
            continue;
        EXPECT_EQ(r.out, expected(time_value, before)) << program;
        EXPECT_EQ(r.status, 0) << program;
        return;
    }
    ADD_FAILURE() << "the date changed twice during the run";
}

TEST(Demo, WithoutTz)
{
    expect_output(DATEDEMO_A, nullptr, "919746000", "EST5EDT,M4.1.0/2,M10.5.0/2");
    expect_output(DATEDEMO_B, nullptr, "919756800", "PST8PDT,M4.1.0/2,M10.5.0/2");
}

TEST(Demo, BothProgramsAgreeOnceTzNamesTheZone)
{
    expect_output(DATEDEMO_A, "EST5EDT", "919746000", "EST5EDT,M4.1.0/2,M10.5.0/2");
    expect_output(DATEDEMO_B, "EST5EDT", "919746000", "EST5EDT,M4.1.0/2,M10.5.0/2");
    expect_output(DATEDEMO_A, "JST-9", "919695600", "JST-9");
    expect_output(DATEDEMO_B, "JST-9", "919695600", "JST-9");
}

// Output that cannot be written is a failure: a message on standard error
// and exit status 1, for a full disk and for a closed standard output.
TEST(Demo, LostOutputFails)
{
    struct row {
        const char* redirection;
        const char* message;
    };
    const row rows[] = {
        {">/dev/full", "datedemo: cannot write the output: No space left on device\n"},
        {">&-", "datedemo: cannot write the output: Bad file descriptor\n"},
    };
    for (const char* program : {DATEDEMO_A, DATEDEMO_B})
        for (const row& r : rows) {
            // Standard error goes to the pipe that is read, standard output
            // where the row says.
            const run_result got = run((std::string(program) + " 2>&1 " + r.redirection).c_str());
            EXPECT_EQ(got.out, r.message) << program << " " << r.redirection;
            EXPECT_EQ(got.status, 1) << program << " " << r.redirection;
        }
}

}  // namespace
