/*
 * Checks reading a moment out of an ID's text and writing the smallest ID of a moment. Reading has
 * three outcomes: a result, nullopt where the text has no ID's shape, and a ConversionError where
 * it has the shape but gives no usable time. Snowflakes go a separate way, as plain integers with
 * a layout, since their digits look like a count. The tests go from fixed examples through shapes
 * and refusals to writing IDs and reading them back.
 */
#include "conversion_error.h"
#include "refusals.h"
#include "text/chars.h"
#include "time_ids.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <random>

using namespace tarnik;

namespace {

// The reader handed to ExpectRefused. A text without an ID's shape throws runtime_error, which
// ExpectRefused does not catch, so a refusal case that is merely not recognised fails the test
// instead of passing as refused.
std::int64_t MillisOf(const char* text)
{
    const std::optional<TimeIdReading> r = ReadTimeId(text);
    if (!r) throw std::runtime_error("no ID shape");
    return r->millis;
}

} // namespace

// Each family's worked example from its own definition, in the forms people paste.
TEST(TimeIds, ReadTheWorkedExamplesOfEachFamily)
{
    // ticks holds the 100 ns units left over below a millisecond. In the later v1 UUID the first
    // field is larger by 0x12D687 = 1234567 units, which gives 123 ms and 4567 ticks. For a KSUID
    // the seconds count from 1400000000: 107608047 + 1400000000 = 1507608047.
    struct Case {
        const char* text;
        TimeIdKind kind;
        std::int64_t millis;
        int ticks;
    } cases[] = {
        // RFC 9562, appendix A: all three made at 2022-02-22 14:22:22 -05:00.
        {"C232AB00-9414-11EC-B3C8-9F6BDECED846", TimeIdKind::UuidV1, 1645557742000, 0},
        {"1EC9414C-232A-6B00-B3C8-9F6BDECED846", TimeIdKind::UuidV6, 1645557742000, 0},
        {"017F22E2-79B0-7CC3-98C4-DC0C0C07398F", TimeIdKind::UuidV7, 1645557742000, 0},
        {"017f22e279b07cc398c4dc0c0c07398f", TimeIdKind::UuidV7, 1645557742000, 0},
        {"{017f22e2-79b0-7cc3-98c4-dc0c0c07398f}", TimeIdKind::UuidV7, 1645557742000, 0},
        {"urn:uuid:017f22e2-79b0-7cc3-98c4-dc0c0c07398f", TimeIdKind::UuidV7, 1645557742000, 0},
        // A v1 made 123.4567 ms later: the 100 ns are kept beside the milliseconds.
        {"c2458187-9414-11ec-b3c8-9f6bdeced846", TimeIdKind::UuidV1, 1645557742123, 4567},
        // ULID's JavaScript reference: decodeTime("01ARYZ6S41TSV4RRFFQ69G5FAV").
        {"01ARYZ6S41TSV4RRFFQ69G5FAV", TimeIdKind::Ulid, 1469918176385, 0},
        {"01aryz6s41tsv4rrffq69g5fav", TimeIdKind::Ulid, 1469918176385, 0},
        // MongoDB's manual: ObjectId("507f191e810c19729de860ea").getTimestamp() is
        // 2012-10-17T20:46:22Z.
        {"507f191e810c19729de860ea", TimeIdKind::ObjectId, 1350506782000, 0},
        {"ObjectId(\"507f191e810c19729de860ea\")", TimeIdKind::ObjectId, 1350506782000, 0},
        {"ObjectId('507F191E810C19729DE860EA')", TimeIdKind::ObjectId, 1350506782000, 0},
        {" 507f191e810c19729de860ea\n", TimeIdKind::ObjectId, 1350506782000, 0},
        // segmentio/ksuid's README: 0ujtsYcgvSTl8PAuAdqWYSMnLOv was made at
        // 2017-10-09 21:00:47 -0700 (timestamp 107608047).
        {"0ujtsYcgvSTl8PAuAdqWYSMnLOv", TimeIdKind::Ksuid, 1507608047000, 0},
        // The ends of each range.
        {"00000000-0000-7000-8000-000000000000", TimeIdKind::UuidV7, 0, 0},
        {"00000000-0000-1000-8000-000000000000", TimeIdKind::UuidV1, -12219292800000, 0},
        {"00000000000000000000000000", TimeIdKind::Ulid, 0, 0},
        {"ffffffff0000000000000000", TimeIdKind::ObjectId, 4294967295000, 0},
        {"000000000000000000000000000", TimeIdKind::Ksuid, 1400000000000, 0},
        {"aWgEPTl1tmebfsQzFP4bxwgy80V", TimeIdKind::Ksuid, 5694967295000, 0},
    };
    for (const Case& c : cases) {
        // A refusal is caught inside the loop, so it is reported with its text and the remaining
        // cases still run.
        try {
            const std::optional<TimeIdReading> r = ReadTimeId(c.text);
            ASSERT_TRUE(r) << c.text;
            EXPECT_EQ(r->kind, c.kind) << c.text;
            EXPECT_EQ(r->millis, c.millis) << c.text;
            EXPECT_EQ(r->ticksInMillis, c.ticks) << c.text;
        } catch (const ConversionError& e) {
            ADD_FAILURE() << c.text << " refused: " << e.what();
        }
    }
    // Discord's developer documentation: 175928847299117063 is 2016-04-30 11:18:25.796 UTC.
    EXPECT_EQ(MillisFromSnowflake(175928847299117063, kDiscordSnowflake), 1462015105796);
    // ID 0 has no time bits set, so it must give the layout's epoch itself.
    EXPECT_EQ(MillisFromSnowflake(0, kTwitterSnowflake), kTwitterSnowflake.epochMillis);
}

TEST(TimeIds, OtherTextsHaveNoIdShape)
{
    // Near misses: 23 and 25 hex digits, 24 characters ending in "g", a UUID of the right length
    // with a hyphen moved or with underscores, and 27 characters ending in "!". They must give
    // nullopt, not an exception, and LooksLikeTimeId must agree with ReadTimeId on each.
    for (const char* text :
         {"1369026855000", "2013-05-20 13:14:15", "", "5199b127000000000000000", "5199b12700000000000000000",
          "5199b127000000000000000g", "xyz", "017f22e2-79b0-7cc3-98c4dc0c-0c07398f",
          "017f22e2_79b0_7cc3_98c4_dc0c0c07398f", "0ujtsYcgvSTl8PAuAdqWYSMnLO!", "9223372036854775807"}) {
        EXPECT_FALSE(LooksLikeTimeId(text)) << text;
        EXPECT_FALSE(ReadTimeId(text)) << text;
    }
}

// Every byte value at every place of an ObjectId, a ULID, a KSUID and a UUID in both
// forms: the text has its ID's shape exactly when the byte is in the ID's alphabet
// (hex digits, and a hyphen where 8-4-4-4-12 puts one; letters and digits, which a
// ULID then refuses for a letter base32 leaves out), blanks at its ends aside.
TEST(TimeIds, ShapesTakeTheirAlphabetsBytesAlone)
{
    // Setting bit 0x20 folds upper case onto lower case, so one range test covers both.
    auto hex = [](int c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); };
    auto alnum = [](int c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); };
    // The letters i, l, o and u are found at places 0 to 3; for other characters find gives npos,
    // which is also greater than 3.
    auto crockford = [&](int c) { return alnum(c) && std::string_view("ilou").find(char(c | 0x20)) > 3; };
    for (const std::string id :
         {"5199b1270000000000000000", "01ARYZ6S41TSV4RRFFQ69G5FAV", "0ujtsYcgvSTl8PAuAdqWYSMnLOv",
          "017f22e2-79b0-7cc3-98c4-dc0c0c07398f", "017f22e279b07cc398c4dc0c0c07398f"})
        for (size_t at = 0; at < id.size(); ++at)
            for (int b = 0; b < 256; ++b) {
                std::string s = id;
                s[at] = char(b);
                if (TrimBlanks(s) != s) continue; // a blank at an end is left out, as around any ID
                const bool ulid = id.size() == 26, hyphen = id[at] == '-';
                // The length picks the alphabet: 26 and 27 characters take letters and digits, the
                // UUIDs and the ObjectId take hex digits. Whether a hyphen is due is judged from
                // the unchanged id, not from the byte just put in.
                const bool shaped = id.size() == 27 || ulid ? alnum(b) : hyphen ? b == '-' : hex(b);
                ASSERT_EQ(LooksLikeTimeId(s), shaped) << "byte " << b << " at " << at << " of " << id;
                // The first place is left out because 26 characters of 5 bits make 130 bits, two
                // more than a ULID has: a first character above 7 is refused for its size even
                // when it is in the alphabet. PeekTimeId answers nullopt where ReadTimeId would
                // throw.
                if (ulid && at > 0) { // read, or refused for a letter base32 leaves out
                    EXPECT_EQ(PeekTimeId(s).has_value(), crockford(b)) << "byte " << b << " at " << at;
                }
            }
}

// A v7 UUID's moment is its first 48 bits: random ones, in both forms and cases.
TEST(TimeIds, UuidV7IsItsFirst48Bits)
{
    std::mt19937_64 rng(20130520);
    for (int k = 0; k < 4000; ++k) {
        // The shift clears the top bit, which keeps the time below 2^47 ms and so inside the years
        // the reader takes. The mask and the 0x7000 then set the version digit to 7 without
        // touching the 48 time bits above it.
        const std::uint64_t hi = (rng() >> 1 & ~std::uint64_t(0xF000)) | 0x7000; // before 6429
        // The top two bits become 10, the variant the reader requires; other values there are
        // refused.
        const std::uint64_t lo = rng() >> 2 | std::uint64_t(2) << 62;
        char text[40];
        // Bit 0 of k chooses hyphens and bit 1 upper case, so four rounds in a row cover the four
        // combinations.
        std::snprintf(
            text, sizeof text, k & 1 ? "%08llx-%04llx-%04llx-%04llx-%012llx" : "%08llx%04llx%04llx%04llx%012llx",
            (unsigned long long)(hi >> 32), (unsigned long long)(hi >> 16 & 0xFFFF), (unsigned long long)(hi & 0xFFFF),
            (unsigned long long)(lo >> 48), (unsigned long long)(lo & 0xFFFFFFFFFFFF));
        if (k & 2)
            for (char& c : text) c = char(std::toupper((unsigned char)c));
        const std::optional<TimeIdReading> r = PeekTimeId(text);
        ASSERT_TRUE(r) << text;
        EXPECT_EQ(r->kind, TimeIdKind::UuidV7) << text;
        EXPECT_EQ(r->millis, std::int64_t(hi >> 16)) << text;
    }
}

TEST(TimeIds, RefuseIdsWithoutATimeOrBeyondTheShownYears)
{
    // The words checked also fix the order of the checks: the nil UUID is named as such before its
    // variant is looked at, and the UUID of all f is refused for its variant, not its version.
    // ObjectId(...) around 22 digits is an error, while 23 bare digits have no ID shape: the
    // wrapper already says what was meant.
    const Refusal cases[] = {
        {"9b2c5d8e-4f1a-4b3c-8d2e-1f0a9b8c7d6e", ErrorCode::UnreadableId, "版本 4 的 UUID，不含时间"},
        {"6ba7b810-9dad-31d1-80b4-00c04fd430c8", ErrorCode::UnreadableId, "版本 3"},
        {"00000000-0000-0000-0000-000000000000", ErrorCode::UnreadableId, "nil UUID"},
        {"ffffffff-ffff-ffff-ffff-ffffffffffff", ErrorCode::UnreadableId, "变体位"},
        {"017f22e2-79b0-7cc3-c8c4-dc0c0c07398f", ErrorCode::UnreadableId, "变体位"},
        {"ffffffff-ffff-7fff-bfff-ffffffffffff", ErrorCode::CountOutOfRange, "公元 1 年至 9999 年"},
        {"01ARYZ6S41TSV4RRFFQ69G5FAU", ErrorCode::UnreadableId, "第 26 个字符“U”不是 ULID 的字符"},
        {"01ARYZ6S41TSV4RRFFQ69G5FAL", ErrorCode::UnreadableId, "不是 ULID 的字符"},
        {"80000000000000000000000000", ErrorCode::UnreadableId, "超出 ULID 的最大值"},
        {"7ZZZZZZZZZ0000000000000000", ErrorCode::CountOutOfRange, "公元 1 年至 9999 年"},
        {"aWgEPTl1tmebfsQzFP4bxwgy80W", ErrorCode::UnreadableId, "超出 KSUID 的最大值"},
        {"ObjectId(\"507f191e810c19729de860\")", ErrorCode::UnreadableId, "24 位十六进制数字"},
        {"ObjectId(\"507f191e810c19729de860ez\")", ErrorCode::UnreadableId, "24 位十六进制数字"},
    };
    ExpectRefused(MillisOf, cases);
    EXPECT_THROW(MillisFromSnowflake(-1, kTwitterSnowflake), ConversionError);
}

TEST(TimeIds, SmallestIdsOfAMoment)
{
    // Bits that hold no time are zero, apart from a UUID's version and variant. An ObjectId keeps
    // whole seconds, so 855000 and 855999 at the end give the same ID. A KSUID writes the whole
    // number in base 62, so its empty payload does not show as zeros.
    struct Case {
        TimeIdKind kind;
        std::int64_t ms;
        const char* id;
    } cases[] = {
        {TimeIdKind::ObjectId, 1369026855000, "5199b1270000000000000000"},
        {TimeIdKind::ObjectId, 1369026855999, "5199b1270000000000000000"},
        {TimeIdKind::UuidV7, 1645557742000, "017f22e2-79b0-7000-8000-000000000000"},
        {TimeIdKind::UuidV1, 1645557742000, "c232ab00-9414-11ec-8000-000000000000"},
        {TimeIdKind::UuidV6, 1645557742000, "1ec9414c-232a-6b00-8000-000000000000"},
        {TimeIdKind::Ulid, 1469918176385, "01ARYZ6S410000000000000000"},
        {TimeIdKind::Ksuid, 1507608047000, "0ujtsT5xN49RIv7vRkXBy3rhkHI"},
        {TimeIdKind::Ksuid, 1400000000000, "000000000000000000000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(SmallestTimeId(c.kind, c.ms), c.id) << TimeIdName(c.kind);
    // A snowflake needs its layout passed as well. The result is 131079 less than the documented
    // ID read above, the part of that ID that is not time.
    EXPECT_EQ(SmallestTimeId(TimeIdKind::Snowflake, 1462015105796, &kDiscordSnowflake), "175928847298985984");

    // What the IDs cannot hold.
    const struct {
        // The first value past an end where the field has one: -1 lies before 1970, and
        // 4294967296000 ms is 2^32 seconds, one more than 32 bits hold. The KSUID moment lies
        // before 1400000000 s, where its count starts.
        TimeIdKind kind;
        std::int64_t ms;
    } beyond[] = {
        {TimeIdKind::ObjectId, -1}, {TimeIdKind::ObjectId, 4294967296000},     {TimeIdKind::Ksuid, 1369026855000},
        {TimeIdKind::UuidV7, -1},   {TimeIdKind::Ulid, std::int64_t(1) << 48},
    };
    for (const auto& b : beyond) EXPECT_THROW(SmallestTimeId(b.kind, b.ms), ConversionError) << TimeIdName(b.kind);
    EXPECT_THROW(SmallestTimeId(TimeIdKind::Snowflake, 1369026855000, &kDiscordSnowflake), ConversionError);
}

// Written and read back, every family gives the moment again (to the second where
// the ID keeps seconds), over the whole range each can hold.
TEST(TimeIds, SmallestIdsReadBackToTheirMoment)
{
    std::mt19937_64 rng(20130520);
    const struct {
        TimeIdKind kind;
        // The ends are inclusive. For v1 and v6, 2^60 units of 100 ns are 115292150460684.7 ms;
        // less the 12219292800000 ms from 1582 to 1970 that leaves 103072857660684. UUID v7 and
        // ULID stop at the end of year 9999, though their 48 bits reach further.
        std::int64_t first, last, unit;
    } families[] = {
        {TimeIdKind::UuidV1, -12219292800000, 103072857660684, 1}, // 60 bits of 100 ns: 5236
        {TimeIdKind::UuidV6, -12219292800000, 103072857660684, 1},
        {TimeIdKind::UuidV7, 0, 253402300799999, 1},
        {TimeIdKind::Ulid, 0, 253402300799999, 1},
        {TimeIdKind::ObjectId, 0, 4294967295999, 1000},
        {TimeIdKind::Ksuid, 1400000000000, 5694967295999, 1000},
    };
    for (const auto& f : families) {
        std::uniform_int_distribution<std::int64_t> pick(f.first, f.last);
        for (int k = 0; k < 2000; ++k) {
            // The first two rounds take the exact ends of the range, which random picks would
            // hardly hit.
            const std::int64_t ms = k == 0 ? f.first : k == 1 ? f.last : pick(rng);
            const std::string id = SmallestTimeId(f.kind, ms);
            const std::optional<TimeIdReading> r = ReadTimeId(id);
            ASSERT_TRUE(r) << id;
            ASSERT_EQ(r->kind, f.kind) << id;
            // The remainder drops what the ID cannot keep: 4294967295999 must come back as
            // 4294967295000. The families with negative moments have unit 1, so the sign of % does
            // not matter.
            ASSERT_EQ(r->millis, ms - ms % f.unit) << TimeIdName(f.kind) << " " << ms << " " << id;
        }
    }
    for (const SnowflakeLayout& layout : {kTwitterSnowflake, kDiscordSnowflake}) {
        for (std::int64_t ms : {layout.epochMillis, std::int64_t(1369026855123) + 0, std::int64_t(2524608000000)}) {
            // The 2013 moment lies before Discord's epoch, where SmallestTimeId throws.
            if (ms < layout.epochMillis) continue;
            EXPECT_EQ(MillisFromSnowflake(std::stoll(SmallestTimeId(TimeIdKind::Snowflake, ms, &layout)), layout), ms);
        }
    }
}
