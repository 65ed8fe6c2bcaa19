// The one zone concept of tarnik: a time zone made from a TZ value, the machine's own
// setting or a fixed offset, that turns a moment into its wall-clock time, offset and
// abbreviation, and a wall-clock time back into the moment (or the two moments where
// the zone shows that time twice, or the gap where it skips it). The dialog and
// every tarnik-cli command ask this type, on both systems, so that one TZ value gives
// one answer everywhere.
//
// Underneath are the zone's rules (ZoneRules: TZif data or a POSIX TZ string). Each
// system only says where a zone's data lies (zone/detail/source.h): on Linux the files of
// the tz database (TZ, TZDIR, /etc/localtime), on Windows the database built into
// the program and the system's setting through CLDR's names.
#pragma once

#include "civil.h"
#include "zone/rules.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarnik {

class TimeZone {
public:
    // The zone a TZ value names, read as the C library reads TZ: nullptr (TZ unset) is
    // the machine's own zone; "" and ":" are UTC; a leading ":" is dropped; then a
    // zone of the tz database ("Asia/Shanghai"; on Linux also the path of a zone
    // file), else a POSIX TZ string ("CST-8", "EST5EDT,M3.2.0,M11.1.0"), else UTC
    // under the value's leading letters, with Known() false. Never fails.
    // FromTzValue("Asia/Shanghai").OffsetAt(1369026855) == 28800.
    static TimeZone FromTzValue(const char* tz);

    // The zone of TZ as it is now; read again only when TZ has changed since the last
    // call. For one thread, as the dialog and tarnik-cli run.
    static const TimeZone& Local();

    // A zone always offsetSeconds east of UTC: "UTC", "+08", "+0530" as its name.
    static TimeZone Fixed(long offsetSeconds);

    // A zone of the tz database by its name alone ("America/New_York", "UTC"), as
    // --zone takes it; nullopt for a name the database does not have, and for any
    // text that is no such name (a path, a ".." part, a POSIX string).
    static std::optional<TimeZone> Named(std::string_view name);

    // False when the TZ value this zone was made from names no zone: it is UTC then.
    bool Known() const { return m_known; }

    // The wall-clock time of `seconds` since 1970-01-01 00:00:00 UTC, and the offset
    // east of UTC then; false beyond kZoneRange.
    bool ToLocal(std::int64_t seconds, CivilTime& out, long* offset = nullptr) const
    {
        if (seconds <= -kZoneRange || seconds >= kZoneRange) return false;
        const long o = m_rules->OffsetAt(seconds);
        out = CivilFromSeconds(seconds + o);
        if (offset) *offset = o;
        return true;
    }

    // The offset east of UTC in force at `seconds`.
    long OffsetAt(std::int64_t seconds) const { return m_rules->OffsetAt(seconds); }

    // The stretch around `seconds` under its offset, within (-kZoneRange, kZoneRange)
    // (`seconds` must be).
    ZoneRules::OffsetSpan SpanAt(std::int64_t seconds) const
    {
        ZoneRules::OffsetSpan s = m_rules->SpanAt(seconds);
        s.from = s.from > -kZoneRange ? s.from : -kZoneRange + 1;
        s.until = s.until < kZoneRange ? s.until : kZoneRange;
        return s;
    }

    // Whether daylight-saving (summer) time is in force at `seconds`.
    bool IsDaylightAt(std::int64_t seconds) const { return m_rules->IsDaylightAt(seconds); }

    // The offset in force all through [from, until), or nullopt when it changes there.
    std::optional<long> OffsetThroughout(std::int64_t from, std::int64_t until) const
    {
        return m_rules->OffsetThroughout(from, until);
    }

    // The one offset of a zone that never changes it (UTC+8, +05:30); nullopt for
    // a zone with changes.
    std::optional<long> FixedOffset() const { return m_rules->FixedOffset(); }

    // The abbreviation in force at `seconds` ("CST", "EDT", "+08"), as glibc gives it
    // in tm_zone; it lives as long as this zone or a copy of it.
    std::string_view Abbreviation(std::int64_t seconds) const { return m_rules->LocalAt(seconds).abbreviation; }

    // What a wall-clock time is in this zone: one moment (Unique: `earlier` ==
    // `later`), two (Repeated: the earlier offset's moment, then the later's), or
    // none (Skipped: `earlier` reads the time with the offset before the gap,
    // `later` with the one after). Moments in seconds since 1970 UTC.
    struct Lookup {
        enum Kind { Unique, Repeated, Skipped } kind;
        std::int64_t earlier, later;
        long earlierOffset, laterOffset;
    };
    Lookup FromLocal(const CivilTime& wall) const;
    // The same, for the wall time SecondsFromCivil(wall) gives: for a caller that has it.
    // Every zone changes its offset by less than a day at a time, so the offsets in
    // force a day either side of w are the only candidates; most times lie more than a
    // day from a change, and are answered here, inline.
    Lookup FromLocalSeconds(std::int64_t w) const
    {
        if (const std::optional<long> o = OffsetThroughout(w - kSecondsPerDay, w + kSecondsPerDay))
            return {Lookup::Unique, w - *o, w - *o, *o, *o};
        return FromLocalNearChange(w);
    }

private:
    Lookup FromLocalNearChange(std::int64_t w) const;

    TimeZone(std::shared_ptr<const ZoneRules> rules, bool known) : m_rules(std::move(rules)), m_known(known) {}

    std::shared_ptr<const ZoneRules> m_rules;
    bool m_known = true;
};

// When `machine` (the zone of TZ) was made from a TZ value that names no zone, the
// words that say so, quoting TZ, for the dialog and the command line alike (UTF-8):
// "环境变量 TZ 的值“Asia/Beijing”既不是时区数据库里的时区，也不是有效的 POSIX TZ 字符串，
// 时间按 UTC 显示；请改正 TZ（如 Asia/Shanghai）". nullopt when TZ names a zone or is unset.
std::optional<std::string> TzProblem(const TimeZone& machine);

// Seconds since 1970 UTC of a wall-clock time in `zone`, as --zone and a zone named
// in a text read it. Throws ConversionError (FieldOutOfRange), quoting `text`, for a
// time that the zone skips or shows twice (daylight saving):
// SecondsFromWall(*TimeZone::Named("America/New_York"), {2013, 3, 10, 2, 30}, t) fails.
std::int64_t SecondsFromWall(const TimeZone& zone, const CivilTime& wall, std::string_view text);

// The name a fixed offset goes by, as glibc names "<+08>-8": "UTC", "+08", "-0530".
std::string OffsetAbbreviation(long offsetSeconds);

// True for a name as the tz database spells them: parts of letters, digits, "_",
// "-" and "+" joined by "/", none starting with "-" or "+"; so no path, no ".." and
// nothing outside the database is reached. IsZoneName("America/New_York") is true.
bool IsZoneName(std::string_view name);

} // namespace tarnik
