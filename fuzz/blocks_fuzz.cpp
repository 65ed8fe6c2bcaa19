// Fuzzes a file read in blocks on several threads against one thread, in process over
// memory (io_memory.cpp): whatever the bytes, for each command line of memory_run.h,
// the blocks (of 2 to 64 bytes, on 2 to 5 threads, in reads of any size) give the
// output, messages and status of one thread, byte for byte. The first byte picks the
// command line, the second the blocks, the threads and the reads.
#include "memory_run.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

using namespace tarnik::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    static const std::vector<std::pair<Options, Zones>> runs = [] {
        std::vector<std::pair<Options, Zones>> r;
        for (const std::vector<std::string>& words : CommandLines()) {
            Options options = ParsedOptions(words);
            r.emplace_back(options, ZonesOf(options));
        }
        return r;
    }();
    const auto& [parsed, zones] = runs[data[0] % runs.size()];
    const std::uint8_t how = data[1];
    const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
    const size_t piece = how & 1 ? 1 + (how >> 5) : 1 << 16;
    Options options = parsed;
    options.threads = 1;
    const MemoryRun one = RunInMemory(options, zones, input, false, piece);
    options.threads = 2 + (how >> 1 & 3);
    options.blockBytes = 2 + 2 * (how >> 3 & 31);
    const MemoryRun blocks = RunInMemory(options, zones, input, true, piece);
    if (!(blocks == one)) {
        std::fprintf(
            stderr,
            "blocks of %zu on %u threads gave %zu bytes and %zu of messages (status %d), one thread %zu and %zu (%d)\n",
            options.blockBytes, options.threads, blocks.out.size(), blocks.err.size(), blocks.status, one.out.size(),
            one.err.size(), one.status);
        std::abort();
    }
    return 0;
}
