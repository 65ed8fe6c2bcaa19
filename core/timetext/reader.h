// The lenient date-time text reader: turns what a user types or pastes, or what a
// program printed, into calendar fields and, where the text names one, a zone
// offset. A text is read exactly or refused with a message that says what was wrong
// and where; it is never read as some other moment.
//
// Accepted forms (the year always four digits, 1 to 9999; month, day, hour, minute
// and second one or two digits, never more; blanks around the text are ignored, and
// so are quotes around it and a comma after it, as JSON and CSV cells carry them):
//   2013-05-20 13:14:15        date and time; "-", "/" or "." between date fields
//   2013-05-20                 a date alone is midnight
//   2013/5/20 13:14            seconds may be left out
//   05/20/2013 13:14           month first when the day cannot be a month ...
//   20/05/2013                 ... day first when the first number cannot be one;
//                              05/06/2013 is refused as ambiguous unless the caller
//                              settles the order (ReadOptions)
//   20.05.2013 13:14           dots: day first (German, Russian)
//   2013-05-20T13:14:15.123Z   ISO 8601 / RFC 3339: "T", a fraction of a second
//                              (kept to the millisecond, "." or ","), and a zone
//   20130520T051415Z           ISO 8601's basic format (iCalendar): YYYYMMDD, then
//   20130520T131415.123+0800   "T" and HHMMSS or HHMM, a fraction and a zone
//   20130520131415, 20130520   compact, as payment and banking APIs write, and
//   201305201314               without seconds; 12 or 14 digits that are no valid
//                              YYYYMMDDHHMM[SS] are a count, refused
//   2013-05-20 13:14:15 +08:00 zones: Z, UTC, GMT, ±HH:MM, ±HHMM, ±HH, ±H (−12:00 to
//                              +14:00), UTC+8, GMT+0800; a "-" and one digit
//                              right after a time without seconds is a range, a
//                              "+" never is
//   ... 13:14:15 CST           zone names: CST is China Standard Time (UTC+8), the
//                              zone every text without one is read in; JST, KST,
//                              HKT, SGT, MSK, EST/EDT, CET/CEST, ... with their
//                              offsets; names of several zones (IST, BST, ...) are
//                              refused. An offset and a name must agree.
//   ... 13:14:15 中国标准时间     zone names in words, as ICU, Java and glibc print them
//   2013/5/20 日本时间14:14:15   in Chinese and English (CLDR's, zone/names.h): after
//   ... 下午1:14:15 [中國標準時間]  the time, before it, against it, or in brackets;
//   ... GMT+0800 (中国标准时间)   resolved at the instant through the zones that used
//                              the name then (a daylight name only in daylight time;
//                              a name whose zones differ then is refused). Beside
//                              an offset a name must have a meaning with it then:
//                              -0600 (CST) is North America's Central time, and
//                              GMT+0900 (UTC) is refused; GMT+8 may stand before
//                              the time too
//   2013-05-20 1:14:15 PM      AM, PM, A.M., P.M. (any case), 上午, 下午, before or
//   2013-05-20 下午 1:14:15     after the time; 12 AM is 00 h, PM 13:00 is kept, and
//                              an hour the designator does not hold is refused
//                              (15:00 AM, 0:45 PM); a lone letter after a time
//                              (RFC 822's zones A to Y) names no known offset
//   2013-05-20 13:14:15 America/New_York   a tz database name: the wall time read in
//                              that zone (a time it skips or shows twice refused);
//                              Java's [Asia/Shanghai] after an offset is checked
//   20 May 2013 13:14:15       English month names, full or short, any case
//   May 20, 2013, 1:14:15 PM   a comma or "at" between date and time; blanks and a
//   May 20 , 2013              comma between any two fields
//   20-May-2013, 20MAY2013     (the military form)
//   20 五月 2013, 五月 20日 2013  一月 to 十二月 wherever an English month name stands,
//   20-5月-2013, 5月 20, 2013   and 5月 too (glibc's Chinese %b; ls's 5月 20  2013)
//   一 5月 20 13:14:15 CST 2013  glibc's Chinese C layout: %a of one character
//   西元2013年5月20日, 公元 2013…  the Common Era's names before the year (zh_TW's date,
//   民國102年5月20日             Java's G); 民國 (民国) years are 1911 less; another
//                              calendar's era (令和, 平成) is refused, named
//   2013.May.20 13:14          (Java's and JavaScript's Chinese locales)
//   May 20th, 2013             ordinal days (the ending must be the day's own:
//   20th of May 2013           20st is refused)
//   2013 May 20 13:14 UTC      year first with a month name, 2013-May-20 too
//   May 20, 2013 AD            AD, A.D. or CE after the year (BC is out of range)
//   1:14 pm on May 20, 2013    a time before the date, "on" or a comma between;
//   下午1:14 2013年5月20日       a part of the day before it too; 下午0:05 is 12:05
//                              (ICU's Chinese clock counts from 0); a time alone
//                              is refused as missing its date
//   2013-05-20T13              ISO 8601's hour alone after "T"
//   @1369026855.5              GNU date's seconds since 1970 (UTC), a fraction too
//   Mon, 20 May 2013 13:14:15 +0800              RFC 2822 (a weekday must match)
//   Mon May 20 2013 13:14:15 GMT+0800 (中国标准时间)  JavaScript's Date text
//   Mon May 20 13:14:15 CST 2013                 Java's Date, Go's UnixDate
//   Mon May 20 13:14:15 2013 +0800               git, PostgreSQL (zone after year)
//   Mon 20 May 13:14:15 2013 CST                 PostgreSQL's DMY style
//   20/May/2013:13:14:15 +0800                   nginx and Apache logs, [in brackets]
//   2013-05-20 13:14:15.123456789 +0800 CST m=+0.000012345   Go's time.String()
//   2013-05-20T13:14:15+08:00[Asia/Shanghai]     Java's ZonedDateTime
//   2013年5月20日 13时14分15秒   Chinese marks (点, 點 or 時 for 时; 号 or 號 for 日)
//   2013年5月20日 10点05         minutes after 点 without 分; 三点半 for half past
//   二〇一三年五月二十日          Chinese numerals before a mark (〇 or 零, 十, 廿, 卅,
//   2013年五月20日 下午一点十四分  两 for 2 in an hour), mixed with digits as a person
//                              writes them; a field out of range is named at once
//   2013年5月20日 晚上9:30       parts of the day before a clock time: 凌晨 (0–6 h),
//                              早上/早晨/清晨/早 (4–11), 中午 (11–14), 傍晚 (16–19),
//                              晚上/晚 (17–23); a 12-hour hour is taken into the
//                              part (晚上9:30 is 21:30, 凌晨12点 0 h), a 24-hour
//                              one is kept, any other is refused (凌晨15点): one
//                              rule for parts and designators alike
//   2013年5月20日（星期一） 13:14   a weekday in brackets after the date, checked;
//   2013年5月20日(月) 13時14分     Japanese's 月火水木金土日 too
//   二〇一六年，九月三日          、 or ， between fields
//   20130520T13:14:15.123      a compact date with an extended time
//   2013年 05月 20日 星期一 13:14:15 CST         GNU date in zh_CN
//   2013年5月20日 CST 下午1:14:15                Java's zh_CN long form
//   2013/05/20 周一 13:14:15.12                  Windows; 星期一…星期日, 周一…周日
//   2013-05-20 13:14:15 星期一, ... Mon          a weekday after the time (and zone)
//   ２０１３－０５－２０　１３：１４：１５   full-width digits, punctuation and
//                              the ideographic space, as input methods type them;
//                              NBSP, U+202F and a BOM are blanks, U+2212 a minus
// Out-of-range fields (month 13, 30 February, 24:00, second 60) are errors, never a
// shifted date. A time range ("09:00-17:00") is refused, not read as an offset. A text
// without a year that is said relative to today ("今天 13:14", "3天前", "next Monday")
// is refused as naming no fixed moment (RelativeTime), not as unreadable.
#pragma once

#include "civil.h"
#include "digits.h"

#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnik {

// The longest text the reader takes, in characters, blanks around it not counted.
inline constexpr int kMaxTimeTextChars = 256;

// How to read a date whose first two numbers could each be the month (05/06/2013).
enum class DateOrder {
    Refuse,     // say that it is ambiguous, naming both readings
    DayFirst,   // 5 June
    MonthFirst, // 6 May
};

struct ReadOptions {
    DateOrder order = DateOrder::Refuse;
};

inline constexpr std::int64_t kDayCountUnknown = INT64_MIN;

struct TimeTextReading {
    CivilTime time;                   // the wall-clock time as written
    std::optional<int> offsetSeconds; // the zone's offset from UTC, when named
    // DaysFromCivil of time's date, when the reading worked it out on the way (to
    // check a weekday or a zone), so that it is not worked out again; else
    // kDayCountUnknown. Whoever changes time's date sets it back to unknown.
    std::int64_t dayCount = kDayCountUnknown;
};

// Reads a UTF-8 date-time text. When the character at CP936 byte offset 4 (right
// after a four-digit year) is 年, every 年 and 月 is read as "-" and every 日 as a
// blank (but the 日 of 星期日, 礼拜日 and 周日); when it is "/", every "/" as "-":
// the program's own rewriting of those two date forms. Throws ConversionError naming
// the fault and quoting the text as given: ReadTimeText("2013-05-2x") fails with
// 无法识别的日期时间“2013-05-2x”：第 10 个字符起无法读取.
TimeTextReading ReadTimeText(std::string_view utf8, const ReadOptions& options = {});

// ReadTimeText's fast path alone: true, with r filled in, when utf8 is exactly
// "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD" with valid fields (so plain ASCII); false,
// leaving the verdict to ReadTimeText, for anything else.
namespace detail {
[[gnu::always_inline]] inline bool ReadFixedLayoutOfSize(std::string_view utf8, TimeTextReading& r); // 19 or 10 bytes
}
[[gnu::always_inline]] inline bool ReadFixedLayout(std::string_view utf8, TimeTextReading& r)
{
    // The two lengths told inline, so that most other lines pass at once.
    return (utf8.size() == 19 || utf8.size() == 10) && detail::ReadFixedLayoutOfSize(utf8, r);
}

// "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD" exactly, the layout the program writes and
// by far the most common input, read without the grammar. Anything else, including
// an out-of-range field, goes to the Reader, which also words the error. Three ways,
// the fastest the processor has: sixteen bytes at a time (SSE2, the 19-byte layout),
// a word of eight, or a byte at a time.
namespace detail {
#if defined(__SSE2__)
// The 19-byte layout, sixteen bytes at 0 and at 3, each against its model.
[[gnu::always_inline]] inline bool ReadFixedLayoutSse2(std::string_view s, CivilTime& t)
{
    auto load = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    // An XOR with the model leaves a digit's value, 0 to 9, in its byte and a
    // separator's 0 (the XOR is one to one, so no other byte gives those); a
    // saturated subtraction of the most each byte may hold is then 0 throughout.
    const __m128i head = _mm_xor_si128(
        load(s.data()), _mm_setr_epi8('0', '0', '0', '0', '-', '0', '0', '-', '0', '0', ' ', '0', '0', ':', '0', '0'));
    const __m128i tail = _mm_xor_si128(load(s.data() + 3), _mm_setr_epi8('0', '-', '0', '0', '-', '0', '0', ' ', '0',
                                                                         '0', ':', '0', '0', ':', '0', '0'));
    const __m128i over =
        _mm_or_si128(_mm_subs_epu8(head, _mm_setr_epi8(9, 9, 9, 9, 0, 9, 9, 0, 9, 9, 0, 9, 9, 0, 9, 9)),
                     _mm_subs_epu8(tail, _mm_setr_epi8(9, 0, 9, 9, 0, 9, 9, 0, 9, 9, 0, 9, 9, 0, 9, 9)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())) != 0xFFFF) return false;
    // Bytes 2k and 2k + 1 as one number, in the 16-bit lane k: head's lanes hold
    // the year's halves, the day and the minute; tail's, three bytes on, the
    // month, the hour and the second.
    auto pairs = [](__m128i v) {
        return _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(v, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)),
                             _mm_srli_epi16(v, 8));
    };
    const __m128i h = pairs(head), l = pairs(tail);
    t.year = _mm_extract_epi16(h, 0) * 100 + _mm_extract_epi16(h, 1);
    t.month = _mm_extract_epi16(l, 1);
    t.day = _mm_extract_epi16(h, 4);
    t.hour = _mm_extract_epi16(l, 4);
    t.minute = _mm_extract_epi16(h, 7);
    t.second = _mm_extract_epi16(l, 7);
    return t.hour < 24 && t.minute < 60 && t.second < 60 && IsValidDate(t.year, t.month, t.day);
}
#endif

// Either layout, a word of eight bytes at a time.
[[gnu::always_inline]] inline bool ReadFixedLayoutWords(std::string_view s, CivilTime& t)
{
    constexpr detail::WordModel kDate = detail::ModelOf("0000-00-"), kDay = detail::ModelOf("00-00-00"),
                                kDayClock = detail::ModelOf("00 00:00"), kClock = detail::ModelOf("00:00:00");
    std::uint64_t date, day, clock = 0;
    if (!detail::FitsModel(s.data(), kDate, date)) return false;
    if (s.size() == 19) {
        if (!detail::FitsModel(s.data() + 8, kDayClock, day) || !detail::FitsModel(s.data() + 11, kClock, clock))
            return false;
        t.hour = int(detail::PairAt(clock, 0));
        t.minute = int(detail::PairAt(clock, 3));
        t.second = int(detail::PairAt(clock, 6));
    } else { // "YYYY-MM-DD": its last eight bytes, the day at 6
        if (!detail::FitsModel(s.data() + 2, kDay, day)) return false;
        day >>= 48;
    }
    t.year = int(detail::PairAt(date, 0) * 100 + detail::PairAt(date, 2)); // [0, 9999]
    t.month = int(detail::PairAt(date, 5));                                // [0, 99]
    t.day = int(detail::PairAt(day, 0));                                   // [0, 99]
    return t.hour < 24 && t.minute < 60 && t.second < 60 && IsValidDate(t.year, t.month, t.day);
}

// Either layout, a byte at a time.
[[gnu::always_inline]] inline bool ReadFixedLayoutBytes(std::string_view s, CivilTime& t)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    auto d = [p](size_t i) { return unsigned(p[i] - '0'); }; // a digit is [0, 9]
    auto no = [&](size_t i) { return unsigned(d(i) > 9); };  // 0 or 1, so "|" takes no branch
    auto two = [&](size_t i) { return d(i) * 10 + d(i + 1); };
    if (no(0) | no(1) | no(2) | no(3) | no(5) | no(6) | no(8) | no(9) || p[4] != '-' || p[7] != '-') return false;
    t.year = int(two(0) * 100 + two(2)); // [0, 9999]
    t.month = int(two(5));               // [0, 99]
    t.day = int(two(8));                 // [0, 99]
    if (s.size() == 19) {
        if (no(11) | no(12) | no(14) | no(15) | no(17) | no(18) || p[10] != ' ' || p[13] != ':' || p[16] != ':')
            return false;
        t.hour = int(two(11));
        t.minute = int(two(14));
        t.second = int(two(17));
    }
    return t.hour < 24 && t.minute < 60 && t.second < 60 && IsValidDate(t.year, t.month, t.day);
}
} // namespace detail

[[gnu::always_inline]] inline bool detail::ReadFixedLayoutOfSize(std::string_view s, TimeTextReading& r)
{
#if defined(__SSE2__)
    if (s.size() == 19) return ReadFixedLayoutSse2(s, r.time);
#endif
    if constexpr (kLowFirst) return ReadFixedLayoutWords(s, r.time);
    return ReadFixedLayoutBytes(s, r.time);
}

} // namespace tarnik
