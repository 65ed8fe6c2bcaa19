// A cache in front of the C library's localtime_r for long runs of conversions, as
// tarnik-cli makes them: localtime_r costs 150-500 ns a call, most of it finding the
// zone's rule again for every moment.
//
// The cache reads the same TZif file the C library uses for TZ (or /etc/localtime)
// only for the instants at which the zone's offset changes: only a regular file that
// starts as a TZif file, and no more of it than its header says it holds. Within one such interval
// the offset is constant, so it takes the offset from one localtime_r call, keeps it
// for that interval, and adds it to every later moment that falls in it. Anything it cannot be sure of
// goes to localtime_r itself: no file (a POSIX TZ string), leap seconds ("right/"
// zones), and moments past the last listed change of a zone that still has daylight
// saving rules. The result is always what localtime_r gives.
//
// On Windows (local_zone_win32.cpp) LocalTimeOf answers from the tz database built
// into the program, by the same rules; the cache holds the zone's rules, read once,
// so that a long run does not look at TZ again for every moment.
#pragma once

#include "civil.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarnik {

class ZoneRules;

// The local wall-clock time of `seconds` since 1970-01-01 00:00:00 UTC straight
// from localtime_r; false where it gives none. gmtoff, when given, receives the
// zone's offset east of UTC at that moment, in seconds.
bool LocalTimeOf(std::int64_t seconds, CivilTime& out, long* gmtoff = nullptr);

// The zone's abbreviation at `seconds` since 1970 UTC ("CST", "EDT", "+08"), as
// localtime_r gives it in tm_zone; empty where it gives none.
std::string LocalAbbreviation(std::int64_t seconds);

// True when the TZ value `tz` names a zone of the tz database ("Asia/Shanghai",
// ":UTC"): on Linux a TZif file where the C library looks for it, on Windows a
// zone built into the program. False for POSIX strings and the empty value.
bool IsDatabaseZone(const char* tz);

// Makes `tz` the zone of TZ for the rest of the run.
void SetZoneVariable(const std::string& tz);

// The file the C library reads for a TZ value (nullptr: TZ unset, /etc/localtime):
// a leading ":" dropped, a relative name looked up under TZDIR or
// /usr/share/zoneinfo; empty for the empty TZ, which is UTC without a file. Linux.
std::string ZoneFileOf(const char* tz);

// True when path is a regular file that starts as a TZif file does. Linux.
bool IsZoneFile(const std::string& path);

class LocalZoneCache {
public:
    // Reads the zone of TZ as it is now; TZ must not change while the cache is used.
    LocalZoneCache();

    // The local wall-clock time of `seconds` since 1970-01-01 00:00:00 UTC, as
    // localtime_r gives it; false where localtime_r gives none. gmtoff, when given,
    // receives the zone's offset east of UTC then, in seconds.
    bool ToLocal(std::int64_t seconds, CivilTime& out, long* gmtoff = nullptr);

    // True when the zone's changes were read, so that the cache can serve.
    bool Usable() const { return m_usable; }

private:
    static constexpr long kUnknown = -1'000'000; // no offset is that far from UTC

    std::vector<std::int64_t> m_changes; // instants at which the offset changes, ascending
    // m_offsets[i]: the offset east of UTC, in seconds, of the interval that ends at
    // m_changes[i] (the last one: after the last change), once localtime_r gave it.
    std::vector<long> m_offsets;
    bool m_usable = false;
    bool m_constantAfterLast = false; // no rules beyond the last listed change
    size_t m_last = 0;                // the interval of the previous call
    std::shared_ptr<const ZoneRules> m_rules; // Windows: the zone of TZ, read once
};

} // namespace tarnik
