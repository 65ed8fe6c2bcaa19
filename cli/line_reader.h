// Standard input as lines, for millis and time: each line's text without the blanks
// around it, its number, and whether it ended in CR LF, so that every result line
// ends as its input line did. Lines are split over blocks of input (FindNewline); a
// line longer than kMaxLineBytes (blanks around it aside) is reported as too long
// and the next line is read, in fixed memory whatever the lengths. The input's
// encoding (a UTF-8 or UTF-16 mark) is settled by StandardInput (io.h).
#pragma once

#include "byte_search.h"
#include "io.h"
#include "text/chars.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tarnik::cli {

struct InputLine {
    std::string_view text;     // blanks around it dropped; empty when tooLong
    unsigned long long number; // from 1
    bool tooLong;              // longer than kMaxLineBytes
    bool crlf;                 // ended in CR LF (a last line without an end: as the line before)
};

class LineReader {
public:
    LineReader(Output& out, StandardInput& input) : m_out(out), m_input(input), m_crlf(input.FollowsCrLf()) {}

    // Calls onLine(const InputLine&) for each line, in order, until the input ends;
    // false, with the message given, when reading failed.
    template <class OnLine> bool ForEach(OnLine&& onLine)
    {
        return ForEach(onLine, [](std::string_view) { return false; });
    }
    // The same, trying plain(std::string_view line) first on each line that lies
    // whole in one read, as it came (blanks and a CR before its end too): true when
    // plain has written all of the line's result, its end too, and onLine is then not
    // called for it. For the lines most batches are, which takes them straight
    // through.
    template <class OnLine, class Plain> bool ForEach(OnLine&& onLine, Plain&& plain);

    // The lines read so far.
    unsigned long long Lines() const { return m_lineNo; }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
    // Gathers [p, stop) of a line that spans reads.
    void Gather(const char* p, const char* stop);
    template <class OnLine> void Finish(std::string_view line, OnLine& onLine);

    Output& m_out;
    StandardInput& m_input; // InputForm::Decoded
    std::unique_ptr<char[]> m_block = std::make_unique<char[]>(kBlock);
    static constexpr size_t kBlock = 1 << 16;
    // A line that spans reads: its text from the first byte that is no blank, and
    // the blanks after that text, kept apart until more text shows they are inside.
    std::string m_pending, m_blanks;
    bool m_tooLong = false;
    bool m_lastWasCr = false; // the last byte gathered of a line that spans reads
    bool m_crlf;              // the last line's end
    unsigned long long m_lineNo = 0;
};

inline void LineReader::Gather(const char* p, const char* stop)
{
    if (p < stop) m_lastWasCr = stop[-1] == '\r';
    while (p < stop && !m_tooLong) {
        const char* q = p;
        while (q < stop && IsBlank(*q)) ++q;
        if (q > p) {
            if (!m_pending.empty()) m_blanks.append(p, std::min(size_t(q - p), kMaxLineBytes + 1 - m_blanks.size()));
            p = q;
            continue;
        }
        while (q < stop && !IsBlank(*q)) ++q;
        if (m_pending.size() + m_blanks.size() + size_t(q - p) > kMaxLineBytes) {
            m_tooLong = true;
            m_pending.clear();
            m_blanks.clear();
            return;
        }
        m_pending += m_blanks;
        m_blanks.clear();
        m_pending.append(p, q);
        p = q;
    }
}

template <class OnLine> void LineReader::Finish(std::string_view line, OnLine& onLine)
{
    const std::string_view text = tarnik::TrimBlanks(line);
    const bool tooLong = m_tooLong || text.size() > kMaxLineBytes;
    onLine(InputLine{tooLong ? std::string_view() : text, ++m_lineNo, tooLong, m_crlf});
    m_pending.clear();
    m_blanks.clear();
    m_tooLong = false;
}

template <class OnLine, class Plain> bool LineReader::ForEach(OnLine&& onLine, Plain&& plain)
{
    for (;;) {
        const long n = m_input.Read(m_block.get(), kBlock, m_out);
        if (n < 0) {
            m_out.Message(ReadFailure());
            return false;
        }
        if (n == 0) break;
        const char* const block = m_block.get();
        const char* p = block;
        const char* end = p + n;
        if (!m_pending.empty() || !m_blanks.empty() || m_tooLong) { // a line begun in a read before ends first
            const char* nl = FindNewline(p, end);
            if (!nl) {
                Gather(p, end);
                continue;
            }
            Gather(p, nl);
            m_crlf = m_lastWasCr;
            Finish(m_pending, onLine);
            m_lastWasCr = false;
            p = nl + 1;
        }
        // The lines from here on start in this read: only the first, when its line end
        // comes first, has a byte before it in the read before (a CR).
        const bool crBefore = std::exchange(m_lastWasCr, false);
        while (p < end) {
            const char* nl = FindNewline(p, end);
            if (!nl) {
                Gather(p, end);
                break;
            }
            if (plain(std::string_view(p, size_t(nl - p)))) [[likely]] {
                ++m_lineNo;
                m_crlf = false; // a plain line ends in a digit
            } else {
                m_crlf = nl > p ? nl[-1] == '\r' : p == block && crBefore;
                Finish(std::string_view(p, size_t(nl - p)), onLine);
            }
            p = nl + 1;
        }
    }
    if (!m_pending.empty() || m_tooLong) Finish(m_pending, onLine); // a last line with no line end
    return true;
}

} // namespace tarnik::cli
