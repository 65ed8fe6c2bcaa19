// The byte searches of the batch loops: the end of a line (FindNewline), and of scan's
// loops over UTF-8 input: the next digit, the end of a run of digits, the end of a word
// (digits, ASCII letters and "_") and of an ID's word (and "-"), and the words that
// are digits alone (DigitWords); and UTF-16 units made bytes for them (NarrowUnits).
// With SSE2, which every x86-64 processor has, sixteen bytes are classed at once;
// other processors take the byte-at-a-time form, which is always built, so that the
// tests and a fuzz target hold the two to each other.
#pragma once

#include "digits.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define TARNIK_BYTE_SEARCH_SSE2 1
#endif

namespace tarnik::cli {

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
// The first byte of [p, end) that is neither a word byte nor "-" (the bytes of an ID's
// word, as UUIDs have hyphens), or end.
inline const unsigned char* FindIdWordEndBytewise(const unsigned char* p, const unsigned char* end)
{
    while (p < end && (IsWordByteOf(*p) || *p == '-')) ++p;
    return p;
}

// The first "\n" of [p, end), or nullptr: batch lines are mostly short, so the first
// 32 bytes are looked at inline, and memchr takes the rest.
inline const char* FindNewline(const char* p, const char* end)
{
#if TARNIK_BYTE_SEARCH_SSE2
    for (int k = 0; k < 2 && end - p >= 16; ++k, p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const unsigned bits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')))))
            return p + __builtin_ctz(bits);
    }
#endif
    return static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
}

// The n UTF-16 units at p, of either byte order, as n bytes at out: a unit below 256
// as its value, any other as 0xFF, which is in no class of the searches here (and is
// no ASCII character), so that scan looks at UTF-16 with its byte loops, a unit a byte.
inline void NarrowUnitsBytewise(const unsigned char* p, size_t n, bool little, unsigned char* out)
{
    for (size_t k = 0; k < n; ++k, p += 2) {
        const unsigned char high = little ? p[1] : p[0], low = little ? p[0] : p[1];
        out[k] = high ? 0xFF : low;
    }
}
inline void NarrowUnits(const unsigned char* p, size_t n, bool little, unsigned char* out)
{
#if TARNIK_BYTE_SEARCH_SSE2
    // Sixteen units at a time: each 16-bit lane made the value of its byte, then packed.
    auto narrow = [little](const unsigned char* at) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        if (!little) v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
        const __m128i below256 = _mm_cmpeq_epi16(_mm_srli_epi16(v, 8), _mm_setzero_si128());
        return _mm_or_si128(_mm_and_si128(v, below256), _mm_andnot_si128(below256, _mm_set1_epi16(0xFF)));
    };
    for (; n >= 16; n -= 16, p += 32, out += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(narrow(p), narrow(p + 16)));
#endif
    NarrowUnitsBytewise(p, n, little, out);
}

#if TARNIK_BYTE_SEARCH_SSE2
namespace detail {
// A bit per byte of the sixteen in v: set for a digit (core/digits.h's masks).
inline unsigned DigitBits(__m128i v)
{
    return unsigned(_mm_movemask_epi8(DigitMask(v)));
}
// All ones for a word byte, and for a byte of an ID's word (a word byte or "-").
inline __m128i WordMask(__m128i v)
{
    return _mm_or_si128(_mm_or_si128(DigitMask(v), LetterMask(v, 26)), _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
}
inline __m128i IdMask(__m128i v)
{
    return _mm_or_si128(WordMask(v), _mm_cmpeq_epi8(v, _mm_set1_epi8('-')));
}
// A bit per byte of the sixteen in v: set for a word byte.
inline unsigned WordBits(__m128i v)
{
    return unsigned(_mm_movemask_epi8(WordMask(v)));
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
inline const unsigned char* FindIdWordEnd(const unsigned char* p, const unsigned char* end)
{
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const unsigned bits = ~unsigned(_mm_movemask_epi8(detail::IdMask(v))) & 0xFFFF)
            return p + __builtin_ctz(bits);
    }
    return FindIdWordEndBytewise(p, end);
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
inline const unsigned char* FindIdWordEnd(const unsigned char* p, const unsigned char* end)
{
    return FindIdWordEndBytewise(p, end);
}
#endif

namespace detail {
// Which bytes are word bytes, and which the bytes of an ID's word, by a load.
struct ByteTables {
    bool word[256], id[256];
    constexpr ByteTables() : word(), id()
    {
        for (int c = 0; c < 256; ++c) {
            word[c] = IsWordByteOf((unsigned char)c);
            id[c] = word[c] || c == '-';
        }
    }
};
inline constexpr ByteTables kByteTables{};

// The two classes of bytes whose runs Runs finds: digits, in words that are digits
// alone (a word byte next to the run joins it to a longer word); and the bytes of an
// ID's word, of which every run is a word.
struct DigitRuns {
    static constexpr int kShortest = 1; // the shortest run looked for, whatever the lengths
    static bool In(unsigned char c) { return IsDigitByte(c); }
    static bool Joins(unsigned char c) { return kByteTables.word[c]; }
    static const unsigned char* RunEnd(const unsigned char* p, const unsigned char* end)
    {
        return FindDigitsEnd(p, end);
    }
#if TARNIK_BYTE_SEARCH_SSE2
    static unsigned Bits16(__m128i v)
    {
        return DigitBits(v);
    }
#endif
};
struct IdRuns {
    static constexpr int kShortest = 24; // an ObjectId's: the IDs are long words, most words short
    static bool In(unsigned char c) { return kByteTables.id[c]; }
    static bool Joins(unsigned char c) { return kByteTables.id[c]; }
    static const unsigned char* RunEnd(const unsigned char* p, const unsigned char* end)
    {
        return FindIdWordEnd(p, end);
    }
#if TARNIK_BYTE_SEARCH_SSE2
    static unsigned Bits16(__m128i v)
    {
        return unsigned(_mm_movemask_epi8(IdMask(v)));
    }
#endif
};
} // namespace detail

// The runs of [begin, end) of one class of bytes (detail::DigitRuns or IdRuns) that
// are words, in turn: no byte that joins a word on either side (before begin:
// `afterWord` says). Runs of a length not in `lengths` (bit L for L bytes, from the
// class's kShortest up) may be left out, but not those that end at end or the byte
// before it. The bytes are
// classed 64 at a time, a bit per byte, and their runs of those lengths found at once
// by the bits' arithmetic, so that a stretch with no such run costs a few vector
// steps; only the runs so found have their neighbours looked at.
template <class Class> class Runs {
public:
    Runs(const unsigned char* begin, const unsigned char* end, bool afterWord, std::uint64_t lengths)
        : m_begin(begin), m_end(end), m_afterWord(afterWord)
    {
        if (lengths) {
            m_shortest = __builtin_ctzll(lengths);
            m_longest = 63 - __builtin_clzll(lengths);
            m_otherLengths = lengths & ~(std::uint64_t(1) << m_shortest | std::uint64_t(1) << m_longest);
        }
        Load(begin);
    }
    // The next such run, [start, stop); stop is end when the run reaches it. False
    // when there is none. Inline: scan's loop calls it for every word it looks at.
    [[gnu::always_inline]] bool Next(const unsigned char*& start, const unsigned char*& stop)
    {
        for (;;) {
            while (m_stops) {
                const int e = __builtin_ctzll(m_stops);
                m_stops &= m_stops - 1;
                // The bits of the class before bit e (1 to 63) moved to the top: their
                // run's length is the count of leading ones.
                start = m_base + e - __builtin_clzll(~(m_bits << (64 - e)));
                stop = m_base + e;
                if (!AfterWord(start) && (stop == m_end || !Class::Joins(*stop))) return true;
            }
            if (m_runsOn) { // the last run reaches the 64th byte
                m_runsOn = false;
                if (~m_bits) { // it starts in these bytes: look at it from its start
                    Load(m_base + 64 - __builtin_clzll(~m_bits));
                    continue;
                }
                const unsigned char* const first = m_base; // 64 bytes and more
                Load(Class::RunEnd(m_base + 64, m_end));
                if (!AfterWord(first) && (m_base == m_end || !Class::Joins(*m_base)) && m_base + 1 >= m_end) {
                    start = first;
                    stop = m_base;
                    return true;
                }
                continue;
            }
            if (m_end - m_base <= 64) return false;
            Load(m_base + 64);
        }
    }

    // The bits of the class among the n <= 64 bytes at p, byte k at bit k, byte by
    // byte.
    static std::uint64_t BitsBytewise(const unsigned char* p, size_t n)
    {
        std::uint64_t bits = 0;
        for (size_t k = 0; k < n; ++k) bits |= std::uint64_t(Class::In(p[k])) << k;
        return bits;
    }
    // The same for the 64 bytes at p, sixteen at a time where the processor can.
    [[gnu::always_inline]] static std::uint64_t Bits64(const unsigned char* p)
    {
#if TARNIK_BYTE_SEARCH_SSE2
        std::uint64_t bits = 0;
        for (int k = 0; k < 4; ++k)
            bits |= std::uint64_t(Class::Bits16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k))))
                    << (16 * k);
        return bits;
#else
        return BitsBytewise(p, 64);
#endif
    }

private:
    // The bits s of `bits` from which kLength bits are all set: of runs of 1, 2, 4, ...
    // bits, found by doubling, those of the length's binary digits end to end.
    template <int kLength> [[gnu::always_inline]] static std::uint64_t AtLeast(std::uint64_t bits)
    {
        static_assert(kLength >= 1 && kLength < 64);
        std::uint64_t of[6] = {bits}; // of[k]: the bits from which 2^k bits are set
        for (int k = 1; k < 6; ++k) of[k] = of[k - 1] & of[k - 1] >> (1 << (k - 1));
        std::uint64_t from = ~std::uint64_t(0);
        for (int k = 5, at = 0; k >= 0; --k)
            if (kLength >> k & 1) {
                from &= of[k] >> at;
                at += 1 << k;
            }
        return from;
    }
    // Whether the byte before p joins a word.
    bool AfterWord(const unsigned char* p) const
    {
        return p == m_begin ? m_afterWord : Class::Joins(p[-1]);
    }
    // Classes the bytes from `at`, which comes after no byte of the class (or is begin).
    [[gnu::always_inline]] void Load(const unsigned char* at)
    {
        m_base = at;
        const size_t n = size_t(m_end - at) < 64 ? size_t(m_end - at) : 64;
        m_bits = n == 64 ? Bits64(at) : BitsBytewise(at, n);
        // The first bit of each run, and the bit after it; a run that reaches the 64th
        // bit has no bit after it here. Bits from n up are clear, so a run that reaches
        // the end stops at n.
        const std::uint64_t firsts = m_bits & ~(m_bits << 1), stops = ~m_bits & m_bits << 1;
        m_runsOn = m_bits >> 63;
        // A run of L bytes from bit s stops at bit s + L; the bits that are so for no
        // wanted L are left out (another run stopping there may be kept).
        std::uint64_t wanted = size_t(m_end - at) <= 64 ? ~std::uint64_t(0) << (n > 0 ? n - 1 : 0) : 0;
        const std::uint64_t from = firsts & AtLeast<Class::kShortest>(m_bits);
        wanted |= from << m_shortest | from << m_longest;
        for (std::uint64_t l = m_otherLengths; l; l &= l - 1) wanted |= from << __builtin_ctzll(l);
        m_stops = stops & wanted;
    }

    const unsigned char* const m_begin;
    const unsigned char* const m_end;
    const bool m_afterWord;
    // The lengths of the runs to find: the shortest and the longest, and any others
    // as their bits. With none, runs of 63 bytes are looked for.
    int m_shortest = 64 - 1, m_longest = 64 - 1;
    std::uint64_t m_otherLengths = 0;
    const unsigned char* m_base = nullptr; // the first of the bytes classed
    std::uint64_t m_bits = 0;
    std::uint64_t m_stops = 0; // the bits after the runs not yet handed out
    bool m_runsOn = false;     // and the last run reaches the 64th bit
};
// The words of [begin, end) that are digits alone (a count is only such a word), and
// the words of ID bytes (an ID is only such a word).
using DigitWords = Runs<detail::DigitRuns>;
using IdWords = Runs<detail::IdRuns>;

// Runs byte by byte: the plain form the tests and the fuzz target hold it to, every
// run of the class that is a word.
template <class Class> class RunsBytewise {
public:
    RunsBytewise(const unsigned char* begin, const unsigned char* end, bool afterWord)
        : m_at(afterWord ? WordEnd(begin, end) : begin), m_end(end)
    {
    }
    bool Next(const unsigned char*& start, const unsigned char*& stop)
    {
        while (m_at < m_end) {
            if (!Class::Joins(*m_at)) {
                ++m_at;
                continue;
            }
            const unsigned char* const word = m_at;
            m_at = WordEnd(word, m_end);
            if (std::all_of(word, m_at, Class::In)) {
                start = word;
                stop = m_at;
                return true;
            }
        }
        return false;
    }

private:
    static const unsigned char* WordEnd(const unsigned char* p, const unsigned char* end)
    {
        while (p < end && Class::Joins(*p)) ++p;
        return p;
    }

    const unsigned char* m_at; // the words from here on are still to be looked at
    const unsigned char* const m_end;
};
using DigitWordsBytewise = RunsBytewise<detail::DigitRuns>;
using IdWordsBytewise = RunsBytewise<detail::IdRuns>;

} // namespace tarnik::cli
