/*
 * Checks how text becomes a count, from whole texts down to bare runs of digits. Tables pair texts
 * with the value ReadMillisCount must give, or with the error code and words of its refusal, which
 * ExpectRefused compares. Seconds with a fraction go through ReadDecimalCount and then
 * FlooredMillisOfSeconds. ReadDigits and DigitsValue are held to std::from_chars on runs of each
 * length up to 19.
 */
#include "conversion_error.h"
#include "refusals.h"
#include "count_reader.h"
#include "digits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

using namespace tarnik;

TEST(CountReader, ReadsIntegersWithBlanksAndFullWidthDigits)
{
    struct Case {
        const char* text;
        std::int64_t value;
    } cases[] = {
        {"1369026855000", 1369026855000},
        {" 1369026855000", 1369026855000},
        {"1369026855000 ", 1369026855000},
        {"\t1369026855000\r\n", 1369026855000},
        {"　1369026855000　", 1369026855000},
        {"１３６９０２６８５５０００", 1369026855000},
        {"-1000", -1000},
        {"－1000", -1000},
        {"+1000", 1000},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) {
        // A refusal is caught here so that it fails with its text and reason and the loop goes on;
        // uncaught, it would end the test.
        try {
            EXPECT_EQ(ReadMillisCount(c.text), c.value) << c.text;
        } catch (const ConversionError& e) {
            ADD_FAILURE() << c.text << " refused: " << e.what();
        }
    }
}

TEST(CountReader, RefusesWhatIsNotAnIntegerCount)
{
    // Positions count characters from 1, so "12abc" stops at 3. The advice to drop a separator
    // needs a first group of at most three digits, groups of exactly three after it and one mark
    // throughout; "1,00" and "1234,567" get the plain position instead. A value one past either
    // end of int64 is out of range, not malformed.
    const Refusal cases[] = {
        {"abc", ErrorCode::NotACount, "“abc”不是整数毫秒数：第 1 个字符起无法读取"},
        {"12abc", ErrorCode::NotACount, "第 3 个字符起"},
        {"1.5e12", ErrorCode::NotACount, "第 2 个字符起"},
        {"0x10", ErrorCode::NotACount, "第 2 个字符起"},
        // Digits in groups of three, as other programs print counts: how to write one.
        {"1 000", ErrorCode::NotACount, "“1 000”不是整数毫秒数：数字之间有分隔符“ ”：请去掉分隔符，写成 1000"},
        {"-1,369,026,855,000", ErrorCode::NotACount, "分隔符“,”：请去掉分隔符，写成 -1369026855000"},
        {" 1_369_026\n", ErrorCode::NotACount, "分隔符“_”：请去掉分隔符，写成 1369026"},
        {"1\u202F369\u202F026", ErrorCode::NotACount, "分隔符“<U+202F>”"},
        {"1'369'026", ErrorCode::NotACount, "分隔符“'”"},
        {"1.369.026", ErrorCode::NotACount, "分隔符“.”"},
        {"1.369", ErrorCode::NotACount, "第 2 个字符起"}, // one point is a decimal point
        {"1,00", ErrorCode::NotACount, "第 2 个字符起"},
        {"1234,567", ErrorCode::NotACount, "第 5 个字符起"},
        {"1,369 026", ErrorCode::NotACount, "第 2 个字符起"}, // two marks
        {",369", ErrorCode::NotACount, "第 1 个字符起"},
        {"-", ErrorCode::NotACount, "“-”不是整数毫秒数：在第 1 个字符后缺少数字"},
        {"- ", ErrorCode::NotACount, "缺少数字"},
        {"--5", ErrorCode::NotACount, "第 2 个字符起"},
        {"", ErrorCode::EmptyCount, "毫秒数为空"},
        {" \t ", ErrorCode::EmptyCount, "毫秒数为空"},
        {"9223372036854775808", ErrorCode::CountOutOfRange, "超出可显示的范围（公元 1 年至 9999 年）"},
        {"-9223372036854775809", ErrorCode::CountOutOfRange, "超出可显示的范围"},
        {"99999999999999999999999", ErrorCode::CountOutOfRange, "超出可显示的范围"},
    };
    ExpectRefused([](const char* t) { return ReadMillisCount(t); }, cases);
}

// Seconds with a fraction, as Python's time.time() prints them, in milliseconds:
// floored, as every count is, also before 1970 and past the third digit.
TEST(CountReader, SecondsWithAFractionAreFlooredToTheMillisecond)
{
    // Flooring goes toward minus infinity: -1.0005 s is -1000.5 ms and gives -1001, where cutting
    // off the digits would give -1000.
    const struct {
        const char* text;
        std::int64_t millis;
    } cases[] = {
        {"1369026855.123", 1369026855123},
        {"1369026855.1239", 1369026855123},
        {"1369026855.5", 1369026855500},
        {"-1.5", -1500},
        {"-1.0005", -1001},
        {"-0.0000000000000000001", -1},
        {"0.999999", 999},
    };
    for (const auto& c : cases) EXPECT_EQ(FlooredMillisOfSeconds(ReadDecimalCount(c.text)), c.millis) << c.text;
}

TEST(CountReader, ReadsDigitsEightAtATime)
{
    // Every length up to 19, and every byte that is no digit at every place: the word
    // at a time form refuses it wherever it stands, and reads the rest's value.
    const std::string digits = "9876543210123456789";
    for (size_t n = 0; n <= digits.size(); ++n) {
        std::uint64_t expected = 0;
        // With n = 0 from_chars finds no digits and leaves expected at 0. All 19 digits together
        // exceed int64 but fit uint64.
        std::from_chars(digits.data(), digits.data() + n, expected);
        // Starts at 1 so that an empty run which left it alone would show: for n = 0 the reader
        // must succeed and store 0.
        std::uint64_t value = 1;
        ASSERT_TRUE(ReadDigits(digits.data(), n, value)) << n;
        EXPECT_EQ(value, expected) << n << " digits";
        EXPECT_EQ(DigitsValue(reinterpret_cast<const unsigned char*>(digits.data()), n), expected) << n << " digits";
        for (size_t k = 0; k < n; ++k)
            for (int b = 0; b < 256; ++b) {
                if (b >= '0' && b <= '9') continue;
                std::string text = digits.substr(0, n);
                text[k] = char(b);
                ASSERT_FALSE(ReadDigits(text.data(), n, value)) << "byte " << b << " at " << k << " of " << n;
            }
    }
}
