// Zone files through cctz: the name checked, the file found, then its
// changes over the span of time values walked once into a table.
#include "zone_file.h"

#include <cctz/time_zone.h>
#include <cctz/zone_info_source.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "posix_tz.h"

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

// What a TZif file holds, as far as its reading here needs.
struct tzif_layout {
    uint64_t transitions = 0;  // of its last block
    std::string_view footer;   // version 2 and later: a POSIX rule string, or empty
};

// The layout of the TZif data in `file` (a footer, of version 2 and later,
// is a POSIX rule string between two LFs after the second block), when the
// counts of each header describe data the file holds; nothing otherwise. The one check made before cctz reads the
// bytes, so that a damaged file cannot make it allocate what the file does not hold.
//   header = "TZif" version reserved[15] isutcnt isstdcnt leapcnt timecnt typecnt charcnt
// The data after a header has timecnt times (4 bytes, 8 after the second
// header of version 2 and later) and type indices, typecnt records of 6
// bytes, charcnt bytes of names, leapcnt pairs, isstdcnt and isutcnt flags.
std::optional<tzif_layout> layout_of(const std::vector<unsigned char>& file) noexcept
{
    tzif_layout layout;
    size_t at = 0;
    for (int block = 0; block < 2; ++block) {
        constexpr size_t header = 44;
        if (file.size() - at < header || file[at] != 'T' || file[at + 1] != 'Z' || file[at + 2] != 'i' ||
            file[at + 3] != 'f')
            return std::nullopt;
        const unsigned char version = file[at + 4];
        uint64_t count[6];
        for (size_t k = 0; k < 6; ++k)
            count[k] = big_endian(&file[at + 20 + 4 * k]);  // each [0, 2^32)
        const uint64_t time_size = block == 0 ? 4 : 8;
        const uint64_t data = count[3] * (time_size + 1) + count[4] * 6 + count[5] + count[2] * (time_size + 4) +
            count[1] + count[0];  // below 2^37
        if (data > file.size() - at - header)
            return std::nullopt;
        at += header + static_cast<size_t>(data);
        layout.transitions = count[3];
        if (version < '2')
            return layout;
    }
    //   footer = LF [ posix-tz ] LF
    const auto* text = reinterpret_cast<const char*>(file.data());
    if (at >= file.size() || text[at] != '\n')
        return std::nullopt;
    const auto* const end = static_cast<const char*>(std::memchr(text + at + 1, '\n', file.size() - at - 1));
    if (end == nullptr)
        return std::nullopt;
    layout.footer = std::string_view(text + at + 1, static_cast<size_t>(end - (text + at + 1)));
    return layout;
}

// cctz reads a zone through a source a program may supply: here, the bytes
// read and checked above, so that what is checked is what cctz reads (a
// file replaced between the two would otherwise be read unchecked).
class bytes_source : public cctz::ZoneInfoSource {
public:
    explicit bytes_source(std::vector<unsigned char> bytes)
        : bytes_(std::move(bytes))
    {
    }
    size_t Read(void* ptr, size_t size) override
    {
        const size_t n = std::min(size, bytes_.size() - at_);
        std::memcpy(ptr, bytes_.data() + at_, n);
        at_ += n;
        return n;
    }
    int Skip(size_t offset) override
    {
        if (offset > bytes_.size() - at_)
            return -1;
        at_ += offset;
        return 0;
    }

private:
    std::vector<unsigned char> bytes_;
    size_t at_ = 0;
};

// The bytes the load at hand on this thread hands cctz, and their name.
thread_local const std::vector<unsigned char>* handed_bytes = nullptr;
thread_local std::string_view handed_name;

std::unique_ptr<cctz::ZoneInfoSource> handed_source(
    const std::string& name, const std::function<std::unique_ptr<cctz::ZoneInfoSource>(const std::string&)>& fallback)
{
    if (handed_bytes != nullptr && name == handed_name)
        return std::make_unique<bytes_source>(*handed_bytes);
    return fallback(name);  // a load of anyone else's in the process
}

// cctz's zone of `name`, from `bytes`: cctz keeps it for the rest of the
// process under that name (a name loaded before is not read again). The
// source factory is cctz's, one for the process, so it is set to this
// library's own before every load: another copy of the library in the
// process (a Python module beside an SQLite extension) may have set it to
// its own, and may since have been unloaded.
bool load_from_bytes(std::string_view name, const std::vector<unsigned char>& bytes, cctz::time_zone& zone)
{
    static std::mutex loading;
    const std::lock_guard<std::mutex> held(loading);
    cctz_extension::zone_info_source_factory = &handed_source;
    handed_bytes = &bytes;
    handed_name = name;
    const bool loaded = cctz::load_time_zone(std::string(name), &zone);
    handed_bytes = nullptr;
    return loaded;
}

// The bytes of the regular file at `path`, read once from one descriptor
// (at most largest_zone_file); nothing for a file that is larger, is not a
// regular file when opened, or cannot be read. O_NONBLOCK: a FIFO put in its
// place cannot make the open wait.
std::optional<std::vector<unsigned char>> bytes_of(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::vector<unsigned char>> bytes;
    struct stat st { };
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= largest_zone_file) {
        // Room for the size fstat gave and a byte, so that the end is seen;
        // a file that grows meanwhile is read on, up to the largest.
        constexpr auto most = static_cast<size_t>(largest_zone_file);
        bytes.emplace(static_cast<size_t>(st.st_size) + 1);
        size_t size = 0;
        for (;;) {
            const ssize_t n = ::read(fd, bytes->data() + size, bytes->size() - size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n < 0)
                    bytes.reset();
                break;
            }
            size += static_cast<size_t>(n);
            if (size == bytes->size()) {
                if (size > most) {  // larger than any zone file
                    bytes.reset();
                    break;
                }
                bytes->resize(std::min(2 * size, most + 1));
            }
        }
        if (bytes)
            bytes->resize(size);
    }
    ::close(fd);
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
    const std::optional<std::vector<unsigned char>> bytes = bytes_of(path);
    // The footer is judged by the POSIX reader before cctz sees it: cctz
    // would take one it cannot parse, and write it raw to standard error.
    const std::optional<tzif_layout> layout = bytes ? layout_of(*bytes) : std::nullopt;
    const posix_reading footer = layout ? read_posix_tz(layout->footer) : posix_reading{};
    if (!layout || (!layout->footer.empty() && !footer.problem.empty())) {
        r.problem = "the zone file " + path + " is damaged or not a zone file";
        return r;
    }
    // A file of no changes but its footer's is the zone of its footer,
    // which cctz cannot extend from no change (it would drop the rule).
    if (layout->transitions == 0 && !layout->footer.empty()) {
        r.rules = rules_of(footer.tz);
        return r;
    }
    cctz::time_zone zone;
    if (!load_from_bytes(name, *bytes, zone)) {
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
    seconds_point at = point(zone_rules::needed_from.time_since_epoch().count());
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
        changes.push_back({std::chrono::sys_seconds(std::chrono::seconds(t)), now = offset});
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
