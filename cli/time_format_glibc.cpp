// --format's conversions by glibc's strftime.
#include "time_format.h"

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
    const size_t n = std::strftime(buf, capacity + 1, spec.c_str(), &tm);
    if (n > 0) return n;
    // strftime gives 0 both for an empty result and for one too long: with a mark in
    // front, an empty result is the mark alone.
    char mark[2];
    return std::strftime(mark, sizeof mark, ("#" + spec).c_str(), &tm) == 1 ? 0 : kTooLong;
}

} // namespace tarnik::cli
