// UTF-16 <-> UTF-8, with U+FFFD for what has no character.
#include "text/utf16.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnik {

// The ranges of c choose the length, and every byte after the first carries six bits under 0x80:
// U+5E74 becomes E5 B9 B4. Surrogates are not turned away here, so Utf16Decoder replaces lone ones
// before calling.
char* PutUtf8(char* p, char32_t c)
{
    if (c < 0x80) {
        *p++ = char(c);
    } else if (c < 0x800) {
        *p++ = char(0xC0 | c >> 6);
        *p++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = char(0xE0 | c >> 12);
        *p++ = char(0x80 | (c >> 6 & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    } else {
        *p++ = char(0xF0 | c >> 18);
        *p++ = char(0x80 | (c >> 12 & 0x3F));
        *p++ = char(0x80 | (c >> 6 & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    }
    return p;
}

char* Utf16Decoder::Decode(const unsigned char* p, size_t n, char* out)
{
    const char32_t lone = 0xFFFD;
    for (size_t i = 0; i < n; ++i) {
        // -1 marks "no byte held", as 0 is a valid first byte of a unit.
        if (m_oddByte < 0) {
            m_oddByte = p[i];
            continue;
        }
        const char32_t unit = m_little ? char32_t(m_oddByte) | char32_t(p[i]) << 8 : char32_t(m_oddByte) << 8 | p[i];
        m_oddByte = -1;
        // D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (unit >= 0xDC00 && unit < 0xE000 && m_high) { // the low half of a pair
            out = PutUtf8(out, 0x10000 + ((m_high - 0xD800) << 10) + (unit - 0xDC00));
            m_high = 0;
            continue;
        }
        // The waiting half turned out to be alone. It is written before the current unit to keep
        // the input's order, and cleared, as that unit may itself be a high surrogate that starts
        // a new wait.
        if (m_high) out = PutUtf8(out, lone), m_high = 0;
        if (unit >= 0xD800 && unit < 0xDC00)
            m_high = unit;
        else
            out = PutUtf8(out, unit >= 0xDC00 && unit < 0xE000 ? lone : unit);
    }
    return out;
}

char* Utf16Decoder::Finish(char* out)
{
    // The high surrogate was read before the odd byte, so its U+FFFD goes first; the resets below
    // let the decoder start on another input.
    if (m_high) out = PutUtf8(out, 0xFFFD);
    if (m_oddByte >= 0) out = PutUtf8(out, 0xFFFD);
    m_high = 0;
    m_oddByte = -1;
    return out;
}

std::string Utf8FromUtf16(std::u16string_view units)
{
    // A unit gives at most three bytes, and a pair's four come from two units, so the unchecked
    // writes stay inside; the resize below cuts the unused end.
    std::string out(units.size() * 3 + 4, '\0');
    Utf16Decoder decoder(true);
    char* end = out.data();
    for (const char16_t u : units) {
        // Split low byte first to match Utf16Decoder(true), whatever the machine's own order.
        const unsigned char pair[2] = {static_cast<unsigned char>(u & 0xFF), static_cast<unsigned char>(u >> 8)};
        end = decoder.Decode(pair, 2, end);
    }
    end = decoder.Finish(end);
    out.resize(size_t(end - out.data()));
    return out;
}

size_t Utf16Encoder::Encode(const char* p, size_t n, unsigned char* out, size_t& used) const
{
    unsigned char* o = out;
    auto unit = [&](char32_t u) {
        *o++ = static_cast<unsigned char>(m_little ? u & 0xFF : u >> 8);
        *o++ = static_cast<unsigned char>(m_little ? u >> 8 : u & 0xFF);
    };
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        if (n >= 16) { // sixteen ASCII bytes: each beside a zero byte, in the units' order
            // Fewer than sixteen left: the last sixteen, when they are ASCII, as each
            // of them is then one unit and their units end where the text's do.
            const size_t at = n - i >= 16 ? i : n - 16;
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
            // The mask gathers the bytes' top bits, so 0 means all ASCII; otherwise the code below
            // takes one character and the loop tries again.
            if (_mm_movemask_epi8(v) == 0) {
                const __m128i zero = _mm_setzero_si128();
                // Steps back over units already written, to write them again unchanged. With 20
                // ASCII bytes and i = 16, at is 4, to is o - 24, and o ends 8 bytes further on,
                // for the four new units.
                unsigned char* const to = o - 2 * (i - at);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                                 m_little ? _mm_unpacklo_epi8(v, zero) : _mm_unpacklo_epi8(zero, v));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16),
                                 m_little ? _mm_unpackhi_epi8(v, zero) : _mm_unpackhi_epi8(zero, v));
                o = to + 32;
                i = at + 16;
                continue;
            }
        }
#endif
        const unsigned char b = s[i];
        if (b < 0x80) {
            unit(b);
            ++i;
            continue;
        }
        const size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // Leaves i at the lead byte, so that `used` excludes the cut sequence and the caller can
        // pass it again with the bytes that follow.
        if (i + extra >= n && extra > 0) break; // cut by the end of this piece
        // Keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three more bytes.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) c = c << 6 | (s[i + k] & 0x3F);
        i += extra + 1;
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    used = i;
    return size_t(o - out);
}

} // namespace tarnik
