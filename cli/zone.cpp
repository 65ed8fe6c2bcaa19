// --zone and the check of TZ.
#include "zone.h"

#include "text/quoting.h"

namespace tarnik::cli {

namespace {

// "+08:00", "-0530", "+8", "UTC+8": seconds east of UTC; nullopt when not an offset,
// or beyond the offsets zones have used (civil.h).
std::optional<int> OffsetNamed(std::string_view s)
{
    if (s.substr(0, 3) == "UTC" || s.substr(0, 3) == "GMT") s.remove_prefix(3);
    if (s.empty()) return 0;
    if (s[0] != '+' && s[0] != '-') return std::nullopt;
    const int sign = s[0] == '-' ? -1 : 1;
    size_t i = 1;
    auto digits = [&](int& v) { // up to two digits at s[i]
        v = 0;
        const size_t start = i;
        while (i < s.size() && i - start < 2 && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
        return i > start;
    };
    int h = 0, m = 0;
    if (!digits(h)) return std::nullopt;
    if (i < s.size() && s[i] == ':') ++i;
    if (i < s.size() && !(digits(m) && i >= 4)) return std::nullopt;
    if (i != s.size()) return std::nullopt;
    const std::optional<int> minutes = OffsetMinutes(sign, h, m);
    if (!minutes) return std::nullopt;
    return *minutes * 60;
}

} // namespace

std::optional<TimeZone> ZoneFromOption(std::string_view name)
{
    if (name.empty()) return std::nullopt; // an unset variable in a script, not UTC
    // A zone of the database first, so that GMT, GMT+0 and Zulu keep their own
    // abbreviations; the offset spellings are no such names.
    if (std::optional<TimeZone> zone = TimeZone::Named(name)) return zone;
    if (name == "Z" || name == "UTC" || name == "GMT") return TimeZone::Fixed(0);
    if (const std::optional<int> offset = OffsetNamed(name)) return TimeZone::Fixed(*offset);
    return std::nullopt;
}

std::string ZoneOptionProblem(std::string_view name)
{
    const char* expected = "应为 Asia/Shanghai 这样的时区名、UTC，或 +08:00 这样的偏移";
    return name.empty() ? std::string("--zone 的取值是空的（脚本里的变量没有值？）：") + expected
                        : "未知时区" + tarnik::QuoteText(name) + "：" + expected;
}

std::optional<std::string> CheckTzVariable(const TimeZone& machine)
{
    std::optional<std::string> problem = TzProblem(machine);
    if (problem) *problem += "，或用 --zone 指定时区";
    return problem;
}

} // namespace tarnik::cli
