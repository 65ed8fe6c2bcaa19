// How tarnik-cli writes a count as time, for time and scan alike: the fixed layout
// "YYYY-MM-DD HH:MM:SS", RFC 3339 (--iso), a strftime format (--format), and how far
// it is from now (--relative), in the zone counts are shown in.
#pragma once

#include "compiled_format.h"
#include "io.h"
#include "options.h"
#include "zone.h"

#include <cstdint>
#include <optional>

namespace tarnik::cli {

class TimeWriter {
public:
    TimeWriter(const Options& options, const TimeZone& shown, Output& out);

    // The time text of a count in `unit`, in the zone, as the options format it (no
    // line end). Throws ConversionError when its year is outside 1 to 9999.
    void Write(std::int64_t count, const UnitSpec& unit);

private:
    // The fixed layout, its date from m_days.
    void WriteFixedLayout(std::int64_t count, const UnitSpec& unit, std::int64_t seconds);
    void WriteLocalTime(const CivilTime& t, long offset, std::int64_t seconds, int subMillis);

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
    DayText m_days[16];
};

// A count in `unit` as seconds and the milliseconds of the second after them,
// floored: -1 ms is second -1 and 999 ms.
void SplitCount(std::int64_t count, const UnitSpec& unit, std::int64_t& seconds, int& subMillis);

} // namespace tarnik::cli
