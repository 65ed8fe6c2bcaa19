// UTF-16 to UTF-8 and back, streaming and portable: for UTF-16 input (what
// Notepad's "Unicode" and PowerShell 5's ">" write) to the line commands, scan's
// annotations of a UTF-16 input, and the Windows build's wide strings. A surrogate
// without its other half, and a last byte with no partner, become U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnik {

// Writes the code point c (any value below 0x110000, surrogates too) as UTF-8 at p;
// returns the end: at most 4 bytes.
char* PutUtf8(char* p, char32_t c);

class Utf16Decoder {
public:
    explicit Utf16Decoder(bool littleEndian) : m_little(littleEndian) {}

    // The UTF-8 of n more bytes of UTF-16, halves of a unit or of a pair carried to
    // the next call. Writes at most 3 bytes for every 2 read, plus 4.
    char* Decode(const unsigned char* p, size_t n, char* out);
    // What is left at the end of the input: at most 4 bytes.
    char* Finish(char* out);

private:
    bool m_little;
    int m_oddByte = -1;  // the first byte of a unit cut by the input's pieces
    char32_t m_high = 0; // a high surrogate waiting for its low half
};

// The UTF-8 of UTF-16 units, U+FFFD for a surrogate without its other half.
// Utf8FromUtf16(u"时间") == "时间".
std::string Utf8FromUtf16(std::u16string_view units);

class Utf16Encoder {
public:
    explicit Utf16Encoder(bool littleEndian) : m_little(littleEndian) {}

    // UTF-16 of the UTF-8 at [p, p + n) into out, which holds 2 * n bytes; returns
    // how many bytes of out were written, and in `used` how many of the input were
    // taken: a sequence that the end of the input cuts is left for the next call. A
    // byte that starts no sequence is written as the unit of its Latin-1 value.
    size_t Encode(const char* p, size_t n, unsigned char* out, size_t& used) const;

private:
    bool m_little;
};

} // namespace tarnik
