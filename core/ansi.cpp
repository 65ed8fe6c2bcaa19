// CP936 (in its GB18030 extension) <-> UTF-8 through iconv, one conversion
// descriptor per direction and thread.
#include "ansi.h"

#include "text_chars.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <stdexcept>

namespace tarnik {

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of in; an unconvertible character, or a broken sequence, becomes
    // "?" and reading goes on after it (skipLength tells how many bytes it spans).
    template <class SkipLength>
    std::string Convert(std::string_view in, SkipLength skipLength)
    {
        std::string out;
        out.resize(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        size_t done = 0;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        while (srcLeft > 0) {
            char* dst = out.data() + done;
            size_t dstLeft = out.size() - done;
            const size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            done = out.size() - dstLeft;
            if (rc != size_t(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
            } else { // EILSEQ or EINVAL: a character that does not convert
                if (out.size() - done < 1) out.resize(out.size() * 2);
                out[done++] = '?';
                const size_t skip = std::min(srcLeft, skipLength(std::string_view(src, srcLeft)));
                src += skip;
                srcLeft -= skip;
            }
        }
        out.resize(done);
        return out;
    }

private:
    iconv_t m_cd;
};

// Bytes of the UTF-8 character at the start of s (1 for a stray byte).
size_t Utf8Length(std::string_view s)
{
    size_t i = 0;
    detail::DecodeUtf8(s, i);
    return i;
}

// Bytes of the GB18030 character at the start of s: four when the second byte is a
// digit, as in a four-byte sequence, else two after a lead byte, else one.
size_t CharBytes(std::string_view s)
{
    const auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x81 || lead > 0xFE || s.size() < 2) return 1;
    return s[1] >= '0' && s[1] <= '9' && s.size() >= 4 ? 4 : 2;
}

} // namespace

bool IsAscii(std::string_view s)
{
    // Eight bytes a step: any high bit set in the OR of them all means non-ASCII.
    std::uint64_t any = 0;
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        any |= w;
    }
    for (; i < s.size(); ++i) any |= static_cast<unsigned char>(s[i]);
    return (any & 0x8080808080808080u) == 0;
}

std::string AnsiFromUtf8(std::string_view utf8)
{
    if (IsAscii(utf8)) return std::string(utf8);
    thread_local Converter toAnsi("GB18030", "UTF-8");
    return toAnsi.Convert(utf8, Utf8Length);
}

std::string Utf8FromAnsi(std::string_view ansi)
{
    if (IsAscii(ansi)) return std::string(ansi);
    thread_local Converter toUtf8("UTF-8", "GB18030");
    return toUtf8.Convert(ansi, CharBytes);
}

bool IsUtf8(std::string_view s)
{
    if (IsAscii(s)) return true;
    bool valid = true;
    for (size_t i = 0; i < s.size() && valid;) detail::DecodeUtf8(s, i, &valid);
    return valid;
}

std::optional<std::string> Utf8FromGb18030(std::string_view s)
{
    try {
        thread_local Converter strict("UTF-8", "GB18030");
        std::optional<std::string> out;
        bool clean = true;
        std::string converted = strict.Convert(s, [&](std::string_view rest) {
            clean = false;
            return rest.size();
        });
        if (clean) out = std::move(converted);
        return out;
    } catch (const std::runtime_error&) { // no such conversion on this system
        return std::nullopt;
    }
}

int AnsiWidth(char32_t c)
{
    if (c < 0x80) return 1;
    // The common ranges without iconv: CJK ideographs of GB2312/GBK, CJK punctuation
    // and full-width forms are two bytes; Hangul syllables and beyond the BMP, none.
    if ((c >= 0x4E00 && c <= 0x9FA5) || (c >= 0x3000 && c <= 0x3003) || (c >= 0xFF01 && c <= 0xFF5E)) return 2;
    if ((c >= 0xAC00 && c <= 0xD7A3) || c >= 0x10000) return 1;
    std::string utf8;
    detail::AppendUtf8(utf8, c);
    try {
        return AnsiFromUtf8(utf8).size() == 2 ? 2 : 1;
    } catch (const std::runtime_error&) { // no GB18030 conversion on this system
        return c < 0x10000 ? 2 : 1;
    }
}

size_t AnsiLength(std::string_view ansi)
{
    size_t length = 0;
    for (size_t i = 0; i < ansi.size();) {
        const size_t n = CharBytes(ansi.substr(i));
        length += n == 2 ? 2 : 1;
        i += n;
    }
    return length;
}

} // namespace tarnik
