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

int Scan(const Options& options, const Zones& zones, Output& out)
{
    TimeWriter writer(options, zones.shown, out); // counts are shown as the time command shows them
    // The unit of a count of each length, or nullptr for a length not looked for.
    const UnitSpec* unitOfLength[kMaxCountDigits + 1] = {};
    for (const UnitSpec& u : UnitTable())
        if (options.unit ? &u == options.unit : u.scanAuto) unitOfLength[u.digits] = &u;

    const std::int64_t nowMs = std::int64_t(std::time(nullptr)) * 1000;
    constexpr size_t kCarry = 48; // room for a cut number or ID and the byte after it
    static char buf[kCarry + (1 << 16)];
    size_t carried = 0;          // bytes at buf[0] left over from the block before
    unsigned char before = '\n'; // the byte before buf[0]
    bool anyFailed = false;
    bool firstBlock = true;
    StandardInput input(InputForm::AsItIs); // byte for byte; a UTF-16 text is written back as UTF-16
    for (;;) {
        const long n = input.Read(buf + carried, sizeof buf - carried, out);
        if (n < 0) {
            out.Message("读取标准输入失败：" + DescribeErrno(errno));
            out.Flush();
            return 1;
        }
        if (bool little = false; firstBlock && input.IsUtf16(little)) out.EncodeAsUtf16(little);
        firstBlock = false;
        const bool atEnd = n == 0;
        const size_t size = carried + size_t(n);
        const auto* data = reinterpret_cast<const unsigned char*>(buf);
        size_t i = 0, copied = 0; // data[copied, i) is still to be copied out
        size_t keep = size;       // where the carry for the next block starts
        size_t checkedTo = 0;     // --ids: the words that end before this were looked at
        while (i < size) {
            while (i < size && !IsDigit(data[i])) ++i;
            if (i == size) break;
            if (options.ids && i >= checkedTo) {
                // The word around this digit, as an ID (every ID of these years has a digit).
                size_t ws = i, we = i;
                while (ws > copied && IsIdByte(data[ws - 1])) --ws;
                while (we < size && IsIdByte(data[we])) ++we;
                if (!atEnd && we == size && we - ws < kCarry - 1) {
                    keep = ws;
                    break;
                }
                checkedTo = we;
                const unsigned char prevWord = ws > 0 ? data[ws - 1] : before;
                if (!IsIdByte(prevWord))
                    if (const std::optional<std::int64_t> ms =
                            PlausibleIdTime(std::string_view(buf + ws, we - ws), nowMs)) {
                        out.Write(std::string_view(buf + copied, we - copied));
                        copied = i = we;
                        out.Write(" [");
                        writer.Write(*ms, DefaultUnit()); // within 1 to 9999 by the window
                        out.Write("]");
                        continue;
                    }
            }
            const size_t start = i;
            while (i < size && IsDigit(data[i])) ++i;
            // A number the block cuts, or one whose next byte may start a fraction.
            if (!atEnd && (i == size || (data[i] == '.' && i + 1 == size)) && i - start < kCarry - 1) {
                keep = start;
                break;
            }
            const unsigned char prev = start > 0 ? data[start - 1] : before;
            const bool fraction = i + 1 < size && data[i] == '.' && IsDigit(data[i + 1]);
            const UnitSpec* unit = i - start <= kMaxCountDigits ? unitOfLength[i - start] : nullptr;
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
            const auto count = std::int64_t(digits);
            out.Write(std::string_view(buf + copied, (options.replace ? start : i) - copied));
            copied = i;
            const bool quote = options.replace && IsJsonNumber(data, start, i, size, before);
            out.Write(options.replace ? (quote ? "\"" : "") : " [");
            try {
                writer.Write(count, *unit);
            } catch (const ConversionError& e) {
                if (options.replace) out.Write(std::string_view(buf + start, i - start)); // the count stays
                out.Message(e.what());
                anyFailed = true;
            }
            out.Write(options.replace ? (quote ? "\"" : "") : "]");
        }
        if (options.ids && !atEnd && keep == size) { // a word the block cuts before its first digit
            size_t t = size;
            while (t > copied && IsIdByte(data[t - 1])) --t;
            if (size - t < kCarry - 1) keep = t;
        }
        out.Write(std::string_view(buf + copied, keep - copied));
        if (atEnd) break;
        before = keep > 0 ? data[keep - 1] : before;
        carried = size - keep;
        std::memmove(buf, buf + keep, carried);
    }
    out.Flush();
    return anyFailed ? 1 : 0;
}

} // namespace tarnik::cli
