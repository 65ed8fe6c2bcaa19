// Fuzzes the batch loops' byte searches: from every start in the input, the sixteen-byte form
// finds what the byte loop finds; and the words of digits that the 64-byte classes
// find (of the lengths the first byte picks) are those the byte loop finds; and the
// input's UTF-16 units are made the bytes the unit loop makes of them.
#include "byte_search.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace tarnik::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using Find = const unsigned char* (*)(const unsigned char*, const unsigned char*);
    const struct {
        Find fast, bytewise;
        const char* name;
    } searches[] = {{FindDigit, FindDigitBytewise, "FindDigit"},
                    {FindDigitsEnd, FindDigitsEndBytewise, "FindDigitsEnd"},
                    {FindWordEnd, FindWordEndBytewise, "FindWordEnd"},
                    {FindIdWordEnd, FindIdWordEndBytewise, "FindIdWordEnd"},
                    {[](const unsigned char* p, const unsigned char* end) {
                         const char* nl =
                             FindNewline(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(end));
                         return nl ? reinterpret_cast<const unsigned char*>(nl) : end;
                     },
                     [](const unsigned char* p, const unsigned char* end) {
                         while (p < end && *p != '\n') ++p;
                         return p;
                     },
                     "FindNewline"}};
    for (const auto& s : searches)
        for (size_t from = 0; from <= size; ++from)
            if (s.fast(data + from, data + size) != s.bytewise(data + from, data + size)) {
                std::fprintf(stderr, "%s from %zu of %zu bytes differs from the byte loop\n", s.name, from, size);
                std::abort();
            }
    for (const bool little : {true, false}) { // the input as UTF-16 units, made bytes
        std::vector<unsigned char> fast(size / 2), plain(size / 2);
        NarrowUnits(data, size / 2, little, fast.data());
        NarrowUnitsBytewise(data, size / 2, little, plain.data());
        if (fast != plain) {
            std::fprintf(stderr, "NarrowUnits of %zu units differs from the unit loop\n", size / 2);
            std::abort();
        }
    }
    if (size == 0) return 0;
    const bool afterWord = data[0] & 1;
    const std::uint32_t lengths = data[0] & 2 ? (1u << 10 | 1u << 13) : 1u << (1 + (data[0] >> 2) % 19);
    const unsigned char *p = data + 1, *end = data + size, *start, *stop;
    auto wanted = [&] { return (stop - start < 32 && lengths >> (stop - start) & 1) || stop + 1 >= end; };
    std::vector<std::pair<const unsigned char*, const unsigned char*>> fast, plain;
    DigitWords words(p, end, afterWord, lengths);
    while (words.Next(start, stop))
        if (wanted()) fast.push_back({start, stop});
    DigitWordsBytewise bytewise(p, end, afterWord);
    while (bytewise.Next(start, stop))
        if (wanted()) plain.push_back({start, stop});
    if (fast != plain) {
        std::fprintf(stderr, "DigitWords found %zu words of %zu bytes, the byte loop %zu\n", fast.size(), size - 1,
                     plain.size());
        std::abort();
    }
    return 0;
}
