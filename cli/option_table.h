// The command line's words in one place: its commands, its options and the units of
// counts. The option parser and --help read these tables at run time, and the
// manual page and the bash completion are written from them at build time
// (tools/cli_docs.cpp), so a new option or unit is one row here.
#pragma once

#include "time_ids.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarnik::cli {

struct Options;
enum class Command;

struct CommandSpec {
    std::string_view word; // "millis"
    Command command;
    std::string_view operands; // what follows the word in the usage lines
    std::string_view help;     // Chinese, for --help
};
std::span<const CommandSpec> CommandTable();

// How a unit's counts are written.
enum class CountForm {
    Integer, // a whole number of units since the epoch
    Decimal, // seconds since the epoch, perhaps with a decimal fraction
    OleDays, // OLE Automation and Excel: days since 1899-12-30, the fraction the time of
             // day, as wall-clock time in the reading zone (UTC+8, or --zone)
};

// A unit of counts, for --unit: the units of Unix time, and other platforms' clocks.
struct UnitSpec {
    std::string_view name;         // as --unit takes it
    std::string_view alias = {};   // another spelling --unit takes, or ""
    std::string_view chinese;      // in messages and --help: "毫秒"
    std::string_view english;      // in the manual page: "milliseconds"
    std::int64_t perSecond = 0;    // Integer: counts per second; Decimal: 1
    std::int64_t epochSeconds = 0; // where the count starts, in seconds since 1970-01-01 UTC
    // How many digits a count of these years' moments has in the unit: what scan
    // looks for and, for the Unix units, what --unit auto and the hint read a
    // count's unit from.
    int digits;
    bool unixSized = false; // a unit of Unix time, among which --unit auto chooses by size
    bool scanAuto = false;  // scan --unit auto looks for counts in this unit too
    CountForm form = CountForm::Integer;
    // For the other clocks, what their counts are ("" for the Unix units).
    std::string_view clockHelp = {}; // Chinese, for --help
    std::string_view clockMan = {};  // English, for the manual page
};
// The Unix units in order of size, the finest last, then the other clocks. The unit
// when none is given is ms.
std::span<const UnitSpec> UnitTable();
const UnitSpec& DefaultUnit();
// The value of --unit that reads each count in the unit its size says.
inline constexpr std::string_view kAutoUnit = "auto";
const UnitSpec* UnitNamed(std::string_view name);

struct OptionSpec {
    std::string_view name;           // "--unit"
    std::string_view shortName = {}; // "-h", or ""
    std::string_view value = {};     // what its value is called in --help, or "" for a switch
    // The texts. In them {units} stands for the Unix units, {clocks} for the other
    // clocks, {unit-values} for the values of --unit as the manual's synopsis writes
    // them, {digits} for the Unix units' sizes, {scan-auto} for the units scan --unit
    // auto looks for, {as-values} for the values of --as and {id-values} for those of
    // --id, each in the text's language.
    std::string_view help;          // Chinese, for --help; lines after the first are indented
    std::string_view manValue = {}; // its value in the manual page
    std::string_view man;           // English roff, for the manual page
    unsigned commands = 0;          // the commands it is for, as CommandBit()s; 0 for all
    std::string_view excludes = {}; // an option it cannot stand with, or ""
    // Sets the option; on a bad value returns false with the message in `error`.
    bool (*apply)(Options& options, std::string_view value, std::string& error) = nullptr;
    // The values the completion offers, separated by blanks; nullptr for none.
    std::string (*choices)() = nullptr;
};
std::span<const OptionSpec> OptionTable();
const OptionSpec* OptionNamed(std::string_view name);

constexpr unsigned CommandBit(Command c)
{
    return 1u << unsigned(c);
}

// An ID that millis --as writes: the smallest of that kind made at the moment.
struct IdFormSpec {
    std::string_view name; // as --as takes it: "objectid"
    TimeIdKind kind;
    const SnowflakeLayout* layout = nullptr; // for Snowflakes
};

enum class Language { Chinese, English };
// A text with {units}, {unit-values}, {digits} and {scan-auto} written out.
std::string Expand(std::string_view text, Language language);
// For messages: "millis、time 或 scan", "s、ms、us、ns 或 auto".
std::string CommandChoices();
std::string UnitChoices();
// The values of --unit, auto last, with `between` between them.
std::string UnitValues(std::string_view between);

} // namespace tarnik::cli
