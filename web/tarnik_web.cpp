// The web module's interface (embind): millis, time and scan, each the conversion
// tarnik-cli makes for the same input and options, byte for byte, run in process
// over memory (io_memory.cpp) in place of the system's streams. Options are set by
// the command line's own option table, so that they mean, and are refused in, the
// same words; a result's message is the engine's reason alone.
#include "command_line.h"
#include "conversion_error.h"
#include "convert.h"
#include "io.h"
#include "io_memory.h"
#include "lines.h"
#include "option_table.h"
#include "paste.h"
#include "scan.h"
#include "zone.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

using emscripten::val;
using namespace tarnik::cli;

namespace {

val Failure(const std::string& message)
{
    val r = val::object();
    r.set("ok", false);
    r.set("message", message);
    return r;
}

// The zone the browser is in, as Intl names it.
std::string BrowserZone()
{
    return val::global("Intl")["DateTimeFormat"]().call<val>("resolvedOptions")["timeZone"].as<std::string>();
}

// A string option of `options`, or "" when it is not given.
std::string Text(const val& options, const char* name)
{
    if (options.isUndefined() || options.isNull()) return {};
    const val v = options[name];
    return v.isString() ? v.as<std::string>() : std::string();
}
bool Flag(const val& options, const char* name)
{
    return !options.isUndefined() && !options.isNull() && options[name].isTrue();
}

// Sets an option as the command line would; false, with why in `error`, when its
// value is refused.
bool Apply(Options& o, const char* name, const std::string& value, std::string& error)
{
    return OptionNamed(name)->apply(o, value, error);
}

// The zone named, or the message that refuses it.
std::optional<TimeZone> ZoneNamed(const std::string& name, std::string& error)
{
    std::optional<TimeZone> zone = ZoneFromOption(name);
    if (!zone) error = ZoneOptionProblem(name);
    return zone;
}

// One value through a converter, as `tarnik-cli millis|time VALUE` converts it; the
// empty value is the current moment.
val ConvertOne(const Options& o, const Zones& zones, const std::string& value, const char* field)
{
    g_memory = MemoryStreams();
    try {
        const auto out = std::make_unique<Output>(); // large: not on the stack
        LineConverter converter(o, zones, *out);
        if (value.empty())
            converter.ConvertNow();
        else
            converter.Convert(value);
        out->Flush();
    } catch (const tarnik::ConversionError& e) {
        return Failure(e.what());
    }
    val r = val::object();
    r.set("ok", true);
    r.set(field, g_memory.out);
    return r;
}

// millis(text, {zone, dayFirst, monthFirst}): {ok, millis} as a decimal string, or
// {ok: false, message}. Without a zone, a text that names none is read in UTC+8.
val Millis(const std::string& text, const val& options)
{
    Options o;
    o.command = Command::Millis;
    std::string error;
    if (Flag(options, "dayFirst") && !Apply(o, "--day-first", "", error)) return Failure(error);
    if (Flag(options, "monthFirst") && !Apply(o, "--month-first", "", error)) return Failure(error);
    const std::string zoneName = Text(options, "zone");
    const std::optional<TimeZone> zone =
        zoneName.empty() ? TimeZone::Fixed(tarnik::kTimeTextOffsetSeconds) : ZoneNamed(zoneName, error);
    if (!zone) return Failure(error);
    return ConvertOne(o, Zones{*zone, *zone}, text, "millis");
}

// time(count, {zone, unit, format, iso}): {ok, text, hint when a 10-digit count may be
// seconds} or {ok: false, message}. Without a zone, in the browser's.
val Time(const std::string& count, const val& options)
{
    Options o;
    o.command = Command::Time;
    std::string error;
    if (const std::string unit = Text(options, "unit"); !unit.empty() && !Apply(o, "--unit", unit, error))
        return Failure(error);
    if (const std::string format = Text(options, "format"); !format.empty() && !Apply(o, "--format", format, error))
        return Failure(error);
    if (Flag(options, "iso") && !Apply(o, "--iso", "", error)) return Failure(error);
    const std::string zoneName = Text(options, "zone");
    const std::optional<TimeZone> zone = ZoneNamed(zoneName.empty() ? BrowserZone() : zoneName, error);
    if (!zone) return Failure(error);
    val r = ConvertOne(o, Zones{*zone, *zone}, count, "text");
    // Beside a converted count, as the dialog says it: what ten digits read as
    // seconds would be.
    if (r["ok"].isTrue() && !o.unitGiven)
        if (const std::string hint = tarnik::CountTextHint(count, *zone); !hint.empty()) r.set("hint", hint);
    return r;
}

// scan(text, {zone, ids}): the text annotated as tarnik-cli scan annotates it.
// Without a zone, in the browser's; a zone it does not know throws an Error that
// says so, as no annotation would be right.
std::string ScanText(const std::string& text, const val& options)
{
    Options o;
    o.command = Command::Scan;
    o.ids = Flag(options, "ids");
    std::string error;
    const std::string zoneName = Text(options, "zone");
    const std::optional<TimeZone> zone = ZoneNamed(zoneName.empty() ? BrowserZone() : zoneName, error);
    if (!zone) val::global("Error").new_(error).throw_();
    SetColors(ColorWhen::Never);
    g_memory = MemoryStreams();
    g_memory.in = text;
    {
        const auto out = std::make_unique<Output>();
        Scan(o, Zones{*zone, *zone}, *out);
    }
    return g_memory.out;
}

// paste(text): where the dialog's paste key would put it: {target: "count", "text"
// or "none", text, hint}.
val Paste(const std::string& text)
{
    const tarnik::PasteRouting routing = tarnik::RoutePastedText(text, std::int64_t(std::time(nullptr)) * 1000);
    val r = val::object();
    r.set("target", routing.target == tarnik::PasteTarget::Count      ? "count"
                    : routing.target == tarnik::PasteTarget::TimeText ? "text"
                                                                      : "none");
    r.set("text", routing.text);
    r.set("hint", routing.hint);
    return r;
}

} // namespace

EMSCRIPTEN_BINDINGS(tarnik)
{
    emscripten::function("millis", &Millis);
    emscripten::function("time", &Time);
    emscripten::function("scan", &ScanText);
    emscripten::function("paste", &Paste);
}
