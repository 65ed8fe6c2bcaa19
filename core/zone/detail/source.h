// Where each system keeps its zones' data, for TimeZone (zone/time_zone.h): the only
// system-specific part of the zone engine, one file per system (CMake picks it).
//   Linux (source_posix.cpp): the tz database's files, TZDIR or
//     /usr/share/zoneinfo, and /etc/localtime; only a regular file is ever read, so a
//     TZ that names a FIFO, a device or a directory never waits or takes input.
//   Windows (source_win32.cpp): the database built into the program, and the
//     system's zone setting through CLDR's table of Windows zone names.
#pragma once

#include "zone/rules.h"

#include <optional>
#include <string_view>

namespace tarnik {

// The rules of a zone of the database by its name ("Asia/Shanghai"), which
// IsZoneName has accepted; on Linux also the zone file at an absolute path.
// nullopt when there is no such zone, or its data is no TZif file this engine reads.
std::optional<ZoneRules> SystemZoneNamed(std::string_view name);

// The rules of the zone the machine is set to (TZ unset): on Linux /etc/localtime,
// UTC when it is missing or unreadable, as glibc has it; on Windows the system's
// setting, by its tz rules when CLDR names it, else by its standard offset.
ZoneRules SystemMachineZone();

} // namespace tarnik
