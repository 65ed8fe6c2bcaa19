/*
 * Checks the wording of a time's distance from now at two levels: RelativeText directly, with
 * fixed millisecond distances, and then tarnik-cli with --relative, whose results depend on the
 * real clock. The second test therefore builds its inputs from the current time.
 */
#include "relative_time.h"
#include "run_cli.h"

#include <chrono>
#include <gtest/gtest.h>

using tarnik::cli::RelativeText;

// The largest unit the distance holds one of, truncated, on either side of now.
TEST(RelativeTime, TellsTheLargestWholeUnit)
{
    // A month counts as 30 days and a year as 365, so 364 days give 12 months, not a year. The
    // lowest int64 has no positive counterpart, so its row fails if the distance is simply
    // negated.
    constexpr std::int64_t s = 1000, minute = 60 * s, hour = 60 * minute, day = 24 * hour;
    const struct {
        std::int64_t delta;
        const char* text;
    } cases[] = {
        {0, "现在"},
        {999, "现在"},
        {-999, "现在"},
        {s, "1 秒后"},
        {-59 * s - 999, "59 秒前"},
        {-minute, "1 分钟前"},
        {3 * hour + 59 * minute, "3 小时后"},
        {-3 * hour - 1, "3 小时前"},
        {-day + 1, "23 小时前"},
        {2 * day, "2 天后"},
        {-29 * day, "29 天前"},
        {30 * day, "1 个月后"},
        {-364 * day, "12 个月前"},
        {365 * day, "1 年后"},
        {-13 * 365 * day - 200 * day, "13 年前"},
        {std::numeric_limits<std::int64_t>::min(), "292471208 年前"},
    };
    for (const auto& c : cases) EXPECT_EQ(RelativeText(c.delta), c.text) << c.delta;
}

TEST(RelativeTime, TimeAddsItAfterEachResult)
{
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Half an hour from the unit's edges, so that a slow run does not cross one.
    const std::string ago = std::to_string(now - 3 * 3600000 - 1800000),
                      later = std::to_string(now + 2 * 86400000 + 1800000);
    const CliResult r = RunCli({"time", "--relative", "--zone", "UTC", "--format", "%Y"}, ago + "\n" + later + "\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // The years come from the program itself, so the test also holds around New Year; substr drops
    // the line end.
    const std::string year = RunCli({"time", "--zone", "UTC", "--format", "%Y", ago}).out;
    const std::string yearLater = RunCli({"time", "--zone", "UTC", "--format", "%Y", later}).out;
    EXPECT_EQ(r.out, year.substr(0, 4) + "（3 小时前）\n" + yearLater.substr(0, 4) + "（2 天后）\n");
    // The first ten digits of the milliseconds are the whole seconds; the cut adds under a second
    // to the distance, well within the half hour.
    const CliResult scan = RunCli({"scan", "--relative", "--unit", "s"}, "t=" + ago.substr(0, 10) + "\n");
    EXPECT_NE(scan.out.find("（3 小时前）]"), std::string::npos) << scan.out;
}
