// The tz database built into the program, for systems that do not carry it
// (Windows): every zone of Debian's tzdata as TZif data, and CLDR's table from a
// Windows zone name ("China Standard Time") to its tz name ("Asia/Shanghai"). Both
// are generated at build time (tools/embed_tables.cpp).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tarnik {

// The TZif data of the zone `name` ("Asia/Shanghai", "UTC", "PRC"); nullopt for a
// name the database does not have. Pass it to ZoneRules::FromTzif.
std::optional<std::string_view> EmbeddedZoneData(std::string_view name);

// The tz name of a Windows zone: IanaNameOfWindowsZone("China Standard Time") ==
// "Asia/Shanghai"; nullopt for a name CLDR does not list.
std::optional<std::string_view> IanaNameOfWindowsZone(std::string_view windowsName);

namespace detail {
struct EmbeddedZone {
    const char* name;
    std::size_t offset, size; // in kZoneBlob
};
struct WindowsZoneName {
    const char* windows;
    const char* iana;
};
// Sorted by name.
extern const unsigned char kZoneBlob[];
extern const EmbeddedZone kZones[];
extern const std::size_t kZoneCount;
extern const WindowsZoneName kWindowsZoneNames[];
extern const std::size_t kWindowsZoneNameCount;
} // namespace detail

} // namespace tarnik
