// tarnik-cli and the times inside IDs and other platforms' clocks: time reads them,
// millis --as writes them, and each written value reads back to its moment.
#include "run_cli.h"

#include <gtest/gtest.h>

namespace {

// One command line and the single line it must print. The run gets empty input and
// TZ=Asia/Shanghai, RunCli's default, so a row without --zone or an offset of its own is in UTC+8.
struct Line {
    std::vector<std::string> args;
    const char* out; // without the line end
};

// Runs each row as its own process and compares the whole of standard output, so a second line or
// a missing line end fails too. The array reference lets N be deduced from the table. EXPECT,
// unlike ASSERT, lets the remaining rows run after a failure.
template <size_t N> void ExpectLines(const Line (&cases)[N])
{
    for (const Line& c : cases) {
        const CliResult r = RunCli(c.args);
        std::string what;
        // The joined arguments name the failing row, since every failure is reported from the same
        // lines below.
        for (const std::string& a : c.args) what += a + " ";
        EXPECT_EQ(r.out, std::string(c.out) + "\n") << what << r.err;
        EXPECT_EQ(r.status, 0) << what << r.err;
    }
}

} // namespace

// Rows without --id or --unit rely on the shape of the ID alone. ObjectId 5199b127... starts with
// the seconds in hex, 1369026855, which is 05:14:15 UTC and so 13:14:15 here. A Snowflake is a
// bare integer and needs --id: 175928847299117063 >> 22 is 41944705796 ms, counted from
// 1420070400000, the same pair the snowflake:1420070400000:22 row spells out. An OLE date is
// wall-clock time in the chosen zone, so 41414.5515625 prints the same with UTC as with UTC+8; its
// fraction is 47655 seconds of the day, 13:14:15.
TEST(CliIds, TimeReadsIdsByTheirShapeAndOtherClocksByUnit)
{
    const Line cases[] = {
        {{"time", "5199b1270000000000000000"}, "2013-05-20 13:14:15"},
        {{"time", "ObjectId(\"507f191e810c19729de860ea\")"}, "2012-10-18 04:46:22"},
        {{"time", "--iso", "017F22E2-79B0-7CC3-98C4-DC0C0C07398F"}, "2022-02-23T03:22:22.000+08:00"},
        {{"time", "--iso", "{c2458187-9414-11ec-b3c8-9f6bdeced846}"}, "2022-02-23T03:22:22.123+08:00"},
        {{"time", "--zone", "UTC", "01ARYZ6S41TSV4RRFFQ69G5FAV"}, "2016-07-30 22:36:16"},
        {{"time", "--zone", "UTC", "0ujtsYcgvSTl8PAuAdqWYSMnLOv"}, "2017-10-10 04:00:47"},
        {{"time", "--id", "discord", "--zone", "UTC", "--iso", "175928847299117063"}, "2016-04-30T11:18:25.796+00:00"},
        {{"time", "--id", "twitter", "336349124490166272"}, "2013-05-20 13:14:15"},
        {{"time", "--id", "snowflake:1420070400000:22", "175928847299117063"}, "2016-04-30 19:18:25"},
        // Microsoft's documentation: FILETIME 116444736000000000 and .NET's
        // DateTime.UnixEpoch.Ticks 621355968000000000 are 1970-01-01 00:00:00 UTC.
        {{"time", "--zone", "UTC", "--unit", "filetime", "116444736000000000"}, "1970-01-01 00:00:00"},
        {{"time", "--zone", "UTC", "--unit", "ticks", "621355968000000000"}, "1970-01-01 00:00:00"},
        {{"time", "--zone", "UTC", "--unit", "filetime", "0"}, "1601-01-01 00:00:00"},
        {{"time", "--zone", "UTC", "--unit", "ticks", "0"}, "0001-01-01 00:00:00"},
        {{"time", "--zone", "UTC", "--unit", "webkit", "11644473600000000"}, "1970-01-01 00:00:00"},
        {{"time", "--zone", "UTC", "--unit", "cocoa", "0"}, "2001-01-01 00:00:00"},
        {{"time", "--zone", "UTC", "--iso", "--unit", "cocoa", "-1.5"}, "2000-12-31T23:59:58.500+00:00"},
        // The OLE date value's own definition: 2.5 is 1900-01-01 12:00 and -1.25
        // 1899-12-29 06:00, as wall-clock time in UTC+8; 41414.5515625 the worked example.
        {{"time", "--unit", "oadate", "41414.5515625"}, "2013-05-20 13:14:15"},
        {{"time", "--zone", "+08:00", "--unit", "oadate", "2.5"}, "1900-01-01 12:00:00"},
        {{"time", "--zone", "+08:00", "--unit", "excel", "-1.25"}, "1899-12-29 06:00:00"},
        {{"time", "--zone", "UTC", "--unit", "oadate", "41414.5515625"}, "2013-05-20 13:14:15"},
        {{"time", "--zone", "+08:00", "--iso", "--unit", "oadate", "41414.55156251157"},
         "2013-05-20T13:14:15.001+08:00"},
    };
    ExpectLines(cases);
}

// An ID has its time bits set and the rest at their lowest: the UUID keeps only its version 7 and
// variant 8, and the Discord ID has 22 zero low bits, which puts it 131079 below the real ID of
// the same millisecond read above. Decimal counts drop trailing zeros, so .120 seconds is written
// .12. Date and time may come as two arguments or one, and the last row gets its count through
// --unit instead of --as.
TEST(CliIds, MillisAsWritesTheSmallestIdOrTheClocksCount)
{
    const Line cases[] = {
        {{"millis", "--as", "objectid", "2013-05-20", "13:14:15"}, "5199b1270000000000000000"},
        {{"millis", "--as", "uuidv7", "2022-02-22T19:22:22Z"}, "017f22e2-79b0-7000-8000-000000000000"},
        {{"millis", "--as", "ulid", "2016-07-30T22:36:16.385Z"}, "01ARYZ6S410000000000000000"},
        {{"millis", "--as", "ksuid", "2017-10-10T04:00:47Z"}, "0ujtsT5xN49RIv7vRkXBy3rhkHI"},
        {{"millis", "--as", "twitter", "2013-05-20 13:14:15"}, "336349124490166272"},
        {{"millis", "--as", "discord", "2016-04-30T11:18:25.796Z"}, "175928847298985984"},
        {{"millis", "--as", "filetime", "1970-01-01T00:00:00Z"}, "116444736000000000"},
        {{"millis", "--as", "ticks", "1970-01-01T00:00:00Z"}, "621355968000000000"},
        {{"millis", "--as", "webkit", "1970-01-01T00:00:00Z"}, "11644473600000000"},
        {{"millis", "--as", "cocoa", "2013-05-20 13:14:15.120"}, "390719655.12"},
        {{"millis", "--as", "cocoa", "2000-12-31T23:59:58.5Z"}, "-1.5"},
        {{"millis", "--as", "oadate", "2013-05-20 13:14:15"}, "41414.5515625"},
        {{"millis", "--as", "oadate", "1899-12-29 06:00"}, "-1.25"},
        {{"millis", "--as", "oadate", "--zone", "UTC", "2013-05-20 13:14:15"}, "41414.5515625"},
        {{"millis", "--unit", "filetime", "1601-01-01T00:00:00Z"}, "0"},
    };
    ExpectLines(cases);
}

// A batch of moments written in every form and read back: the same moment, to the
// millisecond where the form keeps it, to the second where it keeps seconds.
TEST(CliIds, EveryFormReadsBackToItsMoment)
{
    // Within what every form can hold: Discord's IDs start in 2015, Twitter's end in 2080.
    const char* moments = "2015-01-01T00:00:00Z\n2016-04-30T11:18:25.796Z\n2038-01-19T03:14:08Z\n"
                          "2023-05-20 13:14:15.123\n2079-12-31T23:59:59.999Z\n";
    // With no time among the arguments, the moments are read from standard input, one per line;
    // the one without Z is taken in TZ. These milliseconds are the reference for all forms, so a
    // failure here ends the test.
    const CliResult millis = RunCli({"millis", "--unit", "ms"}, moments);
    ASSERT_EQ(millis.status, 0) << millis.err;
    // For each form, the name --as takes, the command that reads it back, and whether it drops the
    // milliseconds. The first four are known by their shape; the others are plain numbers and must
    // be named.
    const struct {
        const char* as;
        std::vector<std::string> read;
        bool seconds;
    } forms[] = {
        {"uuidv7", {"time"}, false},
        {"ulid", {"time"}, false},
        {"objectid", {"time"}, true},
        {"ksuid", {"time"}, true},
        {"twitter", {"time", "--id", "twitter"}, false},
        {"discord", {"time", "--id", "discord"}, false},
        {"filetime", {"time", "--unit", "filetime"}, false},
        {"ticks", {"time", "--unit", "ticks"}, false},
        {"webkit", {"time", "--unit", "webkit"}, false},
        {"cocoa", {"time", "--unit", "cocoa"}, false},
        {"oadate", {"time", "--unit", "oadate"}, false},
    };
    // Read back in UTC+8, the zone OLE dates are written in.
    const std::string expected = RunCli({"time", "--zone", "+08:00", "--iso"}, millis.out).out;
    // The literal .000 stands where --iso prints milliseconds, so 11:18:25.796Z is expected back
    // as 19:18:25.000+08:00 from a form that keeps seconds.
    const std::string expectedSeconds =
        RunCli({"time", "--zone", "+08:00", "--format", "%FT%T.000%:z"}, millis.out).out;
    for (const auto& f : forms) {
        const CliResult written = RunCli({"millis", "--as", f.as}, moments);
        ASSERT_EQ(written.status, 0) << f.as << ": " << written.err;
        std::vector<std::string> read = f.read;
        // The zone must match the TZ the values were written under: an OLE date carries no zone,
        // and another one here would move its moment.
        read.insert(read.end(), {"--zone", "+08:00", "--iso"});
        // The written lines go in unchanged as the input, so this also checks that a batch keeps
        // its order and count.
        const CliResult back = RunCli(read, written.out);
        EXPECT_EQ(back.out, f.seconds ? expectedSeconds : expected) << f.as << " wrote:\n" << written.out << back.err;
    }
}

// Status 1 is for a value that cannot be read or expressed, 2 for a command line that is itself
// wrong. Several values sit just past a limit: OLE day 2958466 is 10000-01-01, tick -1 falls
// before year 1, and an ObjectId's 32-bit seconds end on 2106-02-07. The refused ULID differs from
// the one read above only in its last letter, U.
TEST(CliIds, RefusalsSayWhatIsWrong)
{
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"time", "9b2c5d8e-4f1a-4b3c-8d2e-1f0a9b8c7d6e"}, 1, "版本 4 的 UUID，不含时间"},
        {{"time", "00000000-0000-0000-0000-000000000000"}, 1, "nil UUID"},
        {{"time", "01ARYZ6S41TSV4RRFFQ69G5FAU"}, 1, "不是 ULID 的字符"},
        {{"time", "ObjectId(\"5199b127\")"}, 1, "24 位十六进制数字"},
        {{"time", "ffffffff-ffff-7fff-bfff-ffffffffffff"}, 1, "公元 1 年至 9999 年"},
        {{"time", "--zone", "UTC", "--unit", "ticks", "-1"}, 1, "公元 1 年至 9999 年"},
        {{"time", "--unit", "oadate", "2958466"}, 1, "公元 1 年至 9999 年"},
        {{"time", "--unit", "oadate", "41414,5"}, 1, "不是整数毫秒数"},
        {{"time", "--id", "twitter", "-5"}, 1, "Snowflake ID 不是负数"},
        {{"millis", "--as", "ksuid", "2013-05-20"}, 1, "KSUID 只能表示 2014-05-13 16:53:20"},
        {{"millis", "--as", "objectid", "2106-02-08T00:00:00Z"}, 1, "ObjectId 只能表示"},
        {{"millis", "--as", "uuidv4", "2013-05-20"}, 2, "--as 的取值“uuidv4”无效"},
        {{"time", "--as", "ulid", "0"}, 2, "--as 只用于 millis 命令"},
        {{"millis", "--as", "ulid", "--unit", "s", "2013-05-20"}, 2, "只能选一个"},
        {{"time", "--id", "snowflake:x", "1"}, 2, "--id 的取值“snowflake:x”无效"},
        {{"time", "--id", "snowflake:0:63", "1"}, 2, "--id 的取值"},
        {{"scan", "--unit", "oadate"}, 2, "scan 只找整数计数"},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli(c.args);
        std::string what;
        for (const std::string& a : c.args) what += a + " ";
        EXPECT_EQ(r.status, c.status) << what << r.out;
        // Only a telling fragment is looked for, as many refusals share a status and the status
        // alone would not show which one was given.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << what << r.err;
    }
}
