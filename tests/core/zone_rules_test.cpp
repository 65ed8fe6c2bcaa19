#include "zone/rules.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarnik;

// POSIX TZ strings, including the forms real zones' files close with: negative
// daylight saving (Ireland), changes at negative and over-24 hours (Greenland, the
// all-year forms), the southern hemisphere, and quoted numeric names.
TEST(ZoneRules, PosixStrings)
{
    struct Case {
        const char* tz;
        std::int64_t at; // seconds since 1970-01-01 00:00:00 UTC
        long offset;     // east of UTC
    };
    const Case cases[] = {
        {"CST-8", 1369026855, 28800},
        {"UTC0", 1369026855, 0},
        {"<+0530>-5:30", 0, 19800},
        {"<-0330>3:30", 0, -12600},
        {"EST5EDT,M3.2.0,M11.1.0", 1363503600, -14400},      // 2013-03-17: summer time
        {"EST5EDT,M3.2.0,M11.1.0", 1362898799, -18000},      // 2013-03-10 01:59:59 EST, the second before
        {"EST5EDT,M3.2.0,M11.1.0", 1362898800, -14400},      // 03:00:00 EDT
        {"EST5EDT,M3.2.0,M11.1.0", 1383458399, -14400},      // 2013-11-03 01:59:59 EDT
        {"EST5EDT,M3.2.0,M11.1.0", 1383458400, -18000},      // 01:00:00 EST again
        {"EST5EDT", 1363503600, -14400},                     // no dates: the United States' rules
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", 1356998400, 39600}, // January: southern summer
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", 1372636800, 36000}, // July
        {"IST-1GMT0,M10.5.0,M3.5.0/1", 1372636800, 3600},    // July: Irish standard time
        {"IST-1GMT0,M10.5.0,M3.5.0/1", 1356998400, 0},       // January: "winter" time
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", 1372636800, -3600},
        {"EST5EDT,0/0,J365/25", 1372636800, -14400},    // daylight saving all year
        {"EST5EDT,M3.2.0,M11.1.0", -434539964, -18000}, // 1956: a bare string's rules begin in 1970
        {"XXX-3YYY,J60/0,J61/0", 68169610, 10800},      // 1972-02-29 03:00:10: J never counts 29 February
        {"XXX-3YYY,J60/0,J61/0", 68256010, 14400},      // 1972-03-01 03:00:10 is J60
        {"XXX-3YYY,59/0,60/0", 68169610, 14400},        // day 59 from 0 is 29 February
    };
    for (const Case& c : cases) {
        const std::optional<ZoneRules> z = ZoneRules::FromPosix(c.tz);
        ASSERT_TRUE(z) << c.tz;
        EXPECT_EQ(z->OffsetAt(c.at), c.offset) << c.tz << " at " << c.at;
    }
    for (const char* bad : {"", "CST", "C-8", "CST-8C", "CST-25", "EST5EDT,M13.1.0,M11.1.0", "EST5EDT,M3.2.0",
                            "EST5EDT,M3.2.0,M11.1.0x", "<+08-8", "EST5EDT,J0,J365", "EST5EDT,M3.2.0/168,M11.1.0"})
        EXPECT_FALSE(ZoneRules::FromPosix(bad)) << bad;
}

TEST(ZoneRules, RefusesWhatIsNoZoneFile)
{
    EXPECT_FALSE(ZoneRules::FromTzif(""));
    EXPECT_FALSE(ZoneRules::FromTzif("TZif2"));
    std::string v1(44, '\0');
    v1.replace(0, 5, "TZif\0", 5);
    EXPECT_FALSE(ZoneRules::FromTzif(v1)); // version 1: no 64-bit section
}
