// The UTF-16 encoder against units worked out from the characters themselves.
#include "text/utf16.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace tarnik;

TEST(Utf16Encoder, WritesEachCharactersUnitsInEitherOrder)
{
    // Texts of every length to 70 from ASCII, two- three- and four-byte characters,
    // some mostly ASCII (the sixteen-byte path and its last sixteen), some not; and
    // the same with the last character cut short, which is left for the next call.
    std::mt19937 random(16);
    const char32_t mostly[] = {'2', '0', '-', ' ', ':', '[', 'a'};
    const char32_t others[] = {0xE9, 0x4E2D, 0xFFFD, 0x1F600};
    for (int round = 0; round < 4000; ++round) {
        const size_t length = random() % 71;
        const unsigned otherEvery = 1 + random() % 40;
        std::string utf8;
        std::vector<char32_t> units;
        size_t lastStart = 0, unitsBefore = 0; // where the last character starts
        for (size_t k = 0; k < length; ++k) {
            lastStart = utf8.size();
            unitsBefore = units.size();
            const char32_t c = random() % otherEvery == 0 ? others[random() % 4] : mostly[random() % 7];
            char buf[4];
            utf8.append(buf, size_t(PutUtf8(buf, c) - buf));
            if (c >= 0x10000) {
                units.push_back(0xD800 + ((c - 0x10000) >> 10));
                units.push_back(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                units.push_back(c);
            }
        }
        const bool cut = random() % 4 == 0 && utf8.size() > lastStart + 1; // a character of two bytes or more
        if (cut) { // less its last byte: it and its units are left out
            utf8.pop_back();
            units.resize(unitsBefore);
        }
        for (const bool little : {true, false}) {
            std::string want;
            for (const char32_t u : units) {
                const char high = char(u >> 8), low = char(u & 0xFF);
                want += little ? std::string{low, high} : std::string{high, low};
            }
            std::vector<unsigned char> out(2 * utf8.size() + 1);
            size_t used = 0;
            const size_t n = Utf16Encoder(little).Encode(utf8.data(), utf8.size(), out.data(), used);
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(out.data()), n), want)
                << ::testing::PrintToString(utf8) << (little ? " LE" : " BE");
            ASSERT_EQ(used, cut ? lastStart : utf8.size()) << ::testing::PrintToString(utf8);
        }
    }
}
