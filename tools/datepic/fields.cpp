/*
 * Turns the text of a field list into ranges of field numbers and answers which fields it covers.
 * Parsing keeps numbers as closed or open ranges and names as text; resolving builds a second list
 * in which each name has become the number of its column. Whatever builds a list ends with
 * index(), which derives two sorted sets from the ranges: one for membership, one for the fields a
 * record must have. The lookups search only these sets, so a range added later counts for nothing
 * until index() runs again.
 */
#include "fields.h"

#include <algorithm>
#include <iterator>

#include "number.h"

namespace datepic {

namespace {

// A field number from 1; beyond 64 bits it names a field no line has.
std::optional<size_t> field_number(std::string_view text)
{
    if (text.empty() || text[0] == '+' || text[0] == '-')
        return std::nullopt;
    const number<uint64_t> n = parse_number<uint64_t>(text);
    // One below SIZE_MAX, because a range whose last is SIZE_MAX counts as open: a huge number
    // must stay a closed range, so that its field is still required.
    if (n.status == number_status::too_large)
        return SIZE_MAX - 1;
    if (n.status != number_status::ok || n.value == 0)
        return std::nullopt;
    return static_cast<size_t>(std::min<uint64_t>(n.value, SIZE_MAX - 1));
}

bool all_digits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<field_list> field_list::parse(std::string_view text)
{
    field_list list;
    size_t at = 0;
    for (;;) {
        const size_t comma = text.find(',', at);
        const std::string_view item = text.substr(at, comma == std::string_view::npos ? comma : comma - at);
        const size_t dash = item.find('-');
        const std::string_view left = item.substr(0, dash);
        const std::string_view right = dash == std::string_view::npos ? std::string_view() : item.substr(dash + 1);
        // "3", "3-5", "3-" and "-5" are numeric; "-", "a-b" and "1-2-3" (whose right side is
        // "2-3") are not, and become names.
        const bool numeric = dash == std::string_view::npos ? all_digits(item)
                                                            : (left.empty() || all_digits(left)) &&
                (right.empty() || all_digits(right)) && !(left.empty() && right.empty());
        // Catches an empty text, "1,,2" and a trailing comma: after "1," the next item starts at
        // the text's end and is empty.
        if (item.empty())
            return std::nullopt;
        if (!numeric) {
            list.names_.emplace_back(item);
        } else if (dash == std::string_view::npos) {
            const std::optional<size_t> n = field_number(item);
            if (!n)
                return std::nullopt;
            list.ranges_.push_back({*n, *n});
        } else {
            const std::optional<size_t> first = left.empty() ? std::optional<size_t>(1) : field_number(left);
            const std::optional<size_t> last = right.empty() ? std::optional<size_t>(SIZE_MAX) : field_number(right);
            // "5-3" and "0-4" fail here, while "3-3" is a range of one field.
            if (!first || !last || *last < *first)
                return std::nullopt;
            list.ranges_.push_back({*first, *last});
        }
        if (comma == std::string_view::npos) {
            list.index();
            return list;
        }
        at = comma + 1;
    }
}

field_list field_list::single(size_t n)
{
    field_list list;
    list.ranges_.push_back({n, n});
    list.index();
    return list;
}

std::optional<field_list> field_list::resolve(const std::vector<size_t>& columns, std::string& missing) const
{
    field_list list;
    list.ranges_ = ranges_;
    for (size_t k = 0; k < names_.size(); ++k) {
        // A column vector shorter than the names counts as 0 for the rest, so those names are
        // missing too.
        const size_t n = k < columns.size() ? columns[k] : 0;
        if (n == 0) {
            missing = names_[k];
            return std::nullopt;
        }
        list.ranges_.push_back({n, n});
    }
    list.index();
    return list;
}

namespace {

// The union of some ranges, as disjoint ranges in order, none adjacent to
// the next.
std::vector<field_list::range> merged(std::vector<field_list::range> ranges)
{
    std::sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<field_list::range> out;
    for (const field_list::range& r : ranges) {
        // SIZE_MAX is tested first, since adding 1 to it would wrap to 0. 1-3 and 4-6 join as 1-6,
        // but 1-3 and 5-6 stay apart.
        if (!out.empty() && (out.back().last == SIZE_MAX || r.first <= out.back().last + 1))
            out.back().last = std::max(out.back().last, r.last);
        else
            out.push_back(r);
    }
    return out;
}

// The first of disjoint ranges in order whose last field is at least n.
const field_list::range* first_ending_at_or_after(const std::vector<field_list::range>& ranges, size_t n)
{
    // Disjoint ranges in order also have rising last fields, which the binary search relies on.
    // With 2-4 and 8-9, n = 5 gives 8-9.
    const auto found = std::lower_bound(
        ranges.begin(), ranges.end(), n, [](const field_list::range& r, size_t k) { return r.last < k; });
    return found == ranges.end() ? nullptr : &*found;
}

}  // namespace

void field_list::index()
{
    listed_ = merged(ranges_);
    std::vector<range> finite;
    // Filtered from the ranges as listed, not from the merged ones: in "2,1-" the open range would
    // swallow field 2, which is still required.
    std::copy_if(
        ranges_.begin(), ranges_.end(), std::back_inserter(finite), [](const range& r) { return r.last != SIZE_MAX; });
    required_ = merged(std::move(finite));
}

bool field_list::contains(size_t n) const
{
    const range* r = first_ending_at_or_after(listed_, n);
    return r != nullptr && r->first <= n;
}

size_t field_list::first_required_from(size_t n) const
{
    const range* r = first_ending_at_or_after(required_, n);
    // For 2-5, n = 1 gives 2 and n = 3 gives 3.
    return r == nullptr ? SIZE_MAX : std::max(r->first, n);
}

namespace {

// The fields of a list without open ranges, counted up to 3; 3 also for an
// open range.
size_t count_to_three(const std::vector<field_list::range>& ranges, const std::vector<std::string>& names)
{
    std::vector<size_t> numbers;
    for (const field_list::range& r : ranges) {
        // Leaving early on a wide range also bounds the loop below, and without open ranges n
        // cannot wrap past SIZE_MAX.
        if (r.last == SIZE_MAX || r.last - r.first > 2)
            return 3;
        for (size_t n = r.first; n <= r.last; ++n)
            if (std::find(numbers.begin(), numbers.end(), n) == numbers.end())
                numbers.push_back(n);
    }
    std::vector<std::string> distinct;
    for (const std::string& name : names)
        if (std::find(distinct.begin(), distinct.end(), name) == distinct.end())
            distinct.push_back(name);
    // Repeats count once: "1-2,2" gives 2. Names are compared as text, so a name and a number
    // count as two.
    return std::min<size_t>(3, numbers.size() + distinct.size());
}

}  // namespace

bool field_list::is_pair() const { return count_to_three(ranges_, names_) == 2; }

bool field_list::at_most_two() const { return count_to_three(ranges_, names_) <= 2; }

bool field_list::at_most_one() const { return count_to_three(ranges_, names_) <= 1; }

}  // namespace datepic
