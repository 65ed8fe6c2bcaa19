// --format's conversions on Windows and in the browser: their C libraries' strftime
// is not glibc's, so the portable writer serves.
#include "time_format.h"

namespace tarnik::cli {

size_t FormatTime(const std::string& spec, const TimeFields& t, char* buf, size_t capacity)
{
    return FormatPortable(spec, t, buf, capacity);
}

} // namespace tarnik::cli
