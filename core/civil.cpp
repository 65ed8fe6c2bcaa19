// Calendar fields <-> day counts in the proleptic Gregorian calendar: <chrono>'s
// civil calendar checks dates and is held to the counts here (by the static asserts
// and the tests); the day count of a date, the date of a day count within years 1 to
// 9999, and the seconds-of-day split, which every batch line takes, are worked out
// here without branches.
#include "civil.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace tarnik {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Day counts of the whole supported range fit easily.
static_assert(std::numeric_limits<days::rep>::max() >= kLastDay);
static_assert(sys_days{std::chrono::year{kMinYear} / 1 / 1}.time_since_epoch().count() == kFirstDay);
static_assert(sys_days{std::chrono::year{kMaxYear} / 12 / 31}.time_since_epoch().count() == kLastDay);
static_assert(sys_days{std::chrono::year{1601} / 1 / 1}.time_since_epoch().count() * kSecondsPerDay == kEpoch1601);
static_assert(sys_days{std::chrono::year{2001} / 1 / 1}.time_since_epoch().count() * kSecondsPerDay == kEpoch2001);
static_assert(sys_days{std::chrono::year{1899} / 12 / 30}.time_since_epoch().count() == kOleEpochDay);
// Seconds of the range (about 2.5e11) leave ample room in 64 bits, even as ms.
static_assert(std::numeric_limits<std::int64_t>::max() / 1000 > kLastSecond);

} // namespace

std::int64_t SecondsFromCivil(const CivilTime& t)
{
    return SecondsFromCivil(t, DaysFromCivil(t.year, t.month, t.day));
}

CivilDate detail::DateBeyondTheYears(std::int64_t days)
{
    const year_month_day ymd{sys_days{std::chrono::days{days}}};
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
}

std::string FormatOffset(long offsetSeconds, OffsetForm form)
{
    char buf[8];
    return std::string(buf, FormatOffsetTo(offsetSeconds, form, buf));
}

char* FormatCivilTo(const CivilTime& t, char* p)
{
    p = FormatDateTo(t.year, t.month, t.day, p);
    *p++ = ' ';
    return FormatClockTo(t.hour, t.minute, t.second, p);
}

std::string FormatCivil(const CivilTime& t)
{
    std::string s(19, '\0');
    FormatCivilTo(t, s.data());
    return s;
}

} // namespace tarnik
