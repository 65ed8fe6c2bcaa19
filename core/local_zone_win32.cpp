// Local time on Windows, from the tz database built into the program: the zone is
// TZ's when TZ is set (a tz name such as "Asia/Shanghai", or a POSIX string such as
// "CST-8"; the empty TZ and one that names nothing are UTC, as with glibc), else the
// system's zone, whose Windows name CLDR's table turns into its tz name. So every
// count shows what the Linux build shows for the same zone, in every year. (The C
// runtime's localtime is of no use here: it reads "Asia/Shanghai" as UTC with US
// daylight saving.)
#include "local_zone.h"

#include "zone_data.h"
#include "zone_rules.h"

#include <cstdlib>
#include <string>
#include <windows.h>

namespace tarnik {

namespace {

// The system's zone: its tz rules when CLDR names it, else its standard offset.
ZoneRules SystemZone()
{
    DYNAMIC_TIME_ZONE_INFORMATION info{};
    if (GetDynamicTimeZoneInformation(&info) == TIME_ZONE_ID_INVALID) return ZoneRules::Fixed(0, "UTC");
    const long standard = -(info.Bias + info.StandardBias) * 60L;
    if (info.DynamicDaylightTimeDisabled) return ZoneRules::Fixed(standard); // "adjust for daylight saving" off
    char name[256];
    const int n = WideCharToMultiByte(CP_UTF8, 0, info.TimeZoneKeyName, -1, name, sizeof name, nullptr, nullptr);
    if (n > 1)
        if (const auto iana = IanaNameOfWindowsZone(std::string_view(name, size_t(n - 1))))
            if (const auto data = EmbeddedZoneData(*iana))
                if (auto rules = ZoneRules::FromTzif(*data)) return *rules;
    return ZoneRules::Fixed(standard);
}

ZoneRules ZoneOf(const char* tz)
{
    if (!tz) return SystemZone();
    std::string_view name = tz;
    if (!name.empty() && name[0] == ':') name.remove_prefix(1);
    if (const auto data = EmbeddedZoneData(name))
        if (auto rules = ZoneRules::FromTzif(*data)) return *rules;
    if (auto rules = ZoneRules::FromPosix(name)) return *rules;
    // UTC, as glibc makes it of a TZ that names nothing: under the name TZ starts
    // with when that is three letters or more ("Asia" of "Asia/Beijing"), else none.
    if (name.empty()) return ZoneRules::Fixed(0, "UTC");
    size_t letters = 0;
    while (letters < name.size() && ((name[letters] | 0x20) >= 'a' && (name[letters] | 0x20) <= 'z')) ++letters;
    return ZoneRules::Fixed(0, letters >= 3 ? name.substr(0, letters) : std::string_view());
}

// The zone in force, read again whenever TZ has changed since the last call.
const ZoneRules& CurrentZone()
{
    thread_local bool read = false, tzSet = false;
    thread_local std::string tzValue; // TZ as it was read
    thread_local ZoneRules rules = ZoneRules::Fixed(0);
    const char* tz = std::getenv("TZ");
    if (!read || (tz != nullptr) != tzSet || (tz && tzValue != tz)) {
        rules = ZoneOf(tz);
        read = true;
        tzSet = tz != nullptr;
        tzValue = tz ? tz : "";
    }
    return rules;
}

// The local time of `seconds` in `zone`, as LocalTimeOf gives it.
bool LocalTimeIn(const ZoneRules& zone, std::int64_t seconds, CivilTime& out, long* gmtoff)
{
    // Far beyond years 1 to 9999 the calendar is not asked: no local time there.
    constexpr std::int64_t kSane = 400'000'000'000;
    if (seconds <= -kSane || seconds >= kSane) return false;
    const long offset = zone.OffsetAt(seconds);
    out = CivilFromSeconds(seconds + offset);
    if (gmtoff) *gmtoff = offset;
    return true;
}

} // namespace

bool LocalTimeOf(std::int64_t seconds, CivilTime& out, long* gmtoff)
{
    return LocalTimeIn(CurrentZone(), seconds, out, gmtoff);
}

std::string LocalAbbreviation(std::int64_t seconds)
{
    return std::string(CurrentZone().LocalAt(seconds).abbreviation);
}

bool IsDatabaseZone(const char* tz)
{
    if (!tz) return false;
    std::string_view name = tz;
    if (!name.empty() && name[0] == ':') name.remove_prefix(1);
    const auto data = EmbeddedZoneData(name);
    return data && ZoneRules::FromTzif(*data);
}

void SetZoneVariable(const std::string& tz)
{
    _putenv_s("TZ", tz.c_str());
}

// The rules of the zone in force, kept: reading TZ again costs more than the lookup.
LocalZoneCache::LocalZoneCache() : m_usable(true), m_rules(std::make_shared<const ZoneRules>(CurrentZone())) {}

bool LocalZoneCache::ToLocal(std::int64_t seconds, CivilTime& out, long* gmtoff)
{
    return LocalTimeIn(*m_rules, seconds, out, gmtoff);
}

} // namespace tarnik
