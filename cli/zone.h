// The zones of tarnik-cli, over the one zone engine (time_zone.h): --zone's names
// and offsets, the message for a TZ that names no zone, and a wall-clock time read
// back to UTC with the messages for the times a zone skips or shows twice.
#pragma once

#include "civil.h"
#include "time_zone.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnik::cli {

using tarnik::TimeZone;

// --zone NAME: "UTC" (also "Z", "GMT"), a fixed offset ("+08:00", "-0530", "+8",
// "UTC+8"), or a zone of the tz database ("America/New_York"). nullopt for anything
// else. ZoneFromOption("+08:00")->OffsetAt(0) == 28800.
std::optional<TimeZone> ZoneFromOption(std::string_view name);

// When `machine` (the zone of TZ) was made from a TZ value that names no zone, the
// message that says so, quoting TZ; counts are then shown in UTC.
std::optional<std::string> CheckTzVariable(const TimeZone& machine);

// Seconds since 1970 UTC of a wall-clock time in `zone`. Throws ConversionError,
// quoting `text`, for a time that the zone skips or shows twice (daylight saving).
std::int64_t SecondsFromWall(const TimeZone& zone, const CivilTime& wall, std::string_view text);

} // namespace tarnik::cli
