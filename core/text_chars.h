// Character helpers the two readers share: UTF-8 decoding and encoding, and the
// folding of full-width forms and blanks to plain ASCII. Internal to core/.
#pragma once

#include <string>
#include <string_view>

namespace tarnik::detail {

// Decodes the UTF-8 character at s[i] and advances i past it. A byte that does not
// start a well-formed sequence is U+FFFD on its own: i advances by that one byte,
// and `valid`, when given, is set false.
char32_t DecodeUtf8(std::string_view s, size_t& i, bool* valid = nullptr);

void AppendUtf8(std::string& out, char32_t c);

// Full-width ASCII forms (U+FF01..U+FF5E) to ASCII; every blank (tab, line ends,
// the no-break, narrow no-break, thin and ideographic spaces, a byte-order mark) to
// " "; the minus sign to "-".
inline char32_t FoldChar(char32_t c)
{
    if (c < 0x80) return c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' ? U' ' : c;
    if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFEE0;
    if (c == 0x3000 || c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0xFEFF)
        return ' ';
    if (c == 0x2212) return '-';
    return c;
}

std::string_view TrimBlanksSlowly(std::string_view s);

// s without the blanks (as FoldChar counts them) at its start and end.
inline std::string_view TrimBlanks(std::string_view s)
{
    // Printable ASCII at both ends, as nearly every text has: nothing to trim.
    auto printable = [](char c) { return c > ' ' && c < 0x7F; };
    if (!s.empty() && printable(s.front()) && printable(s.back())) return s;
    return TrimBlanksSlowly(s);
}

} // namespace tarnik::detail
