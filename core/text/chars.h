// Character helpers the two readers share: UTF-8 decoding and encoding, and the
// folding of full-width forms and blanks to plain ASCII. Internal to core/, but for
// TrimBlanks, which the command line trims its lines with, and Unquoted.
#pragma once

#include <string>
#include <string_view>

namespace tarnik::detail {

char32_t DecodeUtf8Slowly(std::string_view s, size_t& i, bool* valid);

// Decodes the UTF-8 character at s[i] and advances i past it. A byte that does not
// start a well-formed sequence is U+FFFD on its own: i advances by that one byte,
// and `valid`, when given, is set false.
[[gnu::always_inline]] inline char32_t DecodeUtf8(std::string_view s, size_t& i, bool* valid = nullptr)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // Three bytes led by E1..EC, EE or EF, the form of every CJK character: any two
    // continuation bytes make a character that is neither overlong nor a surrogate.
    if (b0 >= 0xE1 && b0 != 0xED && i + 2 < s.size()) {
        const auto b1 = static_cast<unsigned char>(s[i + 1]), b2 = static_cast<unsigned char>(s[i + 2]);
        if (b0 <= 0xEF && (b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
            i += 3;
            return char32_t(b0 & 0x0F) << 12 | char32_t(b1 & 0x3F) << 6 | char32_t(b2 & 0x3F);
        }
    }
    return DecodeUtf8Slowly(s, i, valid);
}

void AppendUtf8(std::string& out, char32_t c);

// Full-width ASCII forms (U+FF01..U+FF5E) to ASCII; every blank (tab, line ends,
// the no-break, narrow no-break, thin and ideographic spaces, a byte-order mark) to
// " "; the minus sign to "-".
inline char32_t FoldChar(char32_t c)
{
    if (c < 0x80) return c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' ? U' ' : c;
    if (c >= 0x3001 && c < 0xFEFF) return c; // CJK, as most characters above ASCII are
    if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFEE0;
    if (c == 0x3000 || c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0xFEFF)
        return ' ';
    if (c == 0x2212) return '-';
    return c;
}

// What a text's first or last byte says of a blank there: a blank is ASCII, NBSP
// (C2 A0), or led by E2, E3 or EF BB and ended by 80..8A, 9F, AF or BF. One load,
// where comparisons would take a dozen steps for a text that starts with a Chinese
// character.
enum : unsigned char { kNoBlankHere = 0, kMayBeBlank = 1, kBlankIfBbFollows = 2 };
struct BlankEdges {
    unsigned char start[256], end[256];
    constexpr BlankEdges() : start(), end()
    {
        for (int b = 0; b < 256; ++b) {
            start[b] = b <= ' ' || b == 0xC2 || b == 0xE2 || b == 0xE3 ? kMayBeBlank
                       : b == 0xEF                                     ? kBlankIfBbFollows
                                                                       : kNoBlankHere;
            end[b] = b <= ' ' || (b >= 0x80 && b <= 0x8A) || b == 0x9F || b == 0xA0 || b == 0xAF || b == 0xBF
                         ? kMayBeBlank
                         : kNoBlankHere;
        }
    }
};
inline constexpr BlankEdges kBlankEdges{};

// Whether no blank starts s, or ends it, as its first or last bytes show.
inline bool NoBlankStarts(std::string_view s)
{
    const unsigned char c = kBlankEdges.start[static_cast<unsigned char>(s[0])];
    return c == kNoBlankHere || (c == kBlankIfBbFollows && s.size() > 1 && static_cast<unsigned char>(s[1]) != 0xBB);
}
inline bool NoBlankEnds(std::string_view s)
{
    return kBlankEdges.end[static_cast<unsigned char>(s.back())] == kNoBlankHere;
}

std::string_view TrimBlanksSlowly(std::string_view s);

} // namespace tarnik::detail

namespace tarnik {

// s without the blanks (as the readers count them: ASCII white space, NBSP, the
// ideographic space, a BOM, ...) at its start and end; the one name here for use
// outside core/. TrimBlanks(" 2013-05-20\u3000") is "2013-05-20".
[[gnu::always_inline]] inline std::string_view TrimBlanks(std::string_view s)
{
    if (s.empty() || (detail::NoBlankStarts(s) && detail::NoBlankEnds(s))) return s;
    return detail::TrimBlanksSlowly(s);
}

// s trimmed, and without one pair of quotes around all of it ("…", '…', `…` or “…”),
// as JSON, CSV, SQL and Markdown put them around a value, trimmed again:
// Unquoted(" \"1369026855000\" ") is "1369026855000".
std::string_view Unquoted(std::string_view s);

} // namespace tarnik
