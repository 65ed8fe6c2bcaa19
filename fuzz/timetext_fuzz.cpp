// Fuzzes the date-time reader: any bytes either fail with ConversionError or give
// valid fields; a valid reading written back in the fixed layout reads the same; and
// blanks around a text change nothing, neither a count nor a refusal. The same bytes
// also pick the parts of a composed text (timetext_composer.h), which must read as
// the instant its parts denote, or be refused where they disagree; and a name of the
// zone-name table, at any wall time and offset and in each place it may stand.
#include "civil.h"
#include "conversion_error.h"
#include "convert.h"
#include "timetext_composer.h"
#include "timetext/reader.h"
#include "zone/names.h"

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const tarnik::TimeTextReading r = tarnik::ReadTimeText(text);
        const tarnik::CivilTime& t = r.time;
        if (!tarnik::IsValidDate(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59 || t.second > 59 ||
            t.millisecond < 0 || t.millisecond > 999)
            std::abort();
        tarnik::CivilTime whole = t;
        whole.millisecond = 0;
        if (tarnik::ReadTimeText(tarnik::FormatCivil(whole)).time != whole) std::abort();
        (void)tarnik::MillisFromReading(r);
    } catch (const tarnik::ConversionError&) {
    }
    auto millis = [](std::string_view t) -> std::optional<std::int64_t> {
        try {
            return tarnik::MillisFromTimeText(t);
        } catch (const tarnik::ConversionError&) {
            return std::nullopt;
        }
    };
    const std::optional<std::int64_t> bare = millis(text);
    const std::string wrapped = " \t" + std::string(text) + "\xE3\x80\x80 "; // ... an ideographic space too
    if (millis(wrapped) != bare) std::abort();

    size_t next = 0;
    auto pick = [&](unsigned n) { return next < size ? unsigned(data[next++]) % n : 0u; };
    const composer::Composed c = composer::Compose(pick);
    const std::optional<std::int64_t> got = millis(c.text);
    if (c.millis ? got != c.millis : got.has_value()) std::abort();

    // A name of the zone-name table, at a wall time and where its printers put it:
    // beside an offset it reads as that offset exactly when it holds with it then;
    // alone it reads as its one offset then, and is refused where it has none or two.
    if (size < 8) return 0;
    const tarnik::detail::ZoneNameEntry& e = tarnik::detail::kZoneNameEntries[(data[0] | data[1] << 8 | data[2] << 16) %
                                                                              tarnik::detail::kZoneNameEntryCount];
    const std::string name = e.name;
    if (name.find(' ') == std::string::npos && static_cast<unsigned char>(name[0]) < 0x80)
        return 0; // an abbreviation, which the reader's own tables may read otherwise (CST)
    const tarnik::CivilTime wall{1900 + data[3] % 140, 1 + data[4] % 12, 1 + data[5] % 28,
                                 data[6] % 24,         data[7] % 60,     0};
    const std::int64_t wallSeconds = tarnik::SecondsFromCivil(wall);
    const int minutes = int(data[6] % 105) * 15 - 12 * 60; // −12:00 to +14:00
    const unsigned where = data[7] % 4;
    const std::string date = tarnik::FormatCivil(wall).substr(0, 10), clock = tarnik::FormatCivil(wall).substr(11);
    char offset[8];
    std::snprintf(offset, sizeof offset, "%c%02d:%02d", minutes < 0 ? '-' : '+', std::abs(minutes) / 60,
                  std::abs(minutes) % 60);
    const tarnik::ZoneNameMatch match = tarnik::FindZoneNameAt(name);
    if (where < 2) {
        const std::string text = date + " " + clock + " " + offset + (where == 0 ? " (" + name + ")" : " " + name);
        const std::optional<std::int64_t> read = millis(text);
        const bool holds = tarnik::ZoneNameHolds(match, wallSeconds, minutes * 60L);
        if (read.has_value() != holds || (read && *read != (wallSeconds - minutes * 60L) * 1000)) std::abort();
    } else {
        const std::string text = where == 2 ? date + " " + name + " " + clock : date + " " + clock + " " + name;
        const std::optional<std::int64_t> read = millis(text);
        const tarnik::ZoneNameOffsets o = tarnik::OffsetsOfZoneName(match, wallSeconds);
        if (read.has_value() != (o.count == 1) || (read && *read != (wallSeconds - o.offsets[0]) * 1000)) std::abort();
    }
    return 0;
}
