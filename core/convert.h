// The program's two conversions, as its dialog and command line run them:
//   date-time text -> milliseconds: the text is read as wall-clock time in the fixed
//     zone UTC+8 (unless it names its own zone), whatever the machine's zone;
//   milliseconds -> date-time text: shown in the machine's own zone (TZ as the user
//     sets it, read by the one zone engine of zone/time_zone.h on both systems), as
//     "YYYY-MM-DD HH:MM:SS".
// Texts in and out are UTF-8, counts are numbers: the dialog and the command line
// convert their own texts at their edges.
#pragma once

#include "civil.h"
#include "zone/time_zone.h"
#include "timetext/reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnik {

// The zone in which a date-time text that names none is read: UTC+8.
inline constexpr int kTimeTextOffsetSeconds = 8 * 3600;

// The current moment as wall-clock text in UTC+8, the zone a time text is read in,
// "2013-05-20 13:14:15"; so MillisTextFromTimeText(CurrentTimeText()) is the current
// count (in whole seconds) on every machine, whatever its own zone.
std::string CurrentTimeText();

// The current moment as a millisecond text in whole seconds, "1369026855000".
std::string CurrentMillisText();

// Milliseconds since 1970-01-01 00:00:00 UTC of a reading; one that names no zone is
// wall-clock time at defaultOffsetSeconds east of UTC.
// MillisFromReading(ReadTimeText("2013-05-20 13:14:15"), 28800) == 1369026855000.
// Inline: the batch's fixed layout takes it on every line.
[[gnu::always_inline]] inline std::int64_t MillisFromReading(const TimeTextReading& r,
                                                             int defaultOffsetSeconds = kTimeTextOffsetSeconds)
{
    const std::int64_t days =
        r.dayCount != kDayCountUnknown ? r.dayCount : DaysFromCivil(r.time.year, r.time.month, r.time.day);
    const std::int64_t seconds = SecondsFromCivil(r.time, days) - r.offsetSeconds.value_or(defaultOffsetSeconds);
    return seconds * 1000 + r.time.millisecond;
}

// Milliseconds of a UTF-8 date-time text (see timetext/reader.h for the forms).
// MillisFromTimeText("2013/05/20 13:14:15") == 1369026855000. Throws ConversionError
// quoting the text as given.
std::int64_t MillisFromTimeText(std::string_view utf8, const ReadOptions& options = {});

// The millisecond text of a date-time text, as the dialog's upper field holds it.
// MillisTextFromTimeText("2013年05月20日") == "1368979200000". Throws ConversionError
// when the text is no date-time.
std::string MillisTextFromTimeText(std::string_view utf8);

// The wall-clock time of a count in `zone` (by default the zone of TZ): the second
// floor(ms / 1000), so -1 ms is the last second before 1970. Throws ConversionError
// (CountOutOfRange) when the local year falls outside 1 to 9999.
CivilTime LocalTimeFromMillis(std::int64_t ms, const TimeZone& zone = TimeZone::Local());

// A count text as the dialog's lower field reads it: ReadMillisCount's count, with
// quotes around it taken off (Unquoted) and a unit after its digits, ms, s, us or ns
// (any case, a blank between allowed), read as that unit, as tarnik-cli's --unit
// reads counts: ReadCountText("1369026855 s").millis == 1369026855000, and finer
// units are floored to the millisecond. Throws ConversionError as ReadMillisCount
// does, quoting the text as given; CountOutOfRange for seconds beyond 64 bits of
// milliseconds.
struct CountText {
    std::int64_t millis = 0;
    std::int64_t count = 0; // as written, in its unit
    bool unitGiven = false; // a unit stood after the digits
};
CountText ReadCountText(std::string_view utf8);

// The local date-time text of a count text, as ReadCountText reads it, or
// of the moment inside an ID of a shape ReadTimeId knows (an ObjectId, a UUIDv7, ...).
// TimeTextFromMillisText("1369026855000") == "2013-05-20 13:14:15" under UTC+8, and
// so is TimeTextFromMillisText("5199b1270000000000000000"). Throws ConversionError for
// a text that is neither (TimeNotCount for a date-time text; NotACount saying so for
// seconds with a fraction or a count in groups), an ID without a time, or a moment out
// of range (whose message adds OtherUnitReading where the digits suggest one).
std::string TimeTextFromMillisText(std::string_view utf8);

// The decimal digits of a count, its sign aside: DigitsOf(-1369026855) == 10.
int DigitsOf(std::int64_t count);

// What a count's digits say when they are another clock's count of now rather than
// milliseconds: 10 digits are seconds (PHP's time(), MySQL's UNIX_TIMESTAMP(), date
// +%s), 16 microseconds, 19 nanoseconds. That reading and its time in `zone`, UTF-8:
// OtherUnitReading(1369026855) == "1369026855 看起来是以秒计的时间戳：按秒是 2013-05-20
// 13:14:15" under UTC+8; nullopt for other lengths.
std::optional<std::string> OtherUnitReading(std::int64_t count, const TimeZone& zone = TimeZone::Local());

// The hint the dialog shows beside a count text it has converted: the other
// unit's reading of a 10-digit count, in `zone`; empty for other counts, counts with
// their unit and IDs. (Counts of
// 16 and 19 digits are past the year 9999 as milliseconds: TimeTextFromMillisText's
// error says their reading.)
std::string CountTextHint(std::string_view utf8, const TimeZone& zone = TimeZone::Local());

// Decimal text of a count: "-28800000", "0". FormatMillisTo needs 20 bytes of room
// and returns the end of what it wrote.
std::string FormatMillis(std::int64_t ms);
char* FormatMillisTo(std::int64_t ms, char* buf);

} // namespace tarnik
