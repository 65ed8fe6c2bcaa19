// Writes tarnik-cli's manual page and bash completion from their templates, with the
// commands, options and units of cli/option_table.cpp filled in.
//   tarnik_cli_docs man|completion TEMPLATE OUTPUT
#include "option_table.h"
#include "options.h"
#include "tarnik_version.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

using namespace tarnik::cli;

namespace {

void ReplaceAll(std::string& s, std::string_view what, const std::string& with)
{
    // The search resumes after the inserted text, so a replacement that itself contains the key is
    // not replaced again. The key must not be empty, as an empty one matches at every position and
    // the loop would never end.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

// roff writes each "-" of an option as "\-".
std::string Roff(std::string_view word)
{
    // For example, "--zone" becomes "\-\-zone".
    std::string s;
    for (char c : word) {
        if (c == '-') s += '\\';
        s += c;
    }
    return s;
}

std::string ManOptions()
{
    std::string s;
    for (const OptionSpec& o : OptionTable()) {
        s += ".TP\n";
        // The short name is tested first, so an option that has one is listed without its value.
        // BI sets its arguments with no space between them, so any separator must come from
        // manValue.
        if (!o.shortName.empty())
            s += ".BR " + Roff(o.shortName) + " \", \" " + Roff(o.name) + "\n";
        else if (!o.value.empty())
            s += ".BI " + Roff(o.name) + " \"" + Expand(o.manValue, Language::English) + "\"\n";
        else
            s += ".B " + Roff(o.name) + "\n";
        s += Expand(o.man, Language::English) + "\n";
    }
    // Drops the last newline, since the template's own text follows the placeholder. The option
    // table must not be empty, or there would be nothing to pop.
    s.pop_back();
    return s;
}

std::string Joined(auto&& items, auto&& name, std::string_view between)
{
    std::string s;
    for (const auto& item : items) {
        if (!s.empty()) s += between;
        s += name(item);
    }
    return s;
}

void FillCompletion(std::string& s)
{
    // Each option with fixed values offers them; the others' values are free.
    std::string choiceCases, valueOptions;
    for (const OptionSpec& o : OptionTable()) {
        if (o.value.empty() || o.name == "--zone") continue; // the template lists the zones
        if (o.choices) {
            choiceCases += "    " + std::string(o.name) + ")\n        COMPREPLY=($(compgen -W '" + o.choices() +
                           "' -- \"$cur\"))\n        return ;;\n";
            continue;
        }
        // The bar goes only between names, giving a case pattern such as a|b.
        if (!valueOptions.empty()) valueOptions += '|';
        valueOptions += o.name;
    }
    auto word = [](const CommandSpec& c) { return c.word; };
    // The braces belong to each key, so {OPTIONS} does not match inside {VALUE_OPTIONS}.
    ReplaceAll(s, "{CHOICE_CASES}", choiceCases);
    ReplaceAll(s, "{VALUE_OPTIONS}", valueOptions);
    ReplaceAll(s, "{OPTIONS}",
               Joined(
                   OptionTable(), [](const OptionSpec& o) { return o.name; }, " "));
    ReplaceAll(s, "{COMMAND_PATTERN}", Joined(CommandTable(), word, "|"));
    ReplaceAll(s, "{COMMANDS}", Joined(CommandTable(), word, " "));
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong argument count leaves this empty and ends in the usage message, so argv[2] and
    // argv[3] are read only when present.
    const std::string kind = argc == 4 ? argv[1] : "";
    if (kind != "man" && kind != "completion") {
        std::cerr << "usage: tarnik_cli_docs man|completion TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Tests the file, not the string stream: an empty template sets only the latter's fail bit and
    // is accepted.
    if (!in) {
        std::cerr << "tarnik_cli_docs: cannot read " << argv[2] << "\n";
        return 1;
    }
    std::string s = text.str();
    if (kind == "man") {
        ReplaceAll(s, "{VERSION}", TARNIK_VERSION);
        ReplaceAll(s, "{OPTIONS}", ManOptions());
        s = Expand(s, Language::English);
    } else {
        FillCompletion(s);
    }
    std::ofstream out(argv[3], std::ios::binary);
    out << s;
    // Closing flushes the buffer, so a late write error shows in the test below.
    out.close();
    if (!out) {
        std::cerr << "tarnik_cli_docs: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
