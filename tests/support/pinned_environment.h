// Pins the time zone to Asia/Shanghai (UTC+8, no daylight saving since 1992) and the
// locale to "C", so results do not depend on the machine. Every test binary's main
// calls it first.
#pragma once

#include <clocale>
#include <cstdlib>
#include <ctime>

inline void PinTimeZoneAndLocale()
{
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    std::setlocale(LC_ALL, "C");
}
