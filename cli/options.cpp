// Option parsing for tarnik-cli.
#include "options.h"

#include "quoting.h"

#include <string_view>

namespace tarnik::cli {

namespace {

std::optional<Unit> UnitNamed(std::string_view s)
{
    if (s == "s") return Unit::S;
    if (s == "ms") return Unit::Ms;
    if (s == "us" || s == "µs") return Unit::Us;
    if (s == "ns") return Unit::Ns;
    if (s == "auto") return Unit::Auto;
    return std::nullopt;
}

} // namespace

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error)
{
    Options o;
    bool haveCommand = false, optionsEnded = false, help = false, version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool isOption = !optionsEnded && (arg.substr(0, 2) == "--" || arg == "-h" || arg == "-V");
        if (!isOption) {
            if (!haveCommand) {
                if (arg == "millis") o.command = Command::Millis;
                else if (arg == "time") o.command = Command::Time;
                else if (arg == "scan") o.command = Command::Scan;
                else {
                    error = "未知命令" + QuoteText(arg) + "：应为 millis、time 或 scan";
                    return std::nullopt;
                }
                haveCommand = true;
            } else {
                o.values.emplace_back(arg);
            }
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // --name VALUE or --name=VALUE
        std::string_view name = arg, value;
        bool inlineValue = false;
        if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= argc) {
                error = "选项 " + std::string(name) + " 缺少取值";
                return false;
            }
            value = argv[++i];
            return true;
        };
        auto noValue = [&]() -> bool {
            if (!inlineValue) return true;
            error = "选项 " + std::string(name) + " 不带取值";
            return false;
        };
        if (name == "-h" || name == "--help") {
            if (!noValue()) return std::nullopt;
            help = true;
        } else if (name == "-V" || name == "--version") {
            if (!noValue()) return std::nullopt;
            version = true;
        } else if (name == "--unit") {
            if (!takeValue()) return std::nullopt;
            const std::optional<Unit> u = UnitNamed(value);
            if (!u) {
                error = "单位" + QuoteText(value) + "无效：应为 s、ms、us、ns 或 auto";
                return std::nullopt;
            }
            o.unit = *u;
            o.unitGiven = true;
        } else if (name == "--zone") {
            if (!takeValue()) return std::nullopt;
            o.zone = std::string(value);
        } else if (name == "--format") {
            if (!takeValue()) return std::nullopt;
            o.format = std::string(value);
        } else if (name == "--iso") {
            if (!noValue()) return std::nullopt;
            o.iso = true;
        } else if (name == "--replace") {
            if (!noValue()) return std::nullopt;
            o.replace = true;
        } else if (name == "--day-first" || name == "--month-first") {
            if (!noValue()) return std::nullopt;
            o.read.order = name == "--day-first" ? DateOrder::DayFirst : DateOrder::MonthFirst;
        } else {
            error = "未知选项" + QuoteText(arg);
            return std::nullopt;
        }
    }
    if (help) {
        o.command = Command::Help;
        return o;
    }
    if (version) {
        o.command = Command::Version;
        return o;
    }
    if (!haveCommand) {
        error = "缺少命令：millis、time 或 scan";
        return std::nullopt;
    }
    if (o.format && o.iso) {
        error = "--format 与 --iso 只能选一个";
        return std::nullopt;
    }
    if ((o.format || o.iso) && o.command == Command::Millis) {
        error = "--format 和 --iso 用于 time 和 scan 命令";
        return std::nullopt;
    }
    if (o.replace && o.command != Command::Scan) {
        error = "--replace 只用于 scan 命令";
        return std::nullopt;
    }
    if (o.command == Command::Scan && !o.values.empty()) {
        error = "scan 从标准输入读取，不带参数";
        return std::nullopt;
    }
    return o;
}

const char* HelpText()
{
    return "用法：tarnik-cli [选项] millis [时间文本]\n"
           "      tarnik-cli [选项] time [毫秒数]\n"
           "      tarnik-cli [选项] scan < 日志\n"
           "\n"
           "在日期时间文本与 1970-01-01 00:00:00 UTC 起的毫秒数之间转换。\n"
           "  millis  时间文本 → 毫秒数；没写时区的文本按 UTC+8 读（CST 即 UTC+8）\n"
           "  time    毫秒数 → 本机时区的时间文本（YYYY-MM-DD HH:MM:SS）\n"
           "  scan    原样复制标准输入，在每个像时间戳的整数（默认 13 位毫秒数）后面\n"
           "          加上方括号里的本地时间\n"
           "不给值时逐行转换标准输入，每行输入一行输出；失败的行输出空行，并在标准\n"
           "错误上说明原因。空的值（\"\"）表示现在。\n"
           "\n"
           "选项（可写在命令前后）：\n"
           "  --unit U        计数的单位：s、ms（默认）、us、ns；auto 按位数判断\n"
           "                  （10 位秒、13 位毫秒、16 位微秒、19 位纳秒）\n"
           "  --zone Z        时区：Asia/Shanghai 这样的时区名、UTC 或 +08:00 这样的偏移；\n"
           "                  time 按它显示，millis 按它读没写时区的文本\n"
           "  --format F      time 的输出格式：strftime 的写法（%A、%B 等名称随 LC_TIME），\n"
           "                  另有 %3N（毫秒）和 %:z（+08:00 这样的偏移）\n"
           "  --iso           time 输出 RFC 3339：2013-05-20T13:14:15.000+08:00\n"
           "  --day-first     05/06/2013 读作 6 月 5 日\n"
           "  --month-first   05/06/2013 读作 5 月 6 日\n"
           "  --replace       scan 用时间替换时间戳，而不是写在它后面\n"
           "  -h, --help      显示本帮助\n"
           "  -V, --version   显示版本\n"
           "\n"
           "例子：\n"
           "  tarnik-cli millis 2013-05-20 13:14:15          # 1369026855000\n"
           "  tarnik-cli millis \"Mon May 20 13:14:15 CST 2013\"  # 1369026855000\n"
           "  tarnik-cli millis --unit s 2013-05-20T13:14:15Z  # 1369055655\n"
           "  tarnik-cli millis --zone America/New_York 2013-05-20 01:14:15\n"
           "  tarnik-cli time 1369026855000                  # 2013-05-20 13:14:15（UTC+8 的机器上）\n"
           "  tarnik-cli time --unit auto 1369026855         # 按秒读\n"
           "  tarnik-cli time --zone UTC --iso 1369026855123 # 2013-05-20T05:14:15.123+00:00\n"
           "  tarnik-cli time --format '%Y年%m月%d日 %H:%M:%S.%3N' 1369026855123\n"
           "  tarnik-cli time -1000                          # 负数是计数，不是选项\n"
           "  tarnik-cli time < counts.txt > times.txt       # 逐行转换\n"
           "  tail -f app.log | tarnik-cli scan              # 日志里的时间戳旁边加上时间\n"
           "\n"
           "退出状态：0 全部成功；1 有失败（转换、写入或时区）；2 用法错误。\n";
}

} // namespace tarnik::cli
