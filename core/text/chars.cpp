// UTF-8 decoding and encoding for the readers.
#include "text/chars.h"

#include "text/utf16.h"

namespace tarnik::detail {

// Handles the cases the inline paths in chars.h leave over: UTF-8 they cannot settle at a glance,
// and texts whose edge bytes may belong to a blank. Trimming decodes whole characters from either
// end and folds them, so a malformed byte, being U+FFFD, stops it. Unquoting trims both outside
// and inside the quotes.
char32_t DecodeUtf8Slowly(std::string_view s, size_t& i, bool* valid)
{
    const size_t start = i;
    auto broken = [&] {
        i = start + 1;
        if (valid) *valid = false;
        return char32_t(0xFFFD);
    };
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    const int extra = b0 >= 0xF0 && b0 < 0xF5 ? 3 : b0 >= 0xE0 && b0 < 0xF0 ? 2 : b0 >= 0xC2 && b0 < 0xE0 ? 1 : -1;
    if (extra < 0) return broken();
    // Keeps the lead byte's payload bits: C2 A0 gives 0x02, then 0x02 << 6 | 0x20 = U+00A0.
    char32_t c = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return broken();
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    // Refuses overlong forms: E0 80 80 would decode to 0, below the 0x800 that three bytes must
    // reach.
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return broken();
    return c;
}

void AppendUtf8(std::string& out, char32_t c)
{
    char bytes[4];
    out.append(bytes, PutUtf8(bytes, c));
}

std::string_view TrimBlanksSlowly(std::string_view s)
{
    size_t begin = 0;
    while (begin < s.size()) {
        size_t next = begin;
        if (FoldChar(DecodeUtf8(s, next)) != ' ') break;
        begin = next;
    }
    size_t end = s.size();
    while (end > begin) {
        // The last character: back over up to three continuation bytes to its lead
        // byte, and a blank only when it decodes to one that ends right at `end`.
        size_t lead = end - 1;
        while (lead > begin && end - lead < 4 && (static_cast<unsigned char>(s[lead]) & 0xC0) == 0x80) --lead;
        size_t next = lead;
        // In E3 80 80 80 the blank ends one byte before `end`, so the stray last byte stays.
        if (FoldChar(DecodeUtf8(s, next)) != ' ' || next != end) break;
        end = lead;
    }
    return s.substr(begin, end - begin);
}

} // namespace tarnik::detail

namespace tarnik {

std::string_view Unquoted(std::string_view s)
{
    s = TrimBlanks(s);
    static constexpr std::string_view kPairs[][2] = {{"\"", "\""}, {"'", "'"}, {"`", "`"}, {"\u201C", "\u201D"}};
    // The size test keeps a lone quote, which both starts and ends with itself, from counting as a
    // pair.
    for (const auto& [open, close] : kPairs)
        if (s.size() >= open.size() + close.size() && s.starts_with(open) && s.ends_with(close))
            return TrimBlanks(s.substr(open.size(), s.size() - open.size() - close.size()));
    return s;
}

} // namespace tarnik
