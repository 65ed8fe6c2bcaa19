// What a tarnik-cli command line asks for, once parsed: the command and its options.
// The option table (option_table.h) fills it in, row by row; the parser (options.h)
// walks the words; neither includes the other.
#pragma once

#include "io.h"
#include "option_table.h"
#include "timetext/reader.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnik::cli {

enum class Command { Millis, Time, Scan, Help, Version };

struct Options {
    Command command = Command::Help;
    std::vector<std::string> values; // the words after the command, to be joined by blanks
    // The files to read in turn in place of standard input ("-" is standard input):
    // scan's words, --file's values.
    std::vector<std::string> files;
    bool unitGiven = false;
    // The unit of counts; nullptr for auto: counts read in the unit their size says,
    // counts written in milliseconds.
    const UnitSpec* unit = &DefaultUnit();
    std::vector<std::string> zones; // --zone NAME, each given, in order
    std::optional<std::string> format;
    bool iso = false;
    bool relative = false;                    // time and scan --relative
    const IdFormSpec* as = nullptr;           // millis --as an ID
    std::optional<SnowflakeLayout> snowflake; // time and scan --id
    bool replace = false;                     // scan --replace
    bool ids = false;                         // scan --ids
    ReadOptions read;                         // --day-first, --month-first
    ColorWhen color = ColorWhen::Auto;        // --color
    unsigned threads = 0;                     // --threads; 0 for the processors the process may use
    // Where a file on disk is cut into blocks for the threads (at the first line end
    // from each multiple of it on); smaller in the tests, to cut small files.
    size_t blockBytes = size_t(1) << 20;
    // The run's start: the "now" of --relative and of --ids' plausible years.
    std::int64_t nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
};

// The most --threads takes.
inline constexpr unsigned kMaxThreads = 1024;

} // namespace tarnik::cli
