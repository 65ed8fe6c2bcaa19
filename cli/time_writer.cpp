// How tarnik-cli writes a count as time: the fixed layout, --iso, --format (with %3N,
// %:z and %s), and --relative after any of them, in the zone counts are shown in.
#include "time_writer.h"

#include "conversion_error.h"
#include "convert.h"
#include "text/quoting.h"
#include "relative_time.h"

#include <bit>
#include <cstring>
#include <utility>

namespace tarnik::cli {

namespace {

// A count whose time is outside years 1 to 9999 in the zone.
[[noreturn]] void OutOfRange(std::int64_t count, const UnitSpec& unit)
{
    throw ConversionError(ErrorCode::CountOutOfRange, FormatMillis(count) + " " + std::string(unit.chinese),
                          kYearRangeText);
}

// The date "YYYY-MM-DD " at `out` and at `kept` (sixteen bytes, zeros after it),
// from two words of eight bytes made in registers. Stores of two bytes, read back by
// a wider load soon after (the copy of a kept date), would keep the load waiting.
void WriteDateTwice(const CivilDate& date, char* out, char* kept)
{
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t head = DateHeadBits(date.year, date.month);
        const std::uint64_t tail = PairBits(unsigned(date.day)) | std::uint64_t(' ') << 16;
        std::memcpy(out, &head, 8);
        std::memcpy(out + 8, &tail, 8);
        std::memcpy(kept, &head, 8);
        std::memcpy(kept + 8, &tail, 8);
    } else {
        *FormatDateTo(date.year, date.month, date.day, out) = ' ';
        *FormatDateTo(date.year, date.month, date.day, kept) = ' ';
    }
}

} // namespace

TimeWriter::TimeWriter(const Options& options, const TimeZone& shown, Output& out)
    : m_options(options), m_zone(shown), m_out(out),
      m_format(options.format ? std::optional<CompiledFormat>(*options.format) : std::nullopt), m_nowMs(options.nowMs),
      m_fixedLayout(!options.iso && !options.format && !options.relative),
      m_fixedLayoutFirst(m_format && m_format->FixedLayoutFirst())
{
}

// Hot, as the batch loops are: --iso and --format take it for every line.
[[gnu::hot]] void TimeWriter::WriteAny(std::int64_t count, const UnitSpec& unit)
{
    std::int64_t seconds = 0;
    int subMillis = 0;
    SplitCount(count, unit, seconds, subMillis);
    if (m_fixedLayout) {
        if (!WriteFixedLayout(seconds)) OutOfRange(count, unit);
        return;
    }
    const Local* const local = LocalAt(seconds);
    if (!local) OutOfRange(count, unit);
    if (m_format) { // --iso and --format are never both given
        WriteFormatted(count, unit, seconds, subMillis, *local);
    } else {
        const CivilTime t = CivilFromSeconds(seconds + local->offset);
        if (t.year < kMinYear || t.year > kMaxYear) OutOfRange(count, unit);
        WriteLocalTime(t, local->offset, subMillis);
    }
    if (m_options.relative) m_out.Write("（" + RelativeText(seconds * 1000 + subMillis - m_nowMs) + "）");
}

bool TimeWriter::FindSpan(std::int64_t seconds)
{
    if (Holds(m_span, seconds)) return true;
    if (seconds <= -kZoneRange || seconds >= kZoneRange) return false;
    if (Holds(m_spanBefore, seconds)) {
        std::swap(m_span, m_spanBefore);
    } else {
        m_spanBefore = m_span;
        m_span = m_zone.SpanAt(seconds); // which holds `seconds`
    }
    return true;
}

const TimeWriter::Local* TimeWriter::FindLocal(std::int64_t seconds)
{
    const std::uint64_t bucket = BucketOf(seconds);
    if (bucket < kBuckets && m_bucketLocal[bucket] == kUnknown) {
        // Once a bucket: whether the span at its start holds all through it.
        const std::int64_t from = kBucketsFrom + std::int64_t(bucket << kBucketBits);
        const ZoneRules::OffsetSpan span = m_zone.SpanAt(from);
        m_bucketLocal[bucket] = kChanges;
        if (span.until - from >= std::int64_t(1) << kBucketBits) {
            unsigned which = kChanges + 1; // its place among those kept, or the end
            while (which < m_localsKept &&
                   (m_locals[which].offset != span.offset || m_locals[which].abbreviation != span.abbreviation))
                ++which;
            if (which == m_localsKept && which < m_locals.size())
                m_locals[m_localsKept++] = {span.offset, span.abbreviation};
            if (which < m_localsKept) { // else no room: its moments take spans
                m_bucketLocal[bucket] = std::uint8_t(which);
                return &m_locals[which];
            }
        }
    }
    if (!InSpan(seconds) && !FindSpan(seconds)) return nullptr;
    m_spanLocal = {m_span.offset, m_span.abbreviation};
    return &m_spanLocal;
}

bool TimeWriter::WriteNewDay(std::int64_t day, int secondOfDay)
{
    if (day < kFirstDay || day > kLastDay) return false;
    DayText& d = m_days[day & 15];
    char* const p = m_out.Reserve(24);
    WriteDateTwice(DateFromDays(day), p, d.text);
    d.day = day;
    WriteClock(secondOfDay, p + 11);
    return true;
}

void TimeWriter::WriteLocalTime(const CivilTime& t, long offset, int subMillis)
{
    if (!m_options.iso) {
        m_out.Commit(FormatCivilTo(t, m_out.Reserve(24)));
        return;
    }
    // 2013-05-20T13:14:15.123+08:00
    char* p = FormatCivilTo(t, m_out.Reserve(40));
    p[-9] = 'T';
    *p++ = '.';
    p = Put3(p, subMillis);
    m_out.Commit(FormatOffsetTo(offset, OffsetForm::Colon, p));
}

void TimeWriter::WriteFormatted(std::int64_t count, const UnitSpec& unit, std::int64_t seconds, int subMillis,
                                const Local& local)
{
    // Room for the whole text at once, so that a text found too long is taken back.
    char* const start = m_out.Reserve(kMaxLineBytes + CompiledFormat::kSlack);
    char* const end = start + kMaxLineBytes;
    const long offset = local.offset;
    CivilTime t;
    char* p = nullptr;
    if (m_fixedLayoutFirst && seconds + offset >= kFirstSecondOf1000) { // "%F %T ...": the fixed layout's path
        if (!WriteFixedLayout(seconds)) OutOfRange(count, unit);
        p = start + kFixedLayoutBytes;
    } else {
        t = CivilFromSeconds(seconds + offset);
        if (t.year < kMinYear || t.year > kMaxYear) OutOfRange(count, unit);
        p = m_format->WriteMomentSteps({t, offset, seconds, subMillis, local.abbreviation}, start, end);
    }
    if (p && m_format->HasZoneSteps()) p = WriteZoneSteps({t, offset, seconds, subMillis, local.abbreviation}, p, end);
    if (!p) {
        m_out.Commit(start);
        FormatTooLong();
    }
    m_out.Commit(p);
}

char* TimeWriter::WriteZoneSteps(const FormatMoment& m, char* p, char* end)
{
    ZoneText& z = m_zoneText;
    const std::string_view name = m.abbreviation; // the zone's own, unchanged while it is written in
    if (z.kept && z.offset == m.offset && z.name.data() == name.data() && z.name.size() == name.size()) {
        if (z.length > size_t(end - p)) return nullptr;
        std::memcpy(p, z.text, sizeof z.text); // whole: the room has that much more
        return p + z.length;
    }
    char* const q = m_format->WriteZoneSteps(m, p, end);
    if (!q) return nullptr;
    z.kept = size_t(q - p) <= sizeof z.text;
    if (z.kept) {
        std::memcpy(z.text, p, size_t(q - p));
        z.length = size_t(q - p);
        z.offset = m.offset;
        z.name = name;
    }
    return q;
}

void TimeWriter::FormatTooLong() const
{
    const std::string& f = *m_options.format;
    throw ConversionError(ErrorCode::FormatTooLong, f)
        .Reworded("按输出格式" + QuoteText(f) + "写出的时间超过 " + std::to_string(kMaxLineBytes) + " 字节");
}

TimeColumns::TimeColumns(const Options& options, const Zones& zones, Output& out, std::string_view between, bool named)
    : m_out(out), m_first(options, zones.shown, out), m_between(between),
      m_named(named && !options.iso && !options.format)
{
    m_zones.push_back(&zones.shown);
    for (const TimeZone& z : zones.alsoShown) {
        m_more.push_back(std::make_unique<TimeWriter>(options, z, out));
        m_zones.push_back(&z);
    }
}

void TimeColumns::WriteColumns(std::int64_t count, const UnitSpec& unit)
{
    constexpr size_t kDate = 11, kLayout = 19; // "YYYY-MM-DD ", and the time after it
    std::int64_t seconds = 0;
    int subMillis = 0;
    SplitCount(count, unit, seconds, subMillis);
    const size_t mark = m_out.MarkForEncoding(); // room for every column, with no flush between
    try {
        for (size_t k = 0; k < m_zones.size(); ++k) {
            if (k > 0) m_out.Write(m_between);
            const size_t column = mark + m_out.Since(mark).size();
            (k == 0 ? m_first : *m_more[k - 1]).Write(count, unit);
            if (!m_named) continue;
            m_out.Splice(column + kLayout, 0, " " + std::string(m_zones[k]->Abbreviation(seconds)));
            if (k > 0 && m_out.Since(column).substr(0, kDate) == m_out.Since(mark).substr(0, kDate))
                m_out.Splice(column, kDate, {});
        }
    } catch (const ConversionError&) {
        m_out.Truncate(mark);
        throw;
    }
}

} // namespace tarnik::cli
