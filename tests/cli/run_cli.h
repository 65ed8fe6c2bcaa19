// Runs the real tarnik-cli binary: arguments, standard input from a string, the
// environment as given, standard output to a file (or a path such as /dev/full),
// standard error captured; the exit status, or the signal that ended it.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The program under test: TARNIK_CLI from the environment when set (tarnik-cli.exe
// under Wine, through a script), else the Linux build's.
inline const char* CliPath()
{
    const char* path = std::getenv("TARNIK_CLI");
    return path && *path ? path : TARNIK_CLI;
}
// True when the program under test is the Windows build (TARNIK_CLI_WINDOWS set).
inline bool CliIsWindows()
{
    return std::getenv("TARNIK_CLI_WINDOWS") != nullptr;
}

struct CliResult {
    int status = -1; // the exit status; -1 when a signal ended it
    int signal = 0;
    std::string out, err;
};

struct CliRun {
    std::vector<std::string> args;
    std::string input;
    std::map<std::string, std::string> env = {{"TZ", "Asia/Shanghai"}};
    std::string stdoutPath;   // empty: captured
    bool errToStdout = false; // 2>&1
    bool ignoreSigpipe = false;
};

// ASCII as UTF-16LE bytes, without a mark.
inline std::string Utf16Le(const std::string& ascii)
{
    std::string s;
    for (char c : ascii) s += {c, '\0'};
    return s;
}

inline std::string SlurpFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// How a run ended, for a failure message: "status 1, stderr: ...".
inline std::string Describe(const CliResult& r)
{
    std::string s = r.signal ? "signal " + std::to_string(r.signal) : "status " + std::to_string(r.status);
    return s + (r.err.empty() ? ", nothing on stderr" : ", stderr: " + r.err);
}

// A run that Wine could not carry out (the program never started, or Wine broke
// off) fails the test with how it ended, whatever the test then compares: so an
// empty result always comes with its cause. tarnik-cli never ends with status 1
// without a word, except at a closed pipe, which these runs do not have; Wine's
// start-up does when it cannot lay out the process.
inline void ExpectProgramRan(const CliResult& r)
{
    if (!CliIsWindows()) return;
    const bool wineSpoke = r.err.rfind("wine", 0) == 0 || r.err.find("\nwine") != std::string::npos;
    const bool silentFailure = r.status == 1 && r.out.empty() && r.err.empty();
    if (wineSpoke || silentFailure || r.signal != 0 || r.status > 2)
        ADD_FAILURE() << "Wine did not run tarnik-cli.exe: " << Describe(r);
}

inline CliResult RunCli(const CliRun& run)
{
    char dir[] = "/tmp/tarnik-cli-test-XXXXXX";
    if (!mkdtemp(dir)) return {};
    const std::string in = std::string(dir) + "/in", out = std::string(dir) + "/out", err = std::string(dir) + "/err";
    std::ofstream(in, std::ios::binary) << run.input;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(open(in.c_str(), O_RDONLY), 0);
        const std::string& outPath = run.stdoutPath.empty() ? out : run.stdoutPath;
        dup2(open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        if (run.errToStdout)
            dup2(1, 2);
        else
            dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        if (run.ignoreSigpipe) std::signal(SIGPIPE, SIG_IGN);
        for (const auto& [name, value] : run.env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(CliPath())};
        for (const std::string& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(CliPath(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    CliResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    r.out = SlurpFile(out);
    r.err = SlurpFile(err);
    for (const std::string& f : {in, out, err}) std::remove(f.c_str());
    rmdir(dir);
    ExpectProgramRan(r);
    return r;
}

inline CliResult RunCli(std::vector<std::string> args, const std::string& input = "", const char* tz = "Asia/Shanghai")
{
    CliRun run;
    run.args = std::move(args);
    run.input = input;
    run.env["TZ"] = tz;
    return RunCli(run);
}

// Starts tarnik-cli with pipes for standard input and output (and error, when
// errFd is given), TZ set to tz; with nonBlocking, both pipes as a program that set
// O_NONBLOCK on them before would hand them on. Returns its pid.
inline pid_t SpawnCli(const std::vector<std::string>& args, int& inFd, int& outFd, int* errFd = nullptr,
                      bool ignoreSigpipe = false, const char* tz = "UTC", bool nonBlocking = false)
{
    int in[2], out[2], err[2] = {-1, -1};
    if (pipe(in) != 0 || pipe(out) != 0 || (errFd && pipe(err) != 0)) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        if (errFd) dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            if (fd >= 0) close(fd);
        if (ignoreSigpipe) std::signal(SIGPIPE, SIG_IGN);
        if (nonBlocking)
            for (int fd : {0, 1}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        setenv("TZ", tz, 1);
        std::vector<char*> argv{const_cast<char*>(CliPath())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(CliPath(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    inFd = in[1];
    outFd = out[0];
    if (errFd) {
        close(err[1]);
        *errFd = err[0];
    }
    return pid;
}
