// The timestamps inside a line: the counts, IDs and date-times a person would point
// at, and nothing shorter standing in for a date-time that is refused.
#include "stamp_finder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tarnik;

namespace {

constexpr std::int64_t kNow = 1767225600000; // 2026-01-01

std::string Found(std::string_view line)
{
    std::string out;
    for (const FoundStamp& f : FindTimestamps(line, kNow)) {
        static const char* const kKinds[] = {"count", "id", "time"};
        out += std::string(out.empty() ? "" : " | ") + kKinds[int(f.kind)] + ":" + std::string(f.text);
    }
    return out;
}

} // namespace

TEST(StampFinder, FindsWhatAPersonWouldPointAt)
{
    const struct {
        const char* line;
        const char* found;
    } cases[] = {
        {R"({"ts":1369026855000})", "count:1369026855000"},
        {"https://example.test/api?ts=1369026855000&x=1", "count:1369026855000"},
        {"2013-05-20 13:14:15 INFO started", "time:2013-05-20 13:14:15"},
        {"[2013-05-20T05:14:15Z] GET /", "time:2013-05-20T05:14:15Z"},
        {"created 2013年5月20日 下午1点14分 by root", "time:2013年5月20日 下午1点14分"},
        {"at Mon, 20 May 2013 13:14:15 +0800 we", "time:Mon, 20 May 2013 13:14:15 +0800"},
        {"id=018f4e2a-7b3c-7d41-9a2e-3c5d6e7f8a9b ok", "id:018f4e2a-7b3c-7d41-9a2e-3c5d6e7f8a9b"},
        {"2013-05-20 13:14:15 took 1369026855000", "time:2013-05-20 13:14:15 | count:1369026855000"},
        // not whole: in a word, a longer number, a decimal fraction, after a point
        {"x1369026855000 13690268550001 1369026855000.5 v.1369026855000", ""},
        {"order 12345678 of 3 items", ""},
        // refused for a fact: no shorter part stands in
        {"INFO 2013-05-20 25:00:00 x", ""},
        {"on Tue, 20 May 2013 we met", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Found(c.line), c.found) << c.line;
}
