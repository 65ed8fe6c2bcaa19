// The scanner: a byte loop over blocks of input, carrying a number that a block
// boundary cuts into the next block.
#include "scan.h"

#include "conversion_error.h"
#include "lines.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace tarnik::cli {

namespace {

// The longest count scan looks for: an int64's.
constexpr size_t kMaxCountDigits = 19;

bool IsDigit(unsigned char c)
{
    return unsigned(c - '0') < 10u;
}
// A byte that would make a number part of a word or a longer number.
bool IsWordByte(unsigned char c)
{
    return IsDigit(c) || unsigned((c | 0x20) - 'a') < 26u || c == '_';
}

} // namespace

int Scan(const Options& options, Zone& zone, Output& out)
{
    Options timeOptions = options; // counts are shown as the time command shows them
    timeOptions.command = Command::Time;
    LineConverter converter(timeOptions, &zone, out);
    // The unit of a count of each length, or nullptr for a length not looked for.
    const UnitSpec* unitOfLength[kMaxCountDigits + 1] = {};
    for (const UnitSpec& u : UnitTable())
        if (options.unit ? &u == options.unit : u.scanAuto) unitOfLength[u.digits] = &u;

    constexpr size_t kCarry = 32; // room for a cut number and the byte after it
    static char buf[kCarry + (1 << 16)];
    size_t carried = 0;      // bytes at buf[0] left over from the block before
    unsigned char before = '\n'; // the byte before buf[0]
    bool anyFailed = false;
    for (;;) {
        const long n = ReadInput(buf + carried, sizeof buf - carried, out);
        if (n < 0) {
            out.Message("读取标准输入失败：" + DescribeErrno(errno));
            out.Flush();
            return 1;
        }
        const bool atEnd = n == 0;
        const size_t size = carried + size_t(n);
        const auto* data = reinterpret_cast<const unsigned char*>(buf);
        size_t i = 0, copied = 0; // data[copied, i) is still to be copied out
        size_t keep = size;       // where the carry for the next block starts
        while (i < size) {
            while (i < size && !IsDigit(data[i])) ++i;
            if (i == size) break;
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
            if (!unit || IsWordByte(prev) || prev == '.' || (i < size && IsWordByte(data[i])) || fraction)
                continue;
            std::uint64_t digits = 0;
            for (size_t k = start; k < i; ++k) digits = digits * 10 + (data[k] - '0');
            if (digits > std::uint64_t(INT64_MAX)) continue; // 19 digits beyond any count
            const auto count = std::int64_t(digits);
            out.Write(std::string_view(buf + copied, (options.replace ? start : i) - copied));
            copied = i;
            if (!options.replace) out.Write(" [");
            try {
                converter.WriteTime(count, *unit);
            } catch (const ConversionError& e) {
                if (options.replace) out.Write(std::string_view(buf + start, i - start)); // the count stays
                out.Message(e.what());
                anyFailed = true;
            }
            if (!options.replace) out.Write("]");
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
