// Date values from calendar fields, through the day count of civil.h.
#include "oledate.h"

#include <cmath>

namespace tarnik {

namespace {
constexpr double kMillisPerDayD = double(kMillisPerDay);
} // namespace

double OleDateFromCivil(const CivilTime& t)
{
    const std::int64_t day = DaysFromCivil(t.year, t.month, t.day) - kOleEpochDay; // [-693593, 2958465]
    const double fraction =
        double(((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond) / kMillisPerDayD; // [0, 1)
    // Before the epoch day the integer part steps backwards, the fraction forwards.
    return day >= 0 ? double(day) + fraction : double(day) - fraction;
}

double LinearOleDate(double v)
{
    if (v >= 0) return v;
    const double whole = std::ceil(v);
    return whole - (v - whole);
}

} // namespace tarnik
