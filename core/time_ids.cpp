// The IDs' layouts: RFC 9562 (UUID), ULID's, MongoDB's ObjectId and
// segmentio's KSUID, each read from and written to its bytes.
#include "time_ids.h"

#include "civil.h"
#include "conversion_error.h"
#include "digits.h"
#include "text/chars.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace tarnik {

namespace {

using Bytes16 = std::array<unsigned char, 16>;

// 100-ns intervals from 1582-10-15 00:00:00 UTC, the Gregorian reform, to 1970.
constexpr std::int64_t kUuidEpochTicks = 122192928000000000;
constexpr std::int64_t kKsuidEpochSeconds = 1400000000; // 2014-05-13 16:53:20 UTC
constexpr char kCrockford[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr char kBase62[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr char kHex[] = "0123456789abcdef";

// Each byte's value in the IDs' alphabets, 0xFF where it has none: hex digits,
// Crockford's base32 (either case) and base62. Looked up without a branch, as IDs
// are random characters that a test per character would mispredict.
struct Alphabets {
    unsigned char hex[256], crockford[256], base62[256];
    constexpr Alphabets() : hex(), crockford(), base62()
    {
        for (int c = 0; c < 256; ++c) hex[c] = crockford[c] = base62[c] = 0xFF;
        for (int v = 0; v < 16; ++v)
            hex[(unsigned char)"0123456789abcdef"[v]] = hex[(unsigned char)"0123456789ABCDEF"[v]] = (unsigned char)v;
        for (int v = 0; v < 32; ++v) {
            const char c = kCrockford[v];
            crockford[(unsigned char)c] = crockford[(unsigned char)(c >= 'A' ? c + 32 : c)] = (unsigned char)v;
        }
        for (int v = 0; v < 62; ++v) base62[(unsigned char)kBase62[v]] = (unsigned char)v;
    }
};
constexpr Alphabets kAlphabets;

// True when every byte of s has a value in `table`: the values' high bits, ORed.
bool AllIn(std::string_view s, const unsigned char (&table)[256])
{
    unsigned bad = 0;
    for (char c : s) bad |= table[(unsigned char)c];
    return (bad & 0x80) == 0;
}

// AllIn for an alphabet of the digits and the first `letters` letters of either case
// but those of kLeftOut (lower case): hex digits (6, kAlphabets.hex), base62 (26,
// kAlphabets.base62), Crockford's base32 (26 but 'i', 'l', 'o' and 'u',
// kAlphabets.crockford), which scan --ids asks of most words it finds. Of 16 to 32
// bytes, sixteen at a time with SSE2 (the first sixteen and the last).
template <char... kLeftOut>
bool AllDigitsOrLetters(std::string_view s, [[maybe_unused]] int letters, const unsigned char (&table)[256])
{
#if defined(__SSE2__)
    if (s.size() >= 16 && s.size() <= 32) {
        auto bits = [letters](const char* p) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            [[maybe_unused]] const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
            const __m128i left = (_mm_setzero_si128() | ... | _mm_cmpeq_epi8(folded, _mm_set1_epi8(kLeftOut)));
            return _mm_movemask_epi8(_mm_or_si128(DigitMask(v), _mm_andnot_si128(left, LetterMask(v, letters))));
        };
        return (bits(s.data()) & bits(s.data() + s.size() - 16)) == 0xFFFF;
    }
#endif
    return AllIn(s, table);
}

// The eight bytes at p, as memory holds them.
std::uint64_t Load8(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}
// The four bytes at p, then the four at q.
std::uint64_t Load4And4(const char* p, const char* q)
{
    char bytes[8];
    std::memcpy(bytes, p, 4);
    std::memcpy(bytes + 4, q, 4);
    return Load8(bytes);
}

// The value of the eight hex digits of `word` (as Load8 gives them), the first most
// significant; false when a byte is no hex digit. Where the first byte is the word's
// lowest, all eight at once: two sums' high bits tell whether a byte is from '0' to
// '9', and two more, from 'a' to 'f' folded to lower case. A byte below 0x80 carries
// into no other; one of 0x80 or more passes neither test, whatever it carries, and
// so fails the word. A digit's value is its low half, plus 9 for a letter (bit 6);
// the halves are then gathered by shifts.
bool EightHexDigits(std::uint64_t word, std::uint32_t& value)
{
    if constexpr (kLowFirst) {
        constexpr std::uint64_t k01 = 0x0101010101010101, k80 = 0x8080808080808080;
        const std::uint64_t folded = word | 0x20 * k01;
        const std::uint64_t digit = (word + (0x80 - '0') * k01) & ~(word + (0x80 - '9' - 1) * k01);
        const std::uint64_t letter = (folded + (0x80 - 'a') * k01) & ~(folded + (0x80 - 'f' - 1) * k01);
        if (((digit | letter) & k80) != k80) return false;
        std::uint64_t halves = (word & 0x0F * k01) + ((word >> 6) & k01) * 9;
        halves = (halves << 4 | halves >> 8) & 0x00FF00FF00FF00FF; // each pair in its first byte
        halves = (halves | halves >> 8) & 0x0000FFFF0000FFFF;
        halves = (halves | halves >> 16) & 0xFFFFFFFF;
        value = __builtin_bswap32(std::uint32_t(halves));
        return true;
    } else {
        unsigned bad = 0;
        value = 0;
        for (int i = 0; i < 8; ++i) {
            const unsigned h = kAlphabets.hex[(word >> (56 - 8 * i)) & 0xFF];
            bad |= h;
            value = value << 4 | (h & 15);
        }
        return (bad & 0x80) == 0;
    }
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if ((s[i] | 0x20) != prefix[i]) return false;
    return true;
}

// True when s has a UUID's form: 36 characters with hyphens where 8-4-4-4-12 puts
// them, or 32 without; whether they are hex digits, ReadUuid finds out.
bool HasUuidForm(std::string_view s)
{
    return s.size() == 32 || (s.size() == 36 && s[8] == '-' && s[13] == '-' && s[18] == '-' && s[23] == '-');
}

// What is inside the text's wrapping: blanks, "urn:uuid:", braces, ObjectId("...")
// (objectId then says so).
std::string_view Unwrap(std::string_view s, bool* objectId = nullptr)
{
    // Most IDs stand bare: a letter or digit at each end, and no "urn:uuid:".
    if (!s.empty() && kAlphabets.base62[(unsigned char)s.front()] != 0xFF &&
        kAlphabets.base62[(unsigned char)s.back()] != 0xFF && (s.front() | 0x20) != 'u')
        return s;
    s = TrimBlanks(s);
    if (!s.empty() && (s[0] | 0x20) == 'u' && StartsWithNoCase(s, "urn:uuid:")) s.remove_prefix(9);
    if (s.size() >= 2 && s.front() == '{' && s.back() == '}') s = s.substr(1, s.size() - 2);
    if (s.size() >= 10 && s[0] == 'O' && s.back() == ')' && s.substr(0, 9) == "ObjectId(") {
        s = s.substr(9, s.size() - 10);
        if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
            s = s.substr(1, s.size() - 2);
        if (objectId) *objectId = true;
    }
    return s;
}

enum class Shape { None, Uuid, Ulid, ObjectId, Ksuid };

Shape ShapeOf(std::string_view s)
{
    if (s.size() == 36 || s.size() == 32) return HasUuidForm(s) ? Shape::Uuid : Shape::None;
    if (s.size() == 24) return AllDigitsOrLetters(s, 6, kAlphabets.hex) ? Shape::ObjectId : Shape::None;
    if (!AllDigitsOrLetters(s, 26, kAlphabets.base62)) return Shape::None; // letters and digits
    if (s.size() == 26) return Shape::Ulid;
    if (s.size() == 27) return Shape::Ksuid;
    return Shape::None;
}

// Why an ID of a known shape gives no time, with what the message names.
enum class Why { None, NilUuid, Variant, Version, UlidChar, UlidMax, KsuidMax, ObjectIdForm, AfterLastYear };
struct Outcome {
    TimeIdReading reading{TimeIdKind::UuidV7, 0};
    Why why = Why::None;
    int number = 0; // the UUID's version; the position of a ULID's bad character
    char bad = 0;   // that character
};

Outcome Refused(Why why, int number = 0, char bad = 0)
{
    Outcome o;
    o.why = why;
    o.number = number;
    o.bad = bad;
    return o;
}

Outcome Read(TimeIdKind kind, std::int64_t ms, int ticks = 0)
{
    if (ms > kLastMillis) return Refused(Why::AfterLastYear);
    Outcome o;
    o.reading = {kind, ms, ticks};
    return o;
}

// The UUID s, of a UUID's form; nullopt when its digits are not all hex.
std::optional<Outcome> ReadUuid(std::string_view s)
{
    // The 128 bits as two words, the first 16 hex digits and the last 16, each read
    // eight at a time: written 8-4-4-4-12, the second and third eight stand four
    // either side of a hyphen.
    const char* const p = s.data();
    const std::uint64_t words[4] = {Load8(p), s.size() == 36 ? Load4And4(p + 9, p + 14) : Load8(p + 8),
                                    s.size() == 36 ? Load4And4(p + 19, p + 24) : Load8(p + 16),
                                    Load8(p + s.size() - 8)};
    std::uint32_t v[4];
    for (int k = 0; k < 4; ++k)
        if (!EightHexDigits(words[k], v[k])) return std::nullopt;
    const std::uint64_t hi = std::uint64_t(v[0]) << 32 | v[1], lo = std::uint64_t(v[2]) << 32 | v[3];
    if (hi == 0 && lo == 0) return Refused(Why::NilUuid);
    if (lo >> 62 != 0b10) return Refused(Why::Variant);
    const int version = int(hi >> 12 & 15);
    if (version == 7) return Read(TimeIdKind::UuidV7, std::int64_t(hi >> 16)); // unix_ts_ms: the first 48 bits
    if (version != 1 && version != 6) return Refused(Why::Version, version);
    // v1: time_low, time_mid, time_hi; v6: the same 60 bits from the most significant.
    const std::int64_t ticks = version == 1 ? std::int64_t((hi & 0x0FFF) << 48 | (hi >> 16 & 0xFFFF) << 32 | hi >> 32)
                                            : std::int64_t((hi >> 16) << 12 | (hi & 0x0FFF)); // [0, 2^60)
    const std::int64_t unixTicks = ticks - kUuidEpochTicks;                                   // 1582 to 5236, in 100 ns
    const auto [ms, rest] = FloorDivide(unixTicks, 10000);
    return Read(version == 1 ? TimeIdKind::UuidV1 : TimeIdKind::UuidV6, ms, int(rest));
}

Outcome ReadUlid(std::string_view s)
{
    if (!AllDigitsOrLetters<'i', 'l', 'o', 'u'>(s, 26,
                                                kAlphabets.crockford)) { // a letter base32 leaves out: the first such
        size_t i = 0;
        while (kAlphabets.crockford[(unsigned char)s[i]] != 0xFF) ++i;
        return Refused(Why::UlidChar, int(i + 1), s[i]);
    }
    if (s[0] > '7') return Refused(Why::UlidMax);
    std::int64_t ms = 0; // the first ten characters, five bits each
    for (size_t i = 0; i < 10; ++i) ms = ms << 5 | kAlphabets.crockford[(unsigned char)s[i]];
    return Read(TimeIdKind::Ulid, ms);
}

Outcome ReadObjectId(std::string_view s)
{
    std::uint32_t seconds = 0;
    EightHexDigits(Load8(s.data()), seconds);                        // hex, as its shape is
    return Read(TimeIdKind::ObjectId, std::int64_t(seconds) * 1000); // [0, 2^32) seconds: 1970 to 2106
}

Outcome ReadKsuid(std::string_view s)
{
    // The 160-bit number in five 32-bit limbs, most significant first, taken three
    // digits at a time (62^3 = 238328; 27 digits are nine such).
    auto digit = [&](size_t k) { return std::uint64_t(kAlphabets.base62[(unsigned char)s[k]]); };
    std::uint32_t limbs[5] = {};
    for (size_t k = 0; k < s.size(); k += 3) {
        std::uint64_t carry = (digit(k) * 62 + digit(k + 1)) * 62 + digit(k + 2);
        for (int i = 4; i >= 0; --i) {
            const std::uint64_t v = std::uint64_t(limbs[i]) * 238328 + carry;
            limbs[i] = std::uint32_t(v);
            carry = v >> 32;
        }
        if (carry) return Refused(Why::KsuidMax);
    }
    return Read(TimeIdKind::Ksuid, (std::int64_t(limbs[0]) + kKsuidEpochSeconds) * 1000);
}

// The outcome for a text of any shape; nullopt for a text of none.
std::optional<Outcome> ReadAny(std::string_view utf8)
{
    bool objectId = false;
    const std::string_view s = Unwrap(utf8, &objectId);
    const Shape shape = ShapeOf(s);
    if (objectId && shape != Shape::ObjectId) return Refused(Why::ObjectIdForm);
    switch (shape) {
    case Shape::None: return std::nullopt;
    case Shape::Uuid: return ReadUuid(s);
    case Shape::Ulid: return ReadUlid(s);
    case Shape::ObjectId: return ReadObjectId(s);
    case Shape::Ksuid: return ReadKsuid(s);
    }
    return std::nullopt;
}

// What the message says of an ID that gives no time.
std::string Reason(const Outcome& o)
{
    switch (o.why) {
    case Why::NilUuid: return "这是 nil UUID（全为 0），不含时间";
    case Why::Variant: return "不是 RFC 9562 的 UUID（变体位不是 10），读不出时间";
    case Why::Version:
        return "这是版本 " + std::to_string(o.number) + " 的 UUID，不含时间；只有版本 1、6 和 7 的 UUID 带有生成时间";
    case Why::UlidChar:
        return "第 " + std::to_string(o.number) + " 个字符“" + std::string(1, o.bad) +
               "”不是 ULID 的字符（Crockford base32 不用 I、L、O、U）";
    case Why::UlidMax: return "超出 ULID 的最大值 7ZZZZZZZZZZZZZZZZZZZZZZZZZ";
    case Why::KsuidMax: return "超出 KSUID 的最大值 aWgEPTl1tmebfsQzFP4bxwgy80V";
    case Why::ObjectIdForm: return "ObjectId 应为 24 位十六进制数字";
    case Why::AfterLastYear:
    case Why::None: break;
    }
    return {};
}

[[noreturn]] void Throw(const Outcome& o, std::string_view text)
{
    if (o.why == Why::AfterLastYear) throw ConversionError(ErrorCode::CountOutOfRange, text, kYearRangeText);
    throw ConversionError(ErrorCode::UnreadableId, text, Reason(o));
}

[[noreturn]] void CannotHold(TimeIdKind kind, std::int64_t ms, std::int64_t firstMs, std::int64_t lastMs)
{
    auto when = [](std::int64_t m) { return FormatCivil(CivilFromSeconds(m / 1000)); };
    throw ConversionError(ErrorCode::CountOutOfRange, std::to_string(ms) + " 毫秒",
                          std::string(TimeIdName(kind)) + " 只能表示 " + when(firstMs) + " 至 " +
                              when(std::min(lastMs, kLastMillis)) + " UTC");
}

std::string Hex(const unsigned char* b, size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i) s += kHex[b[i] >> 4], s += kHex[b[i] & 15];
    return s;
}

void PutBe(unsigned char* p, std::int64_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i, v >>= 8) p[i] = (unsigned char)(v & 0xFF);
}

} // namespace

std::string_view TimeIdName(TimeIdKind kind)
{
    switch (kind) {
    case TimeIdKind::UuidV1: return "UUIDv1";
    case TimeIdKind::UuidV6: return "UUIDv6";
    case TimeIdKind::UuidV7: return "UUIDv7";
    case TimeIdKind::Ulid: return "ULID";
    case TimeIdKind::ObjectId: return "ObjectId";
    case TimeIdKind::Ksuid: return "KSUID";
    case TimeIdKind::Snowflake: return "Snowflake";
    }
    return "ID";
}

bool LooksLikeTimeId(std::string_view utf8)
{
    return ReadAny(utf8).has_value();
}

std::optional<TimeIdReading> ReadTimeId(std::string_view utf8)
{
    const std::optional<Outcome> o = ReadAny(utf8);
    if (!o) return std::nullopt;
    if (o->why != Why::None) Throw(*o, TrimBlanks(utf8));
    return o->reading;
}

std::optional<TimeIdReading> PeekTimeId(std::string_view utf8) noexcept
{
    const std::optional<Outcome> o = ReadAny(utf8);
    if (!o || o->why != Why::None) return std::nullopt;
    return o->reading;
}

std::int64_t MillisFromSnowflake(std::int64_t id, const SnowflakeLayout& layout)
{
    if (id < 0) throw ConversionError(ErrorCode::CountOutOfRange, std::to_string(id), "Snowflake ID 不是负数");
    const std::int64_t ms = (id >> layout.shift) + layout.epochMillis;
    if (ms > kLastMillis) throw ConversionError(ErrorCode::CountOutOfRange, std::to_string(id), kYearRangeText);
    return ms;
}

namespace {

constexpr std::int64_t k48 = std::int64_t(1) << 48, k32 = std::int64_t(1) << 32, k60 = std::int64_t(1) << 60;

// 8-4-4-4-12 hex digits.
std::string UuidText(const Bytes16& b)
{
    const std::string h = Hex(b.data(), 16);
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

// Version 1 or 6: 100-ns ticks since 1582-10-15, in their two bit orders.
std::string SmallestGregorianUuid(TimeIdKind kind, std::int64_t ms)
{
    constexpr std::int64_t first = -kUuidEpochTicks / 10000, last = (k60 - 1 - kUuidEpochTicks) / 10000;
    if (ms < first || ms > last) CannotHold(kind, ms, first, last);
    const std::int64_t ticks = ms * 10000 + kUuidEpochTicks;
    Bytes16 b{};
    if (kind == TimeIdKind::UuidV1) {
        PutBe(b.data(), ticks & 0xFFFFFFFF, 4);
        PutBe(b.data() + 4, ticks >> 32 & 0xFFFF, 2);
        PutBe(b.data() + 6, 0x1000 | (ticks >> 48 & 0x0FFF), 2);
    } else {
        PutBe(b.data(), ticks >> 12, 6);
        PutBe(b.data() + 6, 0x6000 | (ticks & 0x0FFF), 2);
    }
    b[8] = 0x80;
    return UuidText(b);
}

std::string SmallestKsuid(std::int64_t ms)
{
    const std::int64_t since = FloorDivide(ms, 1000).quotient - kKsuidEpochSeconds;
    if (since < 0 || since >= k32)
        CannotHold(TimeIdKind::Ksuid, ms, kKsuidEpochSeconds * 1000, (kKsuidEpochSeconds + k32 - 1) * 1000);
    // 20 bytes (the seconds, then zeros) as 27 base62 digits: the value is
    // since * 2^128, divided down digit by digit.
    unsigned char b[20] = {};
    PutBe(b, since, 4);
    std::string s(27, '0');
    for (int d = 26; d >= 0; --d) {
        unsigned rest = 0;
        for (unsigned char& byte : b) {
            const unsigned v = rest << 8 | byte;
            byte = (unsigned char)(v / 62);
            rest = v % 62;
        }
        s[size_t(d)] = kBase62[rest];
    }
    return s;
}

} // namespace

std::string SmallestTimeId(TimeIdKind kind, std::int64_t ms, const SnowflakeLayout* layout)
{
    switch (kind) {
    case TimeIdKind::UuidV1:
    case TimeIdKind::UuidV6: return SmallestGregorianUuid(kind, ms);
    case TimeIdKind::UuidV7: {
        if (ms < 0 || ms >= k48) CannotHold(kind, ms, 0, k48 - 1);
        Bytes16 b{};
        PutBe(b.data(), ms, 6);
        b[6] = 0x70;
        b[8] = 0x80;
        return UuidText(b);
    }
    case TimeIdKind::Ulid: {
        if (ms < 0 || ms >= k48) CannotHold(kind, ms, 0, k48 - 1);
        std::string s(26, '0');
        for (int i = 9; i >= 0; --i) s[size_t(i)] = kCrockford[(ms >> (5 * (9 - i))) & 31];
        return s;
    }
    case TimeIdKind::ObjectId: {
        const std::int64_t seconds = FloorDivide(ms, 1000).quotient;
        if (seconds < 0 || seconds >= k32) CannotHold(kind, ms, 0, (k32 - 1) * 1000);
        unsigned char b[4];
        PutBe(b, seconds, 4);
        return Hex(b, 4) + std::string(16, '0');
    }
    case TimeIdKind::Ksuid: return SmallestKsuid(ms);
    case TimeIdKind::Snowflake: {
        const std::int64_t since = ms - layout->epochMillis;
        const std::int64_t limit = std::numeric_limits<std::int64_t>::max() >> layout->shift;
        if (since < 0 || since > limit) CannotHold(kind, ms, layout->epochMillis, layout->epochMillis + limit);
        return std::to_string(since << layout->shift);
    }
    }
    return {};
}

std::optional<std::int64_t> PlausibleIdTime(std::string_view word, std::int64_t nowMs)
{
    if (word.size() != 36 && word.size() != 26 && word.size() != 24) return std::nullopt;
    const std::optional<TimeIdReading> id = PeekTimeId(word);
    if (!id) return std::nullopt;
    std::int64_t first = 0;
    switch (id->kind) {
    case TimeIdKind::UuidV1: first = 631152000000; break; // 1990-01-01: DCE's UUIDs
    case TimeIdKind::UuidV6:
    case TimeIdKind::UuidV7: first = 1577836800000; break;   // 2020-01-01: the new versions' drafts
    case TimeIdKind::Ulid: first = 1451606400000; break;     // 2016-01-01: the first ULIDs
    case TimeIdKind::ObjectId: first = 1230768000000; break; // 2009-01-01: MongoDB
    default: return std::nullopt;
    }
    constexpr std::int64_t kYear = 366 * kMillisPerDay;
    if (id->millis < first || id->millis > nowMs + kYear) return std::nullopt;
    return id->millis;
}

} // namespace tarnik
