// A tarnik-cli command run in process over memory (io_memory.cpp), for the test and
// the fuzz target that hold a file read in blocks on several threads to one thread:
// the command lines compared, and a run's output, messages and status.
#pragma once

#include "blocks.h"
#include "io.h"
#include "io_memory.h"
#include "lines.h"
#include "options.h"
#include "scan.h"
#include "zone.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarnik::cli {

// Every command, with each option that changes what a line gives or what is said of it.
inline const std::vector<std::vector<std::string>>& CommandLines()
{
    static const std::vector<std::vector<std::string>> lines = {
        {"time"},
        {"time", "--unit", "s"},
        {"time", "--unit", "auto"},
        {"time", "--unit", "oadate"},
        {"time", "--unit", "cocoa"},
        {"time", "--iso"},
        {"time", "--format", "%A %F %T.%3N %:z"},
        {"time", "--relative"},
        {"time", "--zone", "UTC", "--zone", "America/New_York"},
        {"time", "--id", "twitter"},
        {"millis"},
        {"millis", "--day-first"},
        {"millis", "--month-first", "--unit", "s"},
        {"millis", "--unit", "oadate"},
        {"millis", "--as", "objectid"},
        {"millis", "--zone", "America/New_York"},
        {"scan"},
        {"scan", "--ids"},
        {"scan", "--replace"},
        {"scan", "--unit", "auto", "--relative"},
        {"scan", "--zone", "UTC", "--zone", "Asia/Tokyo", "--iso"},
        {"scan", "--color=always", "--ids"},
    };
    return lines;
}

// The options of a command line above, which parses.
inline Options ParsedOptions(const std::vector<std::string>& words)
{
    std::vector<std::string> args{"tarnik-cli"};
    args.insert(args.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string error;
    const std::optional<Options> options = ParseOptions(int(args.size()), argv.data(), error);
    if (!options) {
        std::fprintf(stderr, "a command line of the table does not parse: %s\n", error.c_str());
        std::abort();
    }
    return *options;
}

// The zones a run of those options has, with the machine's zone Asia/Shanghai.
inline Zones ZonesOf(const Options& options)
{
    std::vector<TimeZone> given;
    for (const std::string& name : options.zones) given.push_back(*ZoneFromOption(name));
    if (given.empty()) return Zones{TimeZone::Fixed(8 * 3600), *TimeZone::Named("Asia/Shanghai")};
    Zones zones{given.front(), given.front()};
    zones.alsoShown.assign(given.begin() + 1, given.end());
    return zones;
}

struct MemoryRun {
    std::string out, err;
    int status = 0;
    bool operator==(const MemoryRun&) const = default;
};

// The command over `input`, standard input being a file on disk when `file` is set
// (which the blocks then read), handed over in reads of at most `piece` bytes.
inline MemoryRun RunInMemory(const Options& options, const Zones& zones, std::string_view input, bool file,
                             size_t piece = 1 << 16)
{
    g_memory = MemoryStreams();
    g_memory.in.assign(input);
    g_memory.file = file;
    g_memory.piece = piece;
    SetColors(options.color);
    MemoryRun run;
    {
        const auto out = std::make_unique<Output>(); // large: not on the stack
        run.status =
            options.command == Command::Scan ? Scan(options, zones, *out) : ConvertStream(options, zones, *out);
    }
    run.out = std::move(g_memory.out);
    run.err = std::move(g_memory.err);
    return run;
}

} // namespace tarnik::cli
