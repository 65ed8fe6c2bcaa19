#include "text/ansi.h"
#include "conversion_error.h"
#include "convert.h"
#include "pinned_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>

using namespace tarnik;

TEST(Ansi, ConvertsBetweenUtf8AndCp936LosingNothing)
{
    EXPECT_EQ(AnsiFromUtf8("2013年05月20日"), "2013\xC4\xEA"
                                              "05\xD4\xC2"
                                              "20\xC8\xD5");
    EXPECT_EQ(Utf8FromAnsi("2013\xC4\xEA"
                           "05\xD4\xC2"
                           "20\xC8\xD5"),
              "2013年05月20日");
    EXPECT_EQ(AnsiFromUtf8("２０　"), "\xA3\xB2\xA3\xB0\xA1\xA1");
    // Characters CP936 lacks keep their GB18030 form and come back unchanged.
    for (const char* text : {"a😀b", "\u200F2013", "한국어", "\u00A0x\u202F"})
        EXPECT_EQ(Utf8FromAnsi(AnsiFromUtf8(text)), text) << text;
    EXPECT_EQ(AnsiFromUtf8("a\xFF"
                           "b"),
              "a?b"); // not UTF-8
    EXPECT_EQ(Utf8FromAnsi("a\xFF"
                           "b"),
              "a?b"); // not CP936
}

TEST(Ansi, WidthIsTheCharactersCp936Bytes)
{
    struct Case {
        char32_t c;
        int width;
    } cases[] = {
        {U'2', 1}, {U'/', 1}, {U'年', 2}, {U'２', 2}, {U'　', 2}, {U'é', 2}, {U'\u200F', 1}, {U'한', 1}, {U'😀', 1},
    };
    for (const auto& c : cases) EXPECT_EQ(AnsiWidth(c.c), c.width) << unsigned(c.c);
    EXPECT_EQ(AnsiLength(AnsiFromUtf8("\u200F2013年5月")), 1 + 4 + 2 + 1 + 2u);
}

// The rewriting of a time text is decided at CP936 byte offset 4: slashes become
// dashes there (so an ISO "T" may follow), and nowhere else.
TEST(TimeTextRewriting, RewritesSlashesOnlyWhenByteFourIsOne)
{
    struct Case {
        const char* typed;
        bool reads;
    } cases[] = {
        {"2013/05/20T13:14:15", true},    {"2013年05月20日13:14:15", true},
        {"２０13/05/20T13:14:15", false}, // full-width digits are two bytes: "/" at byte 6
        {"😀123/05/20T13:14:15", false},   // as CP936's "?" the emoji is one byte: "/" at byte 4
        {"05/20/2013T13:14", false},
    };
    for (const auto& c : cases) {
        bool read = true;
        try {
            MillisFromTimeText(c.typed);
        } catch (const ConversionError&) {
            read = false;
        }
        EXPECT_EQ(read, c.reads) << c.typed;
    }
    EXPECT_EQ(MillisFromTimeText("2013/05/20T13:14:15"), 1369026855000);
}

TEST(MillisText, ExamplesOfTheUpperButton)
{
    struct Case {
        const char* utf8;
        const char* millis;
    } cases[] = {
        {"2013-05-20 13:14:15", "1369026855000"},
        {"2013/05/20 13:14:15", "1369026855000"},
        {"2013-05-20", "1368979200000"},
        {"2013年05月20日", "1368979200000"},
        {"1970-01-01 08:00:00", "0"},
        {"1970-01-01 00:00:00", "-28800000"},
        {"2038-01-19 11:14:07", "2147483647000"},
    };
    for (const auto& c : cases) EXPECT_EQ(MillisTextFromTimeText(c.utf8), c.millis) << c.utf8;
    EXPECT_EQ(MillisFromTimeText("2013年05月20日"), 1368979200000);
    EXPECT_EQ(MillisFromTimeText("2013/05-20"), 1368979200000);
    EXPECT_EQ(MillisTextFromTimeText("2013年05月20日"), "1368979200000");
    EXPECT_THROW(MillisTextFromTimeText("abcdefghij"), ConversionError);
    try {
        MillisFromTimeText("2013/13/01");
        ADD_FAILURE() << "month 13 was read";
    } catch (const ConversionError& e) {
        EXPECT_NE(std::string(e.what()).find("日期时间“2013/13/01”无效"), std::string::npos) << e.what();
    }
}

TEST(MillisText, ReadsUtcPlus8WhateverTheMachineZone)
{
    PinnedZone zone("America/New_York");
    EXPECT_EQ(MillisTextFromTimeText("2013-05-20 13:14:15"), "1369026855000");
}

TEST(TimeText, ShowsAnyMomentOfYears1To9999)
{
    struct Case {
        const char* count;
        const char* text;
    } cases[] = {
        {"1369026855000", "2013-05-20 13:14:15"},
        {"1369026855999", "2013-05-20 13:14:15"},
        {"1369026855000 ", "2013-05-20 13:14:15"},
        {" 1369026855000", "2013-05-20 13:14:15"},
        {"0", "1970-01-01 08:00:00"},
        {"999", "1970-01-01 08:00:00"},
        {"-1", "1970-01-01 07:59:59"},
        {"-1000", "1970-01-01 07:59:59"},
        {"-1500", "1970-01-01 07:59:58"},
        {"-28800000", "1970-01-01 00:00:00"},
        {"2147483647000", "2038-01-19 11:14:07"},
        {"2147483648000", "2038-01-19 11:14:08"},
        {"4294967296000", "2106-02-07 14:28:16"},
        {"253402271999999", "9999-12-31 23:59:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeTextFromMillisText(c.count), c.text) << c.count;
}

TEST(TimeText, UsesTheMachineZoneAndRefusesCountsOutOfRange)
{
    {
        PinnedZone zone("UTC");
        EXPECT_EQ(TimeTextFromMillisText("-1500"), "1969-12-31 23:59:58");
        EXPECT_EQ(TimeTextFromMillisText("-62135596800000"), "0001-01-01 00:00:00");
        EXPECT_THROW(TimeTextFromMillisText("-62135596800001"), ConversionError);
    }
    {
        PinnedZone zone("America/New_York");
        EXPECT_EQ(TimeTextFromMillisText("1369026855000"), "2013-05-20 01:14:15");
    }
    for (const char* count : {"253402272000000", "9223372036854775807", "-9223372036854775808"}) {
        try {
            TimeTextFromMillisText(count);
            ADD_FAILURE() << count << " was shown";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.code(), ErrorCode::CountOutOfRange) << count;
            EXPECT_NE(std::string(e.what()).find("公元 1 年至 9999 年"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(TimeTextFromMillisText("abc"), ConversionError);
}

// The lower field reads the time inside an ID too, as people paste them.
TEST(TimeText, ReadsTheTimeInsideAnId)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"5199b1270000000000000000", "2013-05-20 13:14:15"},
        {"ObjectId(\"5199b1270000000000000000\")", "2013-05-20 13:14:15"},
        {"013ec05c-0058-7000-8000-000000000000", "2013-05-20 13:14:15"},
        {" 017V05R02R0000000000000000 ", "2013-05-20 13:14:15"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeTextFromMillisText(c.text), c.shown) << c.text;
    try {
        TimeTextFromMillisText("9b2c5d8e-4f1a-4b3c-8d2e-1f0a9b8c7d6e");
        ADD_FAILURE() << "a UUIDv4 was shown";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.code(), ErrorCode::UnreadableId) << e.what();
    }
}

// A count as it is pasted: quoted, or with its unit after it, read in that unit (the
// finer ones floored, as every count is); its errors quote the text as given.
TEST(TimeText, ReadsQuotesAndAUnitAfterTheCount)
{
    const struct {
        const char* text;
        std::int64_t millis;
        bool unitGiven;
    } cases[] = {
        {"\"1369026855000\"", 1369026855000, false},
        {" '1369026855000' ", 1369026855000, false},
        {"`1369026855000`", 1369026855000, false},
        {"\u201C1369026855000\u201D", 1369026855000, false},
        {"1369026855000ms", 1369026855000, true},
        {"1369026855 s", 1369026855000, true},
        {"1369026855S", 1369026855000, true},
        {"1369026855123456us", 1369026855123, true},
        {"-1ns", -1, true},
        {"\"1369026855123456789ns\"", 1369026855123, true},
    };
    for (const auto& c : cases) {
        const CountText read = ReadCountText(c.text);
        EXPECT_EQ(read.millis, c.millis) << c.text;
        EXPECT_EQ(read.unitGiven, c.unitGiven) << c.text;
    }
    EXPECT_EQ(CountTextHint("1369026855s"), "") << "the unit is said: no other reading";
    const struct {
        const char* text;
        ErrorCode code;
        const char* words;
    } refused[] = {
        {"1,369,026,855,000ms", ErrorCode::NotACount, "“1,369,026,855,000ms”不是整数毫秒数：数字之间有分隔符"},
        {"9223372036854776s", ErrorCode::CountOutOfRange, "按秒换算成毫秒超出 64 位整数"},
        {"ms", ErrorCode::NotACount, "“ms”"},
        {"12 m s", ErrorCode::NotACount, "“12 m s”"},
        {"\"1369026855000", ErrorCode::NotACount, "第 1 个字符起"},
    };
    for (const auto& r : refused) try {
            ReadCountText(r.text);
            ADD_FAILURE() << r.text << " was read";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.code(), r.code) << r.text;
            EXPECT_NE(std::string(e.what()).find(r.words), std::string::npos) << e.what();
        }
}

// TZ in every form a user writes it, with the zone's rules of the year: a tz name,
// one with ":", a POSIX string, the empty TZ (UTC) and a name that names no zone
// (UTC, as the C library takes it).
TEST(TimeText, ReadsTzInEveryForm)
{
    struct Case {
        const char* tz;
        const char* count;
        const char* text;
    } cases[] = {
        {"Asia/Shanghai", "584035200000", "1988-07-05 01:00:00"}, // China's daylight saving, 1986-1991
        {":Asia/Shanghai", "1369026855000", "2013-05-20 13:14:15"},
        {"PRC", "1369026855000", "2013-05-20 13:14:15"},
        {"CST-8", "584035200000", "1988-07-05 00:00:00"},
        {"America/New_York", "1357026855000", "2013-01-01 02:54:15"},
        {"EST5EDT,M3.2.0,M11.1.0", "1369026855000", "2013-05-20 01:14:15"},
        {"Asia/Shanghai", "-2208988800000", "1900-01-01 08:05:43"}, // before 1901: local mean time
        {"Asia/Kolkata", "1369026855000", "2013-05-20 10:44:15"},
        {"", "1369026855000", "2013-05-20 05:14:15"},
        {"Asia/Beijing", "1369026855000", "2013-05-20 05:14:15"},
        {"UTC", "32503680000000", "3000-01-01 00:00:00"},
    };
    for (const Case& c : cases) {
        PinnedZone zone(c.tz);
        EXPECT_EQ(TimeTextFromMillisText(c.count), c.text) << "TZ=" << c.tz << " " << c.count;
    }
}

// Text -> count -> text gives the text back for moments across the whole range.
TEST(RoundTrip, TextToCountToTextUnderShanghai)
{
    // Shanghai has kept UTC+8 all year since 1992 (daylight saving ended in 1991, and
    // before 1901 it kept local mean time), so the round trip is exact from 1992 on.
    for (std::int64_t s = 694224000; s < 253402271999; s += 86400 * 3 + 4321) {
        const std::string text = TimeTextFromMillisText(FormatMillis(s * 1000));
        ASSERT_EQ(MillisTextFromTimeText(text), FormatMillis(s * 1000)) << text;
    }
}

// The current text is UTC+8 wall-clock time whatever the machine's zone, so read
// back as UTC+8 it is the current count everywhere.
TEST(CurrentTime, TextAndCountAreNowInEveryZone)
{
    const std::regex layout("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}");
    for (const char* name : {"Asia/Shanghai", "UTC", "America/New_York"}) {
        PinnedZone zone(name);
        const std::time_t before = std::time(nullptr);
        const std::string text = CurrentTimeText();
        const std::int64_t count = std::stoll(CurrentMillisText());
        const std::time_t after = std::time(nullptr);
        EXPECT_TRUE(std::regex_match(text, layout)) << text;
        EXPECT_EQ(count % 1000, 0);
        EXPECT_GE(count / 1000, before);
        EXPECT_LE(count / 1000, after);
        const std::int64_t fromText = MillisFromTimeText(text) / 1000;
        EXPECT_GE(fromText, before) << name;
        EXPECT_LE(fromText, after) << name;
    }
}
