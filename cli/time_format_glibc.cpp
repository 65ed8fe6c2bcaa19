// --format's conversions by glibc's strftime.
#include "time_format.h"

#include <cstring>
#include <ctime>

namespace tarnik::cli {

size_t FormatTime(const std::string& spec, const TimeFields& f, char* buf, size_t capacity)
{
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    tm.tm_wday = f.weekday;
    tm.tm_yday = f.yearDay;
    tm.tm_gmtoff = f.offset;
    tm.tm_zone = f.zone.c_str();
    tm.tm_isdst = 0; // with -1 glibc leaves %z empty
    // strftime gives 0 both for an empty result and for one too long: a mark in
    // front tells them apart.
    const size_t n = std::strftime(buf, capacity + 1, ("#" + spec).c_str(), &tm);
    if (n == 0) return kTooLong;
    std::memmove(buf, buf + 1, n - 1);
    return n - 1;
}

} // namespace tarnik::cli
