// tarnik-cli scan on a small log: JSON lines, an nginx line, a line with no counts,
// seconds and milliseconds side by side, and a line of binary bytes.
#include "run_cli.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

const std::string kLog = SlurpFile(TARNIK_FIXTURES "/app.log");

CliResult Scan(std::vector<std::string> options, const std::string& input = kLog)
{
    CliRun run;
    run.args = {"scan"};
    run.args.insert(run.args.end(), options.begin(), options.end());
    run.input = input;
    return RunCli(run);
}

} // namespace

TEST(Scan, AddsTheTimeAfterEachWholeCountAndKeepsEveryOtherByte)
{
    const CliResult r = Scan({});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"ts\":1369026855000 [2013-05-20 13:14:15],\"level\":\"info\",\"msg\":\"user 12345 logged in\","
              "\"trace\":\"a1369026855000b\"}\n"
              "{\"ts\":1369026855123 [2013-05-20 13:14:15],\"dur_ms\":1369026855000.5,\"id\":\"13690268550001\"}\n"
              "127.0.0.1 - - [20/May/2013:13:14:15 +0800] \"GET /api?t=1369026855000 [2013-05-20 13:14:15]&v=2 "
              "HTTP/1.1\" 200 512\n"
              "no counts here, only 2013 and 42\n"
              "seconds 1369026855 and ms 1369026855000 [2013-05-20 13:14:15]\n"
              "bin\x00\xff\xfe 1369026855000 [2013-05-20 13:14:15]\x01\x80\n"s);
}

TEST(Scan, UnitsReplaceAndFormats)
{
    const std::string line = "seconds 1369026855 and ms 1369026855123\n";
    struct Case { std::vector<std::string> options; std::string out; } cases[] = {
        {{"--unit", "s"}, "seconds 1369026855 [2013-05-20 13:14:15] and ms 1369026855123\n"},
        {{"--unit", "auto"}, "seconds 1369026855 [2013-05-20 13:14:15] and ms 1369026855123 [2013-05-20 13:14:15]\n"},
        {{"--replace"}, "seconds 1369026855 and ms 2013-05-20 13:14:15\n"},
        {{"--iso", "--zone", "UTC"}, "seconds 1369026855 and ms 1369026855123 [2013-05-20T05:14:15.123+00:00]\n"},
    };
    for (const auto& c : cases) {
        const CliResult r = Scan(c.options, line);
        EXPECT_EQ(r.out, c.out) << c.options[0];
        EXPECT_EQ(r.status, 0) << r.err;
    }
    // Nanoseconds: 19 digits, where the largest such numbers are beyond a 64-bit count
    // and are left as they are.
    const CliResult ns = Scan({"--unit", "ns", "--zone", "UTC"}, "1369026855123456789 9999999999999999999\n");
    EXPECT_EQ(ns.out, "1369026855123456789 [2013-05-20 05:14:15] 9999999999999999999\n");
    EXPECT_EQ(ns.status, 0) << ns.err;
}

// A count that falls across the scanner's blocks (64 KiB and a little) is found
// whole, wherever the cut, and a line far longer than a block passes through
// unchanged around it.
TEST(Scan, CountsAcrossBlocksAndLongLines)
{
    for (size_t pad = 65536 - 20; pad < 65536 + 60; pad += 3) {
        const std::string input = std::string(pad, 'x') + " 1369026855000 " + std::string(200000, 'y');
        const CliResult r = Scan({}, input);
        EXPECT_EQ(r.out, std::string(pad, 'x') + " 1369026855000 [2013-05-20 13:14:15] " + std::string(200000, 'y'))
            << pad;
    }
}
