// How far a moment is from now, as time --relative writes it: "3 小时前", "2 天后".
// The distance is told in the largest unit of which it holds at least one, counted
// in whole units and truncated: 秒, 分钟, 小时, 天, 个月 (30 days) and 年 (365 days);
// under a second it is "现在".
#pragma once

#include <cstdint>
#include <string>

namespace tarnik::cli {

// The distance of a moment `deltaMs` milliseconds after now (before it when negative).
// RelativeText(-3 * 3600000 - 1) == "3 小时前"; RelativeText(2 * 86400000) == "2 天后".
std::string RelativeText(std::int64_t deltaMs);

} // namespace tarnik::cli
