// The line breaker: the text cut into pieces that no break may enter (a CJK character
// with the punctuation that clings to it, a run of other characters), then laid
// greedily into lines.
#include "text/line_breaks.h"

#include "text/chars.h"

#include <vector>

namespace tarnik {

namespace {

bool IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD) || c == U'“' || c == U'”' || c == U'‘' ||
           c == U'’' || c == U'…';
}

// No break before these, nor after the opening ones.
bool IsClosing(char32_t c)
{
    return std::u32string_view(U"，。、；：！？）」』”’》〉】〕｝］…・·％").find(c) != std::u32string_view::npos;
}
bool IsOpening(char32_t c)
{
    return std::u32string_view(U"（「『“‘《〈【〔｛［").find(c) != std::u32string_view::npos;
}

struct Piece {
    std::string_view text;
    bool newline = false;
};

// The pieces of the text, in order: "\n", a CJK character, or a run of other
// characters; closing punctuation joined to the piece before it, opening punctuation
// to the piece after.
std::vector<Piece> PiecesOf(std::string_view s)
{
    struct Atom {
        size_t begin, end;
        bool newline, wide;
        char32_t c;
    };
    std::vector<Atom> atoms;
    for (size_t i = 0; i < s.size();) {
        const size_t begin = i;
        const char32_t c = detail::DecodeUtf8(s, i);
        const bool wide = IsWide(c), newline = c == '\n';
        if (!wide && !newline && !atoms.empty() && !atoms.back().wide && !atoms.back().newline) {
            atoms.back().end = i; // the run goes on
            continue;
        }
        atoms.push_back({begin, i, newline, wide, c});
    }
    std::vector<Piece> pieces;
    bool joinNext = false;
    for (const Atom& a : atoms) {
        const bool join =
            !pieces.empty() && !pieces.back().newline && !a.newline && (joinNext || (a.wide && IsClosing(a.c)));
        if (join) {
            const size_t begin = size_t(pieces.back().text.data() - s.data());
            pieces.back().text = s.substr(begin, a.end - begin);
        } else {
            pieces.push_back({s.substr(a.begin, a.end - a.begin), a.newline});
        }
        joinNext = a.wide && IsOpening(a.c);
    }
    return pieces;
}

class Lines {
public:
    Lines(int maxWidth, const std::function<int(std::string_view)>& width) : m_max(maxWidth), m_width(width) {}

    void Add(std::string_view piece)
    {
        if (Fits(m_line + std::string(piece))) {
            m_line += piece;
            return;
        }
        const std::string_view rest = WithoutBlanksAtStart(piece);
        m_line += piece.substr(0, piece.size() - rest.size()); // its blanks end the line
        if (!TrimBlanks(m_line).empty()) Break();
        if (Fits(std::string(rest))) {
            m_line += rest;
            return;
        }
        AddWords(rest); // wider than a line: at its blanks
    }
    void NewLine() { Break(); }
    std::string Text() { return m_text + m_line; }

private:
    bool Fits(const std::string& line) const { return m_width(WithoutBlanksAtEnd(line)) <= m_max; }
    void Break()
    {
        m_text += m_line + "\n";
        m_line.clear();
    }
    static std::string_view WithoutBlanksAtStart(std::string_view s)
    {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        return s;
    }
    static std::string_view WithoutBlanksAtEnd(std::string_view s)
    {
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
    }
    // A run wider than a line, word by word (each with the blanks before it); a word
    // wider than a line character by character.
    void AddWords(std::string_view run)
    {
        size_t from = 0;
        while (from < run.size()) {
            size_t to = run.find_first_not_of(' ', from);
            to = to == std::string_view::npos ? run.size() : run.find(' ', to);
            if (to == std::string_view::npos) to = run.size();
            const std::string_view word = run.substr(from, to - from);
            from = to;
            if (Fits(m_line + std::string(word))) {
                m_line += word;
                continue;
            }
            const std::string_view bare = WithoutBlanksAtStart(word);
            m_line += word.substr(0, word.size() - bare.size());
            if (!TrimBlanks(m_line).empty()) Break();
            for (size_t i = 0; i < bare.size();) {
                const size_t begin = i;
                detail::DecodeUtf8(bare, i);
                const std::string_view c = bare.substr(begin, i - begin);
                if (!m_line.empty() && !Fits(m_line + std::string(c))) Break();
                m_line += c;
            }
        }
    }

    const int m_max;
    const std::function<int(std::string_view)>& m_width;
    std::string m_text, m_line;
};

} // namespace

std::string BreakLines(std::string_view utf8, int maxWidth, const std::function<int(std::string_view)>& width)
{
    Lines lines(maxWidth, width);
    for (const Piece& p : PiecesOf(utf8)) {
        if (p.newline)
            lines.NewLine();
        else
            lines.Add(p.text);
    }
    return lines.Text();
}

} // namespace tarnik
