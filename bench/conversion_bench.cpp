// One conversion each way, in process: the reader and the local-time rendering.
#include "civil.h"
#include "convert.h"
#include "count_reader.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string_view>

namespace {

// Fixes the local zone at UTC+8, so the figures do not depend on the machine's setting; tzset
// makes the C library take up the new value.
void PinZone()
{
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
}

// The text is hidden from the optimiser, which would otherwise read it at compile time.
void ReadText(benchmark::State& state, const char* text)
{
    std::string_view s = text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(tarnik::MillisFromTimeText(s));
    }
}

void BM_MillisFromTimeText(benchmark::State& state)
{
    ReadText(state, "2013-05-20 13:14:15");
}
BENCHMARK(BM_MillisFromTimeText);

void BM_MillisFromIsoText(benchmark::State& state)
{
    // Adds milliseconds and a written offset to what the first text has.
    ReadText(state, "2013-05-20T13:14:15.123+08:00");
}
BENCHMARK(BM_MillisFromIsoText);

void BM_MillisFromTimeTextChinese(benchmark::State& state)
{
    ReadText(state, "2013年05月20日 13时14分15秒");
}
BENCHMARK(BM_MillisFromTimeTextChinese);

void BM_TimeTextFromCount(benchmark::State& state)
{
    // Done before the loop, so it is not timed.
    PinZone();
    char buf[32];
    for (auto _ : state) {
        // Times reading, zone conversion and formatting together; the count comes out as
        // 2013-05-20 13:14:15.
        const tarnik::CivilTime t = tarnik::LocalTimeFromMillis(tarnik::ReadMillisCount("1369026855000"));
        benchmark::DoNotOptimize(tarnik::FormatCivilTo(t, buf));
    }
}
BENCHMARK(BM_TimeTextFromCount);

void BM_FormatMillis(benchmark::State& state)
{
    char buf[32];
    std::int64_t ms = 1369026855000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarnik::FormatMillisTo(ms, buf));
        // Moves on by 2 h 9 min 37 s, so each pass formats a new number, still in whole seconds.
        ms += 7777000;
    }
}
BENCHMARK(BM_FormatMillis);

} // namespace

BENCHMARK_MAIN();
