// Quoting for messages: one pass over the UTF-8 text, naming what cannot be seen.
#include "text/quoting.h"

#include "text/chars.h"

#include <cstdio>
#include <vector>

namespace tarnik {

bool IsInvisibleChar(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0xA0)) return true; // C0, DEL, C1, no-break space
    if (c < 0x2000) return c == 0xAD || c == 0x34F || c == 0x61C || c == 0x115F || c == 0x1160 || c == 0x180E;
    if (c <= 0x200F || (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F)) return true;
    if (c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0) return true;
    return (c >= 0xFFF0 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE0FFF);
}

namespace {

// One unit of the quoted text: a character as written, or a byte that is not UTF-8.
struct Piece {
    size_t begin, length; // in the text
    char32_t c;           // the character, or kByte
};
constexpr char32_t kByte = 0xFFFFFFFF;

Piece Next(std::string_view s, size_t i)
{
    const size_t begin = i;
    bool valid = true;
    const char32_t c = detail::DecodeUtf8(s, i, &valid);
    return {begin, i - begin, valid ? c : kByte};
}

void Append(std::string& out, std::string_view s, const Piece& p)
{
    char name[16];
    if (p.c == kByte) {
        std::snprintf(name, sizeof name, "\\x%02X", unsigned(static_cast<unsigned char>(s[p.begin])));
        out += name;
    } else if (IsInvisibleChar(p.c)) {
        std::snprintf(name, sizeof name, "<U+%04X>", unsigned(p.c));
        out += name;
    } else {
        out += s.substr(p.begin, p.length);
    }
}

} // namespace

std::string QuoteText(std::string_view s)
{
    std::vector<Piece> pieces;
    for (size_t i = 0; i < s.size(); i += pieces.back().length) pieces.push_back(Next(s, i));
    // Shortened only when that leaves out more than the "…" that stands for it.
    const bool shorten = pieces.size() > kQuotedHead + kQuotedTail + 1;
    std::string out = "“";
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (shorten && k == kQuotedHead) {
            out += "…";
            k = pieces.size() - kQuotedTail;
        }
        Append(out, s, pieces[k]);
    }
    return out + "”";
}

} // namespace tarnik
