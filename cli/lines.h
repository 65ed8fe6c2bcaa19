// The millis and time commands: one value from the command line, or standard input
// line by line (one output line per input line, in fixed memory), with the units,
// zone and output format the options give.
#pragma once

#include "io.h"
#include "options.h"
#include "time_writer.h"
#include "zone.h"

#include "convert.h"
#include "digits.h"
#include "timetext/layouts.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnik::cli {

class LineConverter {
public:
    // zones: where texts without a zone are read, and where counts are shown.
    LineConverter(const Options& options, const Zones& zones, Output& out);

    // Converts one item and writes the result (no line end); throws ConversionError.
    // An item that is not UTF-8 is read as GB18030 where it is that (as programs on
    // Windows in China write), and refused otherwise.
    void Convert(std::string_view item)
    {
        if (!ConvertPlain(item)) ConvertOther(item);
    }
    // The current moment, as the empty value asks.
    void ConvertNow();
    // Convert for the items most batch lines are, inline: a count of plain digits
    // (time), the fixed layout (millis). False, with nothing written, for any other
    // item, which Convert then takes. Throws, having written nothing, as Convert does
    // for a count it refuses. Both forms start and end with a digit, so that a line
    // with blanks around it is never one.
    [[gnu::always_inline]] bool ConvertPlain(std::string_view item)
    {
        if (m_plainCounts) {
            const size_t n = item.size();
            std::uint64_t digits = 0;
            if (n - 1 >= 18 || !ReadDigits(item.data(), n, digits)) return false;
            if (m_hintLengths && (item[0] == '0' || (m_hintLengths >> n & 1))) return false; // HintUnit may speak
            m_writer.Write(std::int64_t(digits), *m_options.unit);
            return true;
        }
        if (!m_plainMillis || (item.size() != 19 && item.size() != 10)) return false; // before the reading is made
        TimeTextReading fixed;
        if (!ReadFixedLayout(item, fixed)) return false;
        m_out.Commit(FormatMillisTo(MillisFromReading(fixed), m_out.Reserve(24)));
        return true;
    }

private:
    void ConvertOther(std::string_view item);
    void ConvertUtf8(std::string_view utf8);
    void ConvertText(std::string_view utf8);
    void ConvertCount(std::string_view utf8);
    void WriteCount(std::int64_t ms);
    void WriteOleDate(std::int64_t ms);
    std::int64_t MillisOfDecimal(std::string_view utf8, const UnitSpec& unit);
    void HintUnit(std::int64_t count);

    const Options& m_options;
    const Zones& m_zones;
    Output& m_out;
    // The offset of a reading zone that never changes it (UTC+8 unless --zone names
    // another): texts are then read without asking the zone.
    const std::optional<long> m_readOffset;
    const bool m_plainMillis; // millis in UTC+8, printed in milliseconds
    // time of counts in a unit of whole numbers, with no --snowflake
    const bool m_plainCounts;
    TimeTextLayouts m_layouts; // what the lines read so far were laid out as
    TimeColumns m_writer;      // time: how counts are written, a column a zone
    bool m_hinted = false;
    // The lengths of counts (bit L for L digits) HintUnit may speak of; none once it
    // has, or when --unit was given.
    std::uint32_t m_hintLengths = 0;
};

// tarnik-cli millis|time VALUE: the result line; exit status 0 or 1.
int ConvertValue(const Options& options, const Zones& zones, Output& out);
// tarnik-cli millis|time with no value: standard input, streaming; 0 or 1.
int ConvertStream(const Options& options, const Zones& zones, Output& out);

// The unit a count's size says: the first whose counts of now have at most one digit
// fewer (up to 11 digits seconds, 14 milliseconds, 17 microseconds, else nanoseconds,
// as web converters guess).
const UnitSpec& UnitOfSize(std::int64_t count);

} // namespace tarnik::cli
