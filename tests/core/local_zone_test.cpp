#include "civil.h"
#include "local_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

using namespace tarnik;

namespace {

CivilTime FromLocaltime(std::int64_t seconds, bool& ok)
{
    const std::time_t t = seconds;
    std::tm tm{};
    ok = localtime_r(&t, &tm) != nullptr;
    return CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

} // namespace

// The cache must give exactly what localtime_r gives, in any zone, in any order of
// moments: zones with daylight saving, half-hour and odd offsets, a skipped day
// (Pacific/Apia, 2011), leap seconds (right/UTC), and POSIX rule strings with no file.
TEST(LocalZoneCache, AgreesWithLocaltimeEverywhere)
{
    const std::string saved = std::getenv("TZ");
    const char* zones[] = {"Asia/Shanghai",    "Europe/Berlin", "America/New_York", "Australia/Lord_Howe",
                           "Asia/Kolkata",     "America/St_Johns", "Pacific/Apia",   "Africa/Casablanca",
                           "right/UTC",        "UTC",           "EST5EDT,M3.2.0,M11.1.0", "UTC-8", ":Europe/London"};
    std::mt19937_64 rng(20130520);
    std::uniform_int_distribution<std::int64_t> modern(-2208988800, 4102444800); // 1900 .. 2100
    std::uniform_int_distribution<std::int64_t> whole(-62135596800, 253402300799); // years 1 .. 9999
    for (const char* zone : zones) {
        setenv("TZ", zone, 1);
        tzset();
        LocalZoneCache cache;
        auto check = [&](std::int64_t s) {
            bool ok = false;
            const CivilTime expected = FromLocaltime(s, ok);
            CivilTime got;
            ASSERT_EQ(cache.ToLocal(s, got), ok) << zone << " at " << s;
            if (ok) {
                ASSERT_EQ(FormatCivil(got), FormatCivil(expected)) << zone << " at " << s;
            }
        };
        for (int k = 0; k < 100000; ++k) check(modern(rng));
        for (int k = 0; k < 20000; ++k) check(whole(rng));
        // Second by second across changes: Berlin 2013-03-31 01:00 UTC, Apia 2011-12-30.
        for (std::int64_t s = 1364691600 - 5; s < 1364691600 + 5; ++s) check(s);
        for (std::int64_t s = 1325239200 - 5; s < 1325239200 + 5; ++s) check(s);
        for (std::int64_t s = 1341100800 - 5; s < 1341100800 + 5; ++s) check(s); // leap second 2012-06-30
        EXPECT_EQ(cache.Usable(), std::string(zone).find(',') == std::string::npos && std::string(zone) != "UTC-8" &&
                                      std::string(zone) != "right/UTC")
            << zone;
    }
    setenv("TZ", saved.c_str(), 1);
    tzset();
}
