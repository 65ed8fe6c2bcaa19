// Fuzzes scan's byte searches: from every start in the input, the sixteen-byte form
// finds what the byte loop finds.
#include "byte_search.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tarnik::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using Find = const unsigned char* (*)(const unsigned char*, const unsigned char*);
    const struct {
        Find fast, bytewise;
        const char* name;
    } searches[] = {{FindDigit, FindDigitBytewise, "FindDigit"},
                    {FindDigitsEnd, FindDigitsEndBytewise, "FindDigitsEnd"},
                    {FindWordEnd, FindWordEndBytewise, "FindWordEnd"}};
    for (const auto& s : searches)
        for (size_t from = 0; from <= size; ++from)
            if (s.fast(data + from, data + size) != s.bytewise(data + from, data + size)) {
                std::fprintf(stderr, "%s from %zu of %zu bytes differs from the byte loop\n", s.name, from, size);
                std::abort();
            }
    return 0;
}
