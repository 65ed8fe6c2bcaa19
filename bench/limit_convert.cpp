// The practical limit for the batch benchmark: a converter that knows one layout and
// one fixed offset only, with the same streaming I/O as tarnik-cli and the same
// arithmetic and digit writers (core/civil.h, core/digits.h, FormatMillisTo), so that
// it stays a limit as those get faster.
//   limit_convert millis   "YYYY-MM-DD HH:MM:SS" lines (UTC+8) -> milliseconds
//   limit_convert time     millisecond lines -> "YYYY-MM-DD HH:MM:SS" at UTC+8
// No checks beyond what keeps it from reading out of bounds: a yardstick, not a tool.
#include "civil.h"
#include "convert.h"
#include "digits.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

unsigned N(const char* p, int n)
{
    unsigned v = 0;
    for (int i = 0; i < n; ++i) v = v * 10 + unsigned(p[i] - '0');
    return v;
}

// Hot, as tarnik-cli's batch loops are: in a function called once, the compiler
// divides by constants with the processor's slow division.
[[gnu::hot]] char* Line(bool toMillis, const char* s, size_t n, char* out)
{
    if (toMillis) {
        if (n < 19) return out;
        const std::int64_t secs = tarnik::DaysFromCivil(int(N(s, 4)), int(N(s + 5, 2)), int(N(s + 8, 2))) * 86400 +
                                  N(s + 11, 2) * 3600 + N(s + 14, 2) * 60 + N(s + 17, 2) - 28800;
        return tarnik::FormatMillisTo(secs * 1000, out);
    }
    const bool neg = n && s[0] == '-';
    if (n - neg > 19) return out;
    std::int64_t ms = std::int64_t(tarnik::DigitsValue(reinterpret_cast<const unsigned char*>(s) + neg, n - neg));
    if (neg) ms = -ms;
    const std::int64_t secs = tarnik::FloorDivide(ms, 1000).quotient + 28800;
    if (secs < tarnik::kFirstSecond || secs > tarnik::kLastSecond) return out;
    return tarnik::FormatCivilTo(tarnik::CivilFromSeconds(secs), out);
}

} // namespace

[[gnu::hot]] int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const bool toMillis = std::strcmp(argv[1], "millis") == 0;
    static char in[1 << 16], out[1 << 17];
    size_t keep = 0, outLen = 0; // keep: bytes of a line cut by the end of a read
    for (;;) {
        const ssize_t n = read(0, in + keep, sizeof in - keep);
        if (n <= 0) break;
        const char* p = in;
        const char* end = in + keep + n;
        while (const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))) {
            outLen = size_t(Line(toMillis, p, size_t(nl - p), out + outLen) - out);
            out[outLen++] = '\n';
            p = nl + 1;
            if (outLen > sizeof out - 64) {
                fwrite(out, 1, outLen, stdout);
                outLen = 0;
            }
        }
        keep = size_t(end - p);
        std::memmove(in, p, keep);
    }
    fwrite(out, 1, outLen, stdout);
    return 0;
}
