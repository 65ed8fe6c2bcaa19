// Finding a zone name of the generated table in a text, and what it means at an
// instant, through the zone engine.
#include "zone/names.h"

#include "thread_cache.h"
#include "zone/time_zone.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarnik {

using detail::kZoneNameEntries;
using detail::kZoneNameEntryCount;
using detail::ZoneNameEntry;

namespace {

bool IsLetter(unsigned char c)
{
    return unsigned(c | 0x20) - unsigned('a') < 26;
}

// Whether `text` begins with `name` (whose letters are lower-case), letters in any case.
bool BeginsWith(std::string_view text, std::string_view name)
{
    if (text.size() < name.size()) return false;
    for (size_t k = 0; k < name.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        if ((IsLetter(c) ? char(c | 0x20) : char(c)) != name[k]) return false;
    }
    return true;
}

// Orders the table's entries by their first `length` bytes against a character's.
struct ByFirstChar {
    size_t length;
    std::string_view Head(const ZoneNameEntry& e) const { return std::string_view(e.name).substr(0, length); }
    bool operator()(const ZoneNameEntry& e, std::string_view c) const { return Head(e) < c; }
    bool operator()(std::string_view c, const ZoneNameEntry& e) const { return c < Head(e); }
};

// The zone of kNamedZones[index], made once per thread.
const TimeZone* NamedZone(std::uint16_t index)
{
    struct Zones;
    auto& zones = ThreadCache<std::vector<std::optional<std::optional<TimeZone>>>, Zones>(
        [] { return std::vector<std::optional<std::optional<TimeZone>>>(detail::kNamedZoneCount); });
    std::optional<std::optional<TimeZone>>& z = zones[index];
    if (!z) z = TimeZone::Named(detail::kNamedZones[index]);
    return *z ? &**z : nullptr;
}

bool KindHolds(ZoneNameKind kind, bool daylight)
{
    return kind == ZoneNameKind::Standard ? !daylight : kind == ZoneNameKind::Daylight ? daylight : true;
}

// Calls f(zone, from, until) for each zone an entry names, with the instants it used
// the entry's metazone from and until.
template <class F> void ForEachZone(const ZoneNameEntry& e, F&& f)
{
    if (e.ofZone) {
        f(e.target, detail::kAlways, -detail::kAlways);
        return;
    }
    const detail::Metazone& m = detail::kMetazones[e.target];
    const bool goldenOnly = e.kind == ZoneNameKind::Generic && m.golden >= 0;
    for (size_t k = m.first; k < m.first + m.count; ++k) {
        const detail::MetazoneUse& u = detail::kMetazoneUses[k];
        if (!goldenOnly || u.zone == m.golden) f(u.zone, u.from, u.until);
    }
}

// Calls f(offset) for each zone an entry names and each instant at which the wall
// time is a time of that zone and the entry holds, with the offset then; zone by zone.
template <class F> void ForEachOffsetZoneByZone(const ZoneNameEntry& e, std::int64_t wall, F&& f)
{
    ForEachZone(e, [&](std::uint16_t zoneIndex, std::int64_t from, std::int64_t until) {
        const TimeZone* zone = NamedZone(zoneIndex);
        if (!zone) return;
        const TimeZone::Lookup l = zone->FromLocalSeconds(wall);
        if (l.kind == TimeZone::Lookup::Skipped) return;
        for (const std::int64_t instant : {l.earlier, l.later}) {
            if (instant >= from && instant < until && KindHolds(e.kind, zone->IsDaylightAt(instant)))
                f(long(wall - instant));
            if (l.kind == TimeZone::Lookup::Unique) break;
        }
    });
}

// ---- timelines ---------------------------------------------------------------------
// What the zones of an entry kept over time, so that a name is resolved by one search
// however many zones share its metazone (North America's Eastern has 45): the instants
// at which any of them changed its offset or daylight time, or began or stopped using
// the metazone, and between each two the distinct pairs of offset and daylight time in
// force. Made once per thread for each set of zones asked about, from 1800 to 2200; a
// wall time outside, or a stretch of more than kPairs pairs, is answered zone by zone.
constexpr std::int64_t kTimelineFrom = -5364662400, kTimelineUntil = 7258118400; // 1800-01-01, 2200-01-01 UTC
constexpr std::int64_t kWidestOffset = 26 * 3600;                                // as ZoneRules reads them
constexpr int kPairs = 6;

struct Timeline {
    struct Stretch {
        std::int64_t from; // until the next stretch's from, the last until kTimelineUntil
        int count;         // of pairs; -1 for more than kPairs
        std::int32_t pair[kPairs];
    };
    std::vector<Stretch> stretches;
    bool overflows = false; // some stretch has more than kPairs pairs
    static std::int32_t Pair(long offset, bool daylight) { return std::int32_t(offset * 2 + (daylight ? 1 : 0)); }
    static long OffsetOf(std::int32_t pair) { return pair >> 1; } // an arithmetic shift: floor(pair / 2)
    static bool DaylightOf(std::int32_t pair) { return (pair & 1) != 0; }
};

Timeline MakeTimeline(const ZoneNameEntry& e)
{
    struct Event {
        std::int64_t at;
        std::int32_t pair;
        int change; // +1: a zone takes the pair up; -1: gives it up
        bool operator<(const Event& o) const { return at < o.at; }
    };
    std::vector<Event> events;
    ForEachZone(e, [&](std::uint16_t zoneIndex, std::int64_t from, std::int64_t until) {
        const TimeZone* zone = NamedZone(zoneIndex);
        if (!zone) return;
        const std::int64_t last = std::min(until, kTimelineUntil);
        for (std::int64_t t = std::max(from, kTimelineFrom); t < last;) {
            const ZoneRules::OffsetSpan s = zone->SpanAt(t);
            const std::int64_t end = std::min(s.until, last);
            const std::int32_t pair = Timeline::Pair(s.offset, zone->IsDaylightAt(t));
            events.push_back({t, pair, +1});
            events.push_back({end, pair, -1});
            t = end;
        }
    });
    std::sort(events.begin(), events.end());
    Timeline line;
    std::map<std::int32_t, int> inForce; // pair -> the zones that have it
    auto keep = [&](std::int64_t from) {
        Timeline::Stretch s{from, 0, {}};
        for (const auto& [pair, zones] : inForce) {
            if (zones == 0) continue;
            if (s.count == kPairs) {
                s.count = -1;
                break;
            }
            s.pair[s.count++] = pair;
        }
        const Timeline::Stretch* before = line.stretches.empty() ? nullptr : &line.stretches.back();
        if (before && before->count == s.count && std::equal(s.pair, s.pair + std::max(s.count, 0), before->pair))
            return;
        line.overflows |= s.count < 0;
        line.stretches.push_back(s);
    };
    keep(kTimelineFrom);
    for (size_t k = 0; k < events.size();) {
        const std::int64_t at = events[k].at;
        for (; k < events.size() && events[k].at == at; ++k) inForce[events[k].pair] += events[k].change;
        if (at < kTimelineUntil) keep(at);
    }
    return line;
}

// The stretch of the timeline that holds instant t (within the timeline's years).
const Timeline::Stretch& StretchAt(const Timeline& line, std::int64_t t)
{
    const auto byFrom = [](std::int64_t x, const Timeline::Stretch& s) { return x < s.from; };
    return *(std::upper_bound(line.stretches.begin(), line.stretches.end(), t, byFrom) - 1);
}

// The timeline of an entry's zones, made on first use; nullptr where the wall time
// lies outside the timelines.
const Timeline* TimelineOf(const ZoneNameEntry& e, std::int64_t wall)
{
    if (wall - kWidestOffset < kTimelineFrom || wall + kWidestOffset >= kTimelineUntil) return nullptr;
    // Entries that name the same zones share one: a metazone's (or its main zone
    // alone, for a generic name), or a zone's.
    const detail::Metazone* m = e.ofZone ? nullptr : &detail::kMetazones[e.target];
    const size_t key = e.ofZone ? 2 * detail::kMetazoneCount + e.target
                                : 2 * size_t(e.target) + (e.kind == ZoneNameKind::Generic && m->golden >= 0);
    struct Timelines;
    auto& timelines = ThreadCache<std::vector<std::unique_ptr<Timeline>>, Timelines>(
        [] { return std::vector<std::unique_ptr<Timeline>>(2 * detail::kMetazoneCount + detail::kNamedZoneCount); });
    std::unique_ptr<Timeline>& t = timelines[key];
    if (!t) t = std::make_unique<Timeline>(MakeTimeline(e));
    return t.get();
}

// Calls f(offset) as ForEachOffsetZoneByZone does, from the entry's timeline where it
// can: each pair in force within the widest offset of the wall time whose instant,
// the wall time less its offset, lies in the pair's stretch.
template <class F> void ForEachOffset(const ZoneNameEntry& e, std::int64_t wall, F&& f)
{
    const Timeline* line = TimelineOf(e, wall);
    if (!line) return ForEachOffsetZoneByZone(e, wall, f);
    const auto& s = line->stretches;
    const size_t first = size_t(&StretchAt(*line, wall - kWidestOffset) - s.data());
    if (line->overflows)
        for (size_t k = first; k < s.size() && s[k].from <= wall + kWidestOffset; ++k)
            if (s[k].count < 0) return ForEachOffsetZoneByZone(e, wall, f);
    for (size_t k = first; k < s.size() && s[k].from <= wall + kWidestOffset; ++k) {
        const std::int64_t until = k + 1 < s.size() ? s[k + 1].from : kTimelineUntil;
        for (int p = 0; p < s[k].count; ++p) {
            const long offset = Timeline::OffsetOf(s[k].pair[p]);
            const std::int64_t instant = wall - offset;
            if (instant >= s[k].from && instant < until && KindHolds(e.kind, Timeline::DaylightOf(s[k].pair[p])))
                f(offset);
        }
    }
}

// Whether the entry holds with this offset at the wall time: one search, for the
// instant the offset makes of it, where the timeline can tell.
bool HoldsWith(const ZoneNameEntry& e, std::int64_t wall, long offset)
{
    const Timeline* line = TimelineOf(e, wall);
    const Timeline::Stretch* in = line ? &StretchAt(*line, wall - offset) : nullptr;
    if (!in || in->count < 0) {
        bool holds = false;
        ForEachOffsetZoneByZone(e, wall, [&](long o) { holds |= o == offset; });
        return holds;
    }
    for (int p = 0; p < in->count; ++p)
        if (Timeline::OffsetOf(in->pair[p]) == offset && KindHolds(e.kind, Timeline::DaylightOf(in->pair[p])))
            return true;
    return false;
}

// The distinct offsets the calls forEach makes give, the two greatest kept.
template <class ForEach> ZoneNameOffsets Distinct(ForEach&& forEach)
{
    long seen[64]; // more than the zones of any metazone (48)
    int n = 0;
    forEach([&](long offset) {
        if (std::find(seen, seen + n, offset) == seen + n && n < int(std::size(seen))) seen[n++] = offset;
    });
    std::sort(seen, seen + n, [](long a, long b) { return a > b; });
    ZoneNameOffsets found;
    found.count = n;
    std::copy(seen, seen + std::min(n, 2), found.offsets);
    return found;
}

} // namespace

ZoneNameMatch FindZoneNameAt(std::string_view text)
{
    const auto first = static_cast<unsigned char>(text.empty() ? 0 : text[0]);
    if (!IsLetter(first) && first < 0x80) return {};
    // The names that begin with the text's first character (its letter lower-cased)
    // lie together: a Chinese one has a few dozen, where its first byte has hundreds.
    const size_t length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    if (text.size() < length) return {};
    std::string lead(text.substr(0, length));
    if (IsLetter(first)) lead[0] = char(first | 0x20);
    const auto [from, to] = std::equal_range(kZoneNameEntries, kZoneNameEntries + kZoneNameEntryCount,
                                             std::string_view(lead), ByFirstChar{length});
    ZoneNameMatch best;
    for (const ZoneNameEntry* e = from; e != to; ++e) {
        const std::string_view name = e->name;
        if (name.size() < best.bytes || !BeginsWith(text, name)) continue;
        // An English name ends where its word does: "EST" is no name in "ESTONIA".
        if (IsLetter(static_cast<unsigned char>(name.back())) && name.size() < text.size() &&
            IsLetter(static_cast<unsigned char>(text[name.size()])))
            continue;
        if (name.size() > best.bytes) best = {name.size(), e, 0};
        ++best.count; // entries of one name stand in a row
    }
    return best;
}

ZoneNameOffsets OffsetsOfZoneName(const ZoneNameMatch& name, std::int64_t wall)
{
    return Distinct([&](auto&& f) {
        for (size_t k = 0; k < name.count; ++k) ForEachOffset(name.entries[k], wall, f);
    });
}

bool ZoneNameHolds(const ZoneNameMatch& name, std::int64_t wall, long offset)
{
    for (size_t k = 0; k < name.count; ++k)
        if (HoldsWith(name.entries[k], wall, offset)) return true;
    return false;
}

ZoneNameOffsets detail::OffsetsOfZoneNameZoneByZone(const ZoneNameMatch& name, std::int64_t wall)
{
    return Distinct([&](auto&& f) {
        for (size_t k = 0; k < name.count; ++k) ForEachOffsetZoneByZone(name.entries[k], wall, f);
    });
}

} // namespace tarnik
