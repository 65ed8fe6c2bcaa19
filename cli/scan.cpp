// The scanner: a loop over blocks of input, carrying a number that a block boundary
// cuts into the next block. A block is looked at as bytes: UTF-8's own, or UTF-16's
// units made a byte each (NarrowUnits), and only its words of digits alone are looked
// at (DigitWords, 64 bytes at a time), with --ids its words of ID bytes of an ID's
// length too (IdWords).
// What it reads it copies out as it came; only its annotations are added, in the
// input's encoding.
#include "scan.h"

#include "blocks.h"
#include "byte_search.h"
#include "conversion_error.h"
#include "digits.h"
#include "time_writer.h"
#include "time_ids.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace tarnik::cli {

using namespace std::string_view_literals;

namespace {

// The longest count scan looks for: an int64's.
constexpr size_t kMaxCountDigits = 19;

// What each byte is to the scanner, from a table: a test per byte would mispredict
// on the hex and base32 of IDs, where letters and digits alternate at random.
enum : unsigned char { kDigit = 1, kWord = 2, kIdByte = 4 };
struct ByteClasses {
    unsigned char of[256];
    constexpr ByteClasses() : of()
    {
        for (int c = 0; c < 256; ++c) {
            const bool digit = IsDigitByte((unsigned char)c);
            const bool word = IsWordByteOf((unsigned char)c);
            of[c] = (unsigned char)((digit ? kDigit : 0) | (word ? kWord | kIdByte : 0) | (c == '-' ? kIdByte : 0));
        }
    }
};
constexpr ByteClasses kClasses;

// A byte that would make a number part of a word or a longer number.
bool IsWordByte(unsigned char c)
{
    return kClasses.of[c] & kWord;
}

// A byte of an ID's word: a word byte or a hyphen.
bool IsIdByte(unsigned char c)
{
    return kClasses.of[c] & kIdByte;
}

// True when the count at [start, end) stands where a JSON value does (after ":", "["
// or "," and before ",", "]" or "}", blanks aside), so that its replacement must be
// quoted to keep the line JSON (and a CSV cell a cell). unit(k) is the k-th unit.
template <class Unit> bool IsJsonNumber(const Unit& unit, size_t start, size_t end, size_t size, unsigned before)
{
    auto blank = [](unsigned c) { return c == ' ' || c == '\t'; };
    size_t p = start;
    while (p > 0 && blank(unit(p - 1))) --p;
    const unsigned prev = p > 0 ? unit(p - 1) : before;
    size_t q = end;
    while (q < size && blank(unit(q))) ++q;
    const unsigned next = q < size ? unit(q) : 0;
    return (prev == ':' || prev == '[' || prev == ',') && (next == ',' || next == ']' || next == '}');
}

} // namespace

namespace {

// The units of a block as bytes, the unit k at byte k: a UTF-16 unit above 0xFF is
// 0xFF, in no class.
struct Units {
    const unsigned char* data;
    unsigned operator()(size_t k) const { return data[k]; }
    unsigned char ClassOf(size_t k) const { return kClasses.of[data[k]]; }
};

// One run of scan: the block being scanned and what of it is still to be copied out.
// A UTF-16 input is scanned as its units made bytes and copied as it came; only the
// annotations are encoded, in its byte order.
class Scanner {
public:
    Scanner(const Options& options, const Zones& zones, Output& out)
        : m_options(options), m_out(out), m_writer(options, zones, out, " | ", true)
    {
        for (const UnitSpec& u : UnitTable())
            if (options.unit ? &u == options.unit : u.scanAuto) {
                m_unitOfLength[u.digits] = &u;
                m_countLengths |= std::uint64_t(1) << u.digits;
            }
    }

    // Copies the input out with its annotations, saying whether a count could not be
    // shown or the input could not be read.
    // Hot for ConvertLines' reason (lines.cpp): the writer's constants divided by products.
    [[gnu::hot]] InputRun Run(StandardInput& input);

private:
    static constexpr size_t kCarry = 48; // units: room for a cut number or ID and the unit after it
    // What an annotation copies straight into the output's buffer with its " [" (more
    // goes by Output::Write).
    static constexpr size_t kMaxStraightCopy = 4096;

    // From the first block on, which is read: every block of the input, in units of
    // one byte or of UTF-16 (`width` 2) in the order `little` says.
    InputRun RunAs(StandardInput& input, long firstRead, size_t width, bool little);
    // Scans the units [0, size) of the block; returns where the carry for the next
    // block starts (size when nothing is carried). One loop, made without the IDs'
    // part for a run without --ids.
    size_t ScanWords(const Units& unit, size_t size, bool atEnd);
    template <bool kIds> [[gnu::always_inline]] size_t ScanWordsOf(const Units& unit, size_t size, bool atEnd);
    // The word of digits [start, i), annotated when it is a count; false when the
    // block cuts it, which the next block then takes from start.
    [[gnu::always_inline]] bool TakeDigits(const Units& unit, size_t start, size_t i, size_t size, bool atEnd);
    // --ids: the word [start, stop) of ID bytes, annotated when it is a plausible ID.
    bool AnnotateId(const Units& unit, size_t start, size_t stop);
    // The count of units [start, i), written in place of it or after it.
    void Annotate(const Units& unit, std::int64_t count, const UnitSpec& spec, size_t start, size_t i, size_t size);
    // Most annotations, of input not in UTF-16: the bytes since the last one up to
    // `at` and " [" in one copy, the time of `count` by the writer's inline path, and "]".
    [[gnu::always_inline]] void AnnotateAt(size_t at, std::int64_t count, const UnitSpec& spec);
    // Units [from, to) as they came.
    void Copy(size_t from, size_t to) { m_out.Write(std::string_view(m_buf + from * m_width, (to - from) * m_width)); }
    // An annotation: what `write` writes, in the input's encoding.
    template <class F> void Note(F&& write);

    const Options& m_options;
    Output& m_out;
    TimeColumns m_writer; // a column a zone
    // The unit of a count of each length, or nullptr for a length not looked for.
    const UnitSpec* m_unitOfLength[kMaxCountDigits + 1] = {};
    std::uint64_t m_countLengths = 0; // bit L for each length looked for
    const std::int64_t m_nowMs = m_options.nowMs;
    char m_buf[2 * kCarry + (1 << 16)];
    unsigned char m_narrow[sizeof m_buf / 2]; // a UTF-16 block's units, a byte each
    size_t m_width = 1;                       // bytes a unit
    std::optional<Utf16Encoder> m_encoder;    // for the annotations of a UTF-16 input
    // What an annotation is put between: " [" and "]", coloured by --color; what a
    // replacement is (in quotes where it stands as a JSON value).
    const bool m_color = ColorsOut();
    const std::string m_open = m_color ? " " + std::string(kAnnotationColor) + "[" : " [";
    const std::string m_close = m_color ? "]" + std::string(kColorEnd) : "]";
    const std::string m_replacedOpen = m_color ? std::string(kAnnotationColor) : "";
    const std::string m_replacedClose = m_color ? std::string(kColorEnd) : "";
    const std::string m_quotedOpen = m_replacedOpen + "\"", m_quotedClose = "\"" + m_replacedClose;
    unsigned m_before = '\n'; // the unit before m_buf[0]
    size_t m_copied = 0;      // units [m_copied, i) are still to be copied out
    bool m_anyFailed = false;
};

InputRun Scanner::Run(StandardInput& input)
{
    const long n = input.Read(m_buf, sizeof m_buf, m_out);
    bool little = false;
    if (n > 0 && input.IsUtf16(little)) return RunAs(input, n, 2, little);
    return RunAs(input, n, 1, false);
}

InputRun Scanner::RunAs(StandardInput& input, long n, size_t width, bool little)
{
    m_width = width;
    if (width == 2) m_encoder.emplace(little);
    const Units unit{width == 2 ? m_narrow : reinterpret_cast<const unsigned char*>(m_buf)};
    size_t carried = 0; // bytes at m_buf[0] left over from the block before
    for (;;) {
        if (n < 0) {
            m_out.Message(ReadFailure());
            m_out.Flush();
            return InputRun{.failed = m_anyFailed, .readFailed = true};
        }
        const bool atEnd = n == 0;
        const size_t bytes = carried + size_t(n);
        const size_t size = bytes / width; // a unit's first byte alone waits for its second
        if (width == 2) NarrowUnits(reinterpret_cast<const unsigned char*>(m_buf), size, little, m_narrow);
        m_copied = 0;
        const size_t keep = ScanWords(unit, size, atEnd);
        Copy(m_copied, keep);
        if (atEnd) {
            m_out.Write(std::string_view(m_buf + size * width, bytes - size * width)); // an odd last byte
            break;
        }
        m_before = keep > 0 ? unit(keep - 1) : m_before;
        carried = bytes - keep * width;
        std::memmove(m_buf, m_buf + keep * width, carried);
        n = input.Read(m_buf + carried, sizeof m_buf - carried, m_out);
    }
    m_out.Flush();
    return InputRun{.failed = m_anyFailed};
}

size_t Scanner::ScanWords(const Units& unit, size_t size, bool atEnd)
{
    return m_options.ids ? ScanWordsOf<true>(unit, size, atEnd) : ScanWordsOf<false>(unit, size, atEnd);
}

inline bool Scanner::TakeDigits(const Units& unit, size_t start, size_t i, size_t size, bool atEnd)
{
    const UnitSpec* spec = i - start <= kMaxCountDigits ? m_unitOfLength[i - start] : nullptr;
    if (!spec && i + 1 < size) return true; // most words of digits: no count's length, not at the end
    // A number the block cuts, or one whose next byte may start a fraction.
    if (!atEnd && (i == size || (unit(i) == '.' && i + 1 == size)) && i - start < kCarry - 1) return false;
    const unsigned prev = start > 0 ? unit(start - 1) : m_before;
    // Its words have no word byte around them: only a point can make it part of a number.
    const unsigned after = i < size ? unit(i) : 0;
    if (!spec || !NoPointAround(prev, after, after == '.' && i + 1 < size ? unit(i + 1) : 0)) return true;
    const std::uint64_t digits = DigitsValue(unit.data + start, i - start);
    if (digits > std::uint64_t(INT64_MAX)) return true; // 19 digits beyond any count
    Annotate(unit, std::int64_t(digits), *spec, start, i, size);
    return true;
}

template <bool kIds> inline size_t Scanner::ScanWordsOf(const Units& unit, size_t size, bool atEnd)
{
    const unsigned char* const begin = unit.data;
    DigitWords words(begin, begin + size, IsWordByte((unsigned char)m_before), m_countLengths);
    const unsigned char *first = nullptr, *last = nullptr;
    if constexpr (!kIds) {
        while (words.Next(first, last))
            if (!TakeDigits(unit, size_t(first - begin), size_t(last - begin), size, atEnd))
                return size_t(first - begin);
        return size;
    }
    // --ids: the words of ID bytes, in turn with the words of digits. An ID's word
    // holds no count of its own; the counts in any other are looked at as ever.
    constexpr std::uint64_t kIdLengths = std::uint64_t(1) << 24 | std::uint64_t(1) << 26 | std::uint64_t(1) << 36;
    IdWords ids(begin, begin + size, IsIdByte((unsigned char)m_before), kIdLengths);
    const unsigned char *idFirst = nullptr, *idLast = nullptr;
    bool count = words.Next(first, last), id = ids.Next(idFirst, idLast);
    while (count || id) {
        if (id && (!count || idFirst <= first)) {
            const size_t start = size_t(idFirst - begin), stop = size_t(idLast - begin);
            id = ids.Next(idFirst, idLast);
            if (!atEnd && stop == size && stop - start < kCarry - 1) return start; // a word the block cuts
            if (stop - start < 64 && kIdLengths >> (stop - start) & 1 && AnnotateId(unit, start, stop))
                while (count && first < begin + stop) count = words.Next(first, last); // its digits
            continue;
        }
        const size_t start = size_t(first - begin), i = size_t(last - begin);
        count = words.Next(first, last);
        if (!TakeDigits(unit, start, i, size, atEnd)) return start;
    }
    return size;
}

bool Scanner::AnnotateId(const Units& unit, size_t start, size_t stop)
{
    // ASCII, of UTF-16 too, as every unit of the word is an ID byte.
    const std::string_view word(reinterpret_cast<const char*>(unit.data) + start, stop - start);
    const std::optional<std::int64_t> ms = PlausibleIdTime(word, m_nowMs);
    if (!ms) return false;
    if (!m_encoder) {
        AnnotateAt(stop, *ms, DefaultUnit());
        return true;
    }
    Copy(m_copied, stop);
    m_copied = stop;
    Note([&] {
        m_out.Write(m_open);
        m_writer.Write(*ms, DefaultUnit()); // within 1 to 9999 by the window
        m_out.Write(m_close);
    });
    return true;
}

void Scanner::Annotate(const Units& unit, std::int64_t count, const UnitSpec& spec, size_t start, size_t i, size_t size)
{
    const bool replace = m_options.replace;
    if (!replace && !m_encoder) return AnnotateAt(i, count, spec);
    Copy(m_copied, replace ? start : i);
    m_copied = i;
    const bool quote = replace && IsJsonNumber(unit, start, i, size, m_before);
    const std::string_view open = replace ? (quote ? m_quotedOpen : m_replacedOpen) : m_open;
    const std::string_view close = replace ? (quote ? m_quotedClose : m_replacedClose) : m_close;
    std::optional<std::string> failure;
    Note([&] { // of UTF-16, encoded at once
        m_out.Write(open);
        try {
            m_writer.Write(count, spec);
        } catch (const ConversionError& e) {
            failure = e.what();
            return;
        }
        m_out.Write(close);
    });
    if (failure) {
        if (replace) Copy(start, i); // the count stays
        m_out.Message(*failure);     // after what came before it, when both streams are one file
        m_anyFailed = true;
        Note([&] { m_out.Write(close); });
    }
}

inline void Scanner::AnnotateAt(size_t at, std::int64_t count, const UnitSpec& spec)
{
    const size_t n = at - m_copied; // bytes, as the input is not UTF-16
    if (n <= kMaxStraightCopy) {
        char* p = m_out.Reserve(kMaxStraightCopy + m_open.size());
        std::memcpy(p, m_buf + m_copied, n);
        if (!m_color) { // most runs: two bytes, copied as a constant
            std::memcpy(p + n, " [", 2);
            m_out.Commit(p + n + 2);
        } else {
            std::memcpy(p + n, m_open.data(), m_open.size());
            m_out.Commit(p + n + m_open.size());
        }
    } else {
        Copy(m_copied, at);
        m_out.Write(m_open);
    }
    m_copied = at;
    try {
        m_writer.Write(count, spec); // inline for most counts
    } catch (const ConversionError& e) {
        m_out.Message(e.what()); // after what came before it, when both streams are one file
        m_anyFailed = true;
    }
    if (m_color) return m_out.Write(m_close);
    char* const p = m_out.Reserve(1);
    *p = ']';
    m_out.Commit(p + 1);
}

template <class F> void Scanner::Note(F&& write)
{
    if (!m_encoder) return write();
    const size_t mark = m_out.MarkForEncoding();
    write();
    m_out.EncodeSince(mark, *m_encoder);
}

} // namespace

int Scan(const Options& options, const Zones& zones, Output& out)
{
    // Made afresh for each input, a whole one or a block of a file (large: not on the
    // stack): each file has its own encoding, and no number runs on from one into the next.
    return RunEachInput(options, InputForm::AsItIs, out, [&](StandardInput& input, Output& to) {
        return std::make_unique<Scanner>(options, zones, to)->Run(input);
    });
}

} // namespace tarnik::cli
