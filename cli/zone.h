// The zones of tarnik-cli, over the one zone engine (zone/time_zone.h): --zone's names
// and offsets and the message for a TZ that names no zone.
#pragma once

#include "civil.h"
#include "zone/time_zone.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnik::cli {

using tarnik::TimeZone;

// --zone NAME: a zone of the tz database ("America/New_York", "GMT", "UTC"), else
// "UTC", "Z" or "GMT" where the database lacks them, or a fixed offset ("+08:00",
// "-0530", "+8", "UTC+8"). nullopt for anything else, the empty text too.
// ZoneFromOption("+08:00")->OffsetAt(0) == 28800.
std::optional<TimeZone> ZoneFromOption(std::string_view name);
// Why ZoneFromOption took no zone from `name`: "未知时区“Asia/Beijing”：应为 …".
std::string ZoneOptionProblem(std::string_view name);

// When `machine` (the zone of TZ) was made from a TZ value that names no zone, the
// message that says so, quoting TZ; counts are then shown in UTC.
std::optional<std::string> CheckTzVariable(const TimeZone& machine);

using tarnik::SecondsFromWall;

// The zones of a run, made once from --zone and TZ: the one texts without a zone of
// their own are read in (UTC+8, or --zone), and the ones counts are shown in (TZ, or
// each --zone given, in order).
struct Zones {
    TimeZone read;
    TimeZone shown;
    std::vector<TimeZone> alsoShown = {}; // the zones of --zone after the first, each a column of its own
};

} // namespace tarnik::cli
