// Runs of ASCII digits read eight bytes at a time where the processor keeps the first
// byte of a word lowest (a run of 9 to 16, as counts mostly are, in two words; the rest
// of a longer run a byte at a time): whether bytes are all digits, and their value.
// The count reader's common case and scan's counts use them; and what makes digits
// a whole number in a line (IsWholeNumberBetween).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnik {

// An ASCII digit.
constexpr bool IsDigitByte(unsigned char c)
{
    return c - unsigned('0') <= 9;
}
// A byte that makes a number part of a word: a digit, an ASCII letter or "_" (where
// scan and the dialog's paste look for whole numbers).
constexpr bool IsWordByteOf(unsigned char c)
{
    return IsDigitByte(c) || (c | 0x20) - unsigned('a') <= 25 || c == '_';
}
// Whether digits between the byte `before` and the bytes `after` and `afterNext` (0
// past an end) are no part of a decimal number: no "." right before them, no "." and
// digit right after. Scan's words of digits have no word byte around them already.
constexpr bool NoPointAround(unsigned before, unsigned after, unsigned afterNext)
{
    return before != '.' && !(after == '.' && afterNext - unsigned('0') <= 9);
}
// Whether those digits are a whole number: no word byte right before or after them,
// and no point (NoPointAround). Scan and the dialog's paste take counts by it.
constexpr bool IsWholeNumberBetween(unsigned before, unsigned after, unsigned afterNext)
{
    auto word = [](unsigned c) { return c <= 0xFF && IsWordByteOf((unsigned char)c); };
    return !word(before) && !word(after) && NoPointAround(before, after, afterNext);
}

#if defined(__SSE2__)
// All ones in each of the sixteen bytes of v that is an ASCII digit: adding 0x80 - '0'
// takes the digits to the ten lowest signed bytes, so that one comparison finds them.
inline __m128i DigitMask(__m128i v)
{
    return _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(char(0x80 - '0'))), _mm_set1_epi8(char(0x80 + 10)));
}
// The same for the first `letters` letters of the alphabet in either case (26 for
// all, 6 for hex's), folded to lower case and taken to the lowest bytes in the same way.
inline __m128i LetterMask(__m128i v, int letters)
{
    const __m128i folded = _mm_add_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8(char(0x80 - 'a')));
    return _mm_cmplt_epi8(folded, _mm_set1_epi8(char(0x80 + letters)));
}
#endif

// Whether a word's first byte in memory is its lowest: the words of bytes below are
// laid out for it.
inline constexpr bool kLowFirst = std::endian::native == std::endian::little;

namespace detail {
// The value of the eight digits of `word`, the first in its lowest byte: pairs, then
// fours, by products.
inline std::uint32_t EightDigitsValue(std::uint64_t word)
{
    word -= 0x3030303030303030;
    word = word * 10 + (word >> 8); // each pair's value in its first byte
    word = ((word & 0x000000FF000000FF) * (100 + (1000000ULL << 32)) +
            ((word >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))) >>
           32;
    return std::uint32_t(word);
}
// True when each of the eight bytes of `word` is a digit: every high half 3, and no
// low half above 9 (adding 6 would carry it into the high half).
inline bool EightDigits(std::uint64_t word)
{
    return ((word & 0xF0F0F0F0F0F0F0F0) | (((word + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) ==
           0x3333333333333333;
}
} // namespace detail

namespace detail {
// Eight bytes laid out as a model says, "0000-00-" for a date's first eight: '0' for
// a digit, any other byte for itself. A word of them is tested and read at once:
// XOR with the model leaves a digit's value in its byte and 0 in a matching byte,
// and adding 0x76 or 0x7F then reaches the top bit of exactly the bytes that are not
// so (the XOR's own top bit catches bytes from 0x80 up).
struct WordModel {
    std::uint64_t bytes = 0, limits = 0;
};
constexpr WordModel ModelOf(const char (&model)[9])
{
    WordModel m;
    for (int k = 7; k >= 0; --k) {
        const bool digit = model[k] == '0';
        m.bytes = m.bytes << 8 | (digit ? 0x30 : (unsigned char)model[k]);
        m.limits = m.limits << 8 | (digit ? 0x76 : 0x7F);
    }
    return m;
}
// True when the eight bytes at p fit the model; `values` then holds each digit's
// value in its byte, the first lowest (where kLowFirst holds), and 0 in the others.
inline bool FitsModel(const char* p, WordModel model, std::uint64_t& values)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    values = word ^ model.bytes;
    return (((values + model.limits) | values) & 0x8080808080808080) == 0;
}
// The two-digit number of the digits in bytes k and k + 1 of a word of values.
inline unsigned PairAt(std::uint64_t values, int k)
{
    return unsigned(values >> (8 * k) & 0xFF) * 10 + unsigned(values >> (8 * k + 8) & 0xFF);
}

// The n digits at p, 8 < n <= 16, as two words of eight: the first n - 8 digits with
// "0"s before them, and the last eight. Two loads, where the digits after the first
// eight took a step each.
inline void TwoWords(const unsigned char* p, size_t n, std::uint64_t& head, std::uint64_t& tail)
{
    std::memcpy(&head, p, 8);
    std::memcpy(&tail, p + n - 8, 8);
    const unsigned past = unsigned(16 - n) * 8; // the bits of head's word after its digits, [0, 56]
    head = head << past | (0x3030303030303030 & ((std::uint64_t(1) << past) - 1));
}
} // namespace detail

// The value of the n digits at p (n <= 19), which the caller knows are digits.
inline std::uint64_t DigitsValue(const unsigned char* p, size_t n)
{
    std::uint64_t value = 0;
    if constexpr (kLowFirst) {
        if (n > 8 && n <= 16) {
            std::uint64_t head, tail;
            detail::TwoWords(p, n, head, tail);
            return std::uint64_t(detail::EightDigitsValue(head)) * 100000000 + detail::EightDigitsValue(tail);
        }
        for (; n >= 8; n -= 8, p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            value = value * 100000000 + detail::EightDigitsValue(word);
        }
    }
    for (; n > 0; --n) value = value * 10 + unsigned(*p++ - '0');
    return value;
}

// True when the n bytes at p (n <= 19) are all digits; their value is then in `value`.
[[gnu::always_inline]] inline bool ReadDigits(const char* p, size_t n, std::uint64_t& value)
{
    std::uint64_t v = 0;
    if constexpr (kLowFirst) {
        if (n > 8 && n <= 16) {
            std::uint64_t head, tail;
            detail::TwoWords(reinterpret_cast<const unsigned char*>(p), n, head, tail);
            if (!detail::EightDigits(head) || !detail::EightDigits(tail)) return false;
            value = std::uint64_t(detail::EightDigitsValue(head)) * 100000000 + detail::EightDigitsValue(tail);
            return true;
        }
        for (; n >= 8; n -= 8, p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (!detail::EightDigits(word)) return false;
            v = v * 100000000 + detail::EightDigitsValue(word);
        }
    }
    for (; n > 0; --n) {
        const unsigned digit = unsigned((unsigned char)*p++) - '0';
        if (digit > 9) return false;
        v = v * 10 + digit;
    }
    value = v;
    return true;
}

} // namespace tarnik
