// Look-ups in the built-in tz database, by binary search over the sorted names.
#include "zone/data.h"

#include <algorithm>

namespace tarnik {

std::optional<std::string_view> EmbeddedZoneData(std::string_view name)
{
    using detail::kZones;
    const auto* end = kZones + detail::kZoneCount;
    const auto* z = std::lower_bound(kZones, end, name, [](const detail::EmbeddedZone& e, std::string_view n) {
        // Compares bytes, so case matters, and kZones must be sorted in this same order for the
        // search to work.
        return std::string_view(e.name) < n;
    });
    // An absent name lands on the next greater entry or on end, so end is tested before z is read.
    if (z == end || z->name != name) return std::nullopt;
    // Points into kZoneBlob without copying; the explicit size matters because TZif data contains
    // zero bytes.
    return std::string_view(reinterpret_cast<const char*>(detail::kZoneBlob) + z->offset, z->size);
}

std::optional<std::string_view> IanaNameOfWindowsZone(std::string_view windowsName)
{
    using detail::kWindowsZoneNames;
    const auto* end = kWindowsZoneNames + detail::kWindowsZoneNameCount;
    const auto* w =
        std::lower_bound(kWindowsZoneNames, end, windowsName, [](const detail::WindowsZoneName& e, std::string_view n) {
            return std::string_view(e.windows) < n;
        });
    if (w == end || w->windows != windowsName) return std::nullopt;
    // Views the table's own string, so the result outlives windowsName.
    return std::string_view(w->iana);
}

} // namespace tarnik
