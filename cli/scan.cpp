// The scanner: a byte loop over blocks of input, carrying a number that a block
// boundary cuts into the next block. What it reads it copies out as it came; only
// its annotations are added.
#include "scan.h"

#include "conversion_error.h"
#include "time_writer.h"
#include "time_ids.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace tarnik::cli {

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
            const bool digit = c >= '0' && c <= '9';
            const bool word = digit || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_';
            of[c] = (unsigned char)((digit ? kDigit : 0) | (word ? kWord | kIdByte : 0) | (c == '-' ? kIdByte : 0));
        }
    }
};
constexpr ByteClasses kClasses;

bool IsDigit(unsigned char c)
{
    return kClasses.of[c] & kDigit;
}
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

// The moment of an ID that scan --ids annotates: a UUID of version 1, 6 or 7 with its
// hyphens (32 bare hex digits are as often a digest), a ULID or an ObjectId, made
// between its family's first year and a year from now, so that random hex of those
// lengths is mostly left alone.
std::optional<std::int64_t> PlausibleIdTime(std::string_view word, std::int64_t nowMs)
{
    if (word.size() != 36 && word.size() != 26 && word.size() != 24) return std::nullopt;
    const std::optional<TimeIdReading> id = PeekTimeId(word);
    if (!id) return std::nullopt;
    std::int64_t first = 0;
    switch (id->kind) {
    case TimeIdKind::UuidV1: first = 631152000000; break; // 1990-01-01: DCE's UUIDs
    case TimeIdKind::UuidV6:
    case TimeIdKind::UuidV7: first = 1577836800000; break;   // 2020-01-01: the new versions' drafts
    case TimeIdKind::Ulid: first = 1451606400000; break;     // 2016-01-01: the first ULIDs
    case TimeIdKind::ObjectId: first = 1230768000000; break; // 2009-01-01: MongoDB
    default: return std::nullopt;
    }
    constexpr std::int64_t kYear = 366 * kMillisPerDay;
    if (id->millis < first || id->millis > nowMs + kYear) return std::nullopt;
    return id->millis;
}

// True when the count at [start, end) stands where a JSON value does (after ":", "["
// or "," and before ",", "]" or "}", blanks aside), so that its replacement must be
// quoted to keep the line JSON (and a CSV cell a cell).
bool IsJsonNumber(const unsigned char* data, size_t start, size_t end, size_t size, unsigned char before)
{
    auto blank = [](unsigned char c) { return c == ' ' || c == '\t'; };
    size_t p = start;
    while (p > 0 && blank(data[p - 1])) --p;
    const unsigned char prev = p > 0 ? data[p - 1] : before;
    size_t q = end;
    while (q < size && blank(data[q])) ++q;
    const unsigned char next = q < size ? data[q] : 0;
    return (prev == ':' || prev == '[' || prev == ',') && (next == ',' || next == ']' || next == '}');
}

} // namespace

namespace {

// One run of scan: the block being scanned and what of it is still to be copied out.
class Scanner {
public:
    Scanner(const Options& options, const Zones& zones, Output& out)
        : m_options(options), m_out(out), m_writer(options, zones.shown, out)
    {
        for (const UnitSpec& u : UnitTable())
            if (options.unit ? &u == options.unit : u.scanAuto) m_unitOfLength[u.digits] = &u;
    }

    // Copies standard input out with its annotations; 0, or 1 when a count could
    // not be shown or the input could not be read.
    int Run();

private:
    static constexpr size_t kCarry = 48; // room for a cut number or ID and the byte after it

    // Scans data[0, size) of the block; returns where the carry for the next block
    // starts (size when nothing is carried).
    size_t ScanBlock(size_t size, bool atEnd);
    // --ids: the word around the digit at i, annotated when it is a plausible ID (i
    // then after it), or cut by the block's end (`keep` then where it starts).
    enum class IdCheck { NotAnId, Annotated, Cut };
    IdCheck CheckId(size_t& i, size_t size, bool atEnd, size_t& keep);
    // The count of data[start, i), written in place of it or after it.
    void Annotate(std::int64_t count, const UnitSpec& unit, size_t start, size_t i, size_t size);

    const Options& m_options;
    Output& m_out;
    TimeWriter m_writer;
    // The unit of a count of each length, or nullptr for a length not looked for.
    const UnitSpec* m_unitOfLength[kMaxCountDigits + 1] = {};
    const std::int64_t m_nowMs = std::int64_t(std::time(nullptr)) * 1000;
    char m_buf[kCarry + (1 << 16)];
    const unsigned char* m_data = reinterpret_cast<const unsigned char*>(m_buf);
    unsigned char m_before = '\n'; // the byte before m_buf[0]
    size_t m_copied = 0;           // m_data[m_copied, i) is still to be copied out
    size_t m_checkedTo = 0;        // --ids: the words that end before this were looked at
    bool m_anyFailed = false;
};

int Scanner::Run()
{
    StandardInput input(InputForm::AsItIs); // byte for byte; a UTF-16 text is written back as UTF-16
    size_t carried = 0;                     // bytes at m_buf[0] left over from the block before
    for (bool firstBlock = true;; firstBlock = false) {
        const long n = input.Read(m_buf + carried, sizeof m_buf - carried, m_out);
        if (n < 0) {
            m_out.Message("读取标准输入失败：" + DescribeErrno(errno));
            m_out.Flush();
            return 1;
        }
        if (bool little = false; firstBlock && input.IsUtf16(little)) m_out.EncodeAsUtf16(little);
        const bool atEnd = n == 0;
        const size_t size = carried + size_t(n);
        m_copied = m_checkedTo = 0;
        const size_t keep = ScanBlock(size, atEnd);
        m_out.Write(std::string_view(m_buf + m_copied, keep - m_copied));
        if (atEnd) break;
        m_before = keep > 0 ? m_data[keep - 1] : m_before;
        carried = size - keep;
        std::memmove(m_buf, m_buf + keep, carried);
    }
    m_out.Flush();
    return m_anyFailed ? 1 : 0;
}

size_t Scanner::ScanBlock(size_t size, bool atEnd)
{
    const unsigned char* data = m_data;
    size_t i = 0;
    size_t keep = size;
    while (i < size) {
        while (i < size && !IsDigit(data[i])) ++i;
        if (i == size) break;
        if (m_options.ids && i >= m_checkedTo) {
            const IdCheck id = CheckId(i, size, atEnd, keep);
            if (id == IdCheck::Cut) break;
            if (id == IdCheck::Annotated) continue;
        }
        const size_t start = i;
        while (i < size && IsDigit(data[i])) ++i;
        // A number the block cuts, or one whose next byte may start a fraction.
        if (!atEnd && (i == size || (data[i] == '.' && i + 1 == size)) && i - start < kCarry - 1) {
            keep = start;
            break;
        }
        const unsigned char prev = start > 0 ? data[start - 1] : m_before;
        const bool fraction = i + 1 < size && data[i] == '.' && IsDigit(data[i + 1]);
        const UnitSpec* unit = i - start <= kMaxCountDigits ? m_unitOfLength[i - start] : nullptr;
        if (IsWordByte(prev) || (i < size && IsWordByte(data[i]))) {
            // Inside a word (hex, a version, an identifier): no count starts before
            // the word ends.
            while (i < size && IsWordByte(data[i])) ++i;
            continue;
        }
        if (!unit || prev == '.' || fraction) continue;
        std::uint64_t digits = 0;
        for (size_t k = start; k < i; ++k) digits = digits * 10 + (data[k] - '0');
        if (digits > std::uint64_t(INT64_MAX)) continue; // 19 digits beyond any count
        Annotate(std::int64_t(digits), *unit, start, i, size);
    }
    if (m_options.ids && !atEnd && keep == size) { // a word the block cuts before its first digit
        size_t t = size;
        while (t > m_copied && IsIdByte(data[t - 1])) --t;
        if (size - t < kCarry - 1) keep = t;
    }
    return keep;
}

Scanner::IdCheck Scanner::CheckId(size_t& i, size_t size, bool atEnd, size_t& keep)
{
    // The word around this digit, as an ID (every ID of these years has a digit).
    size_t ws = i, we = i;
    while (ws > m_copied && IsIdByte(m_data[ws - 1])) --ws;
    while (we < size && IsIdByte(m_data[we])) ++we;
    if (!atEnd && we == size && we - ws < kCarry - 1) {
        keep = ws;
        return IdCheck::Cut;
    }
    m_checkedTo = we;
    const unsigned char prevWord = ws > 0 ? m_data[ws - 1] : m_before;
    if (IsIdByte(prevWord)) return IdCheck::NotAnId;
    const std::optional<std::int64_t> ms = PlausibleIdTime(std::string_view(m_buf + ws, we - ws), m_nowMs);
    if (!ms) return IdCheck::NotAnId;
    m_out.Write(std::string_view(m_buf + m_copied, we - m_copied));
    m_copied = i = we;
    m_out.Write(" [");
    m_writer.Write(*ms, DefaultUnit()); // within 1 to 9999 by the window
    m_out.Write("]");
    return IdCheck::Annotated;
}

void Scanner::Annotate(std::int64_t count, const UnitSpec& unit, size_t start, size_t i, size_t size)
{
    const bool replace = m_options.replace;
    m_out.Write(std::string_view(m_buf + m_copied, (replace ? start : i) - m_copied));
    m_copied = i;
    const bool quote = replace && IsJsonNumber(m_data, start, i, size, m_before);
    m_out.Write(replace ? (quote ? "\"" : "") : " [");
    try {
        m_writer.Write(count, unit);
    } catch (const ConversionError& e) {
        if (replace) m_out.Write(std::string_view(m_buf + start, i - start)); // the count stays
        m_out.Message(e.what());
        m_anyFailed = true;
    }
    m_out.Write(replace ? (quote ? "\"" : "") : "]");
}

} // namespace

int Scan(const Options& options, const Zones& zones, Output& out)
{
    // Large: not on the stack.
    const auto scanner = std::make_unique<Scanner>(options, zones, out);
    return scanner->Run();
}

} // namespace tarnik::cli
