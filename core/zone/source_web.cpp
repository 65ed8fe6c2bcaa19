// Zones' data in the browser: the tz database built into the module (zone/data.h).
// A page has no machine zone of its own to read here: the module names the
// browser's (Intl) in each call, and a run that names none is in UTC.
#include "zone/detail/source.h"

#include "zone/data.h"
#include "zone/time_zone.h"

namespace tarnik {

std::optional<ZoneRules> SystemZoneNamed(std::string_view name)
{
    const std::optional<std::string_view> data = EmbeddedZoneData(name);
    if (!data) return std::nullopt;
    return ZoneRules::FromTzif(*data);
}

ZoneRules SystemMachineZone()
{
    return ZoneRules::Fixed(0, "UTC");
}

} // namespace tarnik
