// CP936 texts over the system's GB18030 conversion (text/detail/ansi_system.h).
#include "text/ansi.h"

#include "text/detail/ansi_system.h"
#include "text/chars.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace tarnik {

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
    return detail::SystemGb18030FromUtf8(utf8);
}

std::string Utf8FromAnsi(std::string_view ansi)
{
    if (IsAscii(ansi)) return std::string(ansi);
    return detail::SystemUtf8FromGb18030(ansi, nullptr);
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
        bool clean = true;
        std::string converted = detail::SystemUtf8FromGb18030(s, &clean);
        if (!clean) return std::nullopt;
        return converted;
    } catch (const std::runtime_error&) { // no such conversion on this system
        return std::nullopt;
    }
}

int AnsiWidth(char32_t c)
{
    if (c < 0x80) return 1;
    // The common ranges without iconv: CJK ideographs of GB2312/GBK, CJK punctuation
    // and full-width forms are two bytes; Hangul syllables and beyond the BMP, none.
    if ((c >= 0x4E00 && c <= 0x9FA5) || (c >= 0x3000 && c <= 0x3003) || c == 0x3007 || (c >= 0xFF01 && c <= 0xFF5E))
        return 2; // 〇 too, as years in numerals write it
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
        const size_t n = detail::Gb18030CharBytes(ansi.substr(i));
        length += n == 2 ? 2 : 1;
        i += n;
    }
    return length;
}

namespace detail {

size_t Gb18030CharBytes(std::string_view s)
{
    const auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x81 || lead > 0xFE || s.size() < 2) return 1;
    return s[1] >= '0' && s[1] <= '9' && s.size() >= 4 ? 4 : 2;
}

} // namespace detail

} // namespace tarnik
