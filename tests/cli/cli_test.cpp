// tarnik-cli end to end: the real binary, real pipes, exit statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Result {
    int status = -1;
    std::string out, err;
};

std::string Slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Runs tarnik-cli with args, input on standard input, TZ as given.
Result RunCli(std::vector<std::string> args, const std::string& input = "", const char* tz = "Asia/Shanghai")
{
    char dir[] = "/tmp/tarnik-cli-test-XXXXXX";
    if (!mkdtemp(dir)) return {};
    const std::string in = std::string(dir) + "/in", out = std::string(dir) + "/out", err = std::string(dir) + "/err";
    std::ofstream(in, std::ios::binary) << input;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(open(in.c_str(), O_RDONLY), 0);
        dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        setenv("TZ", tz, 1);
        std::vector<char*> argv{const_cast<char*>(TARNIK_CLI)};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(TARNIK_CLI, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(err.c_str());
    rmdir(dir);
    return r;
}

} // namespace

TEST(Cli, ConvertsOneArgument)
{
    struct Case { std::vector<std::string> args; const char* tz; int status; const char* out; } cases[] = {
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
        const Result r = RunCli(c.args, "", c.tz);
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
}

TEST(Cli, EmptyArgumentMeansNow)
{
    const Result millis = RunCli({"millis", ""});
    EXPECT_EQ(millis.status, 0) << millis.err;
    const long long count = std::stoll(millis.out);
    EXPECT_EQ(count % 1000, 0);
    EXPECT_LE(std::llabs(count / 1000 - (long long)time(nullptr)), 5);

    const Result text = RunCli({"time", ""});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.size(), 20u) << text.out; // "YYYY-MM-DD HH:MM:SS\n"
}

TEST(Cli, BatchKeepsOneLinePerInputLine)
{
    const Result r =
        RunCli({"millis"}, "2013-05-20 13:14:15\n\nnot a date\r\n2013/05/20\r\n \t\n\u3000\n1970-01-01 08:00:00");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "1369026855000\n\n\n1368979200000\n\n\n0\n");
    EXPECT_EQ(r.err, "tarnik-cli: 第 3 行：无法识别的日期时间“not a date”：第 1 个字符起无法读取\n");

    const Result t = RunCli({"time"}, "0\n-1000\n4294967296000\n", "UTC");
    EXPECT_EQ(t.status, 0) << t.err;
    EXPECT_EQ(t.out, "1970-01-01 00:00:00\n1969-12-31 23:59:59\n2106-02-07 06:28:16\n");

    const Result empty = RunCli({"time"}, "");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
}

TEST(Cli, BatchRefusesOverlongLinesWithoutLosingAlignment)
{
    const std::string input = "0\n" + std::string(100000, '1') + "\n1000\n";
    const Result r = RunCli({"time"}, input, "UTC");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "1970-01-01 00:00:00\n\n1970-01-01 00:00:01\n");
    EXPECT_NE(r.err.find("第 2 行：文本过长"), std::string::npos) << r.err;
}

TEST(Cli, UsageHelpAndVersion)
{
    struct Case { std::vector<std::string> args; int status; const char* inOut; const char* inErr; } cases[] = {
        {{}, 2, "", "缺少命令"},
        {{"frobnicate"}, 2, "", "未知命令“frobnicate”"},
        {{"--help"}, 0, "用法：tarnik-cli millis", ""},
        {{"millis", "--help"}, 0, "用法：", ""},
        {{"--version"}, 0, "tarnik-cli 1.0.0.1", ""},
    };
    for (auto& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.out.find(c.inOut), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    }
}
