// Fuzzes the batch loops' byte searches: from every start in the input, the sixteen-byte form
// finds what the byte loop finds; the words of digits and of ID bytes that the
// 64-byte classes find (of the lengths the first byte picks) are those the byte loop
// finds; and the input's UTF-16 units are made the bytes the unit loop makes of them.
#include "byte_search.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace tarnik::cli;

// Aborts unless Fast finds in [p, end) the words of a wanted length (and those at the
// end) that Plain, its byte loop, finds.
template <class Fast, class Plain> void SameWords(const char* name, const unsigned char* p, const unsigned char* end,
                                                  bool afterWord, std::uint64_t lengths)
{
    const unsigned char *start, *stop;
    auto wanted = [&] { return (stop - start < 64 && lengths >> (stop - start) & 1) || stop + 1 >= end; };
    std::vector<std::pair<const unsigned char*, const unsigned char*>> fast, plain;
    Fast words(p, end, afterWord, lengths);
    while (words.Next(start, stop))
        if (wanted()) fast.push_back({start, stop});
    Plain bytewise(p, end, afterWord);
    while (bytewise.Next(start, stop))
        if (wanted()) plain.push_back({start, stop});
    if (fast != plain) {
        std::fprintf(stderr, "%s found %zu words of %zu bytes, the byte loop %zu\n", name, fast.size(), size_t(end - p),
                     plain.size());
        std::abort();
    }
}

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
    // The words of digits and of ID bytes, of the lengths the first byte picks.
    const bool afterWord = data[0] & 1;
    const std::uint64_t countLengths = data[0] & 2 ? (1u << 10 | 1u << 13) : 1u << (1 + (data[0] >> 2) % 19);
    const std::uint64_t idLengths = data[0] & 2 ? (std::uint64_t(1) << 24 | 1u << 26 | std::uint64_t(1) << 36)
                                                : std::uint64_t(1) << (24 + (data[0] >> 2) % 39);
    SameWords<DigitWords, DigitWordsBytewise>("DigitWords", data + 1, data + size, afterWord, countLengths);
    SameWords<IdWords, IdWordsBytewise>("IdWords", data + 1, data + size, afterWord, idLengths);
    return 0;
}
