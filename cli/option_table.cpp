// The tables of the command line's words, and the texts made from them.
#include "option_table.h"

#include "options.h"

#include <array>

namespace tarnik::cli {

namespace {

constexpr CommandSpec kCommands[] = {
    {"millis", Command::Millis, "[时间文本]", "时间文本 → 毫秒数；没写时区的文本按 UTC+8 读（CST 即 UTC+8）"},
    {"time", Command::Time, "[毫秒数]", "毫秒数 → 本机时区的时间文本（YYYY-MM-DD HH:MM:SS）"},
    {"scan", Command::Scan, "< 日志",
     "原样复制标准输入，在每个像时间戳的整数（默认 13 位毫秒数）后面\n加上方括号里的本地时间"},
};

constexpr UnitSpec kUnits[] = {
    {"s", "", "秒", "seconds", 1, 10, true},
    {"ms", "", "毫秒", "milliseconds", 1000, 13, true},
    {"us", "µs", "微秒", "microseconds", 1'000'000, 16, false},
    {"ns", "", "纳秒", "nanoseconds", 1'000'000'000, 19, false},
};
constexpr const UnitSpec& kDefaultUnit = kUnits[1];

constexpr unsigned kTimeAndScan = CommandBit(Command::Time) | CommandBit(Command::Scan);

bool SetUnit(Options& o, std::string_view value, std::string& error)
{
    if (value == kAutoUnit) {
        o.unit = nullptr;
    } else if (const UnitSpec* u = UnitNamed(value)) {
        o.unit = u;
    } else {
        error = "单位“" + std::string(value) + "”无效：应为 " + UnitChoices();
        return false;
    }
    o.unitGiven = true;
    return true;
}

constexpr OptionSpec kOptions[] = {
    {"--unit", "", "U", "计数的单位：{units}；auto 按位数判断\n（{digits}）", " {unit-values}",
     "The unit of counts: printed by \\fBmillis\\fR, read by \\fBtime\\fR and \\fBscan\\fR.\n"
     "\\fBauto\\fR reads a count in the unit its size says ({digits}).\n"
     "In milliseconds, a count whose size says another unit gets a hint on standard\n"
     "error; its result is unchanged.",
     0, "", SetUnit},
    {"--zone", "", "Z",
     "时区：Asia/Shanghai 这样的时区名、UTC 或 +08:00 这样的偏移；\ntime 按它显示，millis 按它读没写时区的文本", " name",
     "The zone: a name of the tz database (America/New_York), UTC, or a fixed offset\n"
     "(+08:00). \\fBtime\\fR and \\fBscan\\fR show counts in it; \\fBmillis\\fR reads a text\n"
     "without a zone in it. An unknown zone is a usage error.",
     0, "",
     [](Options& o, std::string_view v, std::string&) {
         o.zone = std::string(v);
         return true;
     }},
    {"--format", "", "F",
     "time 的输出格式：strftime 的写法（%A、%B 等名称随 LC_TIME），\n另有 %3N（毫秒）和 %:z（+08:00 这样的偏移）",
     " fmt",
     "The output of \\fBtime\\fR and \\fBscan\\fR, in strftime(3) conversions, with %3N for\n"
     "the milliseconds, %z and %:z for the offset; %A, %a, %B and %b name the weekday and\n"
     "month as LC_TIME has them (星期一 and 五月 under zh_CN.UTF-8), as date(1) does.",
     kTimeAndScan, "",
     [](Options& o, std::string_view v, std::string&) {
         o.format = std::string(v);
         return true;
     }},
    {"--iso", "", "", "time 输出 RFC 3339：2013-05-20T13:14:15.000+08:00", "",
     "RFC 3339 output: 2013-05-20T13:14:15.000+08:00.", kTimeAndScan, "--format",
     [](Options& o, std::string_view, std::string&) {
         o.iso = true;
         return true;
     }},
    {"--day-first", "", "", "05/06/2013 读作 6 月 5 日", "", "Read 05/06/2013 as 5 June.", 0, "",
     [](Options& o, std::string_view, std::string&) {
         o.read.order = DateOrder::DayFirst;
         return true;
     }},
    {"--month-first", "", "", "05/06/2013 读作 5 月 6 日", "", "Read 05/06/2013 as 6 May.", 0, "",
     [](Options& o, std::string_view, std::string&) {
         o.read.order = DateOrder::MonthFirst;
         return true;
     }},
    {"--replace", "", "", "scan 用时间替换时间戳，而不是写在它后面", "",
     "For \\fBscan\\fR: put the time in place of the count.", CommandBit(Command::Scan), "",
     [](Options& o, std::string_view, std::string&) {
         o.replace = true;
         return true;
     }},
    {"--help", "-h", "", "显示本帮助", "", "Show the help, in Chinese.", 0, "",
     [](Options& o, std::string_view, std::string&) {
         o.help = true;
         return true;
     }},
    {"--version", "-V", "", "显示版本", "", "Show the version.", 0, "",
     [](Options& o, std::string_view, std::string&) {
         o.version = true;
         return true;
     }},
};

// "a、b、c 或 d"
template <typename Range, typename Name> std::string Choices(const Range& items, Name name, std::string_view last)
{
    std::string s;
    const size_t n = std::size(items) + (last.empty() ? 0 : 1);
    size_t k = 0;
    auto add = [&](std::string_view word) {
        if (k > 0) s += k + 1 == n ? " 或 " : "、";
        s += word;
        ++k;
    };
    for (const auto& item : items) add(name(item));
    if (!last.empty()) add(last);
    return s;
}

void ReplaceAll(std::string& s, std::string_view what, std::string_view with)
{
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

} // namespace

std::span<const CommandSpec> CommandTable()
{
    return kCommands;
}
std::span<const UnitSpec> UnitTable()
{
    return kUnits;
}
const UnitSpec& DefaultUnit()
{
    return kDefaultUnit;
}
std::span<const OptionSpec> OptionTable()
{
    return kOptions;
}

const UnitSpec* UnitNamed(std::string_view name)
{
    for (const UnitSpec& u : kUnits)
        if (name == u.name || (!u.alias.empty() && name == u.alias)) return &u;
    return nullptr;
}

const OptionSpec* OptionNamed(std::string_view name)
{
    for (const OptionSpec& o : kOptions)
        if (name == o.name || (!o.shortName.empty() && name == o.shortName)) return &o;
    return nullptr;
}

std::string CommandChoices()
{
    return Choices(kCommands, [](const CommandSpec& c) { return c.word; }, "");
}

std::string UnitChoices()
{
    return Choices(kUnits, [](const UnitSpec& u) { return u.name; }, kAutoUnit);
}

std::string Expand(std::string_view text, Language language)
{
    const bool zh = language == Language::Chinese;
    std::string units, values, digits;
    for (const UnitSpec& u : kUnits) {
        const bool first = &u == &kUnits[0];
        if (!first) {
            units += zh ? "、" : ", ";
            digits += zh ? "、" : ", ";
        }
        units += u.name;
        if (&u == &kDefaultUnit) units += zh ? "（默认）" : " (the default)";
        values += std::string(u.name) + "|";
        digits += std::to_string(u.digits) + (zh ? " 位" : first ? " digits " : " ") +
                  std::string(zh ? u.chinese : u.english);
    }
    values += kAutoUnit;
    std::string scanAuto;
    for (const UnitSpec& u : kUnits) {
        if (!u.scanAuto) continue;
        if (!scanAuto.empty()) scanAuto += zh ? "或" : " or ";
        scanAuto += zh ? u.chinese : u.english;
    }
    std::string s(text);
    ReplaceAll(s, "{scan-auto}", scanAuto);
    ReplaceAll(s, "{units}", units);
    ReplaceAll(s, "{unit-values}", values);
    ReplaceAll(s, "{digits}", digits);
    return s;
}

} // namespace tarnik::cli
