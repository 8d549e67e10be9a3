// Field lists: contains and first_required_from, which search the list's
// ranges merged once, and the cursor that steps through them, against a
// plain walk over the ranges as listed, on random lists of numbers, ranges
// and open ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fields.h"

namespace {

struct item {
    size_t first;
    size_t last;  // SIZE_MAX: open
};

TEST(FieldList, SearchesAgreeWithAWalkOverTheList)
{
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::vector<item> items;
        std::string text;
        const int count = 1 + static_cast<int>(random() % 6);
        for (int k = 0; k < count; ++k) {
            const size_t first = 1 + random() % 30;
            const int kind = static_cast<int>(random() % 4);  // number, range, open range, "-M"
            item i{first, first};
            std::string t = std::to_string(first);
            if (kind == 1) {
                i.last = first + random() % 5;
                t += "-" + std::to_string(i.last);
            } else if (kind == 2) {
                i.last = SIZE_MAX;
                t += "-";
            } else if (kind == 3) {
                i = {1, first};
                t = "-" + std::to_string(first);
            }
            items.push_back(i);
            text += (text.empty() ? "" : ",") + t;
        }
        const datepic::field_list list = *datepic::field_list::parse(text);
        datepic::field_cursor cursor;
        cursor.restart(list);
        for (size_t n = 1; n <= 45; ++n) {
            const bool listed =
                std::any_of(items.begin(), items.end(), [n](const item& i) { return n >= i.first && n <= i.last; });
            size_t required = SIZE_MAX;
            for (const item& i : items)
                if (i.last != SIZE_MAX && i.last >= n)
                    required = std::min(required, std::max(i.first, n));
            ASSERT_EQ(list.contains(n), listed) << text << " " << n;
            ASSERT_EQ(cursor.contains(n), listed) << text << " " << n;
            ASSERT_EQ(list.first_required_from(n), required) << text << " " << n;
        }
    }
}

}  // namespace
