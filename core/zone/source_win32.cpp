// Zones' data on Windows: the tz database built into the program (zone/data.h), and
// the system's zone setting, whose Windows name CLDR's table turns into its tz name.
// (The C runtime's localtime is of no use here: it reads "Asia/Shanghai" as UTC
// with US daylight saving.)
#include "zone/detail/source.h"

#include "zone/time_zone.h"
#include "zone/data.h"

#include <string>
#include <windows.h>

namespace tarnik {

std::optional<ZoneRules> SystemZoneNamed(std::string_view name)
{
    if (name == "localtime") return SystemMachineZone(); // as /usr/share/zoneinfo/localtime is on Linux
    const std::optional<std::string_view> data = EmbeddedZoneData(name);
    if (!data) return std::nullopt;
    return ZoneRules::FromTzif(*data);
}

ZoneRules SystemMachineZone()
{
    DYNAMIC_TIME_ZONE_INFORMATION info{};
    if (GetDynamicTimeZoneInformation(&info) == TIME_ZONE_ID_INVALID) return ZoneRules::Fixed(0, "UTC");
    const long standard = -(info.Bias + info.StandardBias) * 60L;
    if (info.DynamicDaylightTimeDisabled)
        return ZoneRules::Fixed(standard, OffsetAbbreviation(standard)); // "adjust for daylight saving" off
    char name[256];
    const int n = WideCharToMultiByte(CP_UTF8, 0, info.TimeZoneKeyName, -1, name, sizeof name, nullptr, nullptr);
    if (n > 1)
        if (const auto iana = IanaNameOfWindowsZone(std::string_view(name, size_t(n - 1))))
            if (std::optional<ZoneRules> rules = SystemZoneNamed(*iana)) return std::move(*rules);
    return ZoneRules::Fixed(standard, OffsetAbbreviation(standard));
}

} // namespace tarnik
