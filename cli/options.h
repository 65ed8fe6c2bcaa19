// tarnik-cli's command line: the command word, the options (before or after it) and
// the value words, checked. Anything that starts with "--" is an option, as are the
// short ones (-h, -V); any other word, "-1000" too, is part of the value; "--" ends
// the options. The words themselves are in option_table.cpp.
#pragma once

#include "option_table.h"
#include "timetext/reader.h"

#include <optional>
#include <string>
#include <vector>

namespace tarnik::cli {

enum class Command { Millis, Time, Scan, Help, Version };

struct Options {
    Command command = Command::Help;
    std::vector<std::string> values; // the words after the command, to be joined by blanks
    bool unitGiven = false;
    // The unit of counts; nullptr for auto: counts read in the unit their size says,
    // counts written in milliseconds.
    const UnitSpec* unit = &DefaultUnit();
    std::optional<std::string> zone; // --zone NAME
    std::optional<std::string> format;
    bool iso = false;
    bool relative = false;                    // time and scan --relative
    const IdFormSpec* as = nullptr;           // millis --as an ID
    std::optional<SnowflakeLayout> snowflake; // time and scan --id
    bool replace = false;                     // scan --replace
    bool ids = false;                         // scan --ids
    ReadOptions read;                         // --day-first, --month-first
};

// Parses argv; on a usage error returns nullopt with the message in `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);

// The help text, in Chinese, with examples for each command.
const std::string& HelpText();

} // namespace tarnik::cli
