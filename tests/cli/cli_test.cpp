// tarnik-cli end to end: the real binary, real pipes, exit statuses.
#include <gtest/gtest.h>

#include <sstream>

#include <filesystem>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <random>
#include <thread>

#include "pinned_environment.h"
#include "run_cli.h"

TEST(Cli, ConvertsOneArgument)
{
    struct Case {
        std::vector<std::string> args;
        const char* tz;
        int status;
        const char* out;
    } cases[] = {
        {{"millis", "2013-05-20 13:14:15"}, "Asia/Shanghai", 0, "1369026855000\n"},
        {{"millis", "2013-05-20", "13:14:15"}, "Asia/Shanghai", 0, "1369026855000\n"}, // unquoted
        {{"millis", "2013年05月20日"}, "Asia/Shanghai", 0, "1368979200000\n"},
        {{"millis", "2013-05-20 13:14:15"}, "America/New_York", 0, "1369026855000\n"},
        {{"millis", "2013-05-20T13:14:15.123Z"}, "Asia/Shanghai", 0, "1369055655123\n"},
        {{"time", "1369026855000"}, "Asia/Shanghai", 0, "2013-05-20 13:14:15\n"},
        {{"time", "1369026855000"}, "UTC", 0, "2013-05-20 05:14:15\n"},
        {{"time", "-1000"}, "UTC", 0, "1969-12-31 23:59:59\n"},
        {{"time", "--", "-1500"}, "UTC", 0, "1969-12-31 23:59:58\n"},
        {{"millis", "2013-13-01"}, "Asia/Shanghai", 1, ""},
        {{"time", "12abc"}, "Asia/Shanghai", 1, ""},
    };
    for (auto& c : cases) {
        const CliResult r = RunCli(c.args, "", c.tz);
        EXPECT_EQ(r.status, c.status) << c.args[1] << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[1];
        EXPECT_EQ(r.err.empty(), c.status == 0) << c.args[1] << ": " << r.err;
    }
}

TEST(Cli, ErrorsAreClearOnStandardError)
{
    EXPECT_EQ(RunCli({"millis", "2013-05-2x"}).err,
              "tarnik-cli: 无法识别的日期时间“2013-05-2x”：第 10 个字符起无法读取\n");
    EXPECT_EQ(RunCli({"time", "abc"}).err, "tarnik-cli: “abc”不是整数毫秒数：第 1 个字符起无法读取\n");
    // Input is quoted safely: control characters named, long input shortened.
    const CliResult escape = RunCli({"time"}, "\x1b[31mred\n" + std::string(3000, '7') + "x\n");
    EXPECT_NE(escape.err.find("“<U+001B>[31mred”"), std::string::npos) << escape.err;
    EXPECT_EQ(escape.err.find('\x1b'), std::string::npos);
    EXPECT_LT(escape.err.size(), 600u);
}

TEST(Cli, EmptyArgumentMeansNow)
{
    const CliResult millis = RunCli({"millis", ""});
    EXPECT_EQ(millis.status, 0) << millis.err;
    const long long count = std::stoll(millis.out);
    EXPECT_EQ(count % 1000, 0);
    EXPECT_LE(std::llabs(count / 1000 - (long long)time(nullptr)), 5);

    const CliResult text = RunCli({"time", ""});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.size(), 20u) << text.out; // "YYYY-MM-DD HH:MM:SS\n"
}

TEST(Cli, BatchKeepsOneLinePerInputLine)
{
    const CliResult r =
        RunCli({"millis"}, "2013-05-20 13:14:15\n\nnot a date\r\n2013/05/20\r\n \t\n\u3000\n1970-01-01 08:00:00");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "1369026855000\n\n\r\n1368979200000\r\n\n\n0\n"); // CR LF stays CR LF
    EXPECT_EQ(r.err, "tarnik-cli: 第 3 行：无法识别的日期时间“not a date”：第 1 个字符起无法读取\n");

    const CliResult t = RunCli({"time"}, "0\n-1000\n4294967296000\n", "UTC");
    EXPECT_EQ(t.status, 0) << t.err;
    EXPECT_EQ(t.out, "1970-01-01 00:00:00\n1969-12-31 23:59:59\n2106-02-07 06:28:16\n");

    const CliResult empty = RunCli({"time"}, "");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
}

// The fixed layout keeps the dates it wrote lately by their day's low bits: days that
// share them, taking turns, on both sides of 1970, at midnight and across a change of
// offset, must each be written as --iso writes them (which works each date out anew).
TEST(Cli, TimeWritesEachDateAsIsoDoesWhileDaysTakeTurns)
{
    std::string counts;
    for (const long long day :
         {15000LL, 15016LL, 14984LL, 15032LL, 15000LL, -17LL, -1LL, 15015LL, 15016LL, 2932895LL, -719161LL, 15000LL})
        for (const long long second : {0LL, 1LL, 86399LL, 43200LL})
            counts += std::to_string((day * 86400 + second) * 1000) + "\n";
    for (const long long ms : {1362898799000LL, 1362898800000LL, 1383458399000LL, 1383458400000LL, 1362898799000LL})
        counts += std::to_string(ms) + "\n"; // around the changes of 2013 in New York
    for (const char* tz : {"UTC", "Asia/Shanghai", "America/New_York"}) {
        const CliResult fixed = RunCli({"time"}, counts, tz), iso = RunCli({"time", "--iso"}, counts, tz);
        ASSERT_EQ(fixed.status, 0) << fixed.err;
        ASSERT_EQ(iso.status, 0) << iso.err;
        std::istringstream f(fixed.out), i(iso.out);
        std::string a, b;
        int lines = 0;
        while (std::getline(f, a) && std::getline(i, b)) {
            b[10] = ' ';
            EXPECT_EQ(a, b.substr(0, 19)) << tz << ", line " << lines + 1;
            ++lines;
        }
        EXPECT_EQ(lines, 53) << tz;
    }
    // A count beyond the years, after those days were kept, is still refused.
    const CliResult beyond = RunCli({"time"}, "0\n253402300800000\n0\n", "UTC");
    EXPECT_EQ(beyond.status, 1);
    EXPECT_EQ(beyond.out, "1970-01-01 00:00:00\n\n1970-01-01 00:00:00\n");
}

// Most batch lines are taken straight through (a count of digits, the fixed layout):
// around them, line numbers, CR LF, the unit hint and refusals must be as for any
// other line. A blank after each count makes each line one of those others; --format
// '%F %T' writes the fixed layout's text by the general writer.
TEST(Cli, BatchTakesPlainLinesLikeAnyOther)
{
    const std::string lines[] = {"1369026855000",
                                 "1369026855000\r",
                                 "0001369026855",
                                 "1369026856",
                                 "99999999999999999",
                                 "253402300799999",
                                 "253402300800000",
                                 "-1",
                                 "",
                                 "1369026855000"};
    std::string counts, blanked;
    for (const std::string& line : lines) {
        const bool cr = !line.empty() && line.back() == '\r';
        counts += line + "\n";
        blanked += (cr ? line.substr(0, line.size() - 1) + " \r" : line + " ") + "\n";
    }
    counts.pop_back(); // the last line without an end
    blanked.pop_back();
    for (const char* tz : {"UTC", "Asia/Shanghai", "America/New_York"})
        for (const std::vector<std::string>& args : {std::vector<std::string>{"time"}, {"time", "--format", "%F %T"}}) {
            const CliResult plain = RunCli(args, counts, tz), other = RunCli(args, blanked, tz);
            EXPECT_EQ(plain.status, 1) << tz;
            EXPECT_EQ(plain.out, other.out) << tz;
            EXPECT_EQ(plain.err, other.err) << tz;
            EXPECT_EQ(plain.out, RunCli({"time"}, counts, tz).out) << tz; // both layouts write the same text
            EXPECT_EQ(plain.err.find("提示：1369026855 的位数像是以秒计的"), 12u) << plain.err; // of line 3, first
            EXPECT_NE(plain.err.find("第 5 行"), std::string::npos) << plain.err;
        }
    const CliResult seconds = RunCli({"time", "--unit", "s"}, "1369026855\n1369026855000\n", "UTC");
    EXPECT_EQ(seconds.out, "2013-05-20 05:14:15\n\n");
    EXPECT_NE(seconds.err.find("第 2 行"), std::string::npos) << seconds.err;

    const CliResult m =
        RunCli({"millis"}, "2013-05-20 13:14:15\n2013-05-20 13:14:15\r\n2013-02-29 00:00:00\n 2013-05-20\n2013-05-20");
    EXPECT_EQ(m.status, 1);
    EXPECT_EQ(m.out, "1369026855000\n1369026855000\r\n\n1368979200000\n1368979200000\n");
    EXPECT_NE(m.err.find("第 3 行："), std::string::npos) << m.err;
}

// --format "%F %T" and then the zone alone takes the fixed layout's path and keeps the
// zone's text while the offset and name hold: it must write what the same format
// written field by field writes, across changes of offset, back and forth between
// stretches, at the year 1000 (%Y has three digits before it), and when the text
// is too long (nothing of the line written, the next line whole).
TEST(Cli, FormatOfTheFixedLayoutWritesWhatItsFieldsWrite)
{
    const std::string counts = "1362898799000\n1362898800000\n1369026855000\n1383451199000\n1383458400000\n"
                               "1369026855000\n0\n-30610224001000\n-30610224000000\n-2208988800000\n"
                               "1362898800000\n253402300799999\n253402300800000\n1383451199000\n";
    const std::string pad(4075, 'x'); // past 4096 bytes with a name of three letters
    for (const char* tz : {"America/New_York", "Australia/Lord_Howe", "Europe/Dublin", "Asia/Shanghai"})
        for (const std::string& tail :
             {std::string(" %z %Z"), std::string(" %:z"), std::string("%Z%z [%Z]"), " %Z " + pad}) {
            const CliResult fast = RunCli({"time", "--format", "%F %T" + tail}, counts, tz);
            const CliResult fields = RunCli({"time", "--format", "%Y-%m-%d %H:%M:%S" + tail}, counts, tz);
            EXPECT_EQ(fast.out, fields.out) << tz << " " << tail.substr(0, 12);
            EXPECT_EQ(fast.status, fields.status) << tz;
            EXPECT_EQ(fast.err.size(), fields.err.size()) << tz << ": " << fast.err;
        }
    const CliResult ny = RunCli({"time", "--format", "%F %T %z %Z"}, counts, "America/New_York");
    EXPECT_EQ(ny.out.substr(0, 60), "2013-03-10 01:59:59 -0500 EST\n2013-03-10 03:00:00 -0400 EDT\n");
    EXPECT_NE(ny.out.find("\n999-12-31 19:03:57 -0456 LMT\n"), std::string::npos) << ny.out;
}

// The writer keeps the offset and abbreviation of whole stretches of weeks. Counts
// every 11.5 days from before 1901 to after 2106, and either side of the stretches'
// ends, in random order so that a stretch is first met anywhere in it: the fixed
// layout and --format, its fixed layout first and not, against glibc's localtime_r.
TEST(Cli, TimesOfEveryStretchAreGlibcs)
{
    std::vector<std::int64_t> seconds;
    for (std::int64_t s = -(std::int64_t(1) << 31) - (1 << 22); s < (std::int64_t(1) << 32) + (1 << 22); s += 997'201)
        seconds.push_back(s);
    for (std::int64_t end = -(std::int64_t(1) << 31); end <= std::int64_t(1) << 32; end += 1 << 21)
        for (const std::int64_t s : {end - 1, end})
            if (std::abs(end - 1'366'000'000) < (std::int64_t(1) << 26)) seconds.push_back(s); // 2012 to 2014
    for (const std::int64_t s :
         {-(std::int64_t(1) << 31) - 1, -(std::int64_t(1) << 31), (std::int64_t(1) << 32) - 1, std::int64_t(1) << 32})
        seconds.push_back(s);
    std::shuffle(seconds.begin(), seconds.end(), std::mt19937(20130520));
    std::string counts;
    for (const std::int64_t s : seconds) counts += std::to_string(s * 1000 + 999) + "\n";
    for (const char* tz :
         {"Asia/Shanghai", "America/New_York", "Australia/Lord_Howe", "Pacific/Apia", "Europe/Dublin"}) {
        const PinnedZone pinned(tz); // for localtime_r
        std::string layout, zoned;
        for (const std::int64_t s : seconds) {
            const std::time_t t = s;
            std::tm parts{};
            char text[64];
            ASSERT_TRUE(localtime_r(&t, &parts)) << s;
            layout.append(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S\n", &parts));
            zoned.append(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z %Z\n", &parts));
        }
        const CliResult plain = RunCli({"time"}, counts, tz);
        ASSERT_EQ(plain.status, 0) << tz << ": " << plain.err;
        EXPECT_EQ(plain.out, layout) << tz;
        for (const char* format : {"%F %T %z %Z", "%Y-%m-%d %H:%M:%S %z %Z"})
            EXPECT_EQ(RunCli({"time", "--format", format}, counts, tz).out, zoned) << tz << " " << format;
    }
}

TEST(Cli, BatchRefusesOverlongLinesWithoutLosingAlignment)
{
    const std::string input = "0\n" + std::string(100000, '1') + "\n1000\n";
    const CliResult r = RunCli({"time"}, input, "UTC");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "1970-01-01 00:00:00\n\n1970-01-01 00:00:01\n");
    EXPECT_NE(r.err.find("第 2 行：文本过长"), std::string::npos) << r.err;
}

TEST(Cli, UsageHelpAndVersion)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* inOut;
        const char* inErr;
    } cases[] = {
        {{}, 2, "", "缺少命令"},
        {{"frobnicate"}, 2, "", "未知命令“frobnicate”"},
        {{"--help"}, 0, "用法：tarnik-cli [选项] millis", ""},
        {{"millis", "--help"}, 0, "用法：", ""},
        {{"--version"}, 0, "tarnik-cli 1.0.0.1", ""},
    };
    for (auto& c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.out.find(c.inOut), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    }
}

// Every write is checked: a full disk ends the run at once with status 1 and a
// Chinese message, in every mode.
TEST(Cli, AFailedWriteEndsTheRunAndSaysWhy)
{
    std::string lines, blocks; // the second, of several blocks, read on several threads
    for (int k = 0; k < 100000; ++k) lines += std::to_string(k) + "\n";
    for (int k = 0; blocks.size() < (3u << 20); ++k) blocks += std::to_string(1369026855000LL + k) + "\n";
    struct Case {
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {{"time", "0"}, ""}, {{"time"}, lines},  {{"--help"}, ""},   {{"--version"}, ""},
        {{"scan"}, lines},   {{"time"}, blocks}, {{"scan"}, blocks},
    };
    for (const auto& c : cases) {
        CliRun run;
        run.args = c.args;
        run.input = c.input;
        run.stdoutPath = "/dev/full";
        const CliResult r = RunCli(run);
        EXPECT_EQ(r.status, 1) << c.args[0];
        EXPECT_NE(r.err.find("写入标准输出失败：磁盘空间不足（ENOSPC）"), std::string::npos)
            << c.args[0] << ": " << r.err;
    }
}

// One write failing in the middle of a stream: what was written before stays, the
// run stops there (nothing after the gap), and says so.
TEST(Cli, AWriteFailingOnceInTheMiddleStopsTheRun)
{
    if (CliIsWindows()) GTEST_SKIP() << "the failing write is preloaded into a Linux program";
    // A stream, and a file of several blocks read on several threads.
    for (const int count : {200000, 500000}) {
        std::string input;
        for (int k = 0; k < count; ++k) input += std::to_string(k * 1000) + "\n";
        CliRun run;
        run.args = {"time"};
        run.input = input;
        run.env = {{"TZ", "UTC"},
                   {"LD_PRELOAD", TARNIK_FAIL_WRITE},
                   {"TARNIK_FAIL_WRITE_AT", "3"},
                   {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"}};
        const CliResult r = RunCli(run);
        EXPECT_EQ(r.status, 1) << count;
        EXPECT_NE(r.err.find("磁盘空间不足"), std::string::npos) << r.err;
        // Two whole writes got out, and they are the first lines, in order.
        ASSERT_FALSE(r.out.empty()) << count;
        std::string expected;
        for (int k = 0; expected.size() < r.out.size(); ++k) {
            const long long s = k;
            char buf[32];
            std::snprintf(buf, sizeof buf, "1970-01-%02lld %02lld:%02lld:%02lld\n", 1 + s / 86400, s / 3600 % 24,
                          s / 60 % 60, s % 60);
            expected += buf;
        }
        EXPECT_EQ(r.out, expected.substr(0, r.out.size())) << count;
        EXPECT_LT(r.out.size(), input.size()) << count;
    }
}

// A reader that goes away ends the run quietly and at once, also when SIGPIPE is
// ignored; the input (a pipe that never ends) is not read to its end first.
TEST(Cli, ABrokenPipeEndsTheRunQuietly)
{
    for (bool ignore : {false, true}) {
        int inFd = -1, outFd = -1, errFd = -1;
        const pid_t pid = SpawnCli({"time"}, inFd, outFd, &errFd, ignore);
        ASSERT_GT(pid, 0);
        std::signal(SIGPIPE, SIG_IGN); // the writer below may meet the end as well
        std::thread feeder([fd = inFd] {
            std::string lines;
            for (int k = 0; k < 4096; ++k) lines += "1000\n";
            while (write(fd, lines.data(), lines.size()) > 0) {}
        });
        char first[20];
        ASSERT_EQ(read(outFd, first, sizeof first), ssize_t(sizeof first));
        close(outFd); // as head -1 does
        int status = 0;
        bool ended = false;
        for (int k = 0; k < 1000 && !ended; ++k) {
            ended = waitpid(pid, &status, WNOHANG) == pid;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        close(inFd); // lets the feeder stop
        feeder.join();
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        EXPECT_TRUE(ended) << "still running after its reader went away, SIGPIPE ignored: " << ignore;
        std::string message(4096, '\0');
        const ssize_t n = read(errFd, message.data(), message.size());
        close(errFd);
        EXPECT_LE(n, 0) << "said: " << message.substr(0, size_t(std::max<ssize_t>(n, 0)));
        if (ignore || CliIsWindows()) { // Windows has no SIGPIPE: the write fails
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
        }
    }
    std::signal(SIGPIPE, SIG_DFL);
}

// Results come line by line while the input pipe stays open.
TEST(Cli, ResultsComeAsTheirLinesArrive)
{
    int inFd = -1, outFd = -1;
    const pid_t pid = SpawnCli({"time"}, inFd, outFd);
    ASSERT_GT(pid, 0);
    for (const char* line : {"0\n", "1000\n"}) {
        ASSERT_GT(write(inFd, line, std::strlen(line)), 0);
        pollfd p{outFd, POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 5000), 1) << "no result for " << line << " while the input stays open";
        char buf[64] = {};
        ASSERT_GT(read(outFd, buf, sizeof buf - 1), 0);
        EXPECT_EQ(std::string(buf), std::string(line) == "0\n" ? "1970-01-01 00:00:00\n" : "1970-01-01 00:00:01\n");
    }
    close(inFd);
    int status = 0;
    waitpid(pid, &status, 0);
    close(outFd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Streams left non-blocking by whoever started the program: a read that finds no
// input yet and a write that finds the pipe full wait, and nothing is lost.
TEST(Cli, NonBlockingStreamsAreWaitedFor)
{
    struct IgnoreSigpipe { // a program that gave up leaves its input closed: fail, not die
        void (*before)(int) = std::signal(SIGPIPE, SIG_IGN);
        ~IgnoreSigpipe() { std::signal(SIGPIPE, before); }
    } ignore;
    int inFd = -1, outFd = -1, errFd = -1;
    const pid_t pid = SpawnCli({"time"}, inFd, outFd, &errFd, false, "UTC", true);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(write(inFd, "0\n", 2), 2);
    usleep(100 * 1000); // the program finds the input empty
    std::string lines;
    for (int k = 0; k < 20000; ++k) lines += "0\n"; // 400 KB out: more than the pipe holds
    ASSERT_EQ(write(inFd, lines.data(), lines.size()), ssize_t(lines.size()));
    close(inFd);
    usleep(100 * 1000); // the program finds the output full
    std::string out, err;
    char buf[1 << 16];
    for (ssize_t n; (n = read(outFd, buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    for (ssize_t n; (n = read(errFd, buf, sizeof buf)) > 0;) err.append(buf, size_t(n));
    int status = 0;
    waitpid(pid, &status, 0);
    close(outFd);
    close(errFd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    EXPECT_EQ(err, "");
    std::string expected;
    for (int k = 0; k < 20001; ++k) expected += "1970-01-01 00:00:00\n";
    EXPECT_TRUE(out == expected) << out.size() << " bytes out of " << expected.size();
}

// TZ that names no zone: said once, shown in UTC as the C library does, status 1;
// --zone settles it. The zone file reader opens only a regular TZif file.
TEST(Cli, ATzThatNamesNoZoneIsReported)
{
    for (const char* tz : {"Asia/Beijing", "asia/shanghai", "Asia/Shanghai ", "Asia", "/dev/zero", "/dev/stdin"}) {
        const CliResult r = RunCli({"time"}, "0\n1000\n", tz);
        EXPECT_EQ(r.status, 1) << tz;
        EXPECT_EQ(r.out, "1970-01-01 00:00:00\n1970-01-01 00:00:01\n") << tz; // the input read, not swallowed
        EXPECT_NE(r.err.find("不是时区数据库里的时区"), std::string::npos) << tz << ": " << r.err;
        EXPECT_EQ(r.err.find("tarnik-cli", 1), std::string::npos) << "said more than once: " << r.err;
        const CliResult settled = RunCli({"--zone", "Asia/Shanghai", "time", "0"}, "", tz);
        EXPECT_EQ(settled.status, 0) << tz << ": " << settled.err;
        EXPECT_EQ(settled.out, "1970-01-01 08:00:00\n");
    }
    for (const char* tz : {"CST-8", "<+08>-8", "EST5EDT,M3.2.0,M11.1.0", ":Asia/Shanghai", "UTC", ""}) {
        const CliResult r = RunCli({"time", "0"}, "", tz);
        EXPECT_EQ(r.status, 0) << tz << ": " << r.err;
        EXPECT_TRUE(r.err.empty()) << tz << ": " << r.err;
    }
}

// A TZ that names a pipe, a FIFO or a directory is never read: standard input
// through a pipe keeps every line, and the run says TZ names no zone.
TEST(Cli, ATzNamingAPipeFifoOrDirectoryTakesNoInput)
{
    // Under Wine the host's C library reads TZ itself, before tarnik-cli.exe starts.
    if (CliIsWindows()) GTEST_SKIP() << "a Linux path: Wine's own C library reads TZ";
    char dir[] = "/tmp/tarnik-tz-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string fifo = std::string(dir) + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& tz : {std::string("/dev/stdin"), fifo, std::string(dir), std::string("/dev/zero")}) {
        int inFd = -1, outFd = -1, errFd = -1;
        const pid_t pid = SpawnCli({"time"}, inFd, outFd, &errFd, false, tz.c_str());
        ASSERT_GT(pid, 0);
        const std::string input = "0\n1000\n";
        ASSERT_EQ(write(inFd, input.data(), input.size()), ssize_t(input.size()));
        close(inFd);
        std::string out, err;
        for (auto [fd, text] : {std::pair{outFd, &out}, std::pair{errFd, &err}}) {
            char buf[4096];
            for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text->append(buf, size_t(n));
            close(fd);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_EQ(out, "1970-01-01 00:00:00\n1970-01-01 00:00:01\n") << tz << ": " << err;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << tz << ": " << status;
        EXPECT_NE(err.find("不是时区数据库里的时区"), std::string::npos) << tz << ": " << err;
    }
    std::filesystem::remove_all(dir);
}

TEST(Cli, UnitsZonesAndFormats)
{
    struct Case {
        std::vector<std::string> args;
        const char* out;
        int status;
        const char* err;
    } cases[] = {
        {{"millis", "--unit", "s", "2013-05-20 13:14:15.999"}, "1369026855\n", 0, ""},
        {{"millis", "--unit=us", "2013-05-20T05:14:15.123Z"}, "1369026855123000\n", 0, ""},
        {{"millis", "--unit", "ns", "2013-05-20T05:14:15.123Z"}, "1369026855123000000\n", 0, ""},
        {{"millis", "--unit", "ns", "9999-12-31"}, "", 1, "超出 64 位整数"},
        {{"time", "--unit", "s", "1369026855"}, "2013-05-20 13:14:15\n", 0, ""},
        {{"time", "--unit", "us", "1369026855999999"}, "2013-05-20 13:14:15\n", 0, ""},
        {{"time", "--unit", "ns", "-1"}, "1970-01-01 07:59:59\n", 0, ""},
        {{"time", "1369026855"}, "1970-01-17 04:17:06\n", 0, "像是以秒计的"}, // a hint, the result unchanged
        {{"time", "1369026855123456"}, "", 1, "像是以微秒计的"},
        {{"time", "--unit", "auto", "1369026855"}, "2013-05-20 13:14:15\n", 0, ""},
        {{"time", "--unit", "auto", "1369026855123456789"}, "2013-05-20 13:14:15\n", 0, ""},
        {{"time", "--zone", "UTC", "0"}, "1970-01-01 00:00:00\n", 0, ""},
        {{"time", "--zone", "America/New_York", "1369026855000"}, "2013-05-20 01:14:15\n", 0, ""},
        {{"time", "--zone", "+05:30", "0"}, "1970-01-01 05:30:00\n", 0, ""},
        {{"--zone", "-0800", "time", "0"}, "1969-12-31 16:00:00\n", 0, ""},
        {{"millis", "--zone", "America/New_York", "2013-05-20 01:14:15"}, "1369026855000\n", 0, ""},
        {{"millis", "--zone", "UTC", "2013-05-20 05:14:15"}, "1369026855000\n", 0, ""},
        {{"millis", "--zone", "UTC", "2013-05-20 13:14:15 CST"}, "1369026855000\n", 0, ""}, // a named zone wins
        {{"millis", "--zone", "America/New_York", "2013-03-10 02:30"}, "", 1, "跳过了这个时刻"},
        {{"millis", "--zone", "America/New_York", "2013-11-03 01:30"}, "", 1, "出现两次"},
        {{"time", "--zone", "Mars/Olympus", "0"}, "", 2, "未知时区"},
        // An unset variable in a script is no zone, not UTC.
        {{"time", "--zone", "", "0"}, "", 2, "--zone 的取值是空的"},
        {{"millis", "--zone=", "2013-05-20 13:14:15"}, "", 2, "--zone 的取值是空的"},
        // A name of the zone database is that zone before it is an offset spelling.
        {{"time", "--zone", "GMT", "--format", "%T %Z", "0"}, "00:00:00 GMT\n", 0, ""},
        {{"time", "--zone", "GMT+0", "--format", "%T %Z", "0"}, "00:00:00 GMT\n", 0, ""},
        {{"time", "--zone", "GMT-0", "--format", "%T %Z", "0"}, "00:00:00 GMT\n", 0, ""},
        {{"time", "--zone", "UTC", "--format", "%T %Z", "0"}, "00:00:00 UTC\n", 0, ""},
        {{"time", "--zone", "Zulu", "--format", "%T %Z", "0"}, "00:00:00 UTC\n", 0, ""},
        {{"time", "--zone", "UTC+8", "--format", "%T %Z", "0"}, "08:00:00 +08\n", 0, ""},
        {{"time", "--zone", "Z", "--format", "%T %Z", "0"}, "00:00:00 UTC\n", 0, ""},
        {{"time", "--zone", "../../etc/passwd", "0"}, "", 2, "未知时区"},
        {{"time", "--iso", "--zone", "UTC", "1369026855123"}, "2013-05-20T05:14:15.123+00:00\n", 0, ""},
        {{"time", "--iso", "-1"}, "1970-01-01T07:59:59.999+08:00\n", 0, ""},
        {{"time", "--format", "%Y年%m月%d日 %H:%M:%S.%3N %z %Z", "1369026855123"},
         "2013年05月20日 13:14:15.123 +0800 CST\n",
         0,
         ""},
        {{"time", "--format=%s %%3N %a", "1369026855000"}, "1369026855 %3N Mon\n", 0, ""},
        // %s is the count's seconds in any zone, not the wall-clock time read back in TZ.
        {{"time", "--zone", "+05:00", "--format", "%s %F %T", "0"}, "0 1970-01-01 05:00:00\n", 0, ""},
        {{"millis", "--day-first", "05/06/2013"}, "1370361600000\n", 0, ""},
        {{"millis", "05/06/2013", "--month-first"}, "1367769600000\n", 0, ""},
        {{"millis", "05/06/2013"}, "", 1, "请写成 2013-05-06 或 2013-06-05（命令行可用 --month-first 或 --day-first）"},
        {{"millis", "1369026855000"}, "", 1, "是毫秒数（或秒数），不是日期时间：请用 tarnik-cli time 转换"},
        {{"--unit", "s", "time", "--", "-1"}, "1970-01-01 07:59:59\n", 0, ""},
        {{"--unit", "fortnights", "time", "0"}, "", 2, "单位“fortnights”无效"},
        // Values go into messages quoted: no escape reaches the terminal, no line breaks.
        {{"--unit", "s\x1b[2J", "time", "0"}, "", 2, "单位“s<U+001B>[2J”无效"},
        {{"millis", "--as", "uuid\nv7", "2013-05-20"}, "", 2, "--as 的取值“uuid<U+000A>v7”无效"},
        {{"time", "--id", "\x1b]0;x\x07", "0"}, "", 2, "--id 的取值“<U+001B>]0;x<U+0007>”无效"},
        {{"time", "--iso", "--format", "%s", "0"}, "", 2, "只能选一个"},
        {{"millis", "--iso", "2013-05-20"}, "", 2, "用于 time"},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli(c.args);
        std::string args;
        for (const auto& a : c.args) args += a + " ";
        EXPECT_EQ(r.out, c.out) << args << ": " << r.err;
        EXPECT_EQ(r.status, c.status) << args << ": " << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << args << ": " << r.err;
        if (!*c.err) {
            EXPECT_TRUE(r.err.empty()) << args << ": " << r.err;
        }
    }
    // A format whose text outgrows a line is refused for what it is; an empty one
    // gives an empty line.
    std::string huge;
    for (int k = 0; k < 1500; ++k) huge += "%Y";
    const CliResult overlong = RunCli({"time", "--format", huge, "0"});
    EXPECT_EQ(overlong.status, 1);
    EXPECT_NE(overlong.err.find("写出的时间超过 4096 字节"), std::string::npos) << overlong.err;
    EXPECT_EQ(RunCli({"time", "--format=", "0"}).out, "\n");
}

// Batch lines: blanks around a line do not count towards the 4096-byte limit, a
// line of blanks costs what an empty one does, a line that is not UTF-8 is read as
// GB18030 where it is that and refused otherwise, and with 2>&1 each message stands
// after the results of the lines before it.
// %A and %B follow LC_TIME as date's do: Chinese under zh_CN.UTF-8 (compiled by
// localedef into a folder of the test's own), English in the C locale.
TEST(Cli, WeekdayAndMonthNamesFollowLcTime)
{
    if (CliIsWindows()) GTEST_SKIP() << "LC_TIME is glibc's; on Windows the names are the C locale's";
    CliRun run;
    run.args = {"time", "--format", "%A %a %B %b", "1369026855000"};
    run.env["LC_ALL"] = "C";
    EXPECT_EQ(RunCli(run).out, "Monday Mon May May\n");
    char dir[] = "/tmp/tarnik-locale-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string locale = std::string(dir) + "/zh_CN.UTF-8";
    const int built = std::system(("localedef -c -i zh_CN -f UTF-8 " + locale + " > /dev/null 2>&1").c_str());
    if (built != 0 || access(locale.c_str(), F_OK) != 0) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "no zh_CN locale source to build (apt-get install locales)";
    }
    run.env["LOCPATH"] = dir;
    run.env["LC_ALL"] = "zh_CN.UTF-8";
    EXPECT_EQ(RunCli(run).out, "星期一 一 五月 5月\n");
    std::filesystem::remove_all(dir);
}

TEST(Cli, BatchLinesLimitsEncodingsAndOrder)
{
    const std::string blanks(10000, ' ');
    const std::string atLimit = std::string(4095, '0') + "1", overLimit = std::string(4096, '0') + "1";
    const CliResult r =
        RunCli({"time"}, blanks + "0" + blanks + "\n" + atLimit + "\n" + overLimit + "\n" + blanks + "\n", "UTC");
    EXPECT_EQ(r.out, "1970-01-01 00:00:00\n1970-01-01 00:00:00\n\n\n");
    EXPECT_NE(r.err.find("第 3 行：文本过长（超过 4096 字节）"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("第 2 行"), std::string::npos) << r.err;

    const CliResult enc = RunCli({"millis"}, "2013\xC4\xEA"
                                             "05\xD4\xC2"
                                             "20\xC8\xD5\n" // GB18030 2013年05月20日
                                             "2013-05-20\xFF\xFE\n");
    EXPECT_EQ(enc.out, "1368979200000\n\n");
    EXPECT_NE(enc.err.find("第 2 行：不是 UTF-8 文本（也不是 GB18030）：“2013-05-20\\xFF\\xFE”"), std::string::npos)
        << enc.err;

    // What Windows programs write: a UTF-8 mark (Notepad), UTF-16 with its mark
    // (Notepad's "Unicode", PowerShell 5's ">"), CR LF. The mark is never part of
    // the first line, and each result ends as its line did.
    auto utf16 = [](const std::u16string& text, bool little) {
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t u : text) {
            const char lo = char(u & 0xFF), hi = char(u >> 8);
            bytes += little ? std::string{lo, hi} : std::string{hi, lo};
        }
        return bytes;
    };
    struct Encoded {
        const char* what;
        std::string input;
        const char* out;
    } encoded[] = {
        {"UTF-8 mark",
         "\xEF\xBB\xBF"
         "2013-05-20 13:14:15\r\n2013年05月20日\r\n",
         "1369026855000\r\n1368979200000\r\n"},
        {"UTF-16LE", utf16(u"2013年05月20日 13:14:15\r\n\U0001F600\r\n1970-01-01 08:00", true),
         "1369026855000\r\n\r\n0\r\n"},
        {"UTF-16BE", utf16(u"2013-05-20\n", false), "1368979200000\n"},
        {"a lone surrogate", utf16(std::u16string(u"2013-05-20\n") + char16_t(0xD800) + u"\n", true),
         "1368979200000\n\n"},
        {"only a mark", "\xFF\xFE", ""},
        {"a cut unit",
         "\xFF\xFE"
         "1\x00"
         "\x00",
         "\n"},
    };
    for (const Encoded& e : encoded) {
        const CliResult got = RunCli({"millis"}, e.input);
        EXPECT_EQ(got.out, e.out) << e.what << ": " << got.err;
    }

    CliRun together;
    together.args = {"millis"};
    together.input = "2013-05-20\nnot a date\n2013-05-21\n";
    together.errToStdout = true;
    const CliResult t = RunCli(together);
    EXPECT_EQ(t.out, "1368979200000\ntarnik-cli: 第 2 行：无法识别的日期时间“not a date”：第 1 个字符起无法读取\n\n"
                     "1369065600000\n");
}

// Files named on the command line, in place of standard input: scan's words, millis'
// and time's --file. Each is read in turn and its output follows the one before with
// nothing between; one that cannot be read is named and passed over, status 1; a
// failed line names its file and line.
TEST(Cli, ReadsTheFilesNamedInTurn)
{
    char dir[] = "/tmp/tarnik-files-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string d = dir;
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(d + "/" + name, std::ios::binary) << bytes;
        return d + "/" + name;
    };
    const std::string a = write("a.log", "a 1369026855000\n"), cut = write("cut.log", "x 13690268"),
                      b = write("b.log", "55000 b 1369026855000\r\n"),
                      texts = write("t.txt", "2013-05-20 13:14:15\nbad\n"),
                      utf16 = write("u16.log", "\xFF\xFE" + Utf16Le("1369026855000\n"));
    const std::string missing = d + "/missing.log";
    const struct {
        std::vector<std::string> args;
        std::string input, out, err;
        int status;
    } cases[] = {
        {{"scan", a, b},
         "",
         "a 1369026855000 [2013-05-20 13:14:15]\n55000 b 1369026855000 [2013-05-20 13:14:15]\r\n",
         "",
         0},
        // a number the end of one file cuts is two words, not one
        {{"scan", cut, b}, "", "x 1369026855000 b 1369026855000 [2013-05-20 13:14:15]\r\n", "", 0},
        {{"scan", "-", a},
         "stdin 1369026855000\n",
         "stdin 1369026855000 [2013-05-20 13:14:15]\na 1369026855000 [2013-05-20 13:14:15]\n",
         "",
         0},
        // each file its own encoding: UTF-16 annotated in UTF-16, then UTF-8
        {{"scan", utf16, a},
         "",
         "\xFF\xFE" + Utf16Le("1369026855000 [2013-05-20 13:14:15]\n") + "a 1369026855000 [2013-05-20 13:14:15]\n",
         "",
         0},
        {{"scan", a, missing, d, b},
         "",
         "a 1369026855000 [2013-05-20 13:14:15]\n55000 b 1369026855000 [2013-05-20 13:14:15]\r\n",
         "tarnik-cli: 无法读取 " + missing + "：没有这个文件（ENOENT）\ntarnik-cli: 无法读取 " + d +
             "：是一个目录（EISDIR）\n",
         1},
        {{"millis", "-f", texts, "--file", texts},
         "",
         "1369026855000\n\n1369026855000\n\n",
         "tarnik-cli: " + texts + ":2: 无法识别的日期时间“bad”：第 1 个字符起无法读取\ntarnik-cli: " + texts +
             ":2: 无法识别的日期时间“bad”：第 1 个字符起无法读取\n",
         1},
        {{"time", "--file", "-", "-f", missing},
         "1369026855000\n",
         "2013-05-20 13:14:15\n",
         "tarnik-cli: 无法读取 " + missing + "：没有这个文件（ENOENT）\n",
         1},
        {{"time", "-f", "-"}, "x\n", "\n", "tarnik-cli: 第 1 行：“x”不是整数毫秒数：第 1 个字符起无法读取\n", 1},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << c.args[1] << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.err, c.err) << c.args[0] << " " << c.args[1];
    }
    // A value and files at once: which is meant cannot be told.
    const CliResult both = RunCli({"millis", "-f", texts, "2013-05-20"});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("--file 与命令后面的值只能选一个"), std::string::npos) << both.err;
    // A file that opens but cannot be read: named, with the system's reason.
    if (!CliIsWindows() && access("/proc/self/mem", R_OK) == 0) {
        const CliResult unreadable = RunCli({"scan", "/proc/self/mem", a});
        EXPECT_EQ(unreadable.status, 1);
        EXPECT_EQ(unreadable.err, "tarnik-cli: 读取 /proc/self/mem 失败：输入输出错误（EIO）\n");
        EXPECT_EQ(unreadable.out, "a 1369026855000 [2013-05-20 13:14:15]\n");
    }
}

// --color: scan's annotations and a failed line's file and number coloured as grep
// colours them, on a terminal (not with NO_COLOR) or always; never into a pipe unless
// always is asked for.
TEST(Cli, ColoursWhatItAddsOnATerminalOnly)
{
    const std::string plain = "a 1369026855000 [2013-05-20 13:14:15] b\n",
                      coloured = "a 1369026855000 \x1b[32m[2013-05-20 13:14:15]\x1b[m b\n";
    const struct {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        std::string out;
    } cases[] = {
        {{"scan"}, {}, plain}, // a pipe
        {{"scan", "--color=always"}, {}, coloured},
        {{"scan", "--color", "always"}, {{"NO_COLOR", "1"}}, coloured}, // asked for: NO_COLOR is a default's
        {{"scan", "--color=never"}, {}, plain},
        {{"scan", "--color=auto"}, {}, plain},
        {{"scan", "--replace", "--color=always"}, {}, "a \x1b[32m2013-05-20 13:14:15\x1b[m b\n"},
    };
    for (const auto& c : cases) {
        CliRun run;
        run.args = c.args;
        run.input = "a 1369026855000 b\n";
        for (const auto& [k, v] : c.env) run.env[k] = v;
        const CliResult r = RunCli(run);
        EXPECT_EQ(r.out, c.out) << c.args.back() << ": " << Describe(r);
    }
    char dir[] = "/tmp/tarnik-color-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string file = std::string(dir) + "/t.txt";
    std::ofstream(file) << "bad\n";
    const CliResult failed = RunCli({"millis", "--color=always", "-f", file});
    EXPECT_EQ(failed.err, "tarnik-cli: \x1b[35m" + file + "\x1b[m\x1b[36m:\x1b[m\x1b[32m1\x1b[m\x1b[36m:\x1b[m " +
                              "无法识别的日期时间“bad”：第 1 个字符起无法读取\n");
    EXPECT_EQ(RunCli({"scan", "--color=sometimes"}).status, 2);

    // On a terminal (a pseudo-terminal, by script(1)): coloured, unless NO_COLOR.
    if (CliIsWindows() || std::system("command -v script > /dev/null") != 0) return;
    for (const char* noColor : {"", "1"}) {
        const std::string out = std::string(dir) + "/out";
        const std::string command = "echo 'a 1369026855000 b' | NO_COLOR=" + std::string(noColor) +
                                    " TZ=Asia/Shanghai script -qec '" + CliPath() + " scan' /dev/null > " + out;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string shown = SlurpFile(out);
        EXPECT_EQ(shown.find("\x1b[32m[2013-05-20 13:14:15]\x1b[m") != std::string::npos, !*noColor)
            << "NO_COLOR=" << noColor << ": " << shown;
    }
}

// --zone more than once: time writes a column a zone, tab-separated; scan one
// annotation with each zone named and the date once where it is the same; --iso and
// --format apply to each; a count one zone cannot show is refused whole; millis reads
// in one zone only.
TEST(Cli, ShowsSeveralZonesSideBySide)
{
    const std::vector<std::string> three = {"--zone", "Asia/Shanghai", "--zone", "UTC", "--zone", "America/New_York"};
    auto with = [&](std::vector<std::string> args, const std::vector<std::string>& more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const struct {
        std::vector<std::string> args;
        std::string input, out;
        int status;
    } cases[] = {
        {with({"time", "1369026855000"}, three), "", "2013-05-20 13:14:15\t2013-05-20 05:14:15\t2013-05-20 01:14:15\n",
         0},
        {with({"time", "--iso"}, three), "1369026855123\n",
         "2013-05-20T13:14:15.123+08:00\t2013-05-20T05:14:15.123+00:00\t2013-05-20T01:14:15.123-04:00\n", 0},
        {with({"time", "--format", "%H:%M %Z"}, three), "1369026855000\n", "13:14 CST\t05:14 UTC\t01:14 EDT\n", 0},
        {with({"scan"}, three), "a 1369026855000 b 1369008000000\n",
         "a 1369026855000 [2013-05-20 13:14:15 CST | 05:14:15 UTC | 01:14:15 EDT] b 1369008000000 [2013-05-20 08:00:00 "
         "CST | 00:00:00 UTC | 2013-05-19 20:00:00 EDT]\n",
         0},
        {with({"scan", "--iso"}, three), "1369026855000\n",
         "1369026855000 [2013-05-20T13:14:15.000+08:00 | 2013-05-20T05:14:15.000+00:00 | "
         "2013-05-20T01:14:15.000-04:00]\n",
         0},
        {with({"scan"}, three), "\xFF\xFE" + Utf16Le("t 1369026855000\n"),
         "\xFF\xFE" + Utf16Le("t 1369026855000 [2013-05-20 13:14:15 CST | 05:14:15 UTC | 01:14:15 EDT]\n"), 0},
        // beyond 9999 at +14:00, not in UTC: no column is written
        {{"time", "--zone", "+14:00", "--zone", "UTC"},
         "253402300799000\n1369026855000\n",
         "\n2013-05-20 19:14:15\t2013-05-20 05:14:15\n",
         1},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << c.args[1] << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0] << " " << c.args[1];
    }
    const CliResult relative = RunCli(with({"time", "--relative", "1369026855000"}, three));
    EXPECT_EQ(std::count(relative.out.begin(), relative.out.end(), '\t'), 2) << relative.out;
    EXPECT_EQ(relative.out.rfind("2013-05-20 13:14:15（", 0), 0u) << relative.out;
    const CliResult millis = RunCli({"millis", "--zone", "UTC", "--zone", "Asia/Tokyo", "2013-05-20"});
    EXPECT_EQ(millis.status, 2);
    EXPECT_NE(millis.err.find("millis 只按一个时区读"), std::string::npos) << millis.err;
}

// A file on disk of several blocks (of 1 MiB) is read on several threads and gives
// byte for byte what one thread gives, messages and status too: the numbers of lines
// that fail far into it, the unit's hint once, CR LF lines and a last line without
// an end, a line longer than a block, UTF-16, standard input redirected from it and
// the file named.
TEST(Cli, AFileOnSeveralThreadsGivesWhatOneThreadGives)
{
    std::string mixed;
    for (int k = 0; mixed.size() < (3u << 20); ++k) {
        mixed += std::to_string(1369026855000LL + k * 997LL) + (k % 7 == 0 ? "\r\n" : "\n");
        if (k % 50000 == 49999) mixed += "bad " + std::to_string(k) + "\n1369026855\n";   // a failure, a hint
        if (k == 150000) mixed += "x " + std::string(3u << 19, '5') + " 1369026855000\n"; // 1.5 MiB
    }
    mixed += "2013-05-20 13:14:15";
    // Zones named in words and by id too, whose zones each thread keeps for itself.
    const std::string zoned[] = {"2013-02-30 00:00:00\n", "2013-05-20 13:14:15 北美东部时间\n",
                                 "Mon May 20 2013 13:14:15 GMT+0800 (中国标准时间)\n",
                                 "2013-05-20 13:14:15 Asia/Tokyo\n"};
    std::string texts;
    for (int k = 0; texts.size() < (3u << 20); ++k)
        texts += k % 1000 == 999 ? zoned[k / 1000 % 4] : "2013-05-" + std::to_string(10 + k % 20) + " 13:14:15\n";
    std::string log;
    for (int k = 0; log.size() < (5u << 20); ++k)
        log += R"({"ts":)" + std::to_string(1369026855000LL + k) + R"(,"id":"5199b1270000000000000000","n":)" +
               std::to_string(k) + "}\n";
    const std::string utf16 = "\xFF\xFE" + Utf16Le(log.substr(0, 2u << 20));

    char dir[] = "/tmp/tarnik-threads-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string named = std::string(dir) + "/big.log";
    const struct {
        std::vector<std::string> args;
        const std::string& input;
    } cases[] = {
        {{"time"}, mixed},        {{"time", "--unit", "auto", "--iso", "--zone", "UTC", "--zone", "Asia/Tokyo"}, mixed},
        {{"millis"}, texts},      {{"millis"}, mixed},
        {{"scan", "--ids"}, log}, {{"scan", "--replace"}, mixed},
        {{"scan"}, utf16},        {{"time"}, utf16},
    };
    for (const auto& c : cases) {
        for (const bool asFile : {false, true}) {
            std::vector<std::string> args = c.args;
            if (asFile) {
                std::ofstream(named, std::ios::binary) << c.input;
                if (args[0] != "scan") args.push_back("--file");
                args.push_back(named);
            }
            auto with = [&](std::vector<std::string> more) {
                more.insert(more.begin(), args.begin(), args.end());
                return RunCli(more, asFile ? "" : c.input);
            };
            const CliResult one = with({"--threads", "1"}), several = with({}), three = with({"--threads", "3"});
            const std::string what = args[0] + " " + args.back() + (asFile ? ", the file named" : ", standard input");
            EXPECT_EQ(several.status, one.status) << what;
            EXPECT_TRUE(several.out == one.out)
                << what << ": " << several.out.size() << " bytes, not " << one.out.size();
            EXPECT_EQ(several.err, one.err) << what;
            EXPECT_TRUE(three.out == one.out && three.err == one.err) << what << ", three threads";
            EXPECT_GT(one.out.size(), 0u) << what;
        }
    }
    std::remove(named.c_str());
    rmdir(dir);
    // What one thread says of those: the lines far into the file are numbered right.
    const CliResult one = RunCli({"time", "--threads", "1"}, mixed);
    EXPECT_NE(one.err.find("第 150005 行：“bad 149999”不是整数毫秒数"), std::string::npos) << one.err;
    // three bad lines, a hint, the long line and the last
    EXPECT_EQ(std::count(one.err.begin(), one.err.end(), '\n'), 6) << one.err;

    for (const char* bad : {"0", "x", "", "1025", "-1"}) {
        const CliResult r = RunCli({"time", "--threads", bad, "0"});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("--threads 的取值"), std::string::npos) << r.err;
    }
}
