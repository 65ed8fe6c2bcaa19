// The zone names that date-time texts carry in words, as ICU, Java and glibc print
// them in Chinese and English (中国标准时间, 北美中部夏令时间, [中國標準時間], 日本时间,
// Pacific Daylight Time), from CLDR: a table generated at build time
// (tools/zone_names.cpp) that both builds carry. A name stands for a metazone (a
// set of zones that shared their times for a while) in its standard, daylight or
// generic form, or for one zone (协调世界时, 台湾时间). What it means is decided at the
// instant the text gives: the zones that used the metazone then, under standard or
// daylight time as the name says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnik {

enum class ZoneNameKind : unsigned char {
    Standard, // 中国标准时间: standard time only
    Daylight, // 北美中部夏令时间: daylight-saving time only
    Generic,  // 北美中部时间: either, as the metazone's main zone keeps it
    Location, // 日本时间, 洛杉矶时间: one zone, either
};

namespace detail {
inline constexpr std::int64_t kAlways = INT64_MIN / 2; // a use without "from" (and -kAlways without "to")
struct MetazoneUse {
    std::uint16_t zone; // in kNamedZones
    std::int64_t from, until;
};
struct Metazone {
    const char* name; // CLDR's ("China", "America_Central")
    std::size_t first, count;
    // The zone (in kNamedZones) whose times the generic name gives: America_Eastern's
    // is New York's, as ICU writes Panama's July in its location format, never as
    // 北美东部时间. -1 for none.
    int golden;
};
struct ZoneNameEntry {
    const char* name; // ASCII letters lower-cased
    ZoneNameKind kind;
    bool ofZone;          // target is a zone of kNamedZones, else a metazone of kMetazones
    std::uint16_t target; //
};
extern const char* const kNamedZones[];
extern const std::size_t kNamedZoneCount;
extern const MetazoneUse kMetazoneUses[];
extern const Metazone kMetazones[];
extern const std::size_t kMetazoneCount;
extern const ZoneNameEntry kZoneNameEntries[]; // sorted by name, as bytes
extern const std::size_t kZoneNameEntryCount;
} // namespace detail

// A name of the table at the start of a text: its length in bytes, and its meanings
// (the table's entries of that name; some names mean several things).
struct ZoneNameMatch {
    std::size_t bytes = 0; // 0: no name stands there
    const detail::ZoneNameEntry* entries = nullptr;
    std::size_t count = 0;
};

// The longest name of the table that the UTF-8 text begins with, ASCII letters in
// any case; an English name must end where a word does. FindZoneNameAt("中国标准时间
// 13:14") has bytes 18; FindZoneNameAt("13:14") has bytes 0.
ZoneNameMatch FindZoneNameAt(std::string_view utf8);

// What a name means at a wall-clock time (SecondsFromCivil of it): the distinct
// offsets east of UTC, in seconds, that it has then, at most two kept (`count` says
// how many there are). None when the name holds at no instant of that wall time: a
// daylight name in winter, a metazone no zone used then, a time its zone skips.
struct ZoneNameOffsets {
    int count = 0;
    long offsets[2] = {0, 0};
};
ZoneNameOffsets OffsetsOfZoneName(const ZoneNameMatch& name, std::int64_t wallSeconds);

namespace detail {
// OffsetsOfZoneName worked out by asking each of the name's zones in turn, where
// OffsetsOfZoneName reads the timeline it makes of them: for the test that holds the
// two to each other.
ZoneNameOffsets OffsetsOfZoneNameZoneByZone(const ZoneNameMatch& name, std::int64_t wallSeconds);
} // namespace detail

// Whether the name has a meaning with this offset at this wall-clock time:
// ZoneNameHolds(中国标准时间, <2013-05-20 13:14:15>, 28800) is true, and with 32400 false.
bool ZoneNameHolds(const ZoneNameMatch& name, std::int64_t wallSeconds, long offsetSeconds);

} // namespace tarnik
