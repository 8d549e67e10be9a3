// The daylight-saving window of any moment, its year found by estimate.
#include "dst_rule.h"

namespace datelib {

bool in_dst_window(int64_t s) noexcept
{
    // The year of s, estimated with the mean Gregorian year: the estimate is
    // off only within a few days of a new year, where no window lies, so the
    // window of the estimated year holds s exactly when s is in daylight
    // saving.
    constexpr int64_t mean_year = 31556952;  // 365.2425 days
    const int64_t year = 1970 + civil::floor_div(s, mean_year);
    const dst_window w = dst_window_of(year);
    return s >= w.begin && s < w.end;
}

}  // namespace datelib
