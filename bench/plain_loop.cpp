// plain-loop: the floor for datepic's whole process. It converts lines of
// MM/DD/YY (years 80-99 as 19YY, 00-79 as 20YY) to YYYYMMDD with the least
// a correct program can do: read the file in large blocks, parse and check
// each line (digits, slashes, month, day within its month), format it, and
// write large blocks. A line that is no such date passes unchanged; nothing
// is said about it. No options, no fields, no messages.
//
//   plain-loop FILE
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool is_leap(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int days_in_month(int y, int m)
{
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : lengths[m - 1];
}

// One line of 8 bytes to 8 bytes; false when it is no date.
bool convert(const char* s, char* out)
{
    for (const int k : {0, 1, 3, 4, 6, 7})
        if (s[k] < '0' || s[k] > '9')
            return false;
    if (s[2] != '/' || s[5] != '/')
        return false;
    const int month = (s[0] - '0') * 10 + (s[1] - '0');
    const int day = (s[3] - '0') * 10 + (s[4] - '0');
    const int yy = (s[6] - '0') * 10 + (s[7] - '0');
    const int year = yy < 80 ? 2000 + yy : 1900 + yy;
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
        return false;
    std::memcpy(out, year < 2000 ? "19" : "20", 2);
    std::memcpy(out + 2, s + 6, 2);
    std::memcpy(out + 4, s, 2);
    std::memcpy(out + 6, s + 3, 2);
    return true;
}

bool write_all(const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(1, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: plain-loop FILE\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    // Lines are converted where they stand in the input block, into an
    // output block; a line cut by the end of a block moves to the start of
    // the next.
    constexpr size_t block = 1 << 20;
    std::vector<char> in(2 * block);
    std::vector<char> out(2 * block + 1);
    size_t kept = 0;  // bytes of a cut line at the start of in
    for (;;) {
        const ssize_t n = ::read(fd, in.data() + kept, block);
        if (n < 0)
            return 1;
        const char* p = in.data();
        const char* const end = p + kept + static_cast<size_t>(n);
        char* o = out.data();
        while (p < end) {
            if (end - p > 8 && p[8] == '\n' && convert(p, o)) {
                o[8] = '\n';
                o += 9;
                p += 9;
                continue;
            }
            const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
            if (lf == nullptr && n > 0)
                break;  // cut: the rest comes with the next block
            const char* const stop = lf != nullptr ? static_cast<const char*>(lf) + 1 : end;
            std::memcpy(o, p, static_cast<size_t>(stop - p));
            o += stop - p;
            p = stop;
        }
        if (!write_all(out.data(), static_cast<size_t>(o - out.data())))
            return 1;
        kept = static_cast<size_t>(end - p);
        if (n == 0)
            return 0;
        if (kept > block)
            return 1;  // a line longer than a block: not this program's input
        std::memmove(in.data(), p, kept);
    }
}
