// The millis and time commands: one value from the command line, or standard input
// line by line (one output line per input line, in fixed memory), with the units,
// zone and output format the options give.
#pragma once

#include "io.h"
#include "options.h"
#include "zone.h"

#include "timetext_layouts.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnik::cli {

// The longest line, in bytes, not counting blanks around it.
inline constexpr size_t kMaxLineBytes = 4096;

class LineConverter {
public:
    // zone: where time and scan show counts (always given for them), and where
    // millis reads texts without a zone (nullptr: UTC+8).
    LineConverter(const Options& options, const TimeZone* zone, Output& out);

    // Converts one item and writes the result (no line end); throws ConversionError.
    // An item that is not UTF-8 is read as GB18030 where it is that (as programs on
    // Windows in China write), and refused otherwise.
    void Convert(std::string_view item);
    // The current moment, as the empty value asks.
    void ConvertNow();
    // The time text of a count in `unit`, in the zone, as the options format it.
    // Throws ConversionError when its year is outside 1 to 9999.
    void WriteTime(std::int64_t count, const UnitSpec& unit);

private:
    void ConvertUtf8(std::string_view utf8);
    void ConvertText(std::string_view utf8);
    void ConvertCount(std::string_view utf8);
    void WriteLocalTime(const CivilTime& t, long offset, std::int64_t seconds, int subMillis);
    void WriteCount(std::int64_t ms);
    void WriteOleDate(std::int64_t ms);
    std::int64_t MillisOfDecimal(std::string_view utf8, const UnitSpec& unit);
    void HintUnit(std::int64_t count);

    const Options& m_options;
    const TimeZone* m_zone;
    Output& m_out;
    const bool m_plainMillis;  // millis in UTC+8, printed in milliseconds
    TimeTextLayouts m_layouts; // what the lines read so far were laid out as
    bool m_hinted = false;
    const std::int64_t m_nowMs; // --relative tells the distance from this moment, the run's start
};

// tarnik-cli millis|time VALUE: the result line; exit status 0 or 1.
int ConvertValue(const Options& options, const TimeZone* zone, Output& out);
// tarnik-cli millis|time with no value: standard input, streaming; 0 or 1.
int ConvertStream(const Options& options, const TimeZone* zone, Output& out);

// A count in `unit` as seconds and the milliseconds of the second after them,
// floored: -1 ms is second -1 and 999 ms.
void SplitCount(std::int64_t count, const UnitSpec& unit, std::int64_t& seconds, int& subMillis);
// The unit a count's size says: the first whose counts of now have at most one digit
// fewer (up to 11 digits seconds, 14 milliseconds, 17 microseconds, else nanoseconds,
// as web converters guess).
const UnitSpec& UnitOfSize(std::int64_t count);

} // namespace tarnik::cli
