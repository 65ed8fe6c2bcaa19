// The zone engine against glibc's localtime_r, the oracle: the same wall-clock time,
// offset and abbreviation for TZ values of every kind, any moment, in any order;
// the TZ values that name no zone; and wall-clock times read back, where a zone
// skips or repeats them.
#include "civil.h"
#include "pinned_environment.h"
#include "zone/time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

using namespace tarnik;

namespace {

struct Oracle {
    bool ok = false;
    CivilTime t;
    long offset = 0;
    std::string abbreviation;
};

Oracle Localtime(std::int64_t seconds)
{
    const std::time_t t = seconds;
    std::tm tm{};
    Oracle o;
    o.ok = localtime_r(&t, &tm) != nullptr;
    o.t = CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
    o.offset = tm.tm_gmtoff;
    o.abbreviation = tm.tm_zone ? tm.tm_zone : "";
    return o;
}

} // namespace

// Zones with daylight saving, half-hour and odd offsets, a skipped day (Pacific/Apia,
// 2011), a ":" name, an absolute path, POSIX strings with no file, and TZ unset.
TEST(TimeZone, AgreesWithLocaltimeEverywhere)
{
    const char* zones[] = {"Asia/Shanghai",
                           "Europe/Berlin",
                           "America/New_York",
                           "Australia/Lord_Howe",
                           "Asia/Kolkata",
                           "America/St_Johns",
                           "Pacific/Apia",
                           "Africa/Casablanca",
                           "UTC",
                           "EST5EDT,M3.2.0,M11.1.0",
                           "UTC-8",
                           ":Europe/London",
                           "/usr/share/zoneinfo/Asia/Tokyo",
                           "<+0545>-5:45",
                           "",
                           nullptr};
    std::mt19937_64 rng(20130520);
    std::uniform_int_distribution<std::int64_t> modern(-2208988800, 4102444800);   // 1900 .. 2100
    std::uniform_int_distribution<std::int64_t> whole(-62135596800, 253402300799); // years 1 .. 9999
    for (const char* tz : zones) {
        const PinnedZone pinned(tz);
        const TimeZone zone = TimeZone::FromTzValue(tz);
        EXPECT_TRUE(zone.Known()) << (tz ? tz : "(unset)");
        auto check = [&](std::int64_t s) {
            const Oracle expected = Localtime(s);
            CivilTime got;
            long offset = 0;
            ASSERT_TRUE(expected.ok);
            ASSERT_TRUE(zone.ToLocal(s, got, &offset)) << tz << " at " << s;
            ASSERT_EQ(FormatCivil(got), FormatCivil(expected.t)) << (tz ? tz : "(unset)") << " at " << s;
            ASSERT_EQ(offset, expected.offset) << (tz ? tz : "(unset)") << " at " << s;
            ASSERT_EQ(zone.Abbreviation(s), expected.abbreviation) << (tz ? tz : "(unset)") << " at " << s;
        };
        for (int k = 0; k < 20000; ++k) check(modern(rng));
        for (int k = 0; k < 5000; ++k) check(whole(rng));
        // Second by second across changes: Berlin 2013-03-31 01:00 UTC, Apia 2011-12-30.
        for (std::int64_t s = 1364691600 - 5; s < 1364691600 + 5; ++s) check(s);
        for (std::int64_t s = 1325239200 - 5; s < 1325239200 + 5; ++s) check(s);
    }
}

// What names no zone is UTC and says so; nothing of it is read but a regular file.
// (glibc reads "America/../Asia/Shanghai" as a path; the engine takes no ".." part,
// on either system, and a partly valid POSIX string is refused whole.)
TEST(TimeZone, ValuesThatNameNoZoneAreUtc)
{
    for (const char* tz : {"Asia/Beijing", "/dev/stdin", "/dev/zero", "/usr/share/zoneinfo", "/etc/passwd",
                           "America/../Asia/Shanghai", "<A B>-8", "CST-8CDT,M3", "right/UTC", "-8", "Asia/"}) {
        const TimeZone zone = TimeZone::FromTzValue(tz);
        EXPECT_FALSE(zone.Known()) << tz;
        EXPECT_EQ(zone.OffsetAt(1369026855), 0) << tz;
        EXPECT_EQ(zone.Abbreviation(1369026855), "UTC") << tz;
    }
    // Daylight saving named without its dates: the POSIX default, March's second
    // Sunday to November's first, where glibc would borrow its posixrules file.
    const TimeZone cst = TimeZone::FromTzValue("CST-8CDT");
    EXPECT_TRUE(cst.Known());
    EXPECT_EQ(cst.OffsetAt(4102444800), 28800); // 2100-01-01
    EXPECT_EQ(cst.OffsetAt(4118083200), 32400); // 2100-07-01
    EXPECT_EQ(cst.Abbreviation(4118083200), "CDT");
    EXPECT_TRUE(TimeZone::Named("America/New_York"));
    for (const char* name : {"/usr/share/zoneinfo/UTC", "../zoneinfo/UTC", "CST-8", "Asia/Beijing", ""})
        EXPECT_FALSE(TimeZone::Named(name)) << name;
}

TEST(TimeZone, WallClockTimesReadBack)
{
    const TimeZone ny = *TimeZone::Named("America/New_York");
    const struct {
        CivilTime wall;
        TimeZone::Lookup::Kind kind;
        std::int64_t earlier, later;
    } cases[] = {
        {{2013, 5, 20, 1, 14, 15}, TimeZone::Lookup::Unique, 1369026855, 1369026855},
        // 2013-03-10 02:30 is skipped: read with EST, then with EDT.
        {{2013, 3, 10, 2, 30, 0}, TimeZone::Lookup::Skipped, 1362900600, 1362897000},
        // 2013-11-03 01:30 comes twice: EDT first, then EST.
        {{2013, 11, 3, 1, 30, 0}, TimeZone::Lookup::Repeated, 1383456600, 1383460200},
    };
    for (const auto& c : cases) {
        const TimeZone::Lookup l = ny.FromLocal(c.wall);
        EXPECT_EQ(l.kind, c.kind) << FormatCivil(c.wall);
        EXPECT_EQ(l.earlier, c.earlier) << FormatCivil(c.wall);
        EXPECT_EQ(l.later, c.later) << FormatCivil(c.wall);
    }
    // Apia skipped 2011-12-30 whole; a fixed zone has one answer for every time.
    EXPECT_EQ(TimeZone::Named("Pacific/Apia")->FromLocal({2011, 12, 30, 12, 0, 0}).kind, TimeZone::Lookup::Skipped);
    const TimeZone::Lookup fixed = TimeZone::Fixed(8 * 3600).FromLocal({2013, 5, 20, 13, 14, 15});
    EXPECT_EQ(fixed.kind, TimeZone::Lookup::Unique);
    EXPECT_EQ(fixed.earlier, 1369026855);
    EXPECT_EQ(TimeZone::Fixed(-(5 * 3600 + 30 * 60)).Abbreviation(0), "-0530");
}
