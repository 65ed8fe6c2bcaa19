#include "ansi.h"
#include "conversion_error.h"
#include "convert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>

using namespace tarnik;

namespace {

// Runs a body with TZ set to zone, restoring the pinned zone afterwards.
template <class Body>
void InZone(const char* zone, Body body)
{
    const std::string saved = std::getenv("TZ");
    setenv("TZ", zone, 1);
    tzset();
    body();
    setenv("TZ", saved.c_str(), 1);
    tzset();
}

} // namespace

TEST(Ansi, ConvertsBetweenUtf8AndCp936)
{
    EXPECT_EQ(AnsiFromUtf8("2013年05月20日"), "2013\xC4\xEA" "05\xD4\xC2" "20\xC8\xD5");
    EXPECT_EQ(Utf8FromAnsi("2013\xC4\xEA" "05\xD4\xC2" "20\xC8\xD5"), "2013年05月20日");
    EXPECT_EQ(AnsiFromUtf8("２０　"), "\xA3\xB2\xA3\xB0\xA1\xA1");
    EXPECT_EQ(AnsiFromUtf8("a😀b"), "a?b");      // not in CP936
    EXPECT_EQ(AnsiFromUtf8("a\xFF" "b"), "a?b"); // not UTF-8
    EXPECT_EQ(Utf8FromAnsi("a\xFF" "b"), "a?b"); // not CP936
}

TEST(Normalise, RewritesYearMarksAndSlashesCharacterAware)
{
    struct Case { const char* utf8; const char* expected; } cases[] = {
        {"2013年05月20日", "2013-05-20 "},
        {"2013年05月20日 13:14:15", "2013-05-20  13:14:15"},
        {"2013/05/20 13:14:15", "2013-05-20 13:14:15"},
        {"2013/05/20 13/14", "2013-05-20 13-14"},  // every slash, once byte 4 is one
        {"05/20/2013 13:14", "05/20/2013 13:14"},  // byte 4 decides
        {"2013-05/20", "2013-05/20"},
        {"1 2013年5月", "1 2013年5月"},             // 年 not at byte 4
        {"2013", "2013"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8FromAnsi(NormaliseTimeText(AnsiFromUtf8(c.utf8))), c.expected) << c.utf8;

    // The bytes C4 EA of 年 also stand across the border of the two-byte characters
    // B0 C4 and EA A1; that pair is no 年 and stays.
    const std::string tricky = "2013\xC4\xEA" "\xB0\xC4" "\xEA\xA1";
    EXPECT_EQ(NormaliseTimeText(tricky), "2013-" "\xB0\xC4" "\xEA\xA1");
}

TEST(MillisText, ExamplesOfTheUpperButton)
{
    struct Case { const char* utf8; const char* millis; } cases[] = {
        {"2013-05-20 13:14:15", "1369026855000"},
        {"2013/05/20 13:14:15", "1369026855000"},
        {"2013-05-20", "1368979200000"},
        {"2013年05月20日", "1368979200000"},
        {"1970-01-01 08:00:00", "0"},
        {"1970-01-01 00:00:00", "-28800000"},
        {"2038-01-19 11:14:07", "2147483647000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MillisTextFromTimeText(NormaliseTimeText(AnsiFromUtf8(c.utf8))), c.millis) << c.utf8;
    EXPECT_EQ(MillisFromTypedText("2013年05月20日"), 1368979200000);
    EXPECT_EQ(MillisFromTypedText("2013/05-20"), 1368979200000);
    EXPECT_EQ(MillisTextFromTypedText(AnsiFromUtf8("2013年05月20日")), "1368979200000");
    EXPECT_THROW(MillisTextFromTimeText("abcdefghij"), ConversionError);
    try {
        MillisFromTypedText("2013/13/01");
        ADD_FAILURE() << "month 13 was read";
    } catch (const ConversionError& e) {
        EXPECT_NE(std::string(e.what()).find("日期时间“2013/13/01”无效"), std::string::npos) << e.what();
    }
}

TEST(MillisText, ReadsUtcPlus8WhateverTheMachineZone)
{
    InZone("America/New_York", [] { EXPECT_EQ(MillisTextFromTimeText("2013-05-20 13:14:15"), "1369026855000"); });
}

TEST(TimeText, ShowsAnyMomentOfYears1To9999)
{
    struct Case { const char* count; const char* text; } cases[] = {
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
    InZone("UTC", [] {
        EXPECT_EQ(TimeTextFromMillisText("-1500"), "1969-12-31 23:59:58");
        EXPECT_EQ(TimeTextFromMillisText("-62135596800000"), "0001-01-01 00:00:00");
        EXPECT_THROW(TimeTextFromMillisText("-62135596800001"), ConversionError);
    });
    InZone("America/New_York", [] { EXPECT_EQ(TimeTextFromMillisText("1369026855000"), "2013-05-20 01:14:15"); });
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

TEST(CurrentTime, TextAndCountAreNow)
{
    const std::regex layout("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}");
    const std::time_t before = std::time(nullptr);
    const std::string text = CurrentTimeText();
    const std::int64_t count = std::stoll(CurrentMillisText());
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(std::regex_match(text, layout)) << text;
    EXPECT_EQ(count % 1000, 0);
    EXPECT_GE(count / 1000, before);
    EXPECT_LE(count / 1000, after);
    // Under UTC+8 the current text read as UTC+8 is the current count.
    const std::int64_t fromText = MillisFromTimeText(text) / 1000;
    EXPECT_GE(fromText, before);
    EXPECT_LE(fromText, after);
}
