// How tarnik-cli writes a count as time: the fixed layout, --iso, --format (with %3N,
// %:z and %s), and --relative after any of them, in the zone counts are shown in.
#include "time_writer.h"

#include "conversion_error.h"
#include "convert.h"
#include "quoting.h"
#include "relative_time.h"

#include <bit>
#include <chrono>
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
        auto pair = [](int v) { return detail::PairBits(unsigned(v)); };
        const std::uint64_t head = pair(date.year / 100) | pair(date.year % 100) << 16 | std::uint64_t('-') << 32 |
                                   pair(date.month) << 40 | std::uint64_t('-') << 56;
        const std::uint64_t tail = pair(date.day) | std::uint64_t(' ') << 16;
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
      m_format(options.format ? std::optional<CompiledFormat>(*options.format) : std::nullopt),
      m_nowMs(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count()),
      m_fixedLayout(!options.iso && !options.format && !options.relative)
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
    if (!FindSpan(seconds)) OutOfRange(count, unit);
    const CivilTime t = CivilFromSeconds(seconds + m_span.offset);
    if (t.year < kMinYear || t.year > kMaxYear) OutOfRange(count, unit);
    WriteLocalTime(t, m_span.offset, m_span.abbreviation, seconds, subMillis);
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

void TimeWriter::WriteLocalTime(const CivilTime& t, long offset, std::string_view abbreviation, std::int64_t seconds,
                                int subMillis)
{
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
    char* const end = m_format->Write({t, offset, seconds, subMillis, abbreviation}, start, start + kMaxLineBytes);
    if (!end) {
        const std::string& f = *m_options.format;
        throw ConversionError(ErrorCode::FormatTooLong, f)
            .Reworded("按输出格式" + QuoteText(f) + "写出的时间超过 " + std::to_string(kMaxLineBytes) + " 字节");
    }
    m_out.Commit(end);
}

} // namespace tarnik::cli
