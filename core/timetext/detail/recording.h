// What the reader can tell about how it read a text, for the layout memory
// (timetext/layouts.h), and the rules on field values both of them apply. Internal
// to core/.
#pragma once

#include "zone/time_zone.h"
#include "timetext/detail/names.h"
#include "timetext/reader.h"
#include "zone/names.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tarnik::detail {

// What a run of characters of the text was read as.
// (clang-format: related roles share a row)
// clang-format off
enum class Role : unsigned char {
    Year, Month, Day, Hour, Minute, Second,
    Fraction,         // the digits after the seconds' "." or ","
    First, Second2,   // the two numbers of a date such as 05/20/2013, in order
    OffsetHours, OffsetMinutes,
    Ignored,          // digits read and let go (Go's monotonic clock reading)
    MonthName, WeekdayName,
    ChineseWeekday,   // the 一 of 星期一
};
// clang-format on

struct FieldNote {
    Role role;
    int at;                // the first character, counted as the reader counts them
    int length;            // in characters
    bool numerals = false; // in Chinese numerals (二十), read by ChineseNumberAt; a year digit by digit
};

// One zone the text named, in the order the reader met them: a fixed offset (a zone
// name, UTC), or the offset fields with this sign.
struct ZoneNote {
    bool fromFields;
    int minutes;      // when not from fields
    int sign;         // when from fields: +1 or -1,
    int hoursField;   // and where in Recording::fields its hours are
    int minutesField; // and its minutes (-1: none)
};

// How a text was read, once the reader has read it.
struct Recording {
    std::vector<FieldNote> fields;
    std::vector<ZoneNote> zones;
    unsigned char dateSeparator = 0;  // of a First/Second2 date
    int weekday = -1;                 // as read: 0 Sunday … 6, or -1 when none is named
    const DayPart* dayPart = nullptr; // 晚上9:30, 1 PM: the hour is taken into this part of the day
    bool halfPast = false;            // 三点半: the minutes are 30
    int ordinalAt = -1;               // 20th: where the ending stands, which must be the day's
    std::optional<TimeZone> zone;     // a zone named by its id (Asia/Shanghai), in which the time is read
    std::vector<ZoneNameMatch> names; // zone names of CLDR's (中国标准时间), each checked as ApplyZoneNames does
    int yearOffset = 0;               // what the year's digits are less than the year: 1911 for 民國
    // False for @1369026855, read from no calendar fields: the layouts then leave the
    // text to the reader.
    bool replayable = true;
};

// Reads as ReadTimeText does, and records how.
TimeTextReading ReadAndRecord(std::string_view trimmedUtf8, const ReadOptions& options, Recording& recording);

// The month (0 January … 11) or weekday (0 Sunday … 6) an English name, or three
// letters or more of one, in any case, names; -1 for any other word of letters.
int MonthOfName(std::string_view letters);
int WeekdayOfName(std::string_view letters);

// Whether the date 05/06/2013 is day first: with dots, or when the first cannot be a
// month, it is; when the second cannot be one, or both are the same, it is not;
// otherwise as options say, or nullopt to refuse it as ambiguous.
std::optional<bool> DayFirst(int first, int second, unsigned char separator, DateOrder order);

// The offset east of UTC, in seconds, of the wall time t in a zone the text named by
// its id: the offset the text also gives, when the zone has it then, else the zone's
// one offset at t. nullopt when the two disagree, or the zone skips t or shows it
// twice (daylight saving).
std::optional<int> OffsetInZone(const TimeZone& zone, const CivilTime& t, std::optional<int> givenOffsetSeconds);
// The same, of the wall time given as SecondsFromCivil(t).
std::optional<int> OffsetInZone(const TimeZone& zone, std::int64_t wallSeconds, std::optional<int> givenOffsetSeconds);

// A zone name of CLDR's applied at the wall time (SecondsFromCivil), as the reader
// and the layouts apply it: beside an offset it must hold with it; alone it gives its
// one offset then. False when it does neither, with `found` holding what it has then
// when no offset was given (none, or several).
bool ApplyZoneName(const ZoneNameMatch& name, std::int64_t wallSeconds, std::optional<int>& offsetSeconds,
                   ZoneNameOffsets& found);

// The first field of t out of range, or whether the weekday (0 Sunday … 6, or −1
// when the text names none) is not the date's.
enum class Fault { None, Year, Month, Day, Hour, Minute, Second, Weekday };
Fault FindFault(const CivilTime& t, int weekday);

} // namespace tarnik::detail
