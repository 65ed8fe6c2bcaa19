// The table codec: two-byte codes by index, four-byte codes of the BMP by their
// runs, and the supplementary planes by arithmetic (U+10000 is 0x90308130).
#include "text/gb18030.h"

#include "text/detail/ansi_system.h"
#include "text/chars.h"

#include <algorithm>
#include <vector>

namespace tarnik::detail {

namespace {

constexpr std::uint32_t kSupplementaryLinear = 189000; // 0x90 0x30 0x81 0x30
constexpr std::uint32_t kBmpLinearEnd = 39420;         // 0x84 0x31 0xA4 0x39, the last BMP code, + 1

// The two-byte code of each BMP code point (lead << 8 | trail), 0 for none: the
// two-byte table turned around, once.
const std::vector<std::uint16_t>& TwoByteCodes()
{
    static const std::vector<std::uint16_t> codes = [] {
        std::vector<std::uint16_t> c(0x10000, 0);
        for (unsigned k = 0; k < 126 * 191; ++k)
            if (const std::uint16_t u = kGb18030TwoByte[k]; u != 0 && c[u] == 0)
                c[u] = std::uint16_t((0x81 + k / 191) << 8 | (0x40 + k % 191));
        return c;
    }();
    return codes;
}

// The runs again, ordered by their four-byte codes: a few of glibc's codes stand
// out of code-point order.
const std::vector<Gb18030Range>& RangesByLinear()
{
    static const std::vector<Gb18030Range> ranges = [] {
        std::vector<Gb18030Range> r(kGb18030Ranges, kGb18030Ranges + kGb18030RangeCount);
        std::sort(r.begin(), r.end(), [](const Gb18030Range& a, const Gb18030Range& b) { return a.linear < b.linear; });
        return r;
    }();
    return ranges;
}

void PutLinear(std::string& out, std::uint32_t linear)
{
    out += char(0x81 + linear / 12600);
    out += char(0x30 + linear / 1260 % 10);
    out += char(0x81 + linear / 10 % 126);
    out += char(0x30 + linear % 10);
}

bool InRange(unsigned char b, unsigned lo, unsigned hi)
{
    return b >= lo && b <= hi;
}

} // namespace

std::string Gb18030FromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        bool valid = true;
        const char32_t c = DecodeUtf8(utf8, i, &valid);
        if (!valid) {
            out += '?';
        } else if (c < 0x80) {
            out += char(c);
        } else if (c >= 0x10000) {
            PutLinear(out, kSupplementaryLinear + (c - 0x10000));
        } else if (const std::uint16_t code = TwoByteCodes()[c]) {
            out += char(code >> 8);
            out += char(code & 0xFF);
        } else {
            const Gb18030Range* end = kGb18030Ranges + kGb18030RangeCount;
            const Gb18030Range* r = std::upper_bound(kGb18030Ranges, end, std::uint32_t(c),
                                                     [](std::uint32_t v, const Gb18030Range& g) { return v < g.code; });
            if (r != kGb18030Ranges && c < (r - 1)->code + (r - 1)->length)
                PutLinear(out, (r - 1)->linear + (c - (r - 1)->code));
            else
                out += '?';
        }
    }
    return out;
}

std::string Utf8FromGb18030Table(std::string_view gb, bool* clean)
{
    std::string out;
    out.reserve(gb.size() * 3 / 2);
    for (size_t i = 0; i < gb.size();) {
        const auto b0 = static_cast<unsigned char>(gb[i]);
        if (b0 < 0x80) {
            out += char(b0);
            ++i;
            continue;
        }
        // As many bytes as the character claims, the same count iconv's reader is
        // skipped by on failure (text/detail/ansi_system.h).
        const size_t taken = Gb18030CharBytes(gb.substr(i));
        const auto at = [&](size_t k) { return static_cast<unsigned char>(gb[i + k]); };
        char32_t c = 0;
        if (taken == 4 && InRange(at(2), 0x81, 0xFE) && InRange(at(3), 0x30, 0x39)) {
            const std::uint32_t linear =
                ((std::uint32_t(b0 - 0x81) * 10 + (at(1) - 0x30)) * 126 + (at(2) - 0x81)) * 10 + (at(3) - 0x30);
            if (linear < kBmpLinearEnd) {
                const auto& byLinear = RangesByLinear();
                const auto r = std::upper_bound(byLinear.begin(), byLinear.end(), linear,
                                                [](std::uint32_t v, const Gb18030Range& g) { return v < g.linear; });
                if (r != byLinear.begin() && linear < (r - 1)->linear + (r - 1)->length)
                    c = (r - 1)->code + (linear - (r - 1)->linear);
            } else if (linear >= kSupplementaryLinear && linear < kSupplementaryLinear + 0x100000) {
                c = 0x10000 + (linear - kSupplementaryLinear);
            }
        } else if (taken == 2 && InRange(at(1), 0x40, 0xFE) && at(1) != 0x7F) {
            c = kGb18030TwoByte[(b0 - 0x81) * 191 + (at(1) - 0x40)];
        }
        if (c == 0) { // as iconv fails on it: "?" for the character's bytes
            out += '?';
            if (clean) *clean = false;
        } else {
            AppendUtf8(out, c);
        }
        i += taken;
    }
    return out;
}

} // namespace tarnik::detail
