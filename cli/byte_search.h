// The byte searches of scan's loop over UTF-8 input: the next digit, the end of a run
// of digits, and the end of a word (digits, ASCII letters and "_"). With SSE2, which every x86-64 processor has,
// sixteen bytes are classed at once; other processors take the byte-at-a-time form,
// which is always built, so that the tests and a fuzz target hold the two to each
// other.
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#define TARNIK_BYTE_SEARCH_SSE2 1
#endif

namespace tarnik::cli {

constexpr bool IsDigitByte(unsigned char c)
{
    return c - unsigned('0') <= 9;
}
constexpr bool IsWordByteOf(unsigned char c)
{
    return IsDigitByte(c) || (c | 0x20) - unsigned('a') <= 25 || c == '_';
}

// The first digit of [p, end), or end.
inline const unsigned char* FindDigitBytewise(const unsigned char* p, const unsigned char* end)
{
    while (p < end && !IsDigitByte(*p)) ++p;
    return p;
}
// The first byte of [p, end) that is no digit, or end.
inline const unsigned char* FindDigitsEndBytewise(const unsigned char* p, const unsigned char* end)
{
    while (p < end && IsDigitByte(*p)) ++p;
    return p;
}
// The first byte of [p, end) that is no word byte, or end.
inline const unsigned char* FindWordEndBytewise(const unsigned char* p, const unsigned char* end)
{
    while (p < end && IsWordByteOf(*p)) ++p;
    return p;
}

#if TARNIK_BYTE_SEARCH_SSE2
namespace detail {
// A bit per byte of the sixteen at p: set for a digit.
inline unsigned DigitBits(__m128i v)
{
    const __m128i digit =
        _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
    return unsigned(_mm_movemask_epi8(digit));
}
// Set for a word byte. Bytes from 0x80 up are negative here, below every bound.
inline unsigned WordBits(__m128i v)
{
    const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
    const __m128i letter =
        _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)));
    const __m128i underscore = _mm_cmpeq_epi8(v, _mm_set1_epi8('_'));
    return DigitBits(v) | unsigned(_mm_movemask_epi8(_mm_or_si128(letter, underscore)));
}
} // namespace detail

inline const unsigned char* FindDigit(const unsigned char* p, const unsigned char* end)
{
    for (; end - p >= 16; p += 16)
        if (const unsigned bits = detail::DigitBits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))))
            return p + __builtin_ctz(bits);
    return FindDigitBytewise(p, end);
}
inline const unsigned char* FindDigitsEnd(const unsigned char* p, const unsigned char* end)
{
    for (; end - p >= 16; p += 16)
        if (const unsigned bits = ~detail::DigitBits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))) & 0xFFFF)
            return p + __builtin_ctz(bits);
    return FindDigitsEndBytewise(p, end);
}
inline const unsigned char* FindWordEnd(const unsigned char* p, const unsigned char* end)
{
    for (; end - p >= 16; p += 16)
        if (const unsigned bits = ~detail::WordBits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))) & 0xFFFF)
            return p + __builtin_ctz(bits);
    return FindWordEndBytewise(p, end);
}
#else
inline const unsigned char* FindDigit(const unsigned char* p, const unsigned char* end)
{
    return FindDigitBytewise(p, end);
}
inline const unsigned char* FindDigitsEnd(const unsigned char* p, const unsigned char* end)
{
    return FindDigitsEndBytewise(p, end);
}
inline const unsigned char* FindWordEnd(const unsigned char* p, const unsigned char* end)
{
    return FindWordEndBytewise(p, end);
}
#endif

} // namespace tarnik::cli
