// Holds the GB18030 tables that the Windows build carries to glibc's iconv, which
// the Linux build converts with: the same bytes for every character, the same
// characters (or "?") for any bytes.
#include "text/ansi.h"
#include "text/gb18030.h"
#include "text/chars.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace tarnik;

TEST(Gb18030Tables, EncodeEveryCharacterAsIconvDoes)
{
    for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x10000 ? 1 : 97)) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string utf8;
        detail::AppendUtf8(utf8, c);
        const std::string bytes = detail::Gb18030FromUtf8(utf8);
        ASSERT_EQ(bytes, AnsiFromUtf8(utf8)) << "U+" << std::hex << unsigned(c);
        ASSERT_EQ(detail::Utf8FromGb18030Table(bytes), Utf8FromAnsi(bytes)) << "U+" << std::hex << unsigned(c);
    }
    EXPECT_EQ(detail::Gb18030FromUtf8("a\xFF"
                                      "b"),
              AnsiFromUtf8("a\xFF"
                           "b")); // not UTF-8: "?"
}

TEST(Gb18030Tables, DecodeAnyBytesAsIconvDoes)
{
    // Bytes near the code's edges: lead bytes, digits, trail bytes, and the rest.
    const unsigned char pool[] = {0x20, 0x30, 0x35, 0x39, 0x3A, 0x40, 0x7E, 0x7F, 0x80, 0x81, 0x82, 0x84,
                                  0x8F, 0x90, 0x95, 0xA1, 0xA4, 0xC4, 0xE3, 0xEA, 0xFE, 0xFF, 'a',  '0'};
    std::mt19937 rng(936);
    std::uniform_int_distribution<size_t> pick(0, sizeof pool - 1), length(1, 12);
    for (int k = 0; k < 200000; ++k) {
        std::string s(length(rng), '\0');
        for (char& b : s) b = char(pool[pick(rng)]);
        bool clean = true;
        const std::string lenient = detail::Utf8FromGb18030Table(s, &clean);
        ASSERT_EQ(lenient, Utf8FromAnsi(s)) << testing::PrintToString(s);
        ASSERT_EQ(clean, Utf8FromGb18030(s).has_value()) << testing::PrintToString(s);
    }
}
