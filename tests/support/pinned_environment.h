// Pins the time zone to Asia/Shanghai (UTC+8, no daylight saving since 1992) and the
// locale to "C", so results do not depend on the machine. Every test binary's main
// calls it first.
#pragma once

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

// Sets TZ for the C library and for the Windows build's own zone reading; nullptr
// unsets it (the machine's own zone).
inline void SetTimeZone(const char* zone)
{
#ifdef _WIN32
    _putenv_s("TZ", zone ? zone : "");
#else
    if (zone)
        setenv("TZ", zone, 1);
    else
        unsetenv("TZ");
    tzset();
#endif
}

inline void PinTimeZoneAndLocale()
{
    SetTimeZone("Asia/Shanghai");
    std::setlocale(LC_ALL, "C");
}

// While alive, TZ is `zone` (nullptr: unset); then the zone pinned before comes back.
class PinnedZone {
public:
    explicit PinnedZone(const char* zone) : m_saved(std::getenv("TZ") ? std::getenv("TZ") : "") { SetTimeZone(zone); }
    ~PinnedZone() { SetTimeZone(m_saved.c_str()); }
    PinnedZone(const PinnedZone&) = delete;
    PinnedZone& operator=(const PinnedZone&) = delete;

private:
    std::string m_saved;
};
