// The fields -f names, as cut takes them: a list of numbers and ranges
// from 1, and (with --csv --header) names of columns.
//
//   list  = item { "," item }
//   item  = N | N "-" M | N "-" | "-" M | NAME
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datepic {

class field_list {
public:
    struct range {
        size_t first;
        size_t last;  // SIZE_MAX: open
    };

    // The list `text` gives; nothing when an item is malformed (a number
    // of 0, a range backwards, an empty item). An item that is not of
    // numbers is a name.
    static std::optional<field_list> parse(std::string_view text);
    static field_list single(size_t n);

    [[nodiscard]] bool empty() const { return ranges_.empty() && names_.empty(); }
    [[nodiscard]] const std::vector<std::string>& names() const { return names_; }

    // The same list with each name as the number of its column:
    // columns[k] is that of names()[k], 0 when the header has none; the
    // first name not there when one is missing.
    std::optional<field_list> resolve(const std::vector<size_t>& columns, std::string& missing) const;

    // Each a binary search, whatever the length of the list.
    [[nodiscard]] bool contains(size_t n) const;
    // The fields listed, as disjoint ranges in order.
    [[nodiscard]] const std::vector<range>& listed() const { return listed_; }
    // The fields a record must have: listed ones, not in an open range.
    // Their count, and the first one at or after n; SIZE_MAX when none.
    [[nodiscard]] size_t first_required_from(size_t n) const;
    // Exactly two fields, named or numbered, and no open range.
    [[nodiscard]] bool is_pair() const;
    // At most two fields (one), and no open range.
    [[nodiscard]] bool at_most_two() const;
    [[nodiscard]] bool at_most_one() const;

private:
    void index();
    friend class field_cursor;

    std::vector<range> ranges_;  // as listed
    std::vector<std::string> names_;
    std::vector<range> listed_;    // the fields listed, as disjoint ranges in order
    std::vector<range> required_;  // the same of the ranges that are not open
};

// Whether fields n, n + 1, ... of a record are listed, asked in order from
// the first: a step through the list's ranges as n passes them, so a
// record costs its fields and the ranges before them, whatever the list.
class field_cursor {
public:
    void restart(const field_list& list) noexcept
    {
        ranges_ = &list.listed_;
        at_ = 0;
    }
    bool contains(size_t n) noexcept  // n at least the n asked before
    {
        const std::vector<field_list::range>& r = *ranges_;
        while (at_ < r.size() && r[at_].last < n)
            ++at_;
        return at_ < r.size() && r[at_].first <= n;
    }

private:
    const std::vector<field_list::range>* ranges_ = nullptr;
    size_t at_ = 0;
};

}  // namespace datepic
