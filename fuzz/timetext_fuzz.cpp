// Fuzzes the date-time reader: any bytes either fail with ConversionError or give
// valid fields, and a valid reading written back in the fixed layout reads the same.
#include "civil.h"
#include "conversion_error.h"
#include "convert.h"
#include "timetext_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const tarnik::TimeTextReading r = tarnik::ReadTimeText(text);
        const tarnik::CivilTime& t = r.time;
        if (!tarnik::IsValidDate(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59 || t.second > 59 ||
            t.millisecond < 0 || t.millisecond > 999)
            std::abort();
        tarnik::CivilTime whole = t;
        whole.millisecond = 0;
        if (tarnik::ReadTimeText(tarnik::FormatCivil(whole)).time != whole) std::abort();
        (void)tarnik::MillisFromReading(r, tarnik::kTimeTextOffsetSeconds);
    } catch (const tarnik::ConversionError&) {
    }
    try {
        (void)tarnik::MillisFromTypedText(text);
    } catch (const tarnik::ConversionError&) {
    }
    return 0;
}
