// --format, worked out once for a run. The format becomes a list of steps: text
// that stands as written; the common conversions (%Y %m %d %H %M %S %F %T %z %Z
// and the like, with no flag or width), which a step writes with a few stores; the
// count's own %s, %3N and %:z; and every other conversion (names, which follow the
// locale, flags, widths) left to strftime's rules in time_format.h, one conversion
// at a time. Conversions are independent of each other, so the steps write what
// strftime writes for the whole format.
#pragma once

#include "civil.h"
#include "zone/time_zone.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnik::cli {

// A moment as --format writes it.
struct FormatMoment {
    const CivilTime& time;         // the wall-clock time in the zone
    long offset;                   // east of UTC, in seconds
    std::int64_t seconds;          // the count's seconds since the epoch (%s)
    int subMillis;                 // the milliseconds of its second (%3N)
    std::string_view abbreviation; // the zone's then, for %Z ("CST")
};

class CompiledFormat {
public:
    explicit CompiledFormat(const std::string& format);

    // A step writes at most this much past the room it is given before it is found
    // too long: the buffer holds this much after `end`.
    static constexpr size_t kSlack = 32;
    // Writes the format for m at p, up to end; the end of what was written, or nullptr
    // when it would go past end.
    char* Write(const FormatMoment& m, char* p, char* end) const;

    // The same in two parts: the steps up to those of the zone's offset and name and
    // text alone that end the format (" %z %Z"), and those, which do not look at
    // m.time and write the same for every moment under one offset and name.
    char* WriteMomentSteps(const FormatMoment& m, char* p, char* end) const
    {
        return WriteSteps(0, m_zoneTail, m, p, end);
    }
    char* WriteZoneSteps(const FormatMoment& m, char* p, char* end) const
    {
        return WriteSteps(m_zoneTail, m_steps.size(), m, p, end);
    }
    bool HasZoneSteps() const { return m_zoneTail < m_steps.size(); }
    // True when the moment's steps are "%F %T" alone: for a year of four digits, the
    // fixed layout.
    bool FixedLayoutFirst() const;

private:
    enum class Kind : std::uint8_t {
        Text,        // text
        Year,        // %Y, as many digits as it has
        Century,     // %C
        Two,         // two digits of field (%y %m %d %H %I %M %S)
        Blank,       // two digits, a blank for a leading 0 (%e %k %l)
        YearDay,     // %j
        Date,        // %F: %Y-%m-%d
        Clock,       // %T: %H:%M:%S
        DateClock,   // %F %T
        Offset,      // %z: +0800
        ColonOffset, // %:z: +08:00
        Zone,        // %Z
        Seconds,     // %s
        Millis,      // %3N
        Strftime,    // text: one conversion, by strftime's rules
        Whole,       // text: the whole format, by strftime after %s %3N %:z are put in
    };
    enum Field : std::uint8_t { kYear, kMonth, kDay, kHour, kHour12, kMinute, kSecond };
    // A step, with the short text before it (a blank, a colon) copied as one block
    // of kPrefix bytes: most steps of a format have one, and then need no step of
    // their own.
    static constexpr size_t kPrefix = 16;
    struct Step {
        Kind kind;
        Field field = kYear;
        std::string text;
        std::uint8_t prefixLength = 0;
        std::array<char, kPrefix> prefix{};
    };
    void Add(Kind kind, Field field = kYear, std::string text = {});
    // The conversions of strftime's format `spec` (no %s, %3N or %:z in it) as steps;
    // false when its last conversion is cut off at its end.
    bool AddConversions(const std::string& spec, bool last);
    char* WriteWhole(const FormatMoment& m, char* p, char* end) const;
    // The steps [first, last).
    char* WriteSteps(size_t first, size_t last, const FormatMoment& m, char* p, char* end) const;

    std::string m_format;
    std::vector<Step> m_steps;
    bool m_withZone;       // strftime is given the zone's abbreviation only for a format with a Z
    size_t m_zoneTail = 0; // the first of the zone's steps that end the format
};

} // namespace tarnik::cli
