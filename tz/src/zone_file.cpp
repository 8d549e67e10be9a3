// Zone files through cctz: the name checked, the file found, then its
// changes over the span of time values walked once into a table.
#include "zone_file.h"

#include <cctz/time_zone.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

namespace datelib::tz {

namespace {

bool is_name_char(char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
        c == '+' || c == '-';
}

// A zone file is far smaller (the largest of tzdata has some 4 KB).
constexpr off_t largest_zone_file = off_t{1} << 20;

uint32_t big_endian(const unsigned char* p) noexcept
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Whether the counts of each TZif header at the start of `file` describe
// data the file holds: the one check made before cctz reads it, so that a
// damaged file cannot make it allocate what the file does not hold.
//   header = "TZif" version reserved[15] isutcnt isstdcnt leapcnt timecnt typecnt charcnt
// The data after a header has timecnt times (4 bytes, 8 after the second
// header of version 2 and later) and type indices, typecnt records of 6
// bytes, charcnt bytes of names, leapcnt pairs, isstdcnt and isutcnt flags.
bool counts_fit(const std::vector<unsigned char>& file) noexcept
{
    size_t at = 0;
    for (int block = 0; block < 2; ++block) {
        constexpr size_t header = 44;
        if (file.size() - at < header || file[at] != 'T' || file[at + 1] != 'Z' || file[at + 2] != 'i' ||
            file[at + 3] != 'f')
            return false;
        const unsigned char version = file[at + 4];
        uint64_t count[6];
        for (size_t k = 0; k < 6; ++k)
            count[k] = big_endian(&file[at + 20 + 4 * k]);  // each [0, 2^32)
        const uint64_t time_size = block == 0 ? 4 : 8;
        const uint64_t data = count[3] * (time_size + 1) + count[4] * 6 + count[5] + count[2] * (time_size + 4) +
            count[1] + count[0];  // below 2^37
        if (data > file.size() - at - header)
            return false;
        at += header + static_cast<size_t>(data);
        if (version < '2')
            return true;
    }
    return true;
}

// The `size` bytes of the file at `path` (at most largest_zone_file);
// nothing for a file that is larger or cannot be read whole.
std::optional<std::vector<unsigned char>> bytes_of(const std::string& path, off_t size)
{
    if (size > largest_zone_file)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

}  // namespace

bool is_zone_name(std::string_view name) noexcept
{
    if (name.empty() || name.size() > 255)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        for (const char c : part)
            if (!is_name_char(c))
                return false;
        start = end + 1;
    }
    return true;
}

file_reading read_zone_file(std::string_view name, const std::string& directory)
{
    file_reading r;
    if (!is_zone_name(name)) {
        r.problem = "no zone name (letters, digits, '.', '_', '+', '-' between '/', no '..')";
        return r;
    }
    // cctz keeps every name it was asked for, found or not, for the rest of
    // the process: only a name with a file reaches it.
    const std::string path = directory + "/" + std::string(name);
    struct stat st { };
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        r.problem = "no zone file of that name in " + directory;
        return r;
    }
    const std::optional<std::vector<unsigned char>> bytes = bytes_of(path, st.st_size);
    if (!bytes || !counts_fit(*bytes)) {
        r.problem = "the zone file " + path + " is damaged or not a zone file";
        return r;
    }
    cctz::time_zone zone;
    if (!cctz::load_time_zone(std::string(name), &zone)) {
        // cctz takes no zone that counts leap seconds (right/...): its
        // clock is not that of time values, which leave them out.
        const bool leap_seconds = big_endian(&(*bytes)[28]) != 0;
        r.problem = "the zone file " + path +
            (leap_seconds ? " counts leap seconds, which time values leave out" : " is damaged or not a zone file");
        return r;
    }
    using seconds_point = cctz::time_point<cctz::seconds>;
    const auto point = [](int64_t t) { return seconds_point(cctz::seconds(t)); };
    // Changes up to a day past the last time value, from the index's start.
    const int64_t last = int64_t{INT32_MAX} + int64_t{2} * 86400;
    seconds_point at = point(zone_rules::first_indexed);
    const int32_t initial = zone.lookup(at).offset;
    int32_t now = initial;
    std::vector<zone_change> changes;
    cctz::time_zone::civil_transition step;
    while (zone.next_transition(at, &step)) {
        const seconds_point next = zone.lookup(step.to).trans;
        const int64_t t = next.time_since_epoch().count();
        if (next <= at || t > last)
            break;
        at = next;
        const int32_t offset = zone.lookup(next).offset;
        if (offset == now)
            continue;  // a change of name or of daylight saving alone
        if (changes.size() == zone_rules::most_changes) {
            r.problem =
                "the zone changes more often than " + std::to_string(zone_rules::most_changes) + " times up to 2038";
            return r;
        }
        changes.push_back({t, now = offset});
    }
    const result<zone_rules> made = zone_rules::make(initial, changes);
    if (!made) {
        r.problem = "the zone file " + path + " has an offset wider than 26 hours";
        return r;
    }
    r.rules = *made;
    return r;
}

}  // namespace datelib::tz
