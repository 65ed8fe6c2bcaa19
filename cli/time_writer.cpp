// How tarnik-cli writes a count as time: the fixed layout, --iso, --format (with %3N,
// %:z and %s), and --relative after any of them, in the zone counts are shown in.
#include "time_writer.h"

#include "conversion_error.h"
#include "convert.h"
#include "quoting.h"
#include "relative_time.h"

#include <chrono>
#include <cstring>

namespace tarnik::cli {

namespace {

// Inlined where the divisor is a constant, which the compiler then divides by
// multiplying.
[[gnu::always_inline]] inline void SplitBy(std::int64_t per, std::int64_t count, std::int64_t& seconds, int& subMillis)
{
    const auto [whole, rest] = FloorDivide(count, per);
    seconds = whole;
    subMillis = int(per >= 1000 ? rest / (per / 1000) : rest * 1000 / per);
}

// A count whose time is outside years 1 to 9999 in the zone.
[[noreturn]] void OutOfRange(std::int64_t count, const UnitSpec& unit)
{
    throw ConversionError(ErrorCode::CountOutOfRange, FormatMillis(count) + " " + std::string(unit.chinese),
                          kYearRangeText);
}

} // namespace

void SplitCount(std::int64_t count, const UnitSpec& unit, std::int64_t& seconds, int& subMillis)
{
    switch (unit.perSecond) {
    case 1: SplitBy(1, count, seconds, subMillis); break;
    case 1000: SplitBy(1000, count, seconds, subMillis); break;
    case 1'000'000: SplitBy(1'000'000, count, seconds, subMillis); break;
    case 1'000'000'000: SplitBy(1'000'000'000, count, seconds, subMillis); break;
    case 10'000'000: SplitBy(10'000'000, count, seconds, subMillis); break; // FILETIME, .NET ticks
    default: SplitBy(unit.perSecond, count, seconds, subMillis); break;
    }
    seconds += unit.epochSeconds;
}

TimeWriter::TimeWriter(const Options& options, const TimeZone& shown, Output& out)
    : m_options(options), m_zone(shown), m_out(out),
      m_format(options.format ? std::optional<CompiledFormat>(*options.format) : std::nullopt),
      m_nowMs(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count())
{
}

void TimeWriter::Write(std::int64_t count, const UnitSpec& unit)
{
    std::int64_t seconds = 0;
    int subMillis = 0;
    SplitCount(count, unit, seconds, subMillis);
    if (!m_options.iso && !m_options.format && !m_options.relative) // most lines
        return WriteFixedLayout(count, unit, seconds);
    const TimeZone& zone = m_zone;
    CivilTime t;
    long offset = 0;
    if (!zone.ToLocal(seconds, t, &offset) || t.year < kMinYear || t.year > kMaxYear) OutOfRange(count, unit);
    WriteLocalTime(t, offset, seconds, subMillis);
    if (m_options.relative) m_out.Write("（" + RelativeText(seconds * 1000 + subMillis - m_nowMs) + "）");
}

void TimeWriter::WriteFixedLayout(std::int64_t count, const UnitSpec& unit, std::int64_t seconds)
{
    // Seconds beyond the zone's range (as ToLocal takes them) fall on days far outside
    // years 1 to 9999, which are never kept: they miss, and are refused there.
    const bool inZoneRange = seconds > -kZoneRange && seconds < kZoneRange;
    const auto [day, secondOfDay] = FloorDivide(seconds + (inZoneRange ? m_zone.OffsetAt(seconds) : 0), kSecondsPerDay);
    char* const p = m_out.Reserve(24);
    DayText& d = m_days[day & 15];
    if (d.day == day) {
        std::memcpy(p, d.text, sizeof d.text);
        const int s = int(secondOfDay), minutes = s / 60; // constant divisors: products
        m_out.Commit(FormatClockTo(minutes / 60, minutes % 60, s % 60, p + 11));
        return;
    }
    if (!inZoneRange || day < kFirstDay || day > kLastDay) OutOfRange(count, unit);
    const CivilTime t = CivilFromSeconds(day * kSecondsPerDay + secondOfDay);
    m_out.Commit(FormatCivilTo(t, p));
    // Written again, not copied from p: a load of sixteen bytes right after their
    // stores of two would wait for the stores to finish.
    *FormatDateTo(t.year, t.month, t.day, d.text) = ' ';
    d.day = day;
}

void TimeWriter::WriteLocalTime(const CivilTime& t, long offset, std::int64_t seconds, int subMillis)
{
    const TimeZone& zone = m_zone;
    if (!m_options.iso && !m_options.format) {
        m_out.Commit(FormatCivilTo(t, m_out.Reserve(24)));
        return;
    }
    if (m_options.iso) { // 2013-05-20T13:14:15.123+08:00
        char* p = FormatCivilTo(t, m_out.Reserve(40));
        p[-9] = 'T';
        *p++ = '.';
        p = Put3(p, subMillis);
        m_out.Commit(FormatOffsetTo(offset, OffsetForm::Colon, p));
        return;
    }
    char* const start = m_out.Reserve(kMaxLineBytes + CompiledFormat::kSlack);
    char* const end = m_format->Write({t, offset, seconds, subMillis, zone}, start, start + kMaxLineBytes);
    if (!end) {
        const std::string& f = *m_options.format;
        throw ConversionError(ErrorCode::FormatTooLong, f)
            .Reworded("按输出格式" + QuoteText(f) + "写出的时间超过 " + std::to_string(kMaxLineBytes) + " 字节");
    }
    m_out.Commit(end);
}

} // namespace tarnik::cli
