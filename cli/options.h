// tarnik-cli's command line: the command word, the options (before or after it) and
// the value words, checked. Anything that starts with "--" is an option, as are -h
// and -V; any other word, "-1000" too, is part of the value; "--" ends the options.
#pragma once

#include "timetext_reader.h"

#include <optional>
#include <string>
#include <vector>

namespace tarnik::cli {

enum class Command { Millis, Time, Scan, Help, Version };

// The unit of counts: seconds, milliseconds, microseconds, nanoseconds, or (for
// counts read) the one their size says.
enum class Unit { S, Ms, Us, Ns, Auto };

struct Options {
    Command command = Command::Help;
    std::vector<std::string> values; // the words after the command, to be joined by blanks
    bool unitGiven = false;
    Unit unit = Unit::Ms;
    std::optional<std::string> zone; // --zone NAME
    std::optional<std::string> format;
    bool iso = false;
    bool replace = false; // scan --replace
    ReadOptions read;     // --day-first, --month-first
};

// Parses argv; on a usage error returns nullopt with the message in `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);

// The help text, in Chinese, with examples for each command.
const char* HelpText();

} // namespace tarnik::cli
