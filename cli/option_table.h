// The command line's words in one place: its commands, its options and the units of
// counts. The option parser and --help read these tables at run time, and the
// manual page and the bash completion are written from them at build time
// (tools/cli_docs.cpp), so a new option or unit is one row here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarnik::cli {

struct Options;
enum class Command;

struct CommandSpec {
    std::string_view word;     // "millis"
    Command command;
    std::string_view operands; // what follows the word in the usage lines
    std::string_view help;     // Chinese, for --help
};
std::span<const CommandSpec> CommandTable();

// A unit of counts, for --unit.
struct UnitSpec {
    std::string_view name;    // as --unit takes it
    std::string_view alias;   // another spelling --unit takes, or ""
    std::string_view chinese; // in messages and --help: "毫秒"
    std::string_view english; // in the manual page: "milliseconds"
    std::int64_t perSecond;
    // How many digits a count of these years' moments has in the unit: what
    // --unit auto and the hint read a count's unit from, and what scan looks for.
    int digits;
    bool scanAuto; // scan --unit auto looks for counts in this unit too
};
// In order of size, the finest last. The unit when none is given is ms.
std::span<const UnitSpec> UnitTable();
const UnitSpec& DefaultUnit();
// The value of --unit that reads each count in the unit its size says.
inline constexpr std::string_view kAutoUnit = "auto";
const UnitSpec* UnitNamed(std::string_view name);

struct OptionSpec {
    std::string_view name;      // "--unit"
    std::string_view shortName; // "-h", or ""
    std::string_view value;     // what its value is called in --help, or "" for a switch
    // The texts. In them {units} stands for the units, {unit-values} for the values
    // of --unit as the manual's synopsis writes them, {digits} for the units' sizes
    // and {scan-auto} for the units scan --unit auto looks for, each in the text's
    // language.
    std::string_view help;      // Chinese, for --help; lines after the first are indented
    std::string_view manValue;  // its value in the manual page
    std::string_view man;       // English roff, for the manual page
    unsigned commands;          // the commands it is for, as CommandBit()s; 0 for all
    std::string_view excludes;  // an option it cannot stand with, or ""
    // Sets the option; on a bad value returns false with the message in `error`.
    bool (*apply)(Options& options, std::string_view value, std::string& error);
};
std::span<const OptionSpec> OptionTable();
const OptionSpec* OptionNamed(std::string_view name);

constexpr unsigned CommandBit(Command c)
{
    return 1u << unsigned(c);
}

enum class Language { Chinese, English };
// A text with {units}, {unit-values}, {digits} and {scan-auto} written out.
std::string Expand(std::string_view text, Language language);
// For messages: "millis、time 或 scan", "s、ms、us、ns 或 auto".
std::string CommandChoices();
std::string UnitChoices();

} // namespace tarnik::cli
