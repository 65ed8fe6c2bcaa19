// tarnik-cli: the converter for terminals and scripts.
//   tarnik-cli millis [TEXT...]   date-time text -> milliseconds (UTC+8 unless named)
//   tarnik-cli time [COUNT...]    milliseconds -> local date-time text
//   tarnik-cli scan [FILE...]     a log with the local time beside each epoch count
// Without TEXT or COUNT, millis and time convert standard input (or the --file files)
// line by line, streaming, one output line per input line. Options: see options.cpp. Exit status:
// 0 all done, 1 something failed (a line, a write, the zone), 2 a usage error.
#include "convert.h"
#include "io.h"
#include "io_system.h"
#include "lines.h"
#include "options.h"
#include "scan.h"
#include "tarnik_version.h"
#include "text/utf16.h"
#include "zone.h"

#include <clocale>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

using namespace tarnik::cli;

namespace {

int Run(int argc, char** argv, Output& out)
{
    std::string error;
    const std::optional<Options> parsed = ParseOptions(argc, argv, error);
    if (!parsed) {
        out.Message(error + "\n请用 tarnik-cli --help 查看用法。");
        return 2;
    }
    const Options& o = *parsed;
    SetColors(o.color);
    if (o.command == Command::Help || o.command == Command::Version) {
        out.Write(o.command == Command::Help ? std::string(HelpText()) : "tarnik-cli " TARNIK_VERSION "\n");
        out.Flush();
        return 0;
    }

    // The zones, made once: --zone for both (each given, for showing counts), else
    // UTC+8 for reading texts and the machine's for showing counts (after checking TZ).
    std::vector<TimeZone> given;
    bool zoneFailed = false;
    for (const std::string& name : o.zones) {
        const std::optional<TimeZone> zone = ZoneFromOption(name);
        if (!zone) {
            out.Message(ZoneOptionProblem(name));
            return 2;
        }
        given.push_back(*zone);
    }
    std::optional<TimeZone> machine;
    if (given.empty() && o.command != Command::Millis) {
        machine = TimeZone::Local();
        if (const std::optional<std::string> problem = CheckTzVariable(*machine)) {
            out.Message(*problem);
            zoneFailed = true;
        }
    }
    const TimeZone textZone = !given.empty() ? given.front() : TimeZone::Fixed(tarnik::kTimeTextOffsetSeconds);
    Zones zones{textZone, !given.empty() ? given.front() : machine ? *machine : textZone}; // millis shows no count
    if (given.size() > 1) zones.alsoShown.assign(given.begin() + 1, given.end());

    int status = 0;
    if (o.command == Command::Scan)
        status = Scan(o, zones, out);
    else if (o.values.empty())
        status = ConvertStream(o, zones, out);
    else
        status = ConvertValue(o, zones, out);
    return status != 0 || zoneFailed ? 1 : 0;
}

int Main(int argc, char** argv)
{
    // Weekday and month names (%A, %a, %B, %b) as the user's LC_TIME has them, as
    // date(1) writes them; every other category stays the C locale's.
    std::setlocale(LC_TIME, "");
    static Output out; // large: not on the stack
    try {
        return Run(argc, argv, out);
    } catch (const WriteFailed& e) {
        // A reader that went away (| head -1) ends the run quietly.
        if (e.error != EPIPE) out.Message("写入标准输出失败：" + DescribeErrno(e.error));
        return 1;
    } catch (const std::bad_alloc&) {
        out.Message("内存不足");
    } catch (const std::exception& e) {
        out.Message(std::string("内部错误：") + e.what());
    } catch (...) {
        out.Message("内部错误");
    }
    // What was converted before the failure is kept.
    try {
        out.Flush();
    } catch (const WriteFailed&) {
    }
    return 1;
}

} // namespace

#ifdef _WIN32
// The arguments as the UTF-16 command line has them, whatever the code page.
int wmain(int argc, wchar_t** wargv)
{
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(tarnik::Utf8FromUtf16(reinterpret_cast<const char16_t*>(wargv[i])));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return Main(argc, argv.data());
}
#else
int main(int argc, char** argv)
{
    return Main(argc, argv);
}
#endif
