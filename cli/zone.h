// The zone tarnik-cli shows counts in (the machine's, or --zone) and the zone it
// reads a text without one in (UTC+8, or --zone): either the zone of TZ (the C
// library's on Linux, the built-in tz database's on Windows), served through
// LocalZoneCache, or a fixed offset.
#pragma once

#include "civil.h"
#include "local_zone.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarnik::cli {

class Zone {
public:
    // The zone of TZ, as the C library reads it.
    static Zone Machine();
    // A fixed offset east of UTC, in seconds.
    static Zone Fixed(int offsetSeconds);
    // --zone NAME: "UTC", a fixed offset ("+08:00", "-0530", "+8"), or a zone of the
    // tz database ("America/New_York"), which becomes TZ. nullopt for anything else.
    static std::optional<Zone> Named(std::string_view name);

    // The wall-clock time of `seconds` since 1970 UTC in this zone, and the zone's
    // offset east of UTC then; false where there is none.
    bool ToLocal(std::int64_t seconds, CivilTime& out, long& offset);
    // The zone's abbreviation at `seconds` ("CST", "EDT"; "+08" for a fixed offset).
    std::string Abbreviation(std::int64_t seconds) const;
    // Seconds since 1970 UTC of a wall-clock time in this zone. Throws
    // ConversionError for a time that the zone skips or shows twice (daylight saving).
    std::int64_t FromLocal(const CivilTime& wall, std::string_view text) const;

    bool IsFixed() const { return !m_cache; }
    int FixedOffset() const { return m_fixed; }

private:
    std::shared_ptr<LocalZoneCache> m_cache; // the C library's zone; null: fixed
    int m_fixed = 0;
};

// When TZ names no zone (neither a zone file of the tz database nor a valid POSIX TZ
// string), the message that says so; the C library then shows UTC.
std::optional<std::string> CheckTzVariable();

// True for a valid POSIX TZ string: "CST-8", "EST5EDT,M3.2.0,M11.1.0", "<+08>-8".
bool IsPosixTzString(std::string_view tz);

} // namespace tarnik::cli
