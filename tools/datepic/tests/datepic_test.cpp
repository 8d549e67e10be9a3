// datepic as a user meets it: the program run on small inputs, its
// standard output, standard error and exit status compared byte for byte.
// One table row per behaviour; the rows that need a special standard
// output (a full disk, a closed pipe, a terminal) are tests of their own.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <datelib/datelib.hpp>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// What a run gave. `status` is the exit status, or 128 + the signal.
struct result {
    // Standard output byte for byte. It stays empty when the run used a closed pipe or /dev/full,
    // since then nothing reaches the pipe that the test reads.
    std::string out;
    // Standard error of the program or, when the run goes through a shell, of the whole script, so
    // what the script itself sends there is compared together with the program's messages.
    std::string err;
    // Stays -1 when the pipes could not be made, and wait_bounded gives -1 for a run it had to
    // kill. Neither can be mistaken for a real result, which is 0 to 255 for an exit and 128 plus
    // a positive number for a signal.
    int status = -1;
};

// Reads a descriptor to its end in the background, so that a child that
// writes much to both streams never blocks on a full pipe.
class drain {
public:
    // Reading starts here in the constructor, and from then on the thread owns fd: it closes it at
    // the end, so the caller must not. The lambda holds `this`, so a drain has to stay where it
    // was built; run makes one in place inside an optional and the other as a local variable.
    explicit drain(int fd)
        : thread_([this, fd] {
            // The bytes pass through a fixed buffer of 64 KiB on the thread's own stack. A read
            // gives whatever has arrived, which may be far less, so the loop goes on until the
            // stream ends and not until a buffer comes back partly filled.
            char buffer[65536];
            for (;;) {
                // Blocks until data arrives or the last write end of the pipe is closed. This is
                // why run closes its own copies of the write ends after the fork: with one of them
                // still open in the test program, read would not give 0 and take would wait
                // without end.
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                // A signal that interrupts the read before any byte came is not the end of the
                // stream, so the read is repeated.
                if (n < 0 && errno == EINTR)
                    continue;
                // Zero is the end of the stream. An error other than an interrupted read ends the
                // loop too, and the bytes gathered up to then are kept.
                if (n <= 0)
                    break;
                bytes_.append(buffer, static_cast<size_t>(n));
            }
            ::close(fd);
        })
    {
    }
    // To be called once for each drain: it waits for the end of the stream, and a second join on
    // the same thread would throw std::system_error. A drain destroyed without this call would
    // bring down the whole test program, as the destructor of a std::thread that is still joinable
    // calls std::terminate.
    std::string take()
    {
        // After the join no other thread touches bytes_, so it can be moved out without a lock.
        thread_.join();
        return std::move(bytes_);
    }

private:
    // Declared before thread_ and therefore built before it: members are initialised in the order
    // of their declaration, and the thread may append to bytes_ as soon as it starts. Swapping the
    // two would let it write to a string that does not exist yet.
    std::string bytes_;
    std::thread thread_;
};

// Where the child's standard output goes.
enum class out_to : uint8_t { pipe, dev_full, closed_pipe };

// One run of the program, written with designated initialisers as in {.args = ..., .input = ...,
// .tz = ...}. C++20 wants the designators in the order of the members, so moving a member breaks
// the rows that name it beside its neighbours. A new member needs a default that leaves the
// existing rows as they are.
struct run_options {
    // The arguments without the program's own name, which run puts in front. Through a shell the
    // first element is the script, and further elements are not used.
    std::vector<std::string> args;
    // Sent through a pipe that is then closed, so an empty string is an input that ends at once.
    // It may hold NUL bytes, since its size and not a terminator says where it ends; a row gives
    // such a text with its length, as in the string of 17 bytes that starts with 9, NUL and
    // garbage.
    std::string input;                                       // standard input
    // Name and content of each file. The child starts in the folder that holds them, so a row
    // names them without a path, and the messages show the same bare name, as in dates.txt:4.
    std::vector<std::pair<std::string, std::string>> files;  // made in the working folder
    // There are three cases: no value takes TZ out of the environment, an empty string sets TZ to
    // nothing, and a text sets it to that text. The first two are not the same to the program: an
    // unset TZ brings no message, while an empty one is expected to be reported as not understood.
    std::optional<std::string> tz;                           // unset when empty
    // With dev_full a write fails for lack of space, with closed_pipe it fails with EPIPE. In both
    // cases the test has no output to compare, and goes by the message and the status.
    out_to out = out_to::pipe;
    bool through_shell = false;  // args[0] is a sh -c script; $DATEPIC names the program
};

// In a forked child: runs args[0] with args; exit status 127 if it cannot.
[[noreturn]] void exec(std::vector<std::string> args)
{
    // execv takes pointers to writable strings that end in a NUL. These point into the strings of
    // args, which this function holds by value, so they are valid until the program is replaced;
    // args must not be changed once the pointers are taken.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // execv finds the end of the list by this null pointer. If it returns at all it has failed,
    // and _exit then leaves at once, without running the exit handlers or flushing the stdio
    // buffers that the child copied from the test program.
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Waits for pid at most a minute, then kills it: a hang fails the test
// instead of stopping the suite.
int wait_bounded(pid_t pid)
{
    // Filled by waitpid when the child has ended. It packs the exit code and the signal into one
    // number, so it has to be read with the W macros and not compared directly.
    int status = 0;
    // 6000 rounds of 10 ms make the minute. The first look comes before the first sleep, and a
    // program that ends quickly costs about one sleep more than it ran, so the many short runs of
    // the table are not held up.
    for (int waited_ms = 0; waited_ms < 60000; waited_ms += 10) {
        // With WNOHANG waitpid gives 0 while the child still runs, which lets the loop keep time;
        // a blocking wait would hang together with the child.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // An exit gives its code as it is, and a signal gives 128 plus its number, as a shell
        // reports it: exit code 2 gives 2, and an end by SIGPIPE, signal 13, gives 141.
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    // By now the child has been killed and waited for, so no zombie is left. ADD_FAILURE records
    // the failure without ending the test, which lets the caller go on to join its threads;
    // leaving them unjoined would end the test program.
    ADD_FAILURE() << "datepic did not end within a minute";
    // Not the 137 that the kill would give (128 + 9): -1 is no status that a program can end with,
    // so the comparison with an expected status fails as well.
    return -1;
}

// A folder under the system's temporary folder, named after the running test, so that different
// tests run at the same time in separate processes do not share one. It can be called only from
// within a test, as current_test_info gives null outside one.
std::filesystem::path work_folder()
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // A parameterised test has a slash in both parts of its name, as in datepic/table and
    // output_messages_and_status/add. Left in, the slashes would mean nested folders; replaced,
    // they give datepic_table.output_messages_and_status_add.
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("datepic_test." + name);
    // A test program that was killed leaves its folder behind, and a test that calls run several
    // times gets the same path each time. Emptying it first keeps the files of an earlier run from
    // being read by a later one. For the same reason two runs of one test must not overlap.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Forks the program with its standard streams on pipes, then lets the work go on side by side:
// drains read its output and messages, the feeder writes its input, and this thread waits with a
// time limit. One after another would not do: a child blocked on a full output pipe stops reading,
// and then the write of a long input blocks as well.
result run(const run_options& o)
{
    const std::filesystem::path dir = work_folder();
    // Each stream is a temporary, so it is closed and its content written out at the end of the
    // statement. This comes before the fork, so the files are complete when the program starts.
    // Binary mode keeps the bytes as the row gives them.
    for (const auto& [name, content] : o.files)
        std::ofstream(dir / name, std::ios::binary) << content;

    // In each pair element 0 is the end to read and element 1 the end to write. The child uses
    // in[0], out[1] and err[1], the parent the other three, and each side closes what it does not
    // use, since a pipe ends for its reader only when no copy of the write end is left.
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0)
        return {};
    // The fork comes before this run starts a thread, and the threads of earlier runs have been
    // joined by then. The child gets a copy of the calling thread alone, so a lock held by another
    // thread at this moment would stay locked in the child.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(err[1], 2);
        // /dev/full can be opened, but a write to it fails with ENOSPC as on a full disk. The pipe
        // for standard output is then unused, and its reader in the parent comes to the end
        // without a byte.
        if (o.out == out_to::dev_full)
            ::dup2(::open("/dev/full", O_WRONLY), 1);
        else
            ::dup2(out[1], 1);
        // The test ignores SIGPIPE for its own writes; the child gets the
        // default back, unless the case ignores it (kept across exec:
        // writes then fail with EPIPE).
        ::signal(SIGPIPE, o.out == out_to::closed_pipe ? SIG_IGN : SIG_DFL);
        // dup2 has put copies on 0, 1 and 2, so the six originals can go. in[1] matters most: a
        // child that kept the write end of its own input would wait for an end of input that
        // cannot come.
        for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            ::close(fd);
        // The files of the row are now found by their bare names. The program's own path is used
        // after this change of folder, so DATEPIC has to be an absolute path; a relative one would
        // be looked up from the work folder.
        if (::chdir(dir.c_str()) != 0)
            ::_exit(127);
        // The zone of the machine that runs the tests must not get through, since the expected
        // time values count on it. The day 1999-02-23 is 919746000 when TZ is absent and 919728000
        // under TZ=UTC.
        if (o.tz)
            ::setenv("TZ", o.tz->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::setenv("DATEPIC", DATEPIC, 1);
        // The script finds the program through the variable DATEPIC set above, so its text need
        // not contain the path. Status and streams are then those of the shell: a pipeline ends
        // with the status of its last command, and messages of the other commands land in
        // result::err too.
        if (o.through_shell)
            exec({"/bin/sh", "-c", o.args.at(0)});
        // A copy, since the options are const here. The path goes in front as argv[0], and exec
        // runs that same element.
        std::vector<std::string> args = o.args;
        args.insert(args.begin(), DATEPIC);
        exec(std::move(args));
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // With the read end closed on both sides, nothing can read the output and a write to it fails.
    // This is done before the feeder sends any input, so a program that writes only after it has
    // read cannot get a write through before the pipe is closed.
    if (o.out == out_to::closed_pipe)
        ::close(out[0]);
    // Stays empty for a closed pipe, whose read end is already gone. A drain on that number would
    // read from, and later close, a descriptor that may by then have been given to something else.
    std::optional<drain> out_reader;
    if (o.out != out_to::closed_pipe)
        out_reader.emplace(out[0]);
    // Started before the wait further down. A pipe holds a limited amount, and a child with more
    // to say blocks until somebody reads, so waiting first could last until the time limit and end
    // in a kill.
    drain err_reader(err[0]);
    // The input goes in from a thread of its own; a child that stops
    // reading early makes the write fail, which is fine.
    std::thread feeder([&] {
        ::signal(SIGPIPE, SIG_IGN);
        // A write to a pipe may take fewer bytes than offered, so the rest is offered again from
        // `done` on. SIGPIPE is ignored for the whole process, not for this thread alone, and
        // stays so for later runs. Without that, a child that ends early, as after a usage error,
        // would take the test program down with it.
        size_t done = 0;
        while (done < o.input.size()) {
            const ssize_t n = ::write(in[1], o.input.data() + done, o.input.size() - done);
            // Once the child is gone the write fails with EPIPE, and the rest of the input is
            // dropped. The close after the loop is what gives the program its end of input, so it
            // has to be reached on both ways out of the loop.
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        ::close(in[1]);
    });
    result r;
    // The wait comes before the joins. When the child has ended or been killed, its end of the
    // input pipe is closed, so a feeder still writing gets an error and returns. Joining the
    // feeder first would put the time limit out of play for a child that hangs without reading.
    r.status = wait_bounded(pid);
    feeder.join();
    if (out_reader)
        r.out = out_reader->take();
    // take returns when the last holder of the write end has closed it. For a shell script that
    // includes the commands it started, so their messages are in the result as well.
    r.err = err_reader.take();
    // The folder goes at the end of the run, whatever the result, so a later call in the same test
    // cannot build on files that an earlier run made. A test that wants to see such files reads
    // them in the run itself, as the rejects test does with cat.
    std::filesystem::remove_all(dir);
    return r;
}

// The last line of a usage error. It is a constant pointer that needs no initialisation at run
// time, so it is ready when the string below is built from it.
constexpr const char* try_help = "Try 'datepic --help' for more information.\n";
// What follows the reason of a usage error on standard error. The strings at this level are built
// at program start in the order in which they stand, and the table of rows copies from them. They
// have to stay above the table, or the rows would be made from strings not yet constructed.
const std::string short_usage =
    std::string("usage: datepic [OPTION...] convert|to-time|from-time|add|diff|leap|sniff ARGUMENT... [FILE...]\n"
                "pictures: YYYY-MM-DD, MM/DD/YY, M/D/YYYY, DD-MON-YY and any like them\n") +
    try_help;

// All of standard error for a command line that is refused: the reason, the usage and the pointer
// to --help. The rows that use it expect status 2 and an empty output, so a refusal that came
// after the first converted line would show up as a difference.
std::string usage_error(const std::string& message) { return "datepic: " + message + "\n" + short_usage; }

// One case of the table: a command line with its surroundings and what the program must give back.
// The test compares `out`, then `err` followed by `summary`, then `status`, so a member left at
// its default is a claim too: a row without a summary says that none may be printed.
struct row {
    const char* name;
    run_options run;
    // Standard output in full, with the lines that pass unchanged. A failed field is expected back
    // as it came. The exceptions are results that go into a new last field, which is then left
    // empty, and --invalid=abort, where the output stops before the line that failed.
    std::string out;
    // The messages that come before the closing count, in the order in which they are printed.
    // They carry the file and the line, so a line added to a row's input shifts the number in each
    // message about a later line.
    std::string err;
    // In these rows 0 goes with a run without failures, or with failed records under
    // --invalid=warn or ignore; 1 with failed records, a file that cannot be read or a sniff that
    // finds nothing to read all values; 2 with a refused command line.
    int status = 0;
    // Held apart from `err` because it counts records and not messages: a line with 25 failing
    // fields brings 20 messages and a note on the other 5, yet "1 of 1 record failed". It stays
    // empty under -q, and for failures that belong to no record, such as a missing file.
    std::string summary = "";  // the last line of err, when records failed: "datepic: F of R records failed: ..."
};

// Gives s n times, and an empty string when n is 0 or less. Nothing is put between the copies:
// callers add the line feed when they want lines, and build a line of 25 fields as repeat("x,",
// 24) + "x\n".
std::string repeat(const std::string& s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

std::string numbered_messages(int first, int last, const std::string& text, const std::string& reason)
{
    // The name of the input is fixed as (standard input), so this helper does not suit rows whose
    // failing lines come from files.
    std::string m;
    for (int i = first; i <= last; ++i)
        m += "datepic: (standard input):" + std::to_string(i) + ": \"" + text + "\": " + reason + "\n";
    return m;
}

// Starts just after the closing quote of the text, so a row writes the text with its quotes and
// adds this to it. As a std::string it also lets the row join the pieces with +, which two bare
// literals would not allow.
const std::string not_mm_dd_yy = ": not laid out as MM/DD/YY\n";

// "1,3,5,...,last", n fields of `text`, and n fields alternating a and b;
// "c0,c1,...": the names of n columns.
std::string odd_numbers_to(int last)
{
    // odd_numbers_to(5) gives 1,3,5. With 199 the list has 100 entries and no two of them are
    // neighbours, so it tests a list of single fields that no range could shorten.
    std::string list;
    for (int k = 1; k <= last; k += 2)
        list += (k > 1 ? "," : "") + std::to_string(k);
    return list;
}

std::string fields_of(int n, const std::string& text)
{
    // fields_of(3, "a") gives a,a,a without a line feed, and 0 gives an empty string. With 5000
    // texts of six digits a record is 5000 * 6 + 4999 = 34999 bytes long.
    std::string fields;
    for (int k = 0; k < n; ++k)
        fields += (k > 0 ? "," : "") + text;
    return fields;
}

std::string every_other(int n, const std::string& a, const std::string& b)
{
    // Counts from 0, so `a` lands in the fields that a user numbers 1, 3, 5 and so on:
    // every_other(4, a, b) gives a,b,a,b. This fits odd_numbers_to: in the row that uses both, the
    // 100 listed fields hold the converted value and the 100 between them the original.
    std::string fields;
    for (int k = 0; k < n; ++k)
        fields += (k > 0 ? "," : "") + (k % 2 == 0 ? a : b);
    return fields;
}

std::string column_names(int n)
{
    // The names count from 0 while fields count from 1, so c4999 is the 5000th and last column of
    // column_names(5000). The row that looks for it expects 4999 fields unchanged and then one
    // converted.
    std::string names;
    for (int k = 0; k < n; ++k)
        names += (k > 0 ? ",c" : "c") + std::to_string(k);
    return names;
}

// Lines first to last of a run of first days of the month from February
// 1979 on, in YYMMDD, the months wrapping within 1979 (none has a time
// value: 79 is 2079); and the message each gives.
std::string month_of_1979(int line)
{
    return "79" + std::string(line % 12 < 9 ? "0" : "") + std::to_string(line % 12 + 1) + "01";
}

std::string months_of_1979(int first, int last)
{
    // Serves as input and as expected output alike, since a line that fails is written back as it
    // came.
    std::string lines;
    for (int line = first; line <= last; ++line)
        lines += month_of_1979(line) + "\n";
    return lines;
}

std::string failed_months_of_1979(int first, int last)
{
    std::string m;
    for (int line = first; line <= last; ++line)
        m += numbered_messages(line, line, month_of_1979(line), "no time value");
    return m;
}

// Each row has its own process and folder, so their order does not matter. The time values can be
// checked against each other: midnight of 1999-02-23 is 919728000 in UTC, 919746000 without TZ,
// which is 18000 seconds or 5 hours later, and 919756800 under --rules b, 28800 seconds or 8 hours
// later. A literal is split after a hex escape when a hex digit follows, since the escape would
// otherwise take in the 9 of 990223.
const row rows[] = {
    // A written field keeps the table's shape: under --csv it is quoted
    // (quotes doubled) when it holds the delimiter, a quote, CR or LF, or
    // was quoted; without --csv a delimiter the output can hold is refused.
    {"csv_quotes_a_written_field_that_needs_it",
        {.args = {"--csv", "--header", "-f", "born", "convert", "MM/DD/YY", "MON DD, YYYY"},
            .input = "id,born,x\r\n1,02/23/99,a\r\n2,\"01/06/00\",z\r\n"},
        "id,born,x\r\n1,\"FEB 23, 1999\",a\r\n2,\"JAN 06, 2000\",z\r\n", "", 0},
    {"csv_quotes_an_appended_field",
        {.args = {"--csv", "--append", "-f", "1", "convert", "MM/DD/YY", "MON DD, YYYY"}, .input = "02/23/99\n"},
        "02/23/99,\"FEB 23, 1999\"\n", "", 0},
    {"csv_doubles_a_written_quote",
        {.args = {"--csv", "-d", ";", "-f", "2", "convert", "MM/DD/YY", "YYYY\"MM;DD"}, .input = "a;01/06/00;z\n"},
        "a;\"2000\"\"01;06\";z\n", "", 0},
    {"delimiter_in_the_output_is_refused",
        {.args = {"-d", ";", "-f", "2", "convert", "MM/DD/YY", "YYYY;MM;DD"}, .input = "a;01/06/00\n"}, "",
        usage_error("the delimiter \";\" can stand in what convert writes, which would add fields to a line; "
                    "choose another with -d, or use --csv"),
        2},
    {"delimiter_in_an_appended_count_is_refused", {.args = {"-d", "-", "--append", "diff", "YYMMDD"}}, "",
        usage_error("the delimiter \"-\" can stand in what diff writes, which would add fields to a line; "
                    "choose another with -d, or use --csv"),
        2},
    {"delimiter_in_a_whole_line_passes", {.args = {"convert", "MM/DD/YY", "YY/MM/DD"}, .input = "02/23/99\n"},
        "99/02/23\n", "", 0},
    // A quote left open at the end of the input is said at the line where
    // it opened; its bytes go out unchanged.
    {"unterminated_quote_is_said",
        {.args = {"--csv", "-f", "2", "convert", "MM/DD/YY", "YYYYMMDD"},
            .input = "1,02/23/99,\"oops\n2,02/24/99\n3,x\n"},
        "1,19990223,\"oops\n2,02/24/99\n3,x\n",
        "datepic: (standard input):1: \"\\\"oops\\x0a2,02/24/99\\x0a3,x\\x0a\": unterminated quoted field\n", 1,
        "datepic: 1 of 1 record failed: 1 unterminated quoted field\n"},
    // Past the last field worked on only quotes matter: one inside a bare
    // field, and a quoted field that runs onto the next line.
    {"quotes_after_the_field_worked_on",
        {.args = {"--csv", "-f", "2", "convert", "MM/DD/YY", "YYYYMMDD"},
            .input = "1,02/23/99,a\"b,\"two\nlines\",z\n2,02/24/99,c,\"d, e\"\n"},
        "1,19990223,a\"b,\"two\nlines\",z\n2,19990224,c,\"d, e\"\n", "", 0},
    {"unterminated_quote_in_the_field_worked_on",
        {.args = {"--csv", "-f", "2", "convert", "MM/DD/YY", "YYYYMMDD"}, .input = "1,02/24/99\n2,\"02/23/99\n3\n"},
        "1,19990224\n2,\"02/23/99\n3\n",
        "datepic: (standard input):2: \"\\\"02/23/99\\x0a3\\x0a\": unterminated quoted field\n", 1,
        "datepic: 1 of 2 records failed: 1 unterminated quoted field\n"},
    // diff in one field reads the first date by its picture, blanks and
    // all, then the second after the blanks that follow it.
    {"diff_in_one_field_with_blanks_in_the_picture",
        {.args = {"diff", "D MON YYYY"},
            .input = "1 JAN 2000 5 JAN 2000\n 2 jan 2000\t1 JAN 2000 \n1 JAN 2000\n1 JAN 2000 x\nx y z w\n"},
        "4\n-1\n1 JAN 2000\n1 JAN 2000 x\nx y z w\n",
        "datepic: (standard input):3: \"1 JAN 2000\": not two date texts\n"
        "datepic: (standard input):4: \"1 JAN 2000 x\": not laid out as D MON YYYY\n"
        "datepic: (standard input):5: \"x y z w\": not laid out as D MON YYYY\n",
        1, "datepic: 3 of 5 records failed: 2 not laid out as D MON YYYY, 1 not two date texts\n"},
    {"diff_in_one_field_with_a_comma_in_the_picture",
        {.args = {"diff", "MON D, YYYY"}, .input = "JAN 1, 2000   FEB 1, 2000\n"}, "31\n", "", 0},
    // -f NAME matches a header name whole, at any length, quoted or not.
    {"long_header_name_is_matched_whole",
        {.args = {"--csv", "--header", "-f", std::string(70, 'n'), "convert", "MM/DD/YY", "YYYYMMDD"},
            .input = "id," + std::string(64, 'n') + "," + std::string(70, 'n') + "\r\n1,02/23/99,02/24/99\r\n"},
        "id," + std::string(64, 'n') + "," + std::string(70, 'n') + "\r\n1,02/23/99,19990224\r\n", "", 0},
    {"quoted_header_name_is_matched_without_its_quotes",
        {.args = {"--csv", "--header", "-f", "a\"b", "convert", "MM/DD/YY", "YYYYMMDD"},
            .input = "id,\"a\"\"b\"\n1,02/23/99\n"},
        "id,\"a\"\"b\"\n1,19990223\n", "", 0},
    // --append=NAME names the new column in the first header record.
    {"append_names_the_new_column",
        {.args = {"--csv", "--header", "--append=days, late", "-f", "1,2", "diff", "MM/DD/YY"},
            .input = "shipped,due\r\n01/05/91,02/14/91\r\n"},
        "shipped,due,\"days, late\"\r\n01/05/91,02/14/91,40\r\n", "", 0},
    {"append_name_needs_a_header", {.args = {"--append=days", "leap"}}, "",
        usage_error("--append=NAME names the new column in the header: that needs --header"), 2},
    {"append_name_with_the_delimiter_needs_csv",
        {.args = {"--header", "-d", ";", "--append=a;b", "-f", "2", "to-time", "YYMMDD"}}, "",
        usage_error("--append=NAME: \"a;b\" holds the delimiter or a line break; use --csv, which quotes it"), 2},
    // Several pictures for one column: the first that reads a text; two
    // that read it as different dates make it ambiguous (unless
    // --first-match); a text none reads says why for each.
    {"several_pictures",
        {.args = {"convert", "MM/DD/YY|YYYYMMDD|M/D/YYYY", "YYYY-MM-DD"},
            .input = "02/23/99\n19990223\n2/3/1999\n2/3/99\n\n"},
        "1999-02-23\n1999-02-23\n1999-02-03\n2/3/99\n\n",
        "datepic: (standard input):4: \"2/3/99\": no picture reads it (MM/DD/YY: not laid out; YYYYMMDD: not laid "
        "out; M/D/YYYY: not laid out)\n",
        1, "datepic: 1 of 5 records failed: 1 no picture reads it (MM/DD/YY|YYYYMMDD|M/D/YYYY)\n"},
    {"several_pictures_ambiguous",
        {.args = {"convert", "MM/DD/YY|DD/MM/YY", "YYYY-MM-DD"}, .input = "02/03/99\n13/03/99\n03/03/99\n"},
        "02/03/99\n1999-03-13\n1999-03-03\n",
        "datepic: (standard input):1: \"02/03/99\": ambiguous (MM/DD/YY: 1999-02-03; DD/MM/YY: 1999-03-02)\n", 1,
        "datepic: 1 of 3 records failed: 1 ambiguous (MM/DD/YY|DD/MM/YY)\n"},
    // The summary counts them by kind, whatever dates each text gave.
    {"several_pictures_summary_by_kind",
        {.args = {"-q", "--invalid=ignore", "convert", "YYYYMMDD|YYYYDDMM", "YYYY-MM-DD"},
            .input = "19990102\n19990304\n19990113\n20000506\n"},
        "19990102\n19990304\n1999-01-13\n20000506\n", "", 0},
    {"several_pictures_summary_of_many_dates",
        {.args = {"--max-messages=0", "convert", "YYYYMMDD|YYYYDDMM", "YYYY-MM-DD"},
            .input = "19990102\n19990304\n19990113\n20000506\n1999x\n"},
        "19990102\n19990304\n1999-01-13\n20000506\n1999x\n", "", 1,
        "datepic: 4 of 5 records failed: 3 ambiguous (YYYYMMDD|YYYYDDMM), 1 no picture reads it "
        "(YYYYMMDD|YYYYDDMM)\n"},
    {"several_pictures_first_match",
        {.args = {"--first-match", "convert", "MM/DD/YY|DD/MM/YY", "YYYY-MM-DD"}, .input = "02/03/99\n13/03/99\n"},
        "1999-02-03\n1999-03-13\n", "", 0},
    {"several_pictures_a_literal_bar",
        {.args = {"convert", "YYYY||MM||DD|YYYYMMDD", "DD||MM||YYYY"}, .input = "1999|02|23\n19990224\n"},
        "23|02|1999\n24|02|1999\n", "", 0},
    {"several_pictures_one_to_write", {.args = {"convert", "YYYYMMDD", "YYMMDD|YYYYMMDD"}}, "",
        usage_error("picture \"YYMMDD|YYYYMMDD\" names 2 pictures where one is written (a literal | is written ||)"),
        2},
    {"several_pictures_not_lenient", {.args = {"--lenient", "convert", "YYMMDD|YYYYMMDD", "YYMMDD"}}, "",
        usage_error("--lenient reads by one picture, not \"YYMMDD|YYYYMMDD\""), 2},
    // With one picture there is nothing to decide: --first-match changes nothing.
    {"first_match_of_one", {.args = {"--first-match", "convert", "YYMMDD", "YYYYMMDD"}, .input = "990223\n"},
        "19990223\n", "", 0},
    // Times of day: carried across, dropped, read and written as local
    // times; the hour the spring change skips is no local time, the one the
    // autumn change repeats the earlier.
    {"times_of_day_converted",
        {.args = {"convert", "YYYY-MM-DD HH:MI:SS", "MM/DD/YY HH:MI"},
            .input = "1999-02-23 13:45:10\n1999-02-23 24:00:00\n"},
        "02/23/99 13:45\n1999-02-23 24:00:00\n",
        "datepic: (standard input):2: \"1999-02-23 24:00:00\": not a calendar date\n", 1,
        "datepic: 1 of 2 records failed: 1 not a calendar date\n"},
    {"times_of_day_to_time",
        {.args = {"to-time", "YYYY-MM-DD HH:MI"},
            .input = "1999-04-04 01:59\n1999-04-04 02:30\n1999-04-04 03:00\n1999-10-31 01:30\n1999-10-31 02:00\n",
            .tz = "EST5EDT"},
        "923209140\n1999-04-04 02:30\n923209200\n941347800\n941353200\n",
        "datepic: (standard input):2: \"1999-04-04 02:30\": not a local time\n", 1,
        "datepic: 1 of 5 records failed: 1 not a local time\n"},
    {"times_of_day_rules_b_read_standard_time",
        {.args = {"--rules", "b", "to-time", "YYYY-MM-DD HH:MI"}, .input = "1999-04-04 02:30\n", .tz = "EST5EDT"},
        "923211000\n", "", 0},
    {"times_of_day_from_time",
        {.args = {"from-time", "YYYY-MM-DD HH:MI:SS"}, .input = "941347800\n941351400\n", .tz = "EST5EDT"},
        "1999-10-31 01:30:00\n1999-10-31 01:30:00\n", "", 0},
    {"times_of_day_not_made_up", {.args = {"convert", "YYYYMMDD", "YYYY-MM-DD HH:MI"}}, "",
        usage_error("picture \"YYYY-MM-DD HH:MI\" writes a time of day that \"YYYYMMDD\" does not read"), 2},
    {"picture_of_64_bytes", {.args = {"convert", "YYYY-MM-DDT00:00Z", "YYYYMMDD"}, .input = "1999-02-23T00:00Z\n"},
        "19990223\n", "", 0},
    {"picture_longer_than_64_bytes", {.args = {"convert", "YYYYMMDD", "YYYY-MM-DD" + std::string(55, '.')}}, "",
        usage_error(
            "picture \"YYYY-MM-DD" + std::string(54, '.') + "...\" is not a date picture: it is longer than 64 bytes"),
        2},  // quoted, cut at 64 bytes
    // sniff: which picture reads a column, what tells the pictures apart,
    // and the verdict (a list of pictures where no one reads every value);
    // exit 1 when neither reads every value.
    {"sniff_day_first",
        {.args = {"--csv", "--header", "-f", "born", "sniff"},
            .input = "id,born\n1,23/02/1999\n2,03/02/1999\n3,\n4,31/12/2000\n"},
        "picture                      read      refused\n"
        "DD/MM/YYYY                      3            0\n"
        "D/M/YYYY                        3            0\n"
        "MM/DD/YYYY                      1            2\n"
        "M/D/YYYY                        1            2\n"
        "DD/MM/YYYY over MM/DD/YYYY: 2 values have a day above 12\n"
        "DD/MM/YYYY over M/D/YYYY: 2 values have a day above 12\n"
        "best: DD/MM/YYYY, which reads all 3 values\n",
        "", 0},
    {"sniff_month_first_with_a_stray_value", {.args = {"sniff"}, .input = "02/23/99\n12/31/99\nsoon\n"},
        "picture                      read      refused\n"
        "MM/DD/YY                        2            1\n"
        "M/D/YY                          2            1\n"
        "best: MM/DD/YY, which reads 2 of 3 values\n"
        "1 value no picture reads: 1 not a date\n",
        "", 1},
    {"sniff_counts_a_value_too_long_as_refused",
        {.args = {"sniff"}, .input = "02/23/99\n" + std::string(100, '9') + "\n"},
        "picture                      read      refused\n"
        "MM/DD/YY                        1            1\n"
        "M/D/YY                          1            1\n"
        "best: MM/DD/YY, which reads 1 of 2 values\n"
        "1 value no picture reads: 1 not a date\n",
        "", 1},
    {"sniff_cannot_decide", {.args = {"sniff"}, .input = "02/03/1999\n11/12/2000\n"},
        "picture                      read      refused\n"
        "MM/DD/YYYY                      2            0\n"
        "M/D/YYYY                        2            0\n"
        "DD/MM/YYYY                      2            0\n"
        "D/M/YYYY                        2            0\n"
        "the data cannot decide: MM/DD/YYYY and DD/MM/YYYY read 2 values, 2 of them as other dates\n",
        "", 1},
    {"sniff_tries_a_picture", {.args = {"--try", "YYDDD", "sniff"}, .input = "99054\n00366\n"},
        "picture                      read      refused\n"
        "YYDDD                           2            0\n"
        "best: YYDDD, which reads all 2 values\n",
        "", 0},
    {"sniff_proposes_a_list", {.args = {"sniff"}, .input = "2/23/99\n12/31/99\n23/02/1999\n31/12/2000\n 3/4/99\nx\n"},
        "picture                      read      refused\n"
        "M/D/YY                          2            4\n"
        "DD/MM/YYYY                      2            4\n"
        "D/M/YYYY                        2            4\n"
        "MM/DD/YY                        1            5\n"
        "DD/MM/YYYY over MM/DD/YY: 2 values it reads and the other does not\n"
        "best: DD/MM/YYYY|M/D/YY, which reads 4 of 6 values\n"
        "2 values no picture reads: 1 blank-padded (it reads with --trim), 1 not a date\n",
        "", 1},
    {"sniff_list_reads_all", {.args = {"--trim", "sniff"}, .input = "2/23/99\n 23/02/1999\t\n"},
        "picture                      read      refused\n"
        "M/D/YY                          1            1\n"
        "DD/MM/YYYY                      1            1\n"
        "D/M/YYYY                        1            1\n"
        "best: DD/MM/YYYY|M/D/YY, which reads all 2 values\n",
        "", 0},
    {"sniff_tries_a_list", {.args = {"--try", "YYDDD|CYYMMDD", "sniff"}, .input = "99054\n0990223\n"},
        "picture                      read      refused\n"
        "YYDDD                           1            1\n"
        "CYYMMDD                         1            1\n"
        "best: YYDDD|CYYMMDD, which reads all 2 values\n",
        "", 0},
    {"sniff_reads_one_column", {.args = {"-f", "1,2", "sniff"}}, "",
        usage_error("sniff reads one column: -f names one field"), 2},
    {"try_is_for_sniff", {.args = {"--try", "YYDDD", "convert", "YYDDD", "YYYYMMDD"}}, "",
        usage_error("--try is for sniff"), 2},
    // The layouts of older systems: the day of the year, a century digit,
    // spreadsheet day numbers (60 is the 29 February 1900 that never was).
    {"legacy_layouts_read",
        {.args = {"convert", "YYDDD|CYYMMDD", "YYYY-MM-DD"},
            .input = "99054\n0990223\n1240101\n00366\n99366\n2240101\n"},
        "1999-02-23\n1999-02-23\n2024-01-01\n2000-12-31\n99366\n2240101\n",
        "datepic: (standard input):5: \"99366\": no picture reads it (YYDDD: not a calendar date; CYYMMDD: not laid "
        "out)\n"
        "datepic: (standard input):6: \"2240101\": no picture reads it (YYDDD: not laid out; CYYMMDD: outside its "
        "years)\n",
        1, "datepic: 2 of 6 records failed: 2 no picture reads it (YYDDD|CYYMMDD)\n"},
    {"excel", {.args = {"convert", "EXCEL", "YYYY-MM-DD"}, .input = "1\n59\n60\n61\n36214\n"},
        "1900-01-01\n1900-02-28\n60\n1900-03-01\n1999-02-23\n",
        "datepic: (standard input):3: \"60\": not a calendar date\n", 1,
        "datepic: 1 of 5 records failed: 1 not a calendar date\n"},
    {"excel_fraction_is_a_time_of_day",
        {.args = {"convert", "EXCEL", "YYYY-MM-DD"}, .input = "36214.0\n36214.5\n36214.\n"},
        "1999-02-23\n36214.5\n36214.\n",
        "datepic: (standard input):2: \"36214.5\": not a whole day\n"
        "datepic: (standard input):3: \"36214.\": not laid out as EXCEL\n",
        1, "datepic: 2 of 3 records failed: 1 not a whole day, 1 not laid out as EXCEL\n"},
    {"excel_fraction_written_as_a_time",
        {.args = {"convert", "EXCEL", "YYYY-MM-DD HH:MI:SS"}, .input = "36214.5\n36214.75\n36214\n"},
        "1999-02-23 12:00:00\n1999-02-23 18:00:00\n1999-02-23 00:00:00\n", "", 0},
    {"excel_digits_read_as_other_layouts_too",
        {.args = {"convert", "YYMMDD|EXCEL", "YYYY-MM-DD"}, .input = "990223\n36214\n"}, "990223\n1999-02-23\n",
        "datepic: (standard input):1: \"990223\": ambiguous (YYMMDD: 1999-02-23; EXCEL: 4611-02-19)\n", 1,
        "datepic: 1 of 2 records failed: 1 ambiguous (YYMMDD|EXCEL)\n"},
    {"legacy_layouts_written",
        {.args = {"convert", "YYYY-MM-DD", "CYYDDD"}, .input = "1999-02-23\n2024-12-31\n1899-12-31\n"},
        "099054\n124366\n1899-12-31\n", "datepic: (standard input):3: \"1899-12-31\": outside the years of CYYDDD\n", 1,
        "datepic: 1 of 3 records failed: 1 outside the years of CYYDDD\n"},
    {"excel_1904", {.args = {"convert", "EXCEL1904", "YYYYMMDD"}, .input = "0\n34752\n"}, "19040101\n19990223\n", "",
        0},
    {"day_numbers_with_a_fraction_that_two_epochs_read", {.args = {"to-time", "EXCEL|EXCEL1904"}, .input = "36214.5\n"},
        "36214.5\n", "datepic: (standard input):1: \"36214.5\": ambiguous (EXCEL: 1999-02-23; EXCEL1904: 2003-02-24)\n",
        1, "datepic: 1 of 1 record failed: 1 ambiguous (EXCEL|EXCEL1904)\n"},
    // Names, weekdays, twelve-hour clocks and ISO week dates.
    {"names_and_weekdays",
        {.args = {"convert", "Dy DD-Mon-YYYY", "Day, Month Dth, YYYY"},
            .input = "Tue 23-Feb-1999\nWED 23-FEB-1999\nSat 01-Jan-2000\n"},
        "Tuesday, February 23rd, 1999\nWED 23-FEB-1999\nSaturday, January 1st, 2000\n",
        "datepic: (standard input):2: \"WED 23-FEB-1999\": not that weekday (1999-02-23 is a Tuesday)\n", 1,
        "datepic: 1 of 3 records failed: 1 not that weekday\n"},
    {"twelve_hour_clock_and_week_dates",
        {.args = {"convert", "MM/DD/YYYY HH12:MI AM", "IYYY-WIW-ID HH24:MI"},
            .input = "02/23/1999 03:15 PM\n01/01/2010 12:00 AM\n"},
        "1999-W08-2 15:15\n2009-W53-5 00:00\n", "", 0},
    // Midnight and noon on a twelve-hour clock beside M and D (a target
    // written token by token).
    {"twelve_hour_clock_written_beside_m_and_d",
        {.args = {"convert", "YYYY-MM-DD HH:MI:SS", "M/D/YYYY HH12:MI:SS a.m."},
            .input = "1999-02-03 00:04:05\n1999-12-23 12:00:00\n1999-02-23 23:59:59\n"},
        "2/3/1999 12:04:05 a.m.\n12/23/1999 12:00:00 p.m.\n2/23/1999 11:59:59 p.m.\n", "", 0},
    {"fractions_and_offsets",
        {.args = {"to-time", "YYYY-MM-DDTHH:MI:SS.FFOF"},
            .input = "1999-02-23T15:04:05.5+05:30\n1999-02-23T09:34:05.999Z\n1999-02-23T15:04:05.5+05:60\n"},
        "919762445\n919762445\n1999-02-23T15:04:05.5+05:60\n",
        "datepic: (standard input):3: \"1999-02-23T15:04:05.5+05:60\": not a calendar date\n", 1,
        "datepic: 1 of 3 records failed: 1 not a calendar date\n"},
    // A fraction of 1 to 9 digits, a line of each width.
    {"fractions_of_several_widths",
        {.args = {"convert", "YYYY-MM-DD HH:MI:SS.FF", "DD.MM.YYYY HH:MI:SS.FF3"},
            .input = "1999-02-23 15:04:05.5\n1999-02-23 15:04:05.123456789\n1999-02-23 15:04:05.12\n"
                     "1999-02-23 15:04:05.\n1999-02-23 15:04:05.1234\n"},
        "23.02.1999 15:04:05.500\n23.02.1999 15:04:05.123\n23.02.1999 15:04:05.120\n1999-02-23 15:04:05.\n"
        "23.02.1999 15:04:05.123\n",
        "datepic: (standard input):4: \"1999-02-23 15:04:05.\": not laid out as YYYY-MM-DD HH:MI:SS.FF\n", 1,
        "datepic: 1 of 5 records failed: 1 not laid out as YYYY-MM-DD HH:MI:SS.FF\n"},
    // A line shorter than the last, a line feed standing where the last
    // one's did (line 3's): read at its own width all the same.
    {"shorter_line_with_a_line_feed_at_the_last_width",
        {.args = {"convert", "YYYY-MM-DD HH:MI:SS.FF", "DD.MM.YYYY HH:MI:SS.FF"},
            .input = "1999-02-23 15:04:05.123\n1999-02-23 15:04:05.1\nx\n1999-02-23 15:04:05.120\n"
                     "1999-02-23 15:04:05.123\n"},
        "23.02.1999 15:04:05.123\n23.02.1999 15:04:05.1\nx\n23.02.1999 15:04:05.12\n23.02.1999 15:04:05.123\n",
        "datepic: (standard input):3: \"x\": not laid out as YYYY-MM-DD HH:MI:SS.FF\n", 1,
        "datepic: 1 of 5 records failed: 1 not laid out as YYYY-MM-DD HH:MI:SS.FF\n"},
    // Lines of several widths written one by one.
    {"line_buffered_lines_of_several_widths",
        {.args = {"--line-buffered", "convert", "M/D/YY", "YYYY-MM-DD"}, .input = "2/23/99\n12/31/99\nx\n10/5/01\n"},
        "1999-02-23\n1999-12-31\nx\n2001-10-05\n", "datepic: (standard input):3: \"x\": not laid out as M/D/YY\n", 1,
        "datepic: 1 of 4 records failed: 1 not laid out as M/D/YY\n"},
    // An offset copied as it stands but for "-00:00", which is written
    // "+00:00" (line 1 by the whole-line path, 4 by the field path).
    {"copied_offsets",
        {.args = {"convert", "YYYY-MM-DDTHH:MI:SSTZH:TZM", "DD.MM.YYYY HH:MI:SS TZH:TZM"},
            .input = "1999-02-23T15:04:05-00:00\n1999-02-23T15:04:05-00:30\n1999-02-23T15:04:05+00:00\n"
                     "1999-02-23T15:04:05-00:00"},
        "23.02.1999 15:04:05 +00:00\n23.02.1999 15:04:05 -00:30\n23.02.1999 15:04:05 +00:00\n"
        "23.02.1999 15:04:05 +00:00",
        "", 0},
    // OF's forms read into OF, a zero offset written "Z"; a fraction's
    // digits into FF, its last zeros cut (lines of several widths both,
    // the widest, of 35 bytes, wider than the compiled layouts).
    {"offsets_and_fractions_of_several_widths",
        {.args = {"convert", "YYYY-MM-DDTHH:MI:SS.FFOF", "DD.MM.YYYY HH:MI:SS.FFOF"},
            .input = "1999-02-23T15:04:05.5+05:30\n1999-02-23T15:04:05.120z\n1999-02-23T15:04:05.000-0000\n"
                     "1999-02-23T15:04:05.123456789-03\n1999-02-23T15:04:05.5+05:3\n"
                     "1999-02-23T15:04:05.123456789+05:30\n1999-02-23T15:04:05.123Z\n"},
        "23.02.1999 15:04:05.5+05:30\n23.02.1999 15:04:05.12Z\n23.02.1999 15:04:05.0Z\n"
        "23.02.1999 15:04:05.123456789-03:00\n1999-02-23T15:04:05.5+05:3\n"
        "23.02.1999 15:04:05.123456789+05:30\n23.02.1999 15:04:05.123Z\n",
        "datepic: (standard input):5: \"1999-02-23T15:04:05.5+05:3\": not laid out as YYYY-MM-DDTHH:MI:SS.FFOF\n", 1,
        "datepic: 1 of 7 records failed: 1 not laid out as YYYY-MM-DDTHH:MI:SS.FFOF\n"},
    // JavaScript's toISOString read: lines of several widths, those of
    // more than 32 bytes by the general reader, between the others.
    {"fractions_and_offsets_after_a_time",
        {.args = {"convert", "YYYY-MM-DDTHH:MI:SS.FFOF", "YYYY-MM-DD HH:MI:SS.FF3"},
            .input = "1999-02-23T15:04:05.123Z\n"
                     "1999-02-23T15:04:05.123456789+05:30\n"
                     "1999-02-23T15:04:05.12345678-0530\n"
                     "1999-02-23T15:04:05.1234567+05:30\n"
                     "1999-02-23T15:04:05.123456+05:30\n"
                     "1999-02-23T15:04:05.123456789+05\n"
                     "1999-02-23T15:04:05.9z\n"},
        "1999-02-23 15:04:05.123\n1999-02-23 15:04:05.123\n1999-02-23 15:04:05.123\n1999-02-23 15:04:05.123\n"
        "1999-02-23 15:04:05.123\n1999-02-23 15:04:05.123\n1999-02-23 15:04:05.900\n",
        "", 0},
    {"offsets_of_each_form",
        {.args = {"convert", "YYYY-MM-DD HH:MIOF", "HH:MIOF DD.MM.YY"},
            .input = "1999-02-23 15:04Z\n1999-02-23 15:04+0530\n1999-02-23 15:04-00:00\n1999-02-23 15:04+01\n"},
        "15:04Z 23.02.99\n15:04+05:30 23.02.99\n15:04Z 23.02.99\n15:04+01:00 23.02.99\n", "", 0},
    // --trim: spaces and tabs around a field are not part of it; without
    // it, the summary counts the failures they alone cause.
    {"trim", {.args = {"--trim", "convert", "MM/DD/YY", "YYYY-MM-DD"}, .input = " 10/27/93\t\n10/28/93\n \t\n"},
        "1993-10-27\n1993-10-28\n \t\n", "", 0},
    {"trim_csv",
        {.args = {"--csv", "--trim", "-f", "2", "convert", "MM/DD/YY", "YYYY-MM-DD"}, .input = "a, 10/27/93 \n"},
        "a,1993-10-27\n", "", 0},
    {"failures_that_trim_would_mend",
        {.args = {"convert", "MM/DD/YY", "YYYY-MM-DD"}, .input = " 10/27/93\t\n10/28/93\nx\n 1/2/93\n"},
        " 10/27/93\t\n1993-10-28\nx\n 1/2/93\n",
        "datepic: (standard input):1: \" 10/27/93\\x09\": not laid out as MM/DD/YY\n"
        "datepic: (standard input):3: \"x\": not laid out as MM/DD/YY\n"
        "datepic: (standard input):4: \" 1/2/93\": not laid out as MM/DD/YY\n",
        1, "datepic: 3 of 4 records failed: 3 not laid out as MM/DD/YY; 1 value would read with --trim\n"},
    // Under several pictures, a day number with a fraction that one of
    // them reads trimmed is counted; one that two day numbers of other
    // epochs read is not (ambiguous).
    {"failures_that_trim_would_mend_under_a_list",
        {.args = {"convert", "YYDDD|EXCEL", "YYYY-MM-DD"}, .input = " 9.3\n 36214.5\n"}, " 9.3\n 36214.5\n",
        "datepic: (standard input):1: \" 9.3\": no picture reads it (YYDDD: not laid out; EXCEL: not laid out)\n"
        "datepic: (standard input):2: \" 36214.5\": no picture reads it (YYDDD: not laid out; EXCEL: not laid out)\n",
        1, "datepic: 2 of 2 records failed: 2 no picture reads it (YYDDD|EXCEL); 2 values would read with --trim\n"},
    {"failures_that_trim_would_not_mend_under_a_list",
        {.args = {"convert", "EXCEL|EXCEL1904", "YYYY-MM-DD"}, .input = " 36214.5\n"}, " 36214.5\n",
        "datepic: (standard input):1: \" 36214.5\": no picture reads it (EXCEL: not laid out; EXCEL1904: not laid "
        "out)\n",
        1, "datepic: 1 of 1 record failed: 1 no picture reads it (EXCEL|EXCEL1904)\n"},
    // A delimiter that the names, meridiems and offsets written may hold.
    {"delimiter_in_a_meridiem_is_refused", {.args = {"-d", "P", "convert", "YYYY-MM-DD HH:MI", "HH12:MI AM YYYYMMDD"}},
        "",
        usage_error("the delimiter \"P\" can stand in what convert writes, which would add fields to a line; choose "
                    "another with -d, or use --csv"),
        2},
    {"delimiter_in_a_suffix_is_refused", {.args = {"-d", "N", "convert", "YYYY-MM-DD", "MON DTH, YYYY"}}, "",
        usage_error("the delimiter \"N\" can stand in what convert writes, which would add fields to a line; choose "
                    "another with -d, or use --csv"),
        2},
    {"picture_refused_with_its_reason", {.args = {"convert", "IYYY-WIW-ID", "YYYY-MM-DD MM"}}, "",
        usage_error("picture \"YYYY-MM-DD MM\" is not a date picture: it names the month twice"), 2},
    // --window past and future follow the data: around --today, 29
    // February and the turn of a century; a date that would not read back
    // is not written.
    {"window_past",
        {.args = {"--window", "past", "--today=2026-12-24", "convert", "MM/DD/YY", "YYYY-MM-DD"},
            .input = "02/23/35\n12/31/26\n12/24/26\n02/29/00\n02/29/26\n"},
        "1935-02-23\n1926-12-31\n2026-12-24\n2000-02-29\n02/29/26\n",
        "datepic: (standard input):5: \"02/29/26\": not a calendar date\n", 1,
        "datepic: 1 of 5 records failed: 1 not a calendar date\n"},
    {"window_future",
        {.args = {"--window=future", "--today", "2026-12-24", "convert", "MM/DD/YY", "YYYY-MM-DD"},
            .input = "02/23/35\n12/23/26\n12/24/26\n01/01/00\n"},
        "2035-02-23\n2126-12-23\n2026-12-24\n2100-01-01\n", "", 0},
    {"window_past_writes_what_reads_back",
        {.args = {"--window", "past", "--today=2026-12-24", "convert", "YYYY-MM-DD", "MM/DD/YY"},
            .input = "1926-12-25\n1926-12-24\n2027-01-01\n"},
        "12/25/26\n1926-12-24\n2027-01-01\n",
        "datepic: (standard input):2: \"1926-12-24\": outside the years of MM/DD/YY (the 100 years up to "
        "2026-12-24)\n"
        "datepic: (standard input):3: \"2027-01-01\": outside the years of MM/DD/YY (the 100 years up to "
        "2026-12-24)\n",
        1, "datepic: 2 of 3 records failed: 2 outside the years of MM/DD/YY (the 100 years up to 2026-12-24)\n"},
    {"today_needs_a_window_that_follows", {.args = {"--today=2026-01-01", "leap"}}, "",
        usage_error("--today is the reference date of --window past or future"), 2},
    {"today_needs_a_date", {.args = {"--window=past", "--today=yesterday", "leap"}}, "",
        usage_error("--today needs a date as YYYY-MM-DD, not \"yesterday\""), 2},
    // A long -f list and a wide header: the fields they name, and only those.
    {"long_field_list",
        {.args = {"-d", ",", "-f", odd_numbers_to(199), "to-time", "YYMMDD"}, .input = fields_of(200, "990223") + "\n"},
        every_other(200, "919746000", "990223") + "\n", "", 0},
    {"wide_header_names_a_far_column",
        {.args = {"--csv", "--header", "-f", "c4999", "to-time", "YYMMDD"},
            .input = column_names(5000) + "\n" + fields_of(5000, "990223") + "\n"},
        column_names(5000) + "\n" + fields_of(4999, "990223") + ",919746000\n", "", 0},
    // diff across two fields reads each date there, beside a blank one too.
    {"diff_pair_says_a_bad_date_beside_a_blank",
        {.args = {"--csv", "--header", "-f", "a,b", "diff", "YYYY-MM-DD"},
            .input = "a,b\n,garbage\n2001-02-30,\n2001-01-01,2001-01-31\nx,y\n"},
        "a,b\n,garbage,\n2001-02-30,,\n2001-01-01,2001-01-31,30\nx,y,\n",
        "datepic: (standard input):2: \"garbage\": not laid out as YYYY-MM-DD\n"
        "datepic: (standard input):3: \"2001-02-30\": not a calendar date\n"
        "datepic: (standard input):5: \"x\": not laid out as YYYY-MM-DD\n"
        "datepic: (standard input):5: \"y\": not laid out as YYYY-MM-DD\n",
        1, "datepic: 3 of 5 records failed: 2 not laid out as YYYY-MM-DD, 1 not a calendar date\n"},
    // The program's whole output for the usual commands and their usage
    // errors, from a fixture each.
    {"add",
        {.args = {"add", "YYYYMMDD", "-30"},
            .input = "19990223\n"
                     "19800115\n"
                     "20000301\n"
                     "19700101\n"},
        "19990124\n"
        "19791216\n"
        "20000131\n"
        "19691202\n",
        "", 0},
    {"convert",
        {.args = {"convert", "MM/DD/YY", "YYYYMMDD", "dates.txt"},
            .files = {{"dates.txt",
                "02/23/99\n"
                "01/01/80\n"
                "12/31/37\n"
                "13/01/99\n"
                "02/30/99\n"
                "12/31/79\n"
                "01/19/38\n"
                "AB/02/23\n"
                "02/23/1999\n"
                "07/04/75"}}},
        "19990223\n"
        "19800101\n"
        "20371231\n"
        "13/01/99\n"
        "02/30/99\n"
        "20791231\n"
        "20380119\n"
        "AB/02/23\n"
        "02/23/1999\n"
        "20750704",
        "datepic: dates.txt:4: \"13/01/99\": not a calendar date\n"
        "datepic: dates.txt:5: \"02/30/99\": not a calendar date\n"
        "datepic: dates.txt:8: \"AB/02/23\": not laid out as MM/DD/YY\n"
        "datepic: dates.txt:9: \"02/23/1999\": not laid out as MM/DD/YY\n",
        1, "datepic: 4 of 10 records failed: 2 not a calendar date, 2 not laid out as MM/DD/YY\n"},
    {"crlf",
        {.args = {"convert", "YYYYMMDD", "MMDDYY"},
            .input = "19990223\r\n"
                     "19800101\n"
                     "\r\n"
                     "20000101\r\n"},
        "022399\r\n"
        "010180\n"
        "\r\n"
        "010100\r\n",
        "", 0},
    {"diff",
        {.args = {"diff", "MM/DD/YY"},
            .input = "01/05/91 02/14/91\n"
                     "02/14/91\t01/05/91\n"
                     "  01/05/91   07/05/91  \n"
                     "01/05/91\n"
                     "01/05/91 02/14/91 03/01/91\n"
                     "01/05/91 01/05/79\n"},
        "40\n"
        "-40\n"
        "181\n"
        "01/05/91\n"
        "01/05/91 02/14/91 03/01/91\n"
        "32142\n",
        "datepic: (standard input):4: \"01/05/91\": not two date texts\n"
        "datepic: (standard input):5: \"01/05/91 02/14/91 03/01/91\": not two date texts\n",
        1, "datepic: 2 of 6 records failed: 2 not two date texts\n"},
    {"fields",
        {.args = {"-d", ",", "-f", "2", "convert", "YYMMDD", "YY/MM/DD", "export.csv"},
            .files = {{"export.csv",
                "a,990223,x\r\n"
                "b,800101\r\n"
                "c,790101,y,z\n"
                "d\n"
                ",000101,\n"
                "e,990223"}}},
        "a,99/02/23,x\r\n"
        "b,80/01/01\r\n"
        "c,79/01/01,y,z\n"
        "d\n"
        ",00/01/01,\n"
        "e,99/02/23",
        "datepic: export.csv:4: \"d\": no field 2\n", 1, "datepic: 1 of 6 records failed: 1 no field 2\n"},
    {"fields_tab",
        {.args = {"-f", "1", "to-time", "MMDDYY"},
            .input = "022399\tkeep\tthis\n"
                     "010180\n"},
        "919746000\tkeep\tthis\n"
        "315550800\n",
        "", 0},
    {"from_time",
        {.args = {"from-time", "MM/DD/YY"},
            .input = "919746000\n"
                     "0\n"
                     "2147483647\n"
                     "-1\n"
                     "2147483648\n"
                     "12ab\n"
                     "+919746000\n"
                     "\n"},
        "02/23/99\n"
        "0\n"
        "01/18/38\n"
        "-1\n"
        "2147483648\n"
        "12ab\n"
        "02/23/99\n"
        "\n",
        "datepic: (standard input):2: \"0\": outside the years of MM/DD/YY (1980 to 2079)\n"
        "datepic: (standard input):4: \"-1\": outside the span of time values\n"
        "datepic: (standard input):5: \"2147483648\": outside the span of time values\n"
        "datepic: (standard input):6: \"12ab\": not a number\n",
        1,
        "datepic: 4 of 8 records failed: 2 outside the span of time values, 1 outside the years of MM/DD/YY (1980 to "
        "2079), 1 not a number\n"},
    {"help", {.args = {"convert", "--help"}},
        "datepic: convert date texts by date picture, one line at a time.\n"
        "\n"
        "Usage:\n"
        "  datepic convert FROM TO [FILE...]    date text in FROM -> date text in TO\n"
        "  datepic to-time PICTURE [FILE...]    date text -> time value (seconds, UTC)\n"
        "  datepic from-time PICTURE [FILE...]  time value -> date text\n"
        "  datepic add PICTURE DAYS [FILE...]   date text -> the date DAYS days later\n"
        "  datepic diff PICTURE [FILE...]       two dates a field -> the days between\n"
        "  datepic leap [YEAR...]               1 or 0 a year (arguments or lines)\n"
        "  datepic sniff [FILE...]              which picture a column is in, and why\n"
        "\n"
        "A picture (at most 64 bytes) is a text of tokens: YYYY, YY, MM, DD, M, D (one\n"
        "or two digits), MON, MONTH, DY, DAY (names), DDD (day of the year), CYY, DDTH,\n"
        "IYYY-IW-ID, HH, HH12 with AM, MI, SS, FF, OF, TZH:TZM (datepic(1) has them\n"
        "all); other characters stand as they are: YYYY-MM-DD, M/D/YYYY, DD-MON-YY;\n"
        "EXCEL is a day number. 'A|B' reads each text by the first of A, B that reads\n"
        "it ('||' is a literal). A text must be laid out so and a real date; blanks\n"
        "pass. Births: --window past.\n"
        "\n"
        "Options:\n"
        "  -d, --delimiter=C  split lines into fields at C (default tab; \",\" with --csv)\n"
        "  -f, --field=LIST   the fields worked on, as cut takes them (2, 2,5, 2-4, 3-),\n"
        "                     or with --csv --header by their names in the header\n"
        "  --csv              fields as RFC 4180 has them; written ones quoted as needed\n"
        "  --header[=N]       the first N lines (records) of each file pass unchanged\n"
        "  --append[=NAME]    each result as a new last field (NAME: its header's name)\n"
        "  --window=W         YY names the 100 years from W (default 1980); past or\n"
        "                     future: those up to or from --today=YYYY-MM-DD (today)\n"
        "  --first-match      with A|B the first picture that reads a text decides\n"
        "  --lenient          read as the C function date_to_time does (five pictures)\n"
        "  --invalid=MODE     fail (a message, exit 1), abort, warn (exit 0) or ignore;\n"
        "                     a field that cannot be converted is written back unchanged\n"
        "  --rules=a|b        local-time rule set (default a)\n"
        "  --tz=ZONE          the zone in place of TZ: EST5EDT, POSIX rules, Asia/Tokyo\n"
        "  --repeated=WHICH   a time the autumn change repeats: earlier (default), later\n"
        "  --line-buffered    write each line as soon as it is done\n"
        "  --max-messages=N   failed lines told of (default 20; all); -q: no summary\n"
        "  --rejects=FILE     each failed field as a CSV record: file,record,field,...\n"
        "  --trim             spaces and tabs around a field are not part of its text\n"
        "  --try=PICTURE      sniff tries PICTURE (or A|B) too, besides the common ones\n"
        "  -h, --help         this text (--version: the version)\n"
        "\n"
        "Input: the FILEs or standard input. Messages: datepic: FILE:LINE: \"TEXT\":\n"
        "reason, then a count of the failed records by reason. Exit status: 0; 1 when a\n"
        "line failed (fail, abort), a FILE could not be read or output not written\n"
        "(sniff: no picture or list reads all); 2: usage error.\n"
        "\n"
        "Examples:\n"
        "  datepic convert 'MM/DD/YY|YYYYMMDD|M/D/YYYY' YYYY-MM-DD dates.txt\n"
        "  datepic --csv --header -f born --window past convert MM/DD/YY YYYY-MM-DD a.csv\n",
        "", 0},
    {"leap_arguments", {.args = {"leap", "1900", "2000", "2024", "2023", "-4"}},
        "0\n"
        "1\n"
        "1\n"
        "0\n"
        "1\n",
        "", 0},
    {"leap_lines",
        {.args = {"leap"},
            .input = "1992\n"
                     "1993\r\n"
                     "year\n"
                     "2100"},
        "1\n"
        "0\r\n"
        "year\n"
        "0",
        "datepic: (standard input):3: \"year\": not a year\n", 1, "datepic: 1 of 4 records failed: 1 not a year\n"},
    {"message_cap", {.args = {"to-time", "YYMMDD"}, .input = months_of_1979(1, 25)}, months_of_1979(1, 25),
        failed_months_of_1979(1, 20) + "datepic: 5 more failed lines not shown\n", 1,
        "datepic: 25 of 25 records failed: 25 no time value\n"},
    {"several_files",
        {.args = {"to-time", "YYMMDD", "first.txt", "-", "missing.txt", "second.txt"},
            .input = "000101\n",
            .files = {{"first.txt",
                          "990223\n"
                          "790101\n"},
                {"second.txt", "800101\n"}}},
        "919746000\n"
        "790101\n"
        "946702800\n"
        "315550800\n",
        "datepic: first.txt:2: \"790101\": no time value\n"
        "datepic: missing.txt: No such file or directory\n",
        1, "datepic: 1 of 4 records failed: 1 no time value\n"},
    {"strict",
        {.args = {"--strict", "convert", "YY/MM/DD", "YYYYMMDD"},
            .input = "99/02/23\n"
                     "99-02-23\n"
                     "99/2/23\n"
                     "99/02/00\n"
                     "99/13/01\n"
                     "00/02/29\n"
                     "99/02/29\n"
                     "99/02/233\n"
                     "AB/02/23\n"
                     "79/01/01\n"},
        "19990223\n"
        "99-02-23\n"
        "99/2/23\n"
        "99/02/00\n"
        "99/13/01\n"
        "20000229\n"
        "99/02/29\n"
        "99/02/233\n"
        "AB/02/23\n"
        "20790101\n",
        "datepic: (standard input):2: \"99-02-23\": not laid out as YY/MM/DD\n"
        "datepic: (standard input):3: \"99/2/23\": not laid out as YY/MM/DD\n"
        "datepic: (standard input):4: \"99/02/00\": not a calendar date\n"
        "datepic: (standard input):5: \"99/13/01\": not a calendar date\n"
        "datepic: (standard input):7: \"99/02/29\": not a calendar date\n"
        "datepic: (standard input):8: \"99/02/233\": not laid out as YY/MM/DD\n"
        "datepic: (standard input):9: \"AB/02/23\": not laid out as YY/MM/DD\n",
        1, "datepic: 7 of 10 records failed: 4 not laid out as YY/MM/DD, 3 not a calendar date\n"},
    {"to_time_rules",
        {.args = {"--rules", "b", "to-time", "YYMMDD"},
            .input = "990223\n"
                     "910701\n"
                     "000101\n"},
        "919756800\n"
        "678355200\n"
        "946713600\n",
        "", 0},
    {"to_time_tz",
        {.args = {"to-time", "YYYYMMDD"},
            .input = "19990223\n"
                     "19700101\n",
            .tz = "JST-9"},
        "919695600\n"
        "19700101\n",
        "datepic: (standard input):2: \"19700101\": no time value\n", 1,
        "datepic: 1 of 2 records failed: 1 no time value\n"},
    {"usage_bad_days", {.args = {"add", "YYMMDD", "ten"}, .input = "990223\n"}, "",
        "datepic: DAYS must be a whole number of days, not \"ten\"\n"
        "usage: datepic [OPTION...] convert|to-time|from-time|add|diff|leap|sniff ARGUMENT... [FILE...]\n"
        "pictures: YYYY-MM-DD, MM/DD/YY, M/D/YYYY, DD-MON-YY and any like them\n"
        "Try 'datepic --help' for more information.\n",
        2},
    {"usage_bad_field", {.args = {"-f", "0", "to-time", "YYMMDD"}, .input = "990223\n"}, "",
        "datepic: -f needs a list of fields from 1 (as 2, 2,5, 2-4 or 3-), not \"0\"\n"
        "usage: datepic [OPTION...] convert|to-time|from-time|add|diff|leap|sniff ARGUMENT... [FILE...]\n"
        "pictures: YYYY-MM-DD, MM/DD/YY, M/D/YYYY, DD-MON-YY and any like them\n"
        "Try 'datepic --help' for more information.\n",
        2},
    {"usage_bad_option", {.args = {"--fast", "to-time", "YYMMDD"}, .input = "990223\n"}, "",
        "datepic: unknown option --fast\n"
        "usage: datepic [OPTION...] convert|to-time|from-time|add|diff|leap|sniff ARGUMENT... [FILE...]\n"
        "pictures: YYYY-MM-DD, MM/DD/YY, M/D/YYYY, DD-MON-YY and any like them\n"
        "Try 'datepic --help' for more information.\n",
        2},
    {"usage_bad_rules", {.args = {"--rules", "c", "leap"}, .input = "990223\n"}, "",
        "datepic: --rules needs a or b, not \"c\"\n"
        "usage: datepic [OPTION...] convert|to-time|from-time|add|diff|leap|sniff ARGUMENT... [FILE...]\n"
        "pictures: YYYY-MM-DD, MM/DD/YY, M/D/YYYY, DD-MON-YY and any like them\n"
        "Try 'datepic --help' for more information.\n",
        2},
    {"usage_invalid_picture", {.args = {"convert", "YYMMDD", "yymmdd"}, .input = "990223\n"}, "",
        "datepic: picture \"yymmdd\" is not a date picture: it has no year (YYYY, YY or CYY)\n"
        "usage: datepic [OPTION...] convert|to-time|from-time|add|diff|leap|sniff ARGUMENT... [FILE...]\n"
        "pictures: YYYY-MM-DD, MM/DD/YY, M/D/YYYY, DD-MON-YY and any like them\n"
        "Try 'datepic --help' for more information.\n",
        2},
    {"usage_no_command", {.args = {}, .input = "990223\n"}, "",
        "datepic: no command\n"
        "usage: datepic [OPTION...] convert|to-time|from-time|add|diff|leap|sniff ARGUMENT... [FILE...]\n"
        "pictures: YYYY-MM-DD, MM/DD/YY, M/D/YYYY, DD-MON-YY and any like them\n"
        "Try 'datepic --help' for more information.\n",
        2},
    {"usage_unknown_command", {.args = {"bogus"}, .input = "990223\n"}, "",
        "datepic: unknown command \"bogus\"\n"
        "usage: datepic [OPTION...] convert|to-time|from-time|add|diff|leap|sniff ARGUMENT... [FILE...]\n"
        "pictures: YYYY-MM-DD, MM/DD/YY, M/D/YYYY, DD-MON-YY and any like them\n"
        "Try 'datepic --help' for more information.\n",
        2},
    {"version", {.args = {"--version"}}, "datepic (datelib) " DATELIB_VERSION "\n", "", 0},
    // A text that is not laid out as its picture, a header, a value marked
    // missing: never a date, written back unchanged, one message each.
    {"strict_by_default",
        {.args = {"convert", "MM/DD/YY", "YYYYMMDD"}, .input = "born\n\nN/A\n2/3/99\n1/15/99\n02/23/99\n"},
        "born\n\nN/A\n2/3/99\n1/15/99\n19990223\n",
        "datepic: (standard input):1: \"born\"" + not_mm_dd_yy + "datepic: (standard input):3: \"N/A\"" + not_mm_dd_yy +
            "datepic: (standard input):4: \"2/3/99\"" + not_mm_dd_yy + "datepic: (standard input):5: \"1/15/99\"" +
            not_mm_dd_yy,
        1, "datepic: 4 of 6 records failed: 4 not laid out as MM/DD/YY\n"},
    {"strict_is_the_default_and_still_accepted",
        {.args = {"--strict", "convert", "MM/DD/YY", "YYYYMMDD"}, .input = "02/30/99\n"}, "02/30/99\n",
        "datepic: (standard input):1: \"02/30/99\": not a calendar date\n", 1,
        "datepic: 1 of 1 record failed: 1 not a calendar date\n"},
    {"diff_of_two_words", {.args = {"diff", "MM/DD/YY"}, .input = "x y\n"}, "x y\n",
        "datepic: (standard input):1: \"x y\"" + not_mm_dd_yy, 1,
        "datepic: 1 of 1 record failed: 1 not laid out as MM/DD/YY\n"},
    // --lenient reads as date_to_time: the same input gives what a program
    // built on the C functions computes.
    {"lenient_reads_as_the_c_functions",
        {.args = {"--lenient", "convert", "MM/DD/YY", "YYYYMMDD"}, .input = "born\n\nN/A\n2/3/99\n1/15/99\n"},
        "19991130\n19991130\n19991130\n20000131\n20090105\n", "", 0},
    {"lenient_diff_of_two_words", {.args = {"--lenient", "diff", "MM/DD/YY"}, .input = "x y\n"}, "0\n", "", 0},
    {"lenient_refuses_a_nul",
        {.args = {"--lenient", "convert", "YYMMDD", "YYYYMMDD"}, .input = std::string("9\0garbage\n990223\n", 17)},
        std::string("9\0garbage\n19990223\n", 19),
        "datepic: (standard input):1: \"9\\x00garbage\": not a date text (it holds a NUL)\n", 1,
        "datepic: 1 of 2 records failed: 1 not a date text (it holds a NUL)\n"},
    {"lenient_keeps_its_length_limit", {.args = {"--lenient", "to-time", "MM/DD/YY"}, .input = "02/23/1999\n"},
        "02/23/1999\n", "datepic: (standard input):1: \"02/23/1999\": not a date text (10 or more characters)\n", 1,
        "datepic: 1 of 1 record failed: 1 not a date text (10 or more characters)\n"},
    // Blank fields are missing values: unchanged, no message, no failure;
    // numbers pass them so under --lenient too.
    {"blank_fields_pass", {.args = {"-d", ",", "-f", "2", "to-time", "YYMMDD"}, .input = "a,,b\nc, \t,d\ne,990223\n\n"},
        "a,,b\nc, \t,d\ne,919746000\n\n", "", 0},
    {"blank_lines_pass", {.args = {"to-time", "YYMMDD"}, .input = "\n \r\n\t\n"}, "\n \r\n\t\n", "", 0},
    {"blank_line_without_the_field_passes",
        {.args = {"-d", ",", "-f", "2", "to-time", "YYMMDD"}, .input = "\n \t\r\nx\n"}, "\n \t\r\nx\n",
        "datepic: (standard input):3: \"x\": no field 2\n", 1, "datepic: 1 of 3 records failed: 1 no field 2\n"},
    {"blank_line_under_lenient_fails",
        {.args = {"--lenient", "-d", ",", "-f", "2", "to-time", "YYMMDD"}, .input = "\n"}, "\n",
        "datepic: (standard input):1: \"\": no field 2\n", 1, "datepic: 1 of 1 record failed: 1 no field 2\n"},
    {"blank_numbers_pass_under_lenient", {.args = {"--lenient", "from-time", "YYMMDD"}, .input = " \n"}, " \n", "", 0},
    // One input line, one output line, across files too.
    {"files_without_final_line_feed",
        {.args = {"convert", "YYMMDD", "YYYYMMDD", "a", "b"}, .files = {{"a", "990223"}, {"b", "800101\n"}}},
        "19990223\n19800101\n", "", 0},
    {"last_line_keeps_no_terminator",
        {.args = {"convert", "YYMMDD", "YYYYMMDD", "b", "a", "empty"},
            .files = {{"a", "990223"}, {"b", "800101\n"}, {"empty", ""}}},
        "19800101\n19990223", "", 0},
    {"unterminated_failing_line_then_more",
        {.args = {"-d", ",", "-f", "3", "to-time", "YYMMDD", "a", "-"},
            .input = "x,y,990223\n",
            .files = {{"a", "p,q"}}},
        "p,q\nx,y,919746000\n", "datepic: a:1: \"p,q\": no field 3\n", 1,
        "datepic: 1 of 2 records failed: 1 no field 3\n"},
    // Numbers: one sign at most; beyond 64 bits still a number.
    {"days_with_two_signs", {.args = {"add", "YYMMDD", "+-5"}}, "",
        usage_error("DAYS must be a whole number of days, not \"+-5\""), 2},
    {"days_beyond_the_span", {.args = {"add", "YYMMDD", "99999999999"}}, "",
        usage_error("DAYS \"99999999999\" is outside the span of time values"), 2},
    {"year_with_two_signs", {.args = {"leap", "+-2000"}}, "", usage_error("not a year: \"+-2000\""), 2},
    {"year_beyond_64_bits", {.args = {"leap", "99999999999999999999"}}, "",
        usage_error("YEAR \"99999999999999999999\" is outside the span of time values"), 2},
    {"numbers_in_fields", {.args = {"from-time", "YYMMDD"}, .input = "+-0\n+919746000\n-0\n99999999999999999999\n 5\n"},
        "+-0\n990223\n-0\n99999999999999999999\n 5\n",
        "datepic: (standard input):1: \"+-0\": not a number\n"
        "datepic: (standard input):3: \"-0\": outside the years of YYMMDD (1980 to 2079)\n"
        "datepic: (standard input):4: \"99999999999999999999\": outside the span of time values\n"
        "datepic: (standard input):5: \" 5\": not a number\n",
        1,
        "datepic: 4 of 5 records failed: 2 not a number, 1 outside the years of YYMMDD (1980 to 2079), 1 outside the "
        "span of time values\n"},
    {"years_in_fields", {.args = {"leap"}, .input = "+2000\n+-2000\n-1900\n99999999999999999999\n"},
        "1\n+-2000\n0\n99999999999999999999\n",
        "datepic: (standard input):2: \"+-2000\": not a year\n"
        "datepic: (standard input):4: \"99999999999999999999\": outside the span of time values\n",
        1, "datepic: 2 of 4 records failed: 1 not a year, 1 outside the span of time values\n"},
    // The delimiter cannot be a line's ending; CR LF stays the ending.
    {"delimiter_cr", {.args = {"-d", "\r", "to-time", "YYMMDD"}}, "",
        usage_error("-d needs a single character other than LF and CR, not \"\\x0d\""), 2},
    {"delimiter_lf", {.args = {"--delimiter=\n", "to-time", "YYMMDD"}}, "",
        usage_error("-d needs a single character other than LF and CR, not \"\\x0a\""), 2},
    {"crlf_with_fields", {.args = {"-d", ",", "-f", "2", "to-time", "YYMMDD"}, .input = "a,990223\r\nb,\r\n"},
        "a,919746000\r\nb,\r\n", "", 0},
    // The cap counts failed lines only; file errors are always shown.
    {"cap_counts_failed_lines_only", {.args = {"to-time", "YYMMDD", "-", "missing"}, .input = repeat("790101\n", 25)},
        repeat("790101\n", 25),
        numbered_messages(1, 20, "790101", "no time value") +
            "datepic: missing: No such file or directory\n"
            "datepic: 5 more failed lines not shown\n",
        1, "datepic: 25 of 25 records failed: 25 no time value\n"},
    {"cap_counts_messages_within_a_line",
        {.args = {"-d", ",", "-f", "1-", "to-time", "YYMMDD"}, .input = repeat("x,", 24) + "x\n"},
        repeat("x,", 24) + "x\n",
        repeat("datepic: (standard input):1: \"x\": not laid out as YYMMDD\n", 20) +
            "datepic: 5 more messages not shown (1 failed line in all)\n",
        1, "datepic: 1 of 1 record failed: 1 not laid out as YYMMDD\n"},
    // When the first 20 texts all fail to be laid out as the picture and
    // nothing converted, a picture of the same shape that reads them.
    {"hint_names_a_picture_that_reads_them",
        {.args = {"convert", "MM/DD/YYYY", "YYYY-MM-DD"}, .input = repeat("02/23/99\n", 21)}, repeat("02/23/99\n", 21),
        numbered_messages(1, 20, "02/23/99", "not laid out as MM/DD/YYYY") +
            "datepic: the first 20 texts are not laid out as MM/DD/YYYY, but MM/DD/YY reads them all: did you mean "
            "MM/DD/YY?\n"
            "datepic: 1 more failed lines not shown\n",
        1, "datepic: 21 of 21 records failed: 21 not laid out as MM/DD/YYYY\n"},
    {"hint_only_when_nothing_converted",
        {.args = {"convert", "MM/DD/YYYY", "YYYY-MM-DD"}, .input = "02/23/1999\n" + repeat("02/23/99\n", 20)},
        "1999-02-23\n" + repeat("02/23/99\n", 20), numbered_messages(2, 21, "02/23/99", "not laid out as MM/DD/YYYY"),
        1, "datepic: 20 of 21 records failed: 20 not laid out as MM/DD/YYYY\n"},
    {"hint_only_when_one_reads_them", {.args = {"convert", "MM/DD/YYYY", "YYYY-MM-DD"}, .input = repeat("x\n", 20)},
        repeat("x\n", 20), numbered_messages(1, 20, "x", "not laid out as MM/DD/YYYY"), 1,
        "datepic: 20 of 20 records failed: 20 not laid out as MM/DD/YYYY\n"},
    // --max-messages sets the cap (0: none, all: no cap); --quiet leaves
    // out the summary.
    {"max_messages_sets_the_cap", {.args = {"--max-messages=2", "to-time", "YYMMDD"}, .input = "x\ny\nz\n990223\n"},
        "x\ny\nz\n919746000\n",
        "datepic: (standard input):1: \"x\": not laid out as YYMMDD\n"
        "datepic: (standard input):2: \"y\": not laid out as YYMMDD\n"
        "datepic: 1 more failed lines not shown\n",
        1, "datepic: 3 of 4 records failed: 3 not laid out as YYMMDD\n"},
    {"max_messages_none_leaves_the_summary", {.args = {"--max-messages=0", "to-time", "YYMMDD"}, .input = "x\ny\n"},
        "x\ny\n", "", 1, "datepic: 2 of 2 records failed: 2 not laid out as YYMMDD\n"},
    {"max_messages_none_and_quiet", {.args = {"--max-messages", "0", "-q", "to-time", "YYMMDD"}, .input = "x\ny\n"},
        "x\ny\n", "datepic: 2 more failed lines not shown\n", 1},
    {"max_messages_all", {.args = {"--max-messages=all", "--quiet", "to-time", "YYMMDD"}, .input = repeat("x\n", 21)},
        repeat("x\n", 21), numbered_messages(1, 21, "x", "not laid out as YYMMDD"), 1},
    {"max_messages_needs_a_number", {.args = {"--max-messages=many", "leap"}}, "",
        usage_error("--max-messages needs a number or all, not \"many\""), 2},
    {"file_error_hides_no_line", {.args = {"to-time", "YYMMDD", "missing", "-"}, .input = repeat("790101\n", 20)},
        repeat("790101\n", 20),
        "datepic: missing: No such file or directory\n" + numbered_messages(1, 20, "790101", "no time value"), 1,
        "datepic: 20 of 20 records failed: 20 no time value\n"},
    {"unreadable_input", {.args = {"to-time", "YYMMDD", "."}}, "", "datepic: .: Is a directory\n", 1},
    // Messages: the line's text quoted, cut past 64 bytes, controls escaped.
    {"no_field_names_the_line", {.args = {"-f", "2", "to-time", "YYMMDD"}, .input = "990223\r\n"}, "990223\r\n",
        "datepic: (standard input):1: \"990223\": no field 2\n", 1, "datepic: 1 of 1 record failed: 1 no field 2\n"},
    {"long_text_is_cut", {.args = {"to-time", "YYMMDD"}, .input = std::string(100, 'x') + "\n"},
        std::string(100, 'x') + "\n", "datepic: (standard input):1: \"" + std::string(64, 'x') + "...\": too long\n", 1,
        "datepic: 1 of 1 record failed: 1 too long\n"},
    {"control_bytes_escaped", {.args = {"to-time", "YYMMDD"}, .input = std::string("\x1b[2J\"\\\xff\n")},
        std::string("\x1b[2J\"\\\xff\n"),
        "datepic: (standard input):1: \"\\x1b[2J\\\"\\\\\\xff\": not laid out as YYMMDD\n", 1,
        "datepic: 1 of 1 record failed: 1 not laid out as YYMMDD\n"},
    // --invalid, after numfmt.
    {"invalid_fail", {.args = {"--invalid=fail", "to-time", "YYMMDD"}, .input = "990223\nx\n800101\n"},
        "919746000\nx\n315550800\n", "datepic: (standard input):2: \"x\": not laid out as YYMMDD\n", 1,
        "datepic: 1 of 3 records failed: 1 not laid out as YYMMDD\n"},
    {"invalid_abort", {.args = {"--invalid=abort", "to-time", "YYMMDD"}, .input = "990223\nx\n800101\ny\n"},
        "919746000\n", "datepic: (standard input):2: \"x\": not laid out as YYMMDD\n", 1,
        "datepic: 1 of 2 records failed: 1 not laid out as YYMMDD\n"},
    {"invalid_abort_mid_line",
        {.args = {"--invalid", "abort", "-d", ",", "-f", "2", "to-time", "YYMMDD"},
            .input = "a,990223,b\nc,x,d\ne,800101\n"},
        "a,919746000,b\n", "datepic: (standard input):2: \"x\": not laid out as YYMMDD\n", 1,
        "datepic: 1 of 2 records failed: 1 not laid out as YYMMDD\n"},
    {"invalid_warn", {.args = {"--invalid=warn", "to-time", "YYMMDD"}, .input = "x\n990223\n"}, "x\n919746000\n",
        "datepic: (standard input):1: \"x\": not laid out as YYMMDD\n", 0,
        "datepic: 1 of 2 records failed: 1 not laid out as YYMMDD\n"},
    {"invalid_ignore", {.args = {"--invalid=ignore", "to-time", "YYMMDD"}, .input = repeat("x\n", 30)},
        repeat("x\n", 30), "", 0, "datepic: 30 of 30 records failed: 30 not laid out as YYMMDD\n"},
    {"invalid_ignore_keeps_file_errors", {.args = {"--invalid=ignore", "to-time", "YYMMDD", "missing"}}, "",
        "datepic: missing: No such file or directory\n", 1},
    {"invalid_unknown_mode", {.args = {"--invalid=skip", "to-time", "YYMMDD"}}, "",
        usage_error("--invalid needs fail, abort, warn or ignore, not \"skip\""), 2},
// TZ the library does not understand: said once, before any output.
#ifdef DATELIB_HAS_TZ
    {"tz_not_understood", {.args = {"to-time", "YYMMDD"}, .input = "990223\n", .tz = "Mars/Olympus_Mons"},
        "919746000\n",
        "datepic: TZ \"Mars/Olympus_Mons\" is not understood (not a POSIX rule string (the offset: hours 0-24 "
        "expected), no zone file of that name in /usr/share/zoneinfo); using 5 hours west with daylight saving\n",
        0},
    {"tz_not_understood_rules_b", {.args = {"--rules=b", "to-time", "YYMMDD"}, .input = "990223\n", .tz = ""},
        "919756800\n",
        "datepic: TZ \"\" is not understood (not a POSIX rule string (a standard name of 3 or more letters "
        "expected), no zone name (letters, digits, '.', '_', '+', '-' between '/', no '..')); using 8 hours west "
        "with daylight saving\n",
        0},
    // Zone names and POSIX rule strings: 1999-02-23 00:00 at +01:00 and +05:30.
    {"tz_zone_name", {.args = {"to-time", "YYMMDD"}, .input = "990223\n", .tz = "Europe/Paris"}, "919724400\n", "", 0},
    {"tz_colon_zone_name", {.args = {"to-time", "YYMMDD"}, .input = "990223\n", .tz = ":Asia/Kolkata"}, "919708200\n",
        "", 0},
    {"tz_rule_string", {.args = {"to-time", "YYMMDD"}, .input = "990223\n", .tz = "CET-1CEST,M3.5.0,M10.5.0/3"},
        "919724400\n", "", 0},
    // A time the autumn change repeats: the earlier instant, or the later
    // one asked for; a date alone is its day's first instant either way.
    {"repeated_earlier", {.args = {"to-time", "YYYYMMDD HH:MI"}, .input = "20241103 01:30\n", .tz = "America/New_York"},
        "1730611800\n", "", 0},
    {"repeated_later",
        {.args = {"--repeated=later", "to-time", "YYYYMMDD HH:MI"},
            .input = "20241103 01:30\n",
            .tz = "America/New_York"},
        "1730615400\n", "", 0},
    {"repeated_unknown", {.args = {"--repeated=both", "to-time", "YYYYMMDD"}}, "",
        usage_error("--repeated needs earlier or later, not \"both\""), 2},
    // --tz in place of TZ, and an unknown one a usage error.
    {"tz_option", {.args = {"--tz=<+0530>-5:30", "to-time", "YYMMDD"}, .input = "990223\n", .tz = "UTC"}, "919708200\n",
        "", 0},
    {"tz_option_classic", {.args = {"--tz", "EST5EDT", "from-time", "YYYY-MM-DD"}, .input = "919746000\n"},
        "1999-02-23\n", "", 0},
    {"tz_option_not_understood", {.args = {"--tz=Mars", "to-time", "YYMMDD"}}, "",
        usage_error("--tz \"Mars\" is not understood: not a POSIX rule string (the offset: hours 0-24 expected), "
                    "no zone file of that name in /usr/share/zoneinfo"),
        2},
    // A time of day a change skips; a date whose midnight it skips.
    {"tz_skipped_time", {.args = {"--tz=America/New_York", "to-time", "YYYYMMDD HH:MI"}, .input = "20240310 02:30\n"},
        "20240310 02:30\n", "datepic: (standard input):1: \"20240310 02:30\": not a local time\n", 1,
        "datepic: 1 of 1 record failed: 1 not a local time\n"},
    {"tz_skipped_midnight", {.args = {"--tz=America/Sao_Paulo", "to-time", "YYYYMMDD"}, .input = "20181104\n"},
        "1541300400\n", "", 0},
#else
    {"tz_not_understood", {.args = {"to-time", "YYMMDD"}, .input = "990223\n", .tz = "Europe/Paris"}, "919746000\n",
        "datepic: TZ \"Europe/Paris\" is not understood (not of the classic form (this datelib is built without "
        "zone names and POSIX rule strings)); using 5 hours west with daylight saving\n",
        0},
#endif
    {"tz_understood", {.args = {"to-time", "YYMMDD"}, .input = "990223\n", .tz = "UTC"}, "919728000\n", "", 0},
    // GNU conventions.
    {"long_options", {.args = {"--delimiter=,", "--field=2", "to-time", "YYMMDD"}, .input = "a,990223\n"},
        "a,919746000\n", "", 0},
    {"long_options_separate_values",
        {.args = {"--delimiter", ",", "--field", "2", "to-time", "YYMMDD"}, .input = "a,990223\n"}, "a,919746000\n", "",
        0},
    {"option_without_value", {.args = {"to-time", "YYMMDD", "-f"}}, "", usage_error("option -f needs a value"), 2},
    // --csv: RFC 4180 fields; each written back with the quoting it had.
    {"csv_quoting_kept",
        {.args = {"--csv", "--header", "-f", "2", "convert", "MM/DD/YY", "YYYY-MM-DD"},
            .input =
                "name,born\r\n\"Smith, J.\",\"02/23/99\"\r\n\"say \"\"hi\"\"\",12/31/99\r\n\"two\nlines\",01/01/80\n"
                "x,\"02/30/99\"\n"},
        "name,born\r\n\"Smith, J.\",\"1999-02-23\"\r\n\"say \"\"hi\"\"\",1999-12-31\r\n\"two\nlines\",1980-01-01\n"
        "x,\"02/30/99\"\n",
        "datepic: (standard input):6: \"02/30/99\": not a calendar date\n", 1,
        "datepic: 1 of 5 records failed: 1 not a calendar date\n"},
    {"csv_quoted_value_with_delimiter_fails_whole",
        {.args = {"--csv", "-f", "1", "to-time", "YYMMDD"}, .input = "\"99,02\",x\n\"990223\"x\n"},
        "\"99,02\",x\n\"990223\"x\n",
        "datepic: (standard input):1: \"99,02\": not laid out as YYMMDD\n"
        "datepic: (standard input):2: \"\\\"990223\\\"x\": not laid out as YYMMDD\n",
        1, "datepic: 2 of 2 records failed: 2 not laid out as YYMMDD\n"},
    {"csv_tab_delimited", {.args = {"--csv", "-d", "\t", "-f", "2", "to-time", "YYMMDD"}, .input = "a,b\t\"990223\"\n"},
        "a,b\t\"919746000\"\n", "", 0},
    {"byte_order_mark_passes",
        {.args = {"--csv", "--header", "-f", "born", "convert", "MM/DD/YY", "YYYYMMDD"},
            .input = "\xef\xbb\xbf"
                     "born,name\n02/23/99,ann\n"},
        "\xef\xbb\xbf"
        "born,name\n19990223,ann\n",
        "", 0},
    {"byte_order_mark_without_csv",
        {.args = {"to-time", "YYMMDD"},
            .input = "\xef\xbb\xbf"
                     "990223\n"},
        "\xef\xbb\xbf"
        "919746000\n",
        "", 0},
    // --header: the first N lines (records) of each file pass unchanged.
    {"header_lines_of_each_file",
        {.args = {"--header=2", "to-time", "YYMMDD", "a", "b"},
            .files = {{"a", "one\ntwo\n990223\n"}, {"b", "three\nfour\n800101\n"}}},
        "one\ntwo\n919746000\nthree\nfour\n315550800\n", "", 0},
    {"column_by_name",
        {.args = {"--csv", "--header", "-f", "due,born", "convert", "MM/DD/YY", "YYYY-MM-DD"},
            .input = "born,name,due\n02/23/99,ann,01/01/80\n"},
        "born,name,due\n1999-02-23,ann,1980-01-01\n", "", 0},
    {"column_name_not_in_the_header",
        {.args = {"--csv", "--header", "-f", "died", "convert", "MM/DD/YY", "YYYY-MM-DD"},
            .input = "born,\"na\x1bme\"\n02/23/99,ann\n"},
        "born,\"na\x1bme\"\n02/23/99,ann\n",
        "datepic: (standard input): no column \"died\"; the header has: born, na\\x1bme; the file passes "
        "unchanged\n",
        1},
    {"column_name_listed_header_cut_to_a_line",
        {.args = {"--csv", "--header", "-f", "x", "to-time", "YYMMDD"}, .input = repeat("abcdefghij,", 20) + "k\n"},
        repeat("abcdefghij,", 20) + "k\n",
        "datepic: (standard input): no column \"x\"; the header has: " + repeat("abcdefghij, ", 14).substr(0, 160) +
            "...; the file passes unchanged\n",
        1},
    {"column_name_twice_in_the_header",
        {.args = {"--csv", "--header", "-f", "born", "convert", "MM/DD/YY", "YYYYMMDD"},
            .input = "born,born\n02/23/99,02/24/99\n"},
        "born,born\n02/23/99,02/24/99\n",
        "datepic: (standard input): the header has more than one column \"born\"; the file passes unchanged\n", 1},
    // Several fields, as cut lists them; --append keeps the originals.
    {"field_list",
        {.args = {"-d", ",", "-f", "1,3-4", "convert", "YYMMDD", "YYYY-MM-DD"},
            .input = "990223,x,800101,000101,790101\n"},
        "1999-02-23,x,1980-01-01,2000-01-01,790101\n", "", 0},
    {"open_range", {.args = {"-d", ",", "-f", "2-", "to-time", "YYMMDD"}, .input = "a,990223,800101\nb\n"},
        "a,919746000,315550800\nb\n", "", 0},
    {"append",
        {.args = {"--csv", "--append", "-f", "2,3", "convert", "MM/DD/YY", "YYYY-MM-DD"},
            .input = "a,\"02/23/99\",x\r\nb,,12/31/99\r\n"},
        "a,\"02/23/99\",x,1999-02-23,\r\nb,,12/31/99,,1999-12-31\r\n",
        "datepic: (standard input):1: \"x\": not laid out as MM/DD/YY\n", 1,
        "datepic: 1 of 2 records failed: 1 not laid out as MM/DD/YY\n"},
    {"diff_across_two_fields",
        {.args = {"--csv", "-f", "2,3", "diff", "MM/DD/YYYY"},
            .input = "a,01/05/1991,07/05/1991\nb,07/05/1991,01/05/1991\nc,01/01/1600,01/01/2400\nd,x,01/01/2000\n"},
        "a,01/05/1991,07/05/1991,181\nb,07/05/1991,01/05/1991,-181\nc,01/01/1600,01/01/2400,292194\n"
        "d,x,01/01/2000,\n",
        "datepic: (standard input):4: \"x\": not laid out as MM/DD/YYYY\n", 1,
        "datepic: 1 of 4 records failed: 1 not laid out as MM/DD/YYYY\n"},
    // Pictures of any layout, both ways.
    {"pictures_read",
        {.args = {"-d", ",", "-f", "2", "convert", "M/D/YY", "YYYY-MM-DD"},
            .input = "a,2/3/99\nb,12/31/99\nc,02/03/99\n"},
        "a,1999-02-03\nb,1999-12-31\nc,1999-02-03\n", "", 0},
    {"pictures_written", {.args = {"convert", "YYYY-MM-DD", "D-MON-YY"}, .input = "1999-02-03\n2000-12-31\n"},
        "3-FEB-99\n31-DEC-00\n", "", 0},
    {"pictures_month_names",
        {.args = {"convert", "DD-MON-YY", "DD.MM.YYYY"}, .input = "23-feb-99\n23-Feb-99\n23-FEX-99\n"},
        "23.02.1999\n23.02.1999\n23-FEX-99\n",
        "datepic: (standard input):3: \"23-FEX-99\": not laid out as DD-MON-YY\n", 1,
        "datepic: 1 of 3 records failed: 1 not laid out as DD-MON-YY\n"},
    {"pictures_to_time", {.args = {"to-time", "MM/DD/YYYY"}, .input = "02/23/1999\n2/23/1999\n"},
        "919746000\n2/23/1999\n", "datepic: (standard input):2: \"2/23/1999\": not laid out as MM/DD/YYYY\n", 1,
        "datepic: 1 of 2 records failed: 1 not laid out as MM/DD/YYYY\n"},
    // --window: the first year two digits name, reading and writing.
    {"window_read", {.args = {"--window", "1950", "convert", "YYMMDD", "YYYY-MM-DD"}, .input = "500101\n491231\n"},
        "1950-01-01\n2049-12-31\n", "", 0},
    {"window_written", {.args = {"--window=1950", "convert", "YYYYMMDD", "YYMMDD"}, .input = "19500101\n20500101\n"},
        "500101\n20500101\n", "datepic: (standard input):2: \"20500101\": outside the years of YYMMDD (1950 to 2049)\n",
        1, "datepic: 1 of 2 records failed: 1 outside the years of YYMMDD (1950 to 2049)\n"},
    {"window_default_written", {.args = {"convert", "YYYYMMDD", "YY/MM/DD"}, .input = "19791231\n20791231\n"},
        "19791231\n79/12/31\n",
        "datepic: (standard input):1: \"19791231\": outside the years of YY/MM/DD (1980 to 2079)\n", 1,
        "datepic: 1 of 2 records failed: 1 outside the years of YY/MM/DD (1980 to 2079)\n"},
    // Calendar commands from year 1 to 9999.
    {"calendar_beyond_the_time_values",
        {.args = {"convert", "YYYYMMDD", "YYYY-MM-DD"}, .input = "16000229\n00010101\n99991231\n00000101\n17000229\n"},
        "1600-02-29\n0001-01-01\n9999-12-31\n00000101\n17000229\n",
        "datepic: (standard input):4: \"00000101\": outside the years of YYYYMMDD\n"
        "datepic: (standard input):5: \"17000229\": not a calendar date\n",
        1, "datepic: 2 of 5 records failed: 1 outside the years of YYYYMMDD, 1 not a calendar date\n"},
    {"calendar_add", {.args = {"add", "YYYYMMDD", "1"}, .input = "16000228\n99991231\n"}, "16000229\n99991231\n",
        "datepic: (standard input):2: \"99991231\": outside the years of YYYYMMDD\n", 1,
        "datepic: 1 of 2 records failed: 1 outside the years of YYYYMMDD\n"},
    {"calendar_diff", {.args = {"diff", "YYYY-MM-DD"}, .input = "0001-01-01 9999-12-31\n"}, "3652058\n", "", 0},
    {"time_values_keep_their_span", {.args = {"to-time", "YYYYMMDD"}, .input = "19691231\n"}, "19691231\n",
        "datepic: (standard input):1: \"19691231\": no time value\n", 1,
        "datepic: 1 of 1 record failed: 1 no time value\n"},
    // --lenient keeps the library's semantics, in the five pictures.
    {"lenient_needs_time_values", {.args = {"--lenient", "convert", "YYYYMMDD", "YYMMDD"}, .input = "16000229\n"},
        "16000229\n", "datepic: (standard input):1: \"16000229\": no time value\n", 1,
        "datepic: 1 of 1 record failed: 1 no time value\n"},
    {"lenient_refuses_other_pictures", {.args = {"--lenient", "convert", "M/D/YY", "YYYYMMDD"}}, "",
        usage_error(
            "--lenient reads only the pictures YY/MM/DD, MM/DD/YY, YYMMDD, MMDDYY and YYYYMMDD, not \"M/D/YY\""),
        2},
    {"lenient_refuses_window", {.args = {"--lenient", "--window", "1950", "to-time", "YYMMDD"}}, "",
        usage_error("--window does not go with --lenient, which reads two-digit years as the C functions do"), 2},
    {"name_needs_a_header", {.args = {"--csv", "-f", "born", "to-time", "YYMMDD"}}, "",
        usage_error("-f names a column (\"born\"): that needs --csv and --header"), 2},
    {"diff_takes_one_or_two_fields", {.args = {"-d", ",", "-f", "2-4", "diff", "YYMMDD"}}, "",
        usage_error("diff needs one field (holding both dates) or two fields, not -f with more"), 2},
    {"field_far_beyond", {.args = {"-f", "99999999999999999999999", "to-time", "YYMMDD"}, .input = "a\n"}, "a\n",
        "datepic: (standard input):1: \"a\": no field 18446744073709551614\n", 1,
        "datepic: 1 of 1 record failed: 1 no field 18446744073709551614\n"},
};

// A row prints as its name, in test names and in failures.
void PrintTo(const row& r, std::ostream* os) { *os << r.name; }

// The fixture holds no state; it ties the parameter type `row` to the test below.
class table : public testing::TestWithParam<row> { };

TEST_P(table, output_messages_and_status)
{
    // GetParam gives a reference to the parameter that GoogleTest keeps for the whole test, so the
    // row is not copied here.
    const row& r = GetParam();
    const result got = run(r.run);
    // These checks are EXPECT and not ASSERT, so a wrong output does not hide a wrong message or
    // status: a failing row reports all its differences at once.
    EXPECT_EQ(got.out, r.out);
    // The two parts are joined without anything between them. A non-empty `err` therefore has to
    // end with its own line feed, and the summary has to be the last thing the program writes.
    EXPECT_EQ(got.err, r.err + r.summary);
    EXPECT_EQ(got.status, r.status);
}

// The function at the end names each test after its row. Without it GoogleTest would number the
// tests by position, and a row put in the middle would rename all those behind it.
INSTANTIATE_TEST_SUITE_P(
    datepic, table, testing::ValuesIn(rows), [](const testing::TestParamInfo<row>& info) { return info.param.name; });

// Checks the shape of the help through the short option: where it goes, how long it is and that it
// names some options. The full text is compared in one place, the row for --help, so that a change
// of wording has one expectation to update.
TEST(help, h_is_help)
{
    const result got = run({.args = {"-h"}});
    EXPECT_EQ(got.status, 0);
    // The output itself is added to the failure, because a false starts_with would otherwise print
    // no more than the word false.
    EXPECT_TRUE(got.out.starts_with("datepic: convert date texts by date picture")) << got.out;
    EXPECT_NE(got.out.find("--invalid=MODE"), std::string::npos);
    EXPECT_NE(got.out.find("--lenient"), std::string::npos);
    // Help that was asked for is the program's output and leaves standard error empty, unlike the
    // short usage after a refused command line, which goes to standard error.
    EXPECT_EQ(got.err, "");
    // It fits a screen: at most 50 lines of at most 80 columns.
    size_t lines = 0;
    EXPECT_TRUE(got.out.ends_with('\n'));
    // The line count goes up in the loop's own step, once for each line. For the text "ab\ncd\n"
    // the position goes 0, 3, 6 and the loop ends with 2 lines.
    for (size_t at = 0; at < got.out.size(); ++lines) {
        // find gives npos when no line feed is left. Taking the smaller of that and the size ends
        // the last line at the end of the text, so the loop comes to an end even when the check
        // for a final line feed above has failed.
        const size_t end = std::min(got.out.find('\n', at), got.out.size());
        // Counts bytes without the line feed, which are the same as columns as long as the help is
        // plain ASCII. The line that is too long is printed with the failure.
        EXPECT_LE(end - at, 80u) << got.out.substr(at, end - at);
        at = end + 1;
    }
    // Checked after the loop, so a help text that has grown too long still has each of its lines
    // measured first.
    EXPECT_LE(lines, 50u);
}

// An RFC 4180 reader written for this test: records of fields, quotes
// removed and doubled quotes made one.
std::vector<std::vector<std::string>> read_csv(const std::string& text)
{
    // A small state machine over single characters: `quoted` says whether the current one stands
    // between quotes, where commas and line ends are data. It shares no code with the program, so
    // a mistake in the program's splitting is not made a second time when its output is read.
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Two quotes inside quotes are one quote of the value, and the second is skipped. This
            // has to be asked before the closing quote, which would otherwise end the quoted part
            // at the first of them. At the end of "say ""hi""" there are three quotes: a doubled
            // one and then the closing one, so the value is say "hi".
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                // Ends the quoted part but not the field; the comma or line end that follows does
                // that.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            // The quote itself is not stored, so a field has the same value with quotes and
            // without. Two texts that read alike here may still differ in their quoting.
            quoted = true;
        } else if (c == ',') {
            // An empty field is stored like any other, so a,,b gives three fields and the columns
            // behind it keep their places.
            record.push_back(field);
            field.clear();
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            // A CR is part of a line end when an LF follows it, and the index then passes over
            // that LF, which would otherwise end a second, empty record. A CR that stands alone is
            // kept as data.
            i += c == '\r' ? 1 : 0;
            record.push_back(field);
            records.push_back(record);
            record.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // A record is stored when its line end is met, so a text read here has to end with one. The
    // test below ends each of its records with CR LF, and the program keeps those endings.
    return records;
}

// A CSV export through --csv: read back by the reader above, every field is
// as it was but those of the converted column, which hold the dates in the
// new picture.
TEST(csv, round_trip_changes_only_the_converted_column)
{
    // The three bytes are the UTF-8 byte order mark that some programs put before a CSV export.
    // The program has to pass them on unchanged and still find the column by its name.
    std::string input = "\xef\xbb\xbf"
                        "id,born,note\r\n";
    // Filled beside the input, one date for each data record, so element n belongs to record n + 1
    // of the file; record 0 is the header.
    std::vector<std::string> expected_born;
    // Quoting, notes, months, days and years repeat after 2, 3, 12, 28 and 100 records, so 500
    // records bring them together in many combinations while the input is the same in each run of
    // the test.
    for (int k = 0; k < 500; ++k) {
        const int month = 1 + k % 12;
        // At most 28, a day that each month has, so all 500 records hold real dates and the test
        // can ask for status 0.
        const int day = 1 + k % 28;
        // Runs from 80 to 99, then from 0 to 79, and starts again: 500 records go through it five
        // times and meet the turn between 79 and 80 from both sides.
        const int year = (80 + k) % 100;
        char born[16];
        char iso[16];
        // Record 20 has month 1 + 20 % 12 = 9, day 21 and year 100 % 100 = 0: the input holds
        // 09/21/00 and the expected value is 2000-09-21.
        std::snprintf(born, sizeof born, "%02d/%02d/%02d", month, day, year);
        // The century is worked out here from the default window, 1980 to 2079, and not asked of
        // the library, so an error in the library's window cannot slip into the expected value.
        // Year 79 gives 2079 and year 80 gives 1980.
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year < 80 ? 2000 + year : 1900 + year, month, day);
        // Three kinds of field that must come through untouched: one with the delimiter inside
        // quotes, one with doubled quotes and a line feed inside quotes, and a bare one. A
        // splitter that took that line feed for the end of a record would be out of step from
        // there on.
        const std::string note = k % 3 == 0 ? "\"plain, with a comma\""
            : k % 3 == 1                    ? "\"say \"\"hi\"\"\nthere\""
                                            : "x";
        // Odd records have the date in quotes and even ones have it bare. With three kinds of note
        // this makes six combinations, each met 83 or 84 times.
        input += std::to_string(k) + "," + (k % 2 ? "\"" + std::string(born) + "\"" : std::string(born)) + "," + note +
            "\r\n";
        expected_born.emplace_back(iso);
    }
    const result got =
        run({.args = {"--csv", "--header", "-f", "born", "convert", "MM/DD/YY", "YYYY-MM-DD"}, .input = input});
    // An ASSERT, since a failed record would give status 1 and the messages shown with it say
    // which one. It also stops the test before the output is cut with substr(3), which throws when
    // the text is shorter than the mark, as after a run that gave nothing.
    ASSERT_EQ(got.status, 0) << got.err;
    // Both texts are read from behind the three bytes of the mark, which would otherwise become
    // part of the first column's name.
    const auto before = read_csv(input.substr(3));
    const auto after = read_csv(got.out.substr(3));
    ASSERT_EQ(got.out.substr(0, 3), "\xef\xbb\xbf");
    // Has to hold before the loop, which uses one index for both sides. The header and 500 records
    // make 501; the line feeds inside quoted notes must not add to that.
    ASSERT_EQ(before.size(), after.size());
    for (size_t r = 0; r < before.size(); ++r) {
        // The sizes are checked before fields 0 to 2 are used, as an index past the end of a
        // vector is undefined behaviour and would not fail cleanly.
        ASSERT_EQ(before[r].size(), 3u);
        ASSERT_EQ(after[r].size(), 3u);
        // Values are compared and not their quoting, since read_csv drops the quotes. That a
        // converted field keeps the quoting it had is checked by a row of the table,
        // csv_quoting_kept.
        EXPECT_EQ(after[r][0], before[r][0]);
        EXPECT_EQ(after[r][2], before[r][2]);
        // The header is record 0 and keeps its name, so the expected dates lie one place behind
        // the records: record 1 goes with element 0. The record's number is added because the same
        // expectation runs 501 times.
        EXPECT_EQ(after[r][1], r == 0 ? std::string("born") : expected_born[r - 1]) << "record " << r;
    }
}

// Whole lines that are one date text take a fast path of their own; with
// -f 1 the same lines go field by field. Both must give the same bytes,
// messages and status, for every pair of the five pictures, over every day
// of two-digit years and days around them that are no dates, mixed with
// lines the fast path must leave alone.
TEST(whole_lines, match_the_field_path)
{
    // These are the five pictures that --lenient reads as well. Each is converted to each, itself
    // included, and each pair is run in two ways, which makes 50 runs of the program.
    const char* const pictures[] = {"YY/MM/DD", "MM/DD/YY", "YYMMDD", "MMDDYY", "YYYYMMDD"};
    for (const char* from : pictures) {
        std::string input;
        // Counts the lines of one input and picks the odd ones out: its remainder by 7 chooses a
        // wrong separator and its remainder by 5 the tail. As 5 and 7 have no common factor, each
        // pairing of the two comes up within 35 lines.
        int k = 0;
        // 8 years, 14 months and 7 days make 784 lines. Months 0 and 13, days 0 and 32, and days
        // 29 to 31 in months without them are mixed with real dates. In a picture with YY just the
        // last two digits count, so 0 and 2000 give the same text, as do 1999 and 9999.
        for (int year : {1980, 1999, 2000, 2038, 2079, 0, 1, 9999})
            for (int month = 0; month <= 13; ++month)
                for (int day : {0, 1, 28, 29, 30, 31, 32}) {
                    // The picture itself is the starting text: its separators are already in
                    // place, and digits replace its letters. Positions are looked up in p, which
                    // stays unchanged, since text loses its letters as the digits go in.
                    const std::string p = from;
                    std::string text = p;
                    // Writes the last two decimal digits of the value over the first two letters
                    // of the token, so 7 gives 07 and 13 gives 13. The token has to be in the
                    // picture, because npos from find would index outside the text.
                    const auto put = [&text, &p](const char* field, int value) {
                        const size_t at = p.find(field);
                        text[at] = static_cast<char>('0' + value / 10 % 10);
                        text[at + 1] = static_cast<char>('0' + value % 10);
                    };
                    // Asked first, because a search for YY finds the front of YYYY too and would
                    // fill in half of the year.
                    if (p.find("YYYY") != std::string::npos) {
                        // The century goes in first: 1999 / 100 puts 19 on the first two letters.
                        put("YYYY", year / 100);
                        // The other two digits go to positions 2 and 3, which fits because the one
                        // picture here with YYYY has it at the front. 1999 gives 19 and then 99;
                        // the year 1 gives 00 and then 01.
                        text.replace(2, 2,
                            std::string{static_cast<char>('0' + year / 10 % 10), static_cast<char>('0' + year % 10)});
                    } else {
                        put("YY", year % 100);
                    }
                    put("MM", month);
                    put("DD", day);
                    // Now and then the same text with a wrong separator, a CR or
                    // a blank, which the fast path must not take.
                    const char* const tails[] = {"", "", "", "\r", " "};
                    if (k % 7 == 3 && p.find('/') != std::string::npos)
                        text[p.find('/')] = '-';
                    // Of five lines in a row, three end in a plain line feed, the fourth in CR LF,
                    // and the fifth has a blank before its line feed. The CR belongs to the line's
                    // ending and leaves the date readable; the blank is part of the text and makes
                    // it too long. k moves on here, once for each line.
                    input += text + tails[k++ % 5] + "\n";
                }
        // Lines of other shapes: an empty one, which passes as blank, a short one that starts with
        // a blank, and eight digits, which are as long as YYYYMMDD and as the pictures with
        // slashes but are a date in neither.
        input += "\n 1\n12345678\n";
        // The picture's own letters have the right length and the right separators but no digits,
        // so this line fails on its layout and has to come back without a line feed added.
        input += std::string(from);  // an unterminated last line
        for (const char* to : pictures) {
            // Without -f the line is taken whole; with -f 1 it is split at tabs and its first
            // field is worked on. No line here holds a tab, so field 1 is the whole line and the
            // two results have to agree.
            const result whole = run({.args = {"convert", from, to}, .input = input});
            const result fields = run({.args = {"-f", "1", "convert", from, to}, .input = input});
            // The two runs are compared with each other and not with a fixed text. This shows that
            // they agree; whether they are right is left to the table. The pictures are added
            // because the same line checks 25 pairs.
            EXPECT_EQ(whole.out, fields.out) << from << " to " << to;
            // The messages can be compared as they stand, since both ways number the lines alike
            // and quote the same text. More than 20 lines fail in each input, so the cap and the
            // closing count are compared along with them.
            EXPECT_EQ(whole.err, fields.err) << from << " to " << to;
            EXPECT_EQ(whole.status, fields.status) << from << " to " << to;
        }
    }
}

// The same for the compiled layouts of other pictures and windows: lines
// of every width M, D and names give, dates the window names, dates either
// side of a past window's turn, and lines the fast paths must leave alone.
TEST(whole_lines, match_the_field_path_for_any_layout_and_window)
{
    using namespace std::chrono;
    // Unlike the five pictures above, several of these give lines whose width changes from date to
    // date: M and D without leading zeros, names of months and weekdays, and a day number. A
    // reader that expects the width of the line before has to notice each change.
    const char* const pictures[] = {"M/D/YY", "DD-MON-YY", "YYYY-MM-DD", "D.M.YYYY", "YYDDD", "YYYY-MM-DD HH:MI",
        "MONTH D, YY", "DAY DD.MM.YY", "EXCEL"};
    // One window fixed by its first year and the two that follow --today. With 2026-12-25 as
    // today, 12/25/26 is that very day in both. The past window takes 12/26/26 back to 1926, and
    // the future one moves 12/24/26 on to 2126.
    const char* const windows[] = {"--window=1930", "--window=past", "--window=future"};
    // Every day near the turns of the windows (1926-12-25 and 2026-12-25
    // for --today), every 37th between.
    const auto near_a_turn = [](sys_days d) {
        // Near means before 1 February 1927 or from 1 November 2026 on; both turns lie well inside
        // these stretches, with days on either side of them.
        return d < sys_days(year(1927) / 2 / 1) || d >= sys_days(year(2026) / 11 / 1);
    };
    for (const char* from : pictures) {
        // The star takes the picture out of the result of parse with no check here, so a picture
        // added to the list has to be one that the library accepts.
        const datelib::date_picture p = *datelib::date_picture::parse(from);
        std::string input;
        int k = 0;
        // The step is chosen from the day just done. The first 123 days, up to 31 January 1927,
        // come one by one, and then each step is 37 days. The last long step starts on 31 October
        // 2026 at the latest and so ends by 7 December, from where single days lead up to and past
        // the turn on the 25th.
        for (sys_days d = sys_days(year(1926) / 10 / 1); d < sys_days(year(2027) / 3 / 1);
             d += days(near_a_turn(d) ? 1 : 37)) {
            // The library writes the text, so the lines suit each picture without a formatter in
            // the test. Both runs get the same input, so their comparison does not depend on this
            // text being right.
            const datelib::result<datelib::date_text> text = datelib::write_date(year_month_day(d), p, 1926);
            // A date that the picture cannot write gives no line, so inputs may differ in length
            // from picture to picture. k counts the lines written and not the days, which keeps
            // the pattern of spoiled lines even.
            if (!text)
                continue;
            std::string line(text->view());
            const char* const tails[] = {"", "", "", "\r", " "};
            // Spoils the middle byte and keeps the width: 2/23/99 has size 7, and position 3 turns
            // it into 2/2#/99.
            if (k % 7 == 3)
                line[line.size() / 2] = '#';
            // Without its first byte a line is one narrower and may still be a date: in M/D/YY,
            // 12/25/26 becomes 2/25/26. k has not moved since the test above, so a line can get
            // both changes, as the one with k = 38 does (38 % 7 = 3 and 38 % 11 = 5).
            if (k % 11 == 5)
                line = line.substr(1);
            input += line + tails[k++ % 5] + "\n";
        }
        // For EXCEL, 36214.0 is a whole day and reads as 1999-02-23, while 36214.5 has a time of
        // day that a plain date picture cannot take. Under the other pictures both are simply not
        // laid out as they should be.
        input += "\n 1\n12345678\n36214.5\n36214.0\n";  // and day numbers with a fraction
        input += std::string(from);                     // an unterminated last line
        // Three windows, six targets and two ways of running make up to 36 runs for each input.
        // The last target is the source picture itself, so reading and writing by the same picture
        // is covered for all nine.
        for (const char* window : windows)
            for (const char* to : {"YYYY-MM-DD", "YYYYMMDD", "DD-MON-YY", "M/D/YYYY", "Dy, DD MONTH YYYY", from}) {
                // A time of day cannot be written when the source has none. The program refuses
                // such a pair as a usage error, and two equal refusals would say nothing about the
                // two paths.
                if (datelib::date_picture::parse(to)->has_time() && !p.has_time())
                    continue;
                // With --today given, the years that two digits name do not depend on the day on
                // which the test is run, and they fit the stretches of single days chosen above.
                const std::vector<std::string> args = {window, "--today=2026-12-25", "convert", from, to};
                std::vector<std::string> by_fields = args;
                // The two command lines differ in -f 1 alone, so a difference in the results comes
                // from the path taken. It goes to the front, among the options and ahead of the
                // command.
                by_fields.insert(by_fields.begin(), {"-f", "1"});
                const result whole = run({.args = args, .input = input});
                const result fields = run({.args = by_fields, .input = input});
                // The failure names pictures and window, which is enough to find the pair among
                // all the runs; the input is built from fixed dates and comes out the same each
                // time.
                EXPECT_EQ(whole.out, fields.out) << from << " to " << to << " " << window;
                EXPECT_EQ(whole.err, fields.err) << from << " to " << to << " " << window;
                EXPECT_EQ(whole.status, fields.status) << from << " to " << to << " " << window;
            }
    }
}

// sniff takes a line of the last one's shape by its size: lines where that
// guess runs past a line feed, or over a CR the line's end drops, count as
// the field path counts them.
TEST(whole_lines, sniff_matches_the_field_path)
{
    // After 02/13/99, a line of 8 bytes, the next 8 bytes are 10/27, a line feed and 93, with a
    // line feed behind them: taken by size alone they would pass for one line. 10/27/93 with two
    // CRs keeps one of them and has 9 bytes; the next line also has 9 bytes before its line feed,
    // but its only CR belongs to the ending, which leaves 8.
    const std::string input = "10/27/93\n02/13/99\n"
                              "10/27\n93\n"               // a line feed within the guess
                              "10/27/93\r\r\n"            // a CR kept, then one of the same size dropped
                              "10/27/93\r\n11/27/93\r\n"  // CR LF lines
                              "10/27/93 \n 0/27/93\n10-27-93\n\n\t\n31/12/99\n"
                              "1 JAN 1999\n12 JAN 1999\n2 FEB 1999\n"
                              "10/27/93";  // an unterminated last line
    // Run twice, as --trim changes what a value is: "10/27/93 " is refused with its blank and read
    // without it. The first list spells out its type, which lets the second, a bare braced list,
    // be taken as the same type.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"sniff"}, {"--trim", "sniff"}}) {
        std::vector<std::string> by_fields = args;
        by_fields.insert(by_fields.begin(), {"-f", "1"});
        const result whole = run({.args = args, .input = input});
        const result fields = run({.args = by_fields, .input = input});
        // args[0] is sniff in the first round and --trim in the second, which tells the rounds
        // apart in a failure.
        EXPECT_EQ(whole.out, fields.out) << args[0];
        EXPECT_EQ(whole.err, fields.err) << args[0];
        EXPECT_EQ(whole.status, fields.status) << args[0];
        // Makes sure that the equal outputs hold a verdict on the column, and are not two empty
        // texts or two refusals that happen to agree.
        EXPECT_NE(whole.out.find("which reads"), std::string::npos) << whole.out;
    }
}
// Output that cannot be written ends the run at once, with the errno of
// the write that failed, and exit status 1.
TEST(output_failure, full_disk_ends_an_endless_input)
{
    // yes goes on for ever, so the pipeline ends only if the program stops by itself after a write
    // has failed. If it read on without regard to the failure, wait_bounded would kill the shell
    // after a minute. The redirection is on the last command, so just the program's output goes to
    // /dev/full.
    const result got = run({.args = {"yes 990223 | \"$DATEPIC\" to-time YYMMDD >/dev/full"}, .through_shell = true});
    // The shell gives the status of the last command in the pipeline, which is the program and not
    // yes.
    EXPECT_EQ(got.status, 1);
    // One message and nothing else: no count of records follows, and the failed write is told
    // once, however much output was still to come.
    EXPECT_EQ(got.err, "datepic: cannot write the output: No space left on device\n");
}

TEST(output_failure, help_and_version_to_a_full_disk)
{
    // These two options print their text and end without reading records, so they need a check of
    // their own that a failed write is noticed before the program exits with success.
    for (const char* option : {"--help", "--version"}) {
        const result got = run({.args = {option}, .out = out_to::dev_full});
        EXPECT_EQ(got.status, 1) << option;
        // The same message and status as for converted lines, so a script can treat a failed write
        // alike whatever the program was asked to print.
        EXPECT_EQ(got.err, "datepic: cannot write the output: No space left on device\n") << option;
    }
}

TEST(output_failure, closed_pipe_with_sigpipe_ignored)
{
    // The child starts with SIGPIPE ignored, and an ignored signal stays ignored across exec. The
    // write then returns EPIPE where the signal would have ended the program, and the program has
    // to report it itself.
    const result got = run({.args = {"to-time", "YYMMDD"}, .input = "990223\n", .out = out_to::closed_pipe});
    EXPECT_EQ(got.status, 1);
    // The text after the colon is what strerror gives for EPIPE, so the errno of the failed write
    // has to be kept until the message is made; a later call that changed it would show here.
    EXPECT_EQ(got.err, "datepic: cannot write the output: Broken pipe\n");
}

TEST(output_failure, closed_pipe_with_sigpipe_default)
{
    // Writing to a closed pipe kills a filter, as it kills cat and sed:
    // no message, status 128 + SIGPIPE.
    const result got =
        run({.args = {"yes 990223 | { \"$DATEPIC\" to-time YYMMDD; echo \"status $?\" >&2; } | head -n 1 "
                      ">/dev/null"},
            .through_shell = true});
    // head leaves after one line, and the program's next write finds no reader. The braces keep
    // the echo beside the program, so $? there is the program's status and not that of head: 128 +
    // 13 = 141. The status goes to standard error because standard output is the pipe under test.
    // That it stands alone shows that the program printed no message.
    EXPECT_EQ(got.err, "status " + std::to_string(128 + SIGPIPE) + "\n");
}

// --rejects: one RFC 4180 record per failed field, numbered by record
// (the header counted) and field, under --invalid=ignore too; a file that
// cannot be written stops the run before any input is read.
TEST(rejects, one_csv_record_per_failed_field)
{
    // The script makes the folder for the rejects file inside the work folder and prints the file
    // with cat after the program has ended. The output to compare is therefore the converted file
    // followed by the rejects. This has to happen within the script, because run removes the
    // folder before it returns.
    const result got = run({.args = {"mkdir -p out && \"$DATEPIC\" --csv --header -f 2,3 --rejects=out/r.csv "
                                     "--invalid=ignore convert MM/DD/YY YYYY-MM-DD in.csv; cat out/r.csv"},
        .files = {{"in.csv", "id,d,e\n1,02/23/99,02/30/99\n2,\"x\"\"y\",\"a,b\"\n3,12/31/99,\n"}},
        .through_shell = true});
    // The status is that of cat, the last command of the script, so 0 says that the rejects file
    // was there to be read.
    EXPECT_EQ(got.status, 0) << got.err;
    // Records are counted with the header as 1, so the first data record is 2, and its bad date
    // stands in field 3. A text is quoted again as CSV needs it: one holds a quote, the other a
    // comma. The empty field in the last record is a missing value and not a failure, so it has no
    // record among the rejects.
    EXPECT_EQ(got.out,
        "id,d,e\n1,1999-02-23,02/30/99\n2,\"x\"\"y\",\"a,b\"\n3,1999-12-31,\n"
        "file,record,field,text,reason\n"
        "in.csv,2,3,02/30/99,not a calendar date\n"
        "in.csv,3,2,\"x\"\"y\",not laid out as MM/DD/YY\n"
        "in.csv,3,3,\"a,b\",not laid out as MM/DD/YY\n");
    // A run without a failure still leaves a file with the header line, so a program that reads
    // the rejects finds its columns and no records, and not a missing file.
    const result none = run({.args = {"\"$DATEPIC\" --rejects=r.csv convert MM/DD/YY YYYY-MM-DD in.txt; cat r.csv"},
        .files = {{"in.txt", "02/23/99\n"}},
        .through_shell = true});
    EXPECT_EQ(none.out, "1999-02-23\nfile,record,field,text,reason\n");
    // The folder does not exist and the program does not make it. The input holds a good date, so
    // an output that is not empty would show that lines were converted before the file was opened.
    const result refused =
        run({.args = {"--rejects=no/such/folder/r.csv", "convert", "MM/DD/YY", "YYYY-MM-DD"}, .input = "02/23/99\n"});
    // Status 1 and not 2: the command line is in order, and what failed is the opening of a file.
    // No short usage follows the message either.
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "datepic: \"no/such/folder/r.csv\": No such file or directory\n");
}

// Each line's output arrives while the input is still open: on a terminal
// by default, and with --line-buffered on a pipe.
class line_by_line : public testing::Test {
protected:
    // Starts datepic with its input from a pipe and its output to `out_fd`,
    // writes one line and waits up to a minute for `expected` on `read_fd`,
    // with the input still open.
    static std::string first_line(const std::vector<std::string>& args, int out_fd, int read_fd, size_t expected)
    {
        // The input pipe is made here, while both ends for the output come from the caller. This
        // function closes out_fd and read_fd as well, so the caller must not use them afterwards.
        int in[2];
        if (::pipe(in) != 0)
            return "";
        // Separate from run, which sends the whole input and closes it: here the input has to stay
        // open while the output is awaited. Standard error is left as it is, so a message of the
        // program appears among the test's own.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(SIGPIPE, SIG_DFL);
            ::dup2(in[0], 0);
            ::dup2(out_fd, 1);
            ::close(in[0]);
            ::close(in[1]);
            ::unsetenv("TZ");
            // As in run, the program's path goes in front as argv[0]. Nothing changes the folder
            // here, and no file is read.
            std::vector<std::string> all = args;
            all.insert(all.begin(), DATEPIC);
            exec(std::move(all));
        }
        ::close(in[0]);
        ::close(out_fd);
        // Seven bytes, six digits and the line feed. The parent has closed its copy of out_fd by
        // now, so an early end of the program shows as the end of the output and not as a long
        // wait.
        EXPECT_EQ(::write(in[1], "990223\n", 7), 7);
        std::string got;
        pollfd p{read_fd, POLLIN, 0};
        // Goes on until the expected number of bytes is there. poll gives 0 after a minute without
        // output and -1 on an error, and both end the loop with what has come so far. in[1] is
        // closed only after the loop, so what arrived here was not set free by the end of the
        // input.
        while (got.size() < expected && ::poll(&p, 1, 60000) == 1) {
            char buffer[256];
            // One read may bring part of the line, which is why the size is checked again before
            // each poll. A result of 0 or less means that the program has closed its output: on a
            // pipe read gives 0, on the master side of a terminal Linux gives an error.
            const ssize_t n = ::read(read_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, static_cast<size_t>(n));
        }
        ::close(in[1]);
        // The input has just been closed, so the program comes to its end and is waited for, or
        // killed if it does not end. Its status is not looked at, as the test is about when the
        // line arrived.
        wait_bounded(pid);
        ::close(read_fd);
        return got;
    }
};

// No option asks for it here: writing line by line has to follow from the output being a terminal.
// If the program held the line in its buffer, first_line would come back empty after a minute.
TEST_F(line_by_line, on_a_terminal)
{
    // Of the pair, the slave is the terminal that the program writes to, and the master is the end
    // where the test reads what the terminal shows. 11 bytes are awaited: nine digits, CR and LF.
    int master = -1;
    int slave = -1;
    // Some environments, such as a restricted container, offer no pseudo-terminals. The test is
    // then skipped with the reason, and not counted as a failure of the program.
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        GTEST_SKIP() << "no pseudo-terminal can be opened here (" << std::strerror(errno) << ")";
    // The terminal turns LF into CR LF on output.
    EXPECT_EQ(first_line({"to-time", "YYMMDD"}, slave, master, 11), "919746000\r\n");
}

TEST_F(line_by_line, on_a_pipe_with_line_buffered)
{
    // On a pipe the program may hold output back in its buffer, so it is the option that has to
    // bring the line out. Both ends are handed to first_line, which closes them.
    int out[2];
    // An ASSERT, because with no pipe the two numbers would be uninitialised, and first_line would
    // use and close whatever they happened to name.
    ASSERT_EQ(::pipe(out), 0);
    // 10 bytes are awaited, one fewer than on the terminal, as a pipe leaves the line feed as it
    // is: nine digits and LF.
    EXPECT_EQ(first_line({"--line-buffered", "to-time", "YYMMDD"}, out[1], out[0], 10), "919746000\n");
}

}  // namespace
