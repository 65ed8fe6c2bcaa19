// Finding a zone name of the generated table in a text, and what it means at an
// instant, through the zone engine.
#include "zone_names.h"

#include "time_zone.h"

#include <algorithm>
#include <map>
#include <string>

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
    thread_local std::map<std::uint16_t, std::optional<TimeZone>> zones;
    auto [at, fresh] = zones.try_emplace(index);
    if (fresh) at->second = TimeZone::Named(detail::kNamedZones[index]);
    return at->second ? &*at->second : nullptr;
}

bool KindHolds(ZoneNameKind kind, const TimeZone& zone, std::int64_t instant)
{
    if (kind == ZoneNameKind::Standard) return !zone.IsDaylightAt(instant);
    if (kind == ZoneNameKind::Daylight) return zone.IsDaylightAt(instant);
    return true;
}

// Calls f(zone, instant) for each zone an entry names and each instant at which the
// wall time is a time of that zone and the entry holds.
template <class F> void ForEachMeaning(const ZoneNameEntry& e, std::int64_t wall, F&& f)
{
    auto visit = [&](std::uint16_t zoneIndex, std::int64_t from, std::int64_t until) {
        const TimeZone* zone = NamedZone(zoneIndex);
        if (!zone) return;
        const TimeZone::Lookup l = zone->FromLocalSeconds(wall);
        if (l.kind == TimeZone::Lookup::Skipped) return;
        for (const std::int64_t instant : {l.earlier, l.later}) {
            if (instant >= from && instant < until && KindHolds(e.kind, *zone, instant)) f(*zone, instant);
            if (l.kind == TimeZone::Lookup::Unique) break;
        }
    };
    if (e.ofZone) {
        visit(e.target, detail::kAlways, -detail::kAlways);
        return;
    }
    const detail::Metazone& m = detail::kMetazones[e.target];
    const bool goldenOnly = e.kind == ZoneNameKind::Generic && m.golden >= 0;
    for (size_t k = m.first; k < m.first + m.count; ++k) {
        const detail::MetazoneUse& u = detail::kMetazoneUses[k];
        if (!goldenOnly || u.zone == m.golden) visit(u.zone, u.from, u.until);
    }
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
    ZoneNameOffsets found;
    for (size_t k = 0; k < name.count; ++k) {
        ForEachMeaning(name.entries[k], wall, [&](const TimeZone&, std::int64_t instant) {
            const long offset = long(wall - instant);
            if (std::find(found.offsets, found.offsets + std::min(found.count, 2), offset) !=
                found.offsets + std::min(found.count, 2))
                return;
            if (found.count < 2) found.offsets[found.count] = offset;
            ++found.count;
        });
    }
    std::sort(found.offsets, found.offsets + std::min(found.count, 2), [](long a, long b) { return a > b; });
    return found;
}

bool ZoneNameHolds(const ZoneNameMatch& name, std::int64_t wall, long offset)
{
    bool holds = false;
    for (size_t k = 0; k < name.count && !holds; ++k)
        ForEachMeaning(name.entries[k], wall,
                       [&](const TimeZone&, std::int64_t instant) { holds |= wall - instant == offset; });
    return holds;
}

} // namespace tarnik
