// strftime's conversions for --format. On Linux glibc's strftime writes them, with
// the weekday and month names of LC_TIME. The C runtime on Windows knows few of
// glibc's conversions and writes %z and %Z its own way, so there FormatPortable
// writes them as glibc does in the C locale; tests hold it to glibc.
#pragma once

#include "civil.h"

#include <cstddef>
#include <string>
#include <utility>

namespace tarnik::cli {

// A moment in a zone, as a struct tm holds it.
struct TimeFields {
    int year, month, day, hour, minute, second; // month 1-12
    int weekday;                                // 0 Sunday - 6 Saturday
    int yearDay;                                // 0 - 365
    long offset;                                // east of UTC, in seconds
    std::string zone;                           // the abbreviation, for %Z
};

// The fields of wall-clock time t at `offset` east of UTC, named `zone`.
inline TimeFields TimeFieldsOf(const CivilTime& t, long offset, std::string zone)
{
    return {t.year,
            t.month,
            t.day,
            t.hour,
            t.minute,
            t.second,
            WeekdayFromCivil(t.year, t.month, t.day),
            int(DaysFromCivil(t.year, t.month, t.day) - DaysFromCivil(t.year, 1, 1)),
            offset,
            std::move(zone)};
}

// Writes `spec` with its conversions into buf, which has room for capacity + 1
// bytes; the length, or kTooLong when the result is longer than `capacity`.
inline constexpr size_t kTooLong = size_t(-1);
size_t FormatTime(const std::string& spec, const TimeFields& t, char* buf, size_t capacity);

// The same in portable code, in the C locale.
size_t FormatPortable(const std::string& spec, const TimeFields& t, char* buf, size_t capacity);

} // namespace tarnik::cli
