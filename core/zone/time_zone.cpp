// TimeZone over ZoneRules: the TZ value's meaning, shared by both systems; only the
// zone's data comes from the system (zone/detail/source.h).
#include "zone/time_zone.h"

#include "conversion_error.h"
#include "text/quoting.h"
#include "zone/detail/source.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tarnik {

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The zone's name without the database's "posix/" tree, which repeats every zone
// under that prefix (the tree "right/" is of the leap-second zones, read by none).
std::string_view DatabaseName(std::string_view name)
{
    return name.starts_with("posix/") ? name.substr(6) : name;
}

std::shared_ptr<const ZoneRules> Share(ZoneRules rules)
{
    return std::make_shared<const ZoneRules>(std::move(rules));
}

} // namespace

std::string OffsetAbbreviation(long offsetSeconds)
{
    return offsetSeconds == 0 ? "UTC" : FormatOffset(offsetSeconds, OffsetForm::Short);
}

bool IsZoneName(std::string_view s)
{
    if (s.empty() || s.size() > 255 || s.front() == '/' || s.back() == '/') return false;
    char previous = '/';
    for (char c : s) {
        const bool partStart = previous == '/';
        if (c == '/' && partStart) return false; // an empty part
        if (!(IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+' || c == '/')) return false;
        if (partStart && (c == '-' || c == '+')) return false;
        previous = c;
    }
    return true;
}

std::optional<std::string> TzProblem(const TimeZone& machine)
{
    const char* tz = std::getenv("TZ");
    if (machine.Known() || !tz) return std::nullopt;
    return "环境变量 TZ 的值" + QuoteText(tz) +
           "既不是时区数据库里的时区，也不是有效的 POSIX TZ 字符串，时间按 UTC 显示；请改正 TZ（如 Asia/Shanghai）";
}

TimeZone TimeZone::FromTzValue(const char* tz)
{
    if (!tz) return TimeZone(Share(SystemMachineZone()), true);
    std::string_view value = tz;
    if (!value.empty() && value.front() == ':') value.remove_prefix(1);
    if (value.empty()) return Fixed(0);
    // A file of the database comes first, as with glibc: "EST5EDT" is a zone file too.
    if (IsZoneName(value) || value.front() == '/')
        if (std::optional<ZoneRules> rules = SystemZoneNamed(DatabaseName(value)))
            return TimeZone(Share(std::move(*rules)), true);
    if (std::optional<ZoneRules> rules = ZoneRules::FromPosix(value)) return TimeZone(Share(std::move(*rules)), true);
    return TimeZone(Share(ZoneRules::Fixed(0, "UTC")), false);
}

const TimeZone& TimeZone::Local()
{
    static std::optional<TimeZone> zone;
    static bool tzSet = false;
    static std::string tzValue; // TZ as the zone was made from it
    const char* tz = std::getenv("TZ");
    if (!zone || (tz != nullptr) != tzSet || (tz && tzValue != tz)) {
        zone = FromTzValue(tz);
        tzSet = tz != nullptr;
        tzValue = tz ? tz : "";
    }
    return *zone;
}

TimeZone TimeZone::Fixed(long offsetSeconds)
{
    return TimeZone(Share(ZoneRules::Fixed(offsetSeconds, OffsetAbbreviation(offsetSeconds))), true);
}

std::optional<TimeZone> TimeZone::Named(std::string_view name)
{
    if (!IsZoneName(name)) return std::nullopt;
    std::optional<ZoneRules> rules = SystemZoneNamed(DatabaseName(name));
    if (!rules) return std::nullopt;
    return TimeZone(Share(std::move(*rules)), true);
}

TimeZone::Lookup TimeZone::FromLocal(const CivilTime& wall) const
{
    return FromLocalSeconds(SecondsFromCivil(wall));
}

TimeZone::Lookup TimeZone::FromLocalNearChange(std::int64_t w) const
{
    // An offset o of those a day either side fits when the zone's offset at w - o is
    // o; an offset seen already is not tried again.
    const long before = OffsetAt(w - kSecondsPerDay), at = OffsetAt(w), after = OffsetAt(w + kSecondsPerDay);
    long fits[3];
    int n = 0;
    for (const long o : {before, at, after})
        if (std::find(fits, fits + n, o) == fits + n && OffsetAt(w - o) == o) fits[n++] = o;
    if (n == 0) return {Lookup::Skipped, w - before, w - after, before, after};
    const long first = *std::max_element(fits, fits + n), last = *std::min_element(fits, fits + n);
    return {n == 1 ? Lookup::Unique : Lookup::Repeated, w - first, w - last, first, last};
}

std::int64_t SecondsFromWall(const TimeZone& zone, const CivilTime& wall, std::string_view text)
{
    const TimeZone::Lookup l = zone.FromLocal(wall);
    auto utc = [](long offset) { return "UTC" + (offset == 0 ? std::string("+00") : OffsetAbbreviation(offset)); };
    if (l.kind == TimeZone::Lookup::Skipped)
        throw ConversionError(ErrorCode::FieldOutOfRange, text, "这个时区在夏令时切换时跳过了这个时刻");
    if (l.kind == TimeZone::Lookup::Repeated)
        throw ConversionError(ErrorCode::FieldOutOfRange, text,
                              "这个时区在夏令时切换时这个时刻出现两次（" + utc(l.earlierOffset) + " 和 " +
                                  utc(l.laterOffset) + "）；请写上时区偏移");
    return l.earlier;
}

} // namespace tarnik
