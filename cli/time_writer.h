// How tarnik-cli writes a count as time, for time and scan alike: the fixed layout
// "YYYY-MM-DD HH:MM:SS", RFC 3339 (--iso), a strftime format (--format), and how far
// it is from now (--relative), in the zone counts are shown in (TimeWriter), or in
// each of several as columns (TimeColumns).
#pragma once

#include "compiled_format.h"
#include "io.h"
#include "options.h"
#include "zone.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnik::cli {

class TimeWriter {
public:
    TimeWriter(const Options& options, const TimeZone& shown, Output& out);

    // The time text of a count in `unit`, in the zone, as the options format it (no
    // line end). Throws ConversionError, having written nothing, when its year is
    // outside 1 to 9999 or the text is too long.
    [[gnu::always_inline]] void Write(std::int64_t count, const UnitSpec& unit)
    {
        // Inline for most counts: Unix milliseconds or seconds in the fixed layout. A
        // count outside the years is refused by WriteAny, which takes every other.
        const bool plain = m_fixedLayout && unit.epochSeconds == 0 && (unit.perSecond == 1000 || unit.perSecond == 1);
        if (plain && WriteFixedLayout(unit.perSecond == 1000 ? FloorDivide(count, 1000).quotient : count)) return;
        WriteAny(count, unit);
    }

private:
    void WriteAny(std::int64_t count, const UnitSpec& unit);
    // The fixed layout of `seconds` since 1970; false, with nothing written, outside
    // years 1 to 9999. Inline when the count's bucket and its day are kept, as for
    // most lines of a log.
    [[gnu::always_inline]] bool WriteFixedLayout(std::int64_t seconds)
    {
        const Local* const local = LocalAt(seconds);
        if (!local) return false;
        const auto [day, secondOfDay] = FloorDivide(seconds + local->offset, kSecondsPerDay);
        const DayText& d = m_days[day & 15];
        if (d.day != day) return WriteNewDay(day, int(secondOfDay));
        char* const p = m_out.Reserve(24);
        CopyKeptDate(d, p);
        WriteClock(int(secondOfDay), p + 11);
        return true;
    }
    // The same for a day not kept: its date worked out, written and kept.
    bool WriteNewDay(std::int64_t day, int secondOfDay);
    // The clock "HH:MM:SS" of the second of the day at p, and the text committed.
    [[gnu::always_inline]] void WriteClock(int secondOfDay, char* p)
    {
        const int minutes = secondOfDay / 60; // constant divisors: products
        m_out.Commit(FormatClockTo(minutes / 60, minutes % 60, secondOfDay % 60, p));
    }
    bool InSpan(std::int64_t seconds) const { return Holds(m_span, seconds); }
    static bool Holds(const ZoneRules::OffsetSpan& span, std::int64_t seconds)
    {
        return std::uint64_t(seconds) - std::uint64_t(span.from) < std::uint64_t(span.until - span.from);
    }
    // The default layout or --iso's of t.
    void WriteLocalTime(const CivilTime& t, long offset, int subMillis);
    // The offset and abbreviation in force at a moment.
    struct Local {
        long offset = 0;
        std::string_view abbreviation;
    };
    // Those at `seconds`: its bucket's, when one offset and abbreviation hold all
    // through it, else its span's; nullptr beyond the zone's range. Inline for a
    // bucket already met.
    [[gnu::always_inline]] const Local* LocalAt(std::int64_t seconds)
    {
        const std::uint64_t bucket = BucketOf(seconds);
        const unsigned which = bucket < kBuckets ? m_bucketLocal[bucket] : kChanges;
        return which > kChanges ? &m_locals[which] : FindLocal(seconds);
    }
    // LocalAt for a bucket not met yet (which the zone is then asked about), one
    // whose offset or abbreviation changes, and a moment outside the buckets.
    const Local* FindLocal(std::int64_t seconds);
    // --format's text of `seconds`, whose offset and abbreviation are `local`'s;
    // throws when it is too long, having written nothing.
    void WriteFormatted(std::int64_t count, const UnitSpec& unit, std::int64_t seconds, int subMillis,
                        const Local& local);
    // The format's steps of the zone alone, their text kept while the offset and name hold.
    char* WriteZoneSteps(const FormatMoment& m, char* p, char* end);
    [[noreturn]] void FormatTooLong() const;
    // Makes m_span hold `seconds` (the one before it may), asking the zone only when
    // neither does; false beyond the zone's range.
    bool FindSpan(std::int64_t seconds);
    // Which of the buckets of 2^kBucketBits seconds from kBucketsFrom holds
    // `seconds` (kBuckets or more when none does), without overflow.
    static std::uint64_t BucketOf(std::int64_t seconds)
    {
        return (std::uint64_t(seconds) - std::uint64_t(kBucketsFrom)) >> kBucketBits;
    }

    const Options& m_options;
    const TimeZone& m_zone;
    Output& m_out;
    const std::optional<CompiledFormat> m_format; // --format's
    const std::int64_t m_nowMs;                   // --relative tells the distance from this moment, the run's start
    // The dates written lately, "YYYY-MM-DD " and its local day count, by the day's
    // low bits: the counts of a log mostly fall on a few days, whose dates are then
    // worked out once, and only the clock on each line.
    struct DayText {
        std::int64_t day = INT64_MIN;
        char text[16] = {};
    };
    // A kept date's sixteen bytes, in two loads of eight: the date was stored as two
    // words, and a load of sixteen soon after would wait for the stores.
    static void CopyKeptDate(const DayText& d, char* p)
    {
        std::memcpy(p, d.text, 8);
        std::memcpy(p + 8, d.text + 8, 8);
    }
    DayText m_days[16];
    // The span of the last count written, under one offset and abbreviation
    // (within the zone's range, so that no sum with it overflows); empty at first.
    ZoneRules::OffsetSpan m_span = {0, 0, 0, {}};
    // The span before it, which counts that go back and forth between two offsets
    // (around a change, or years apart) find again without asking the zone.
    ZoneRules::OffsetSpan m_spanBefore = {0, 0, 0, {}};
    // The offset and abbreviation of each bucket of 2^21 seconds (about 24 days) from 1901 to 2106
    // that has one of each all through it, kept as counts first fall in it: a count
    // there needs no span. Counts that go back and forth between years (as random
    // ones do between the years before and after Shanghai's summer times) would
    // otherwise change spans every few lines.
    static constexpr int kBucketBits = 21;
    static constexpr std::int64_t kBucketsFrom = -(std::int64_t(1) << 31);
    static constexpr size_t kBuckets = size_t(3) << (31 - kBucketBits); // to 2^32
    // Each bucket's as its place in m_locals (a byte, so that the table stays in the
    // processor's nearest cache), or that it is not known yet, or changes.
    static constexpr unsigned kUnknown = 0, kChanges = 1;
    std::array<std::uint8_t, kBuckets> m_bucketLocal = {};
    std::array<Local, 256> m_locals = {}; // from kChanges + 1 on: those so kept
    unsigned m_localsKept = kChanges + 1; // the end of those
    Local m_spanLocal;                    // m_span's, for a moment no kept bucket holds
    const bool m_fixedLayout;             // neither --iso, --format nor --relative
    const bool m_fixedLayoutFirst;        // --format's moment is "%F %T"
    // What the format's steps of the zone alone wrote last, and the offset and name
    // (the zone's own text) it was written for.
    struct ZoneText {
        bool kept = false;
        long offset = 0;
        std::string_view name;
        size_t length = 0;
        char text[CompiledFormat::kSlack] = {};
    };
    ZoneText m_zoneText;
    // The fixed layout's bytes, and the first second of a year of four digits, from
    // which --format's %F writes what the fixed layout does.
    static constexpr size_t kFixedLayoutBytes = 19;
    static constexpr std::int64_t kFirstSecondOf1000 = -30610224000;
};

// A count in each zone shown, as columns: the first zone's TimeWriter alone when one
// is shown (its inline path as ever); with more, each zone's text in turn, `between`
// them. Scan's annotation (`named`) in the fixed layout gives each column its zone's
// abbreviation, and leaves a later column's date out where it is the first's:
// "2013-05-20 13:14:15 CST | 05:14:15 UTC". A count one zone cannot show is refused
// whole, nothing written.
class TimeColumns {
public:
    TimeColumns(const Options& options, const Zones& zones, Output& out, std::string_view between, bool named);

    [[gnu::always_inline]] void Write(std::int64_t count, const UnitSpec& unit)
    {
        if (m_more.empty()) return m_first.Write(count, unit);
        WriteColumns(count, unit);
    }

private:
    void WriteColumns(std::int64_t count, const UnitSpec& unit);

    Output& m_out;
    TimeWriter m_first;
    std::vector<std::unique_ptr<TimeWriter>> m_more; // large: each its own
    std::vector<const TimeZone*> m_zones;            // of every column, for the abbreviations
    const std::string m_between;
    const bool m_named; // abbreviations, and a date once where it is the same
};

// SplitCount by `per` counts a second: inlined where it is a constant, which the
// compiler then divides by multiplying.
[[gnu::always_inline]] inline void SplitCountBy(std::int64_t per, std::int64_t count, std::int64_t& seconds,
                                                int& subMillis)
{
    const auto [whole, rest] = FloorDivide(count, per);
    seconds = whole;
    subMillis = int(per >= 1000 ? rest / (per / 1000) : rest * 1000 / per);
}

// A count in `unit` as seconds and the milliseconds of the second after them,
// floored: -1 ms is second -1 and 999 ms. Inline: --iso and --format split every
// line's count, each unit's by its own constant.
inline void SplitCount(std::int64_t count, const UnitSpec& unit, std::int64_t& seconds, int& subMillis)
{
    switch (unit.perSecond) {
    case 1: SplitCountBy(1, count, seconds, subMillis); break;
    case 1000: SplitCountBy(1000, count, seconds, subMillis); break;
    case 1'000'000: SplitCountBy(1'000'000, count, seconds, subMillis); break;
    case 1'000'000'000: SplitCountBy(1'000'000'000, count, seconds, subMillis); break;
    case 10'000'000: SplitCountBy(10'000'000, count, seconds, subMillis); break; // FILETIME, .NET ticks
    default: SplitCountBy(unit.perSecond, count, seconds, subMillis); break;
    }
    seconds += unit.epochSeconds;
}

} // namespace tarnik::cli
