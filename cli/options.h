// tarnik-cli's command line: the command word, the options (before or after it) and
// the value words, checked. Anything that starts with "--" is an option, as are the
// short ones (-h, -V); any other word, "-1000" too, is part of the value; "--" ends
// the options. The words themselves are in option_table.cpp.
#pragma once

#include "command_line.h"

#include <optional>
#include <string>

namespace tarnik::cli {

// Parses argv; on a usage error returns nullopt with the message in `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);

// The help text, in Chinese, with examples for each command.
const std::string& HelpText();

} // namespace tarnik::cli
