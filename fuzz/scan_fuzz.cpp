// Fuzzes tarnik-cli scan in process, over memory (io_memory.cpp): whatever the
// bytes, marks and encodings, its output less its annotations must be its input,
// byte for byte, also when the input comes in small pieces, in one zone or three.
// The first byte picks the options, the zones and how the input is cut.
#include "io.h"
#include "io_memory.h"
#include "options.h"
#include "scan.h"
#include "scan_annotations.h"
#include "zone/time_zone.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tarnik::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::uint8_t how = data[0];
    g_memory = MemoryStreams();
    g_memory.in.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    g_memory.piece = how & 1 ? 1 + (how >> 4) : 1 << 16;
    Options options;
    options.command = Command::Scan;
    options.ids = how & 2;
    static const Zones zones{tarnik::TimeZone::Fixed(8 * 3600), *tarnik::TimeZone::Named("Asia/Shanghai")};
    // Three zones side by side, their columns mended in place.
    static const Zones several{tarnik::TimeZone::Fixed(8 * 3600),
                               *tarnik::TimeZone::Named("Asia/Shanghai"),
                               {tarnik::TimeZone::Fixed(0), *tarnik::TimeZone::Named("America/New_York")}};
    {
        const auto out = std::make_unique<Output>();
        Scan(options, how & 4 ? several : zones, *out);
    }
    if (!ScanKeptInput(g_memory.in, g_memory.out)) {
        std::fprintf(stderr, "scan changed its input (%zu bytes in, %zu out)\n", g_memory.in.size(),
                     g_memory.out.size());
        std::abort();
    }
    return 0;
}
