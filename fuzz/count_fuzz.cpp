// Fuzzes the count reader and the count -> time conversion: any bytes either fail
// with ConversionError or give a count whose decimal text reads back to it.
#include "conversion_error.h"
#include "convert.h"
#include "count_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::int64_t ms = tarnik::ReadMillisCount(text);
        if (tarnik::ReadMillisCount(tarnik::FormatMillis(ms)) != ms) std::abort();
        const tarnik::CivilTime t = tarnik::LocalTimeFromMillis(ms);
        if (t.year < tarnik::kMinYear || t.year > tarnik::kMaxYear) std::abort();
    } catch (const tarnik::ConversionError&) {
    }
    return 0;
}
