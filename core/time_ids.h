// IDs that carry the moment they were made, read by their shape, and the smallest ID
// of a moment, for range queries by creation time:
//   UUID versions 1 and 6: 60-bit count of 100 ns since 1582-10-15 00:00:00 UTC;
//     version 7: 48-bit Unix milliseconds (RFC 9562). 36 characters with hyphens or
//     32 without, any case, in braces or after "urn:uuid:" too;
//   ULID: 26 characters of Crockford's base32, the first ten 48-bit Unix milliseconds;
//   MongoDB ObjectId: 24 hex digits, the first eight unsigned Unix seconds; also
//     written ObjectId("...");
//   KSUID: 27 base62 characters of 20 bytes, the first four seconds since
//     2014-05-13 16:53:20 UTC (1400000000).
// Snowflake IDs are plain integers, so their layout is named by the caller: the
// milliseconds since an epoch stand above the `shift` low bits.
// Every ID is at least 24 characters long, and a count at most 20, so a text of an
// ID's shape is never a count.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnik {

enum class TimeIdKind { UuidV1, UuidV6, UuidV7, Ulid, ObjectId, Ksuid, Snowflake };

// "UUIDv1", "UUIDv6", "UUIDv7", "ULID", "ObjectId", "KSUID", "Snowflake".
std::string_view TimeIdName(TimeIdKind kind);

struct TimeIdReading {
    TimeIdKind kind;
    std::int64_t millis;   // the moment, in milliseconds since 1970 UTC, floored
    int ticksInMillis = 0; // UUID v1 and v6: the 100-ns intervals after `millis`, [0, 9999]
};

// True when the text (blanks around it aside) has the shape of one of the IDs above;
// the reading itself may still refuse it. LooksLikeTimeId("5199b1270000000000000000").
bool LooksLikeTimeId(std::string_view utf8);

// The moment of an ID of one of the shapes above; nullopt for a text of none of them.
// ReadTimeId("ObjectId(\"5199b1270000000000000000\")")->millis == 1369026855000.
// Throws ConversionError: UnreadableId for a UUID whose version carries no time
// (4, say), the nil UUID or one of another variant; CountOutOfRange for an ID whose
// time lies after 9999 (a large UUIDv7, a ULID past 7ZZZZZZZZZ...).
std::optional<TimeIdReading> ReadTimeId(std::string_view utf8);

// As ReadTimeId, but nullopt for an ID it would refuse too, at no cost of a throw:
// for scanning text in which most IDs may be of other kinds (UUIDv4s).
std::optional<TimeIdReading> PeekTimeId(std::string_view utf8) noexcept;

// The moment of an ID that is plausibly one, among the words of a log or a line: a
// UUID of version 1, 6 or 7 with its hyphens (32 bare hex digits are as often a
// digest), a ULID or an ObjectId, made between its family's first year and a year
// after nowMs, so that random hex of those lengths is mostly left alone (scan --ids
// and the dialog's paste look for IDs so). nullopt for any other word.
std::optional<std::int64_t> PlausibleIdTime(std::string_view word, std::int64_t nowMs);

// Where a Snowflake ID keeps its time: milliseconds since epochMillis (Unix ms) in
// the bits above the low `shift`.
struct SnowflakeLayout {
    std::int64_t epochMillis;
    int shift; // [0, 62]
};
inline constexpr SnowflakeLayout kTwitterSnowflake{1288834974657, 22}; // 2010-11-04 01:42:54.657 UTC
inline constexpr SnowflakeLayout kDiscordSnowflake{1420070400000, 22}; // 2015-01-01 00:00:00 UTC

// The moment of a Snowflake ID. MillisFromSnowflake(175928847299117063,
// kDiscordSnowflake) == 1462015105796. Throws ConversionError (CountOutOfRange) for a
// negative ID.
std::int64_t MillisFromSnowflake(std::int64_t id, const SnowflakeLayout& layout);

// The smallest ID of `kind` made at `ms` (every bit but the time's zero; the UUIDs
// with their version and variant), in the form the ID is usually written: UUIDs in
// lower case with hyphens, ObjectIds in lower case, Snowflakes in decimal.
// SmallestTimeId(TimeIdKind::ObjectId, 1369026855000) == "5199b1270000000000000000".
// Throws ConversionError (CountOutOfRange) for a moment the ID cannot hold (before
// its epoch, or beyond its bits); the Snowflake kind needs its layout.
std::string SmallestTimeId(TimeIdKind kind, std::int64_t ms, const SnowflakeLayout* layout = nullptr);

} // namespace tarnik
