// The lenient date-time text reader: turns what a user types or pastes into calendar
// fields and, where the text names one, a zone offset. It refuses everything else,
// with a message that says what was wrong and where reading stopped.
//
// Accepted forms (the year always four digits, 1 to 9999; month, day, hour, minute
// and second one or two digits; blanks around the text are ignored):
//   2013-05-20 13:14:15        date and time; "-", "/" or "." between date fields
//   2013-05-20                 a date alone is midnight (a trailing blank is fine)
//   2013/5/20 13:14            seconds may be left out
//   05/20/2013 13:14           month first when both numbers can be a month ...
//   20/05/2013                 ... day first when the first cannot be one
//   2013-05-20T13:14:15.123Z   ISO 8601 / RFC 3339: "T", a fraction of a second
//                              (kept to the millisecond, "." or ","), and a zone
//   2013-05-20 13:14:15 +08:00 zones: Z, UTC, GMT, +HH:MM, +HHMM, +HH, UTC+8
//   2013-05-20 1:14:15 PM      AM, PM, A, P (any case), 上午, 下午, before or
//   2013-05-20 下午 1:14:15     after the time; 12 AM is 00 h, and an hour above
//                              12 ignores the designator
//   20 May 2013 13:14:15       English month names, full or short, any case
//   May 20, 2013 13:14:15
//   20-May-2013
//   Mon, 20 May 2013 13:14:15 +0800              RFC 2822 (a weekday must match)
//   Mon May 20 2013 13:14:15 GMT+0800 (中国标准时间)  JavaScript's Date text
//   Mon May 20 13:14:15 UTC 2013                 Java's Date text
//   2013年5月20日 13时14分15秒   Chinese marks (点 for 时 and 号 for 日 too)
//   ２０１３－０５－２０　１３：１４：１５   full-width digits, punctuation and
//                              the ideographic space, as input methods type them
// Zone abbreviations that name different zones in different places (CST, IST, ...)
// are refused. Out-of-range fields (month 13, 30 February, 24:00, second 60) are
// errors, never a shifted date.
#pragma once

#include "civil.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnik {

// The longest text the reader takes, in characters.
inline constexpr int kMaxTimeTextChars = 256;

struct TimeTextReading {
    CivilTime time;                     // the wall-clock time as written
    std::optional<int> offsetSeconds;   // the zone's offset from UTC, when named
};

// Reads a UTF-8 date-time text. Throws ConversionError naming the fault:
// ReadTimeText("2013-05-2x") fails with
// 无法识别的日期时间“2013-05-2x”：第 10 个字符起无法读取.
TimeTextReading ReadTimeText(std::string_view utf8);

// Reads a UTF-8 date-time text as a person typed it into the dialog: the program's
// rewriting of two date forms first, decided on the text's CP936 bytes (the
// character at byte offset 4): 年 there turns every 年 and 月 into "-" and every 日
// into a blank; "/" there turns every "/" into "-". Errors quote the text as typed.
// ReadTypedTimeText("2013/05/20") reads 2013-05-20. Throws as ReadTimeText does.
TimeTextReading ReadTypedTimeText(std::string_view utf8);

// ReadTimeText's fast path alone: true, with r filled in, when utf8 is exactly
// "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD" with valid fields (so plain ASCII); false,
// leaving the verdict to ReadTimeText, for anything else.
bool ReadFixedLayout(std::string_view utf8, TimeTextReading& r);

// Milliseconds since 1970-01-01 00:00:00 UTC of a reading; a text that names no zone
// is taken as wall-clock time at defaultOffsetSeconds east of UTC.
// MillisFromReading(ReadTimeText("2013-05-20 13:14:15"), 28800) == 1369026855000.
std::int64_t MillisFromReading(const TimeTextReading& r, int defaultOffsetSeconds);

} // namespace tarnik
