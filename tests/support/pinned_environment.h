// Pins the time zone to Asia/Shanghai (UTC+8, no daylight saving since 1992) and the
// locale to "C", so results do not depend on the machine. Every test binary's main
// calls it first.
#pragma once

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

inline void PinTimeZoneAndLocale()
{
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    std::setlocale(LC_ALL, "C");
}

// While alive, TZ is `zone`; then the zone pinned before comes back.
class PinnedZone {
public:
    explicit PinnedZone(const char* zone) : m_saved(std::getenv("TZ") ? std::getenv("TZ") : "")
    {
        setenv("TZ", zone, 1);
        tzset();
    }
    ~PinnedZone()
    {
        setenv("TZ", m_saved.c_str(), 1);
        tzset();
    }
    PinnedZone(const PinnedZone&) = delete;
    PinnedZone& operator=(const PinnedZone&) = delete;

private:
    std::string m_saved;
};
