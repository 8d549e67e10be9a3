// Zone names: their grammar, and the rules of the zone file a name names,
// read by cctz.
#pragma once

#include <datelib/datelib.hpp>

#include <string>
#include <string_view>

namespace datelib::tz {

// Whether `name` may name a zone file under the zone directory:
//   name      = component { "/" component }      at most 255 bytes
//   component = char { char }, not "." or ".."   char: alnum, ".", "_", "+" or "-"
// so that no name reaches outside the directory (no absolute path, no
// "..") or names anything but a file's path.
bool is_zone_name(std::string_view name) noexcept;

struct file_reading {
    zone_rules rules;
    std::string problem;  // empty when read
};

// The rules of zone file `name` under `directory` (zone_directory()'s),
// from 2^25 seconds before 1970 to past 2038. Fails, saying why, for a name
// that is_zone_name refuses, no such file, a file cctz cannot read (damaged
// or no zone file) and a zone of more changes than zone_rules holds.
file_reading read_zone_file(std::string_view name, const std::string& directory);

}  // namespace datelib::tz
