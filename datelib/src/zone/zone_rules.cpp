// A zone of real rules: its table of changes checked and indexed once, and
// the two lookups every conversion makes, an instant's offset and a local
// time's instant.
//
// The index splits the instants from 2^25 seconds before 1970 to past 2038
// into buckets of 2^25 seconds (388 days) and keeps, of each, how many
// changes come before it; a zone changes at most a few times a bucket, so
// a lookup there is a shift, a load and a short scan. Instants outside the
// buckets are searched for.
#include <datelib/datelib.hpp>

#include <algorithm>
#include <cstdlib>

namespace datelib {

namespace {

// The index's buckets, as zone_rules states them.
constexpr int bucket_bits = 25;
constexpr size_t buckets = 66;
constexpr int64_t bucket_size = int64_t{1} << bucket_bits;
constexpr int64_t first_indexed = zone_rules::needed_from.time_since_epoch().count();
static_assert(first_indexed == -bucket_size);
constexpr int64_t last_indexed = first_indexed + static_cast<int64_t>(buckets) * bucket_size;

constexpr int64_t seconds_of(std::chrono::sys_seconds t) noexcept { return t.time_since_epoch().count(); }
constexpr std::chrono::sys_seconds instant(int64_t t) noexcept
{
    return std::chrono::sys_seconds(std::chrono::seconds(t));
}
// The buckets reach past the last time value and a day, beyond which no
// conversion looks.
static_assert(last_indexed > int64_t{INT32_MAX} + int64_t{2} * 86400);

// Local times this far from 1970 are beyond every zone's changes: the
// lookups keep their arithmetic far inside 64 bits.
constexpr int64_t farthest_local = int64_t{1} << 62;

}  // namespace

result<zone_rules> zone_rules::make(int32_t initial, std::span<const zone_change> changes) noexcept
{
    const auto too_wide = [](int32_t offset) { return offset > widest_offset || offset < -widest_offset; };
    if (too_wide(initial) || changes.size() > most_changes)
        return {{}, failure::invalid_argument};
    result<zone_rules> r;
    zone_rules& z = r.value;
    z.initial_ = initial;
    z.widest_ = std::abs(initial);
    for (size_t k = 0; k < changes.size(); ++k) {
        const zone_change& c = changes[k];
        if (too_wide(c.offset) || (k > 0 && c.at <= changes[k - 1].at) || seconds_of(c.at) <= -farthest_local ||
            seconds_of(c.at) >= farthest_local)
            return {{}, failure::invalid_argument};
        z.changes_[k] = c;
        z.widest_ = std::max(z.widest_, std::abs(c.offset));
    }
    z.count_ = static_cast<uint16_t>(changes.size());
    size_t k = 0;
    for (size_t b = 0; b < buckets; ++b) {
        const int64_t start = first_indexed + static_cast<int64_t>(b) * bucket_size;
        while (k < z.count_ && seconds_of(z.changes_[k].at) < start)
            ++k;
        z.before_[b] = static_cast<uint16_t>(k);
    }
    z.made_ = true;
    return r;
}

size_t zone_rules::next_change(int64_t t) const noexcept
{
    if (t >= first_indexed && t < last_indexed) {
        size_t k = before_[static_cast<size_t>((t - first_indexed) >> bucket_bits)];
        while (k < count_ && seconds_of(changes_[k].at) <= t)
            ++k;
        return k;
    }
    const zone_change* end = changes_ + count_;
    return static_cast<size_t>(std::upper_bound(changes_, end, t, [](int64_t v, const zone_change& c) {
        return v < seconds_of(c.at);
    }) - changes_);
}

int32_t zone_rules::offset_at(std::chrono::sys_seconds t) const noexcept
{
    const size_t k = next_change(seconds_of(t));
    return k == 0 ? initial_ : changes_[k - 1].offset;
}

// The periods between changes, numbered: period i runs from change i - 1
// (from the first instant, for i = 0) to change i (for ever, for the last),
// at the offset change i - 1 set. A local time L is on the clock in period
// i when L less its offset lies in it; every period where that can be lies
// within the zone's widest offset of L, so only those are looked at.
zone_rules::local_instant zone_rules::instant_of(std::chrono::local_seconds local_time) const noexcept
{
    const int64_t local = local_time.time_since_epoch().count();
    // Beyond every change: the first or the last offset, the local time
    // held at 2^62 either way so that the difference cannot overflow.
    if (local <= -farthest_local || local >= farthest_local) {
        const int32_t offset = local < 0 || count_ == 0 ? initial_ : changes_[count_ - 1].offset;
        const auto at = instant(std::clamp(local, -farthest_local, farthest_local) - offset);
        return {at, at, local_kind::unique};
    }
    const auto offset_of = [&](size_t i) { return i == 0 ? initial_ : changes_[i - 1].offset; };
    int64_t found = 0;
    bool any = false;
    int64_t gap = 0;  // the change that skips the local time, when none holds it
    for (size_t i = next_change(local - widest_); i <= count_; ++i) {
        const int64_t begin = i == 0 ? INT64_MIN : seconds_of(changes_[i - 1].at);
        if (begin > local + widest_)
            break;
        const int64_t at = local - offset_of(i);
        if (i < count_ && at >= seconds_of(changes_[i].at)) {
            // After this period: in a gap when the next period's clock
            // starts past it.
            if (local - offset_of(i + 1) < seconds_of(changes_[i].at))
                gap = seconds_of(changes_[i].at);
            continue;
        }
        if (at < begin)
            continue;
        if (any)
            return {instant(found), instant(at), local_kind::repeated};
        found = at;
        any = true;
    }
    if (any)
        return {instant(found), instant(found), local_kind::unique};
    return {instant(gap), instant(gap), local_kind::skipped};
}

}  // namespace datelib
