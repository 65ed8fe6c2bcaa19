// The units of a relative time, largest first.
#include "relative_time.h"

#include "civil.h"

namespace tarnik::cli {

std::string RelativeText(std::int64_t deltaMs)
{
    constexpr std::int64_t kSecond = 1000, kDay = kMillisPerDay;
    constexpr struct {
        std::int64_t ms;
        const char* name;
    } kUnits[] = {
        {365 * kDay, "年"},       {30 * kDay, "个月"},    {kDay, "天"},
        {3600 * kSecond, "小时"}, {60 * kSecond, "分钟"}, {kSecond, "秒"},
    };
    // The magnitude, of the 64-bit minimum too.
    const std::uint64_t distance = deltaMs < 0 ? 0 - std::uint64_t(deltaMs) : std::uint64_t(deltaMs);
    for (const auto& unit : kUnits)
        if (distance >= std::uint64_t(unit.ms))
            return std::to_string(distance / std::uint64_t(unit.ms)) + " " + unit.name + (deltaMs < 0 ? "前" : "后");
    return "现在";
}

} // namespace tarnik::cli
