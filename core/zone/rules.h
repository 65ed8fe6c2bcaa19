// A time zone's rules, read from the two forms the tz database gives them in: a
// TZif file (RFC 8536, version 2 or later) and a POSIX TZ string ("CST-8",
// "EST5EDT,M3.2.0,M11.1.0"). For any instant it answers the offset from UTC in
// force, exactly as glibc's localtime_r answers from the same file or string: the
// listed changes first, then the file's closing TZ string for later instants, and
// before the first change the first standard-time type. TimeZone (zone/time_zone.h)
// serves every zone of both builds from these rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnik {

// Beyond this many seconds either side of 1970 (about 12,000 years) no zone's rules
// are consulted and no wall-clock time is given: years 1 to 9999 lie well inside,
// and no sum of a moment and an offset can overflow.
inline constexpr std::int64_t kZoneRange = 400'000'000'000;

class ZoneRules {
public:
    // The rules of a TZif file of version 2 or later; nullopt when the data is not
    // one, is cut short, or lists leap seconds (the "right/" zones).
    // FromTzif(<the bytes of Asia/Shanghai>)->OffsetAt(1369026855) == 28800.
    static std::optional<ZoneRules> FromTzif(std::string_view data);

    // The rules of a POSIX TZ string: a name of three or more letters (or of
    // letters, digits, "+" and "-" between "<" and ">"), the offset west of UTC as [+-]hh[:mm[:ss]], and
    // optionally a daylight-saving name, its offset (one hour ahead by default) and
    // the two change dates as Jn, n or Mm.w.d with an optional /time. When the dates
    // are left out ("CST-8CDT") the POSIX default rule, M3.2.0,M11.1.0, applies
    // (glibc would borrow the changes of its posixrules file instead). nullopt for
    // any other text.
    // FromPosix("CST-8")->OffsetAt(0) == 28800.
    static std::optional<ZoneRules> FromPosix(std::string_view tz);

    // Where the 64-bit section of a TZif file of version 2 or later begins (its
    // second header), for a tool that keeps only that section; nullopt when the
    // data is no such file.
    static std::optional<std::size_t> TzifSecondHeader(std::string_view data);

    // A zone that is always `offsetSeconds` east of UTC, under the abbreviation given.
    static ZoneRules Fixed(long offsetSeconds, std::string_view abbreviation = {});

    // The offset east of UTC, in seconds, in force `seconds` after
    // 1970-01-01 00:00:00 UTC; any instant is accepted.
    long OffsetAt(std::int64_t seconds) const;

    // The stretch of time [from, until) around `seconds` all under the offset in force
    // at `seconds` and its abbreviation (as LocalAt gives it), as far as the rules know
    // it at once (a closing TZ string's stretch ends with its year).
    struct OffsetSpan {
        std::int64_t from, until;
        long offset;
        std::string_view abbreviation;
    };
    OffsetSpan SpanAt(std::int64_t seconds) const;

    // The one offset in force from `from` to `until`, both included, when the rules
    // can tell at once that it does not change in between; else nullopt.
    std::optional<long> OffsetThroughout(std::int64_t from, std::int64_t until) const;

    // The offset of rules that never change it (a fixed offset); nullopt for others.
    std::optional<long> FixedOffset() const
    {
        if (m_changes.empty() && !m_tail) return m_before;
        return std::nullopt;
    }

    // The offset and the zone's abbreviation for it then ("CST", "EDT", "+08"), as
    // glibc's localtime_r gives them in tm_gmtoff and tm_zone. The abbreviation
    // lives as long as these rules.
    struct Local {
        long offset;
        std::string_view abbreviation;
    };
    Local LocalAt(std::int64_t seconds) const;

    // Whether daylight-saving time is in force at `seconds`: the offset then is the
    // summer one. A zone whose data marks winter as its daylight time (Dublin's
    // negative saving) is read the other way round, so that summer is daylight
    // everywhere, as CLDR's zone names mean it. Not on any fast path.
    bool IsDaylightAt(std::int64_t seconds) const;

private:
    // When a change of a POSIX rule happens in a year: the date (Jn: day n of
    // 1..365 never counting 29 February; n: day n of 0..365; Mm.w.d: weekday d of
    // week w, 5 meaning the last, of month m) and the local time of day.
    struct ChangeDay {
        enum Kind { Julian1, Julian0, MonthWeekDay } kind = MonthWeekDay;
        int n = 0, month = 0, week = 0, weekday = 0;
        long time = 7200; // seconds after local midnight, [-167 h, 167 h]
    };
    struct PosixRule {
        long stdOffset = 0; // east of UTC
        long dstOffset = 0;
        bool hasDst = false;
        ChangeDay start, end;         // daylight saving begins, ends
        std::string stdName, dstName; // without the "<" and ">" of a quoted name
        // The stretch of time around `seconds`, [from, until), that is all daylight
        // time or all standard time, within its UTC year; and which of the two.
        struct Span {
            std::int64_t from, until;
            bool dst;
        };
        Span SpanAt(std::int64_t seconds) const;
    };
    static std::optional<PosixRule> ParsePosix(std::string_view tz);
    // Which of the rules is in force at `seconds`: the listed change of this index,
    // or kBeforeChanges, or kTail (the closing TZ string).
    static constexpr std::ptrdiff_t kBeforeChanges = -1, kTail = -2;
    std::ptrdiff_t InForce(std::int64_t seconds) const;
    // A stretch of time with one offset and abbreviation, as these rules were last
    // asked about it. The abbreviation is where it starts in m_chars and its length,
    // or the closing TZ string's standard or daylight name (kTailStd, kTailDst):
    // places that copies of these rules, which share m_id, share too.
    struct Stretch {
        std::uint64_t rules = 0; // m_id; 0 is no rules' id
        std::int64_t from = 0, until = 0;
        long offset = 0;
        std::uint32_t nameAt = 0, nameLength = 0;
    };
    static constexpr std::uint32_t kTailStd = 0xFFFFFFFF, kTailDst = 0xFFFFFFFE;
    const Stretch& StretchAt(std::int64_t seconds) const;
    std::string_view NameOf(const Stretch& s) const;
    static std::int64_t DayOfChange(const ChangeDay& c, int year); // days after 1 January

    std::vector<std::int64_t> m_changes; // instants of change, ascending
    std::vector<long> m_offsets;         // m_offsets[i]: in force from m_changes[i] on
    std::vector<std::uint32_t> m_names;  // m_names[i]: where its abbreviation starts in m_chars
    std::vector<bool> m_daylight;        // m_daylight[i]: marked as daylight-saving time
    long m_before = 0;                   // before the first change
    std::uint32_t m_beforeName = 0;
    std::string m_chars;             // the abbreviations, each ended by a NUL
    std::optional<PosixRule> m_tail; // from the last change on, when the file gives one
    // The same for copies of these rules, and different for any other rules: the key
    // of OffsetAt's answer kept for the next call.
    std::uint64_t m_id = NextId();
    static std::uint64_t NextId();
};

} // namespace tarnik
