// Fuzzes the ID reader against the round trip: any bytes either have no ID's shape,
// fail with ConversionError (and then PeekTimeId sees nothing either), or give a
// moment whose smallest ID of the same kind reads back to that moment (to the second
// for the IDs that keep seconds, and no later than the ID read).
#include "conversion_error.h"
#include "time_ids.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace tarnik;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<TimeIdReading> read;
    try {
        read = ReadTimeId(text);
    } catch (const ConversionError&) {
        if (PeekTimeId(text)) std::abort();
        return 0;
    }
    const std::optional<TimeIdReading> peeked = PeekTimeId(text);
    if (read.has_value() != peeked.has_value()) std::abort();
    if (read.has_value() != LooksLikeTimeId(text)) std::abort();
    if (!read) return 0;
    if (peeked->millis != read->millis || peeked->kind != read->kind) std::abort();
    if (read->ticksInMillis < 0 || read->ticksInMillis > 9999) std::abort();
    const bool seconds = read->kind == TimeIdKind::ObjectId || read->kind == TimeIdKind::Ksuid;
    if (seconds && read->millis % 1000 != 0) std::abort();
    const std::string smallest = SmallestTimeId(read->kind, read->millis);
    const std::optional<TimeIdReading> back = ReadTimeId(smallest);
    if (!back || back->kind != read->kind || back->millis != read->millis || back->ticksInMillis != 0) std::abort();
    return 0;
}
