// The conversions over the readers, the calendar and the zone engine.
#include "convert.h"

#include "conversion_error.h"
#include "count_reader.h"
#include "digits.h"
#include "text/chars.h"
#include "time_ids.h"
#include "timetext/reader.h"

#include <bit>
#include <cstring>
#include <ctime>

namespace tarnik {

std::string CurrentTimeText()
{
    return FormatCivil(CivilFromSeconds(std::int64_t(std::time(nullptr)) + kTimeTextOffsetSeconds));
}

std::string CurrentMillisText()
{
    return FormatMillis(std::int64_t(std::time(nullptr)) * 1000);
}

std::int64_t MillisFromTimeText(std::string_view utf8, const ReadOptions& options)
{
    return MillisFromReading(ReadTimeText(utf8, options));
}

std::string MillisTextFromTimeText(std::string_view utf8)
{
    return FormatMillis(MillisFromTimeText(utf8));
}

CivilTime LocalTimeFromMillis(std::int64_t ms, const TimeZone& zone)
{
    CivilTime t;
    const bool ok = zone.ToLocal(FloorDivide(ms, 1000).quotient, t);
    if (!ok || t.year < kMinYear || t.year > kMaxYear)
        throw ConversionError(ErrorCode::CountOutOfRange, "毫秒数 " + FormatMillis(ms), kYearRangeText);
    return t;
}

namespace {

// A text the count reader refused, said for what it is where that is plain: seconds
// with a fraction, as Python's time.time() prints them, a number with a fraction,
// or a date-time text; else e itself.
[[noreturn]] void ThrowWhatTheTextIs(std::string_view utf8, const ConversionError& e)
{
    std::optional<DecimalCount> decimal;
    try {
        decimal = ReadDecimalCount(utf8);
    } catch (const ConversionError&) {
    }
    if (decimal && decimal->fractionDigits > 0) {
        std::string detail = "毫秒数是整数，不带小数点";
        if (DigitsOf(decimal->whole) == 10) {
            const std::int64_t millis = FlooredMillisOfSeconds(*decimal);
            char fraction[4] = {'.'};
            Put3(fraction + 1, int(FloorDivide(millis, 1000).remainder));
            detail = "带小数点的 10 位数像是以秒计的时间戳：按秒是 " + FormatCivil(LocalTimeFromMillis(millis)) +
                     std::string(fraction, 4);
        }
        throw ConversionError(ErrorCode::NotACount, utf8, detail, e.position());
    }
    try {
        ReadTimeText(utf8);
    } catch (const ConversionError&) {
        throw e;
    }
    throw ConversionError(ErrorCode::TimeNotCount, utf8);
}

} // namespace

CountText ReadCountText(std::string_view utf8)
{
    static constexpr struct {
        std::string_view name;
        std::int64_t perSecond;
    } kUnits[] = {{"ms", 1000}, {"us", 1'000'000}, {"ns", 1'000'000'000}, {"s", 1}};
    CountText c;
    std::string_view digits = Unquoted(utf8); // the count's own text, quotes and unit left out
    std::int64_t perSecond = 1000;
    for (const auto& u : kUnits) {
        const std::string_view d = digits;
        if (d.size() <= u.name.size()) continue;
        const std::string_view tail = d.substr(d.size() - u.name.size());
        bool same = true;
        for (size_t k = 0; k < tail.size(); ++k) same = same && (tail[k] | 0x20) == u.name[k];
        const std::string_view rest = TrimBlanks(d.substr(0, d.size() - u.name.size()));
        if (!same || rest.empty() || !IsDigitByte(static_cast<unsigned char>(rest.back()))) continue;
        digits = rest;
        c.unitGiven = true;
        perSecond = u.perSecond;
        break;
    }
    try {
        c.count = ReadMillisCount(digits);
    } catch (const ConversionError& e) {
        if (digits.size() == utf8.size()) throw;
        throw ConversionError(e.code(), utf8, e.detail()); // the text as given, not its digits
    }
    if (perSecond >= 1000) {
        c.millis = FloorDivide(c.count, perSecond / 1000).quotient;
    } else if (__builtin_mul_overflow(c.count, 1000, &c.millis)) {
        throw ConversionError(ErrorCode::CountOutOfRange, utf8, "按秒换算成毫秒超出 64 位整数");
    }
    return c;
}

std::string TimeTextFromMillisText(std::string_view utf8)
{
    if (const std::optional<TimeIdReading> id = ReadTimeId(utf8)) return FormatCivil(LocalTimeFromMillis(id->millis));
    CountText c;
    try {
        c = ReadCountText(utf8);
    } catch (const ConversionError& e) {
        if (e.code() != ErrorCode::NotACount || !e.detail().empty()) throw;
        ThrowWhatTheTextIs(Unquoted(utf8), e);
    }
    try {
        return FormatCivil(LocalTimeFromMillis(c.millis));
    } catch (const ConversionError& e) {
        const std::optional<std::string> reading = c.unitGiven ? std::nullopt : OtherUnitReading(c.count);
        if (!reading) throw;
        throw e.WithNote(*reading);
    }
}

int DigitsOf(std::int64_t count)
{
    std::uint64_t m = count < 0 ? 0 - std::uint64_t(count) : std::uint64_t(count); // the magnitude, even of the minimum
    int n = 1;
    for (; m >= 10; m /= 10) ++n;
    return n;
}

std::optional<std::string> OtherUnitReading(std::int64_t count, const TimeZone& zone)
{
    static constexpr struct {
        int digits;
        std::int64_t perSecond;
        const char* name;
    } kUnits[] = {{10, 1, "秒"}, {16, 1'000'000, "微秒"}, {19, 1'000'000'000, "纳秒"}};
    const int digits = DigitsOf(count);
    for (const auto& u : kUnits) {
        if (digits != u.digits) continue;
        const std::int64_t seconds = FloorDivide(count, u.perSecond).quotient; // floored, as every count is
        CivilTime t;
        if (!zone.ToLocal(seconds, t) || t.year < kMinYear || t.year > kMaxYear) return std::nullopt;
        return FormatMillis(count) + " 看起来是以" + u.name + "计的时间戳：按" + u.name + "是 " + FormatCivil(t);
    }
    return std::nullopt;
}

std::string CountTextHint(std::string_view utf8, const TimeZone& zone)
{
    if (ReadTimeId(utf8)) return {};
    const CountText c = ReadCountText(utf8);
    if (c.unitGiven || DigitsOf(c.count) != 10) return {};
    const std::optional<std::string> reading = OtherUnitReading(c.count, zone);
    return reading ? *reading : std::string();
}

namespace {

// v < 10^8 as exactly eight digits, in 32-bit steps of two digits.
void Put8(char* p, std::uint32_t v)
{
    const std::uint32_t hi = v / 10000, lo = v % 10000; // [0, 9999] each
    Put2(Put2(Put2(Put2(p, int(hi / 100)), int(hi % 100)), int(lo / 100)), int(lo % 100));
}

// v < 10^8 without leading zeros. Writes eight bytes at p: the caller writes over
// those after the number.
char* PutLeading(char* p, std::uint32_t v)
{
    if constexpr (std::endian::native == std::endian::little) {
        // The eight digits made as a word in registers (stores of two bytes, read back
        // as one word, would keep the load waiting for them), then the first byte from
        // the low end that is not "0" (0x30) found without a branch.
        const std::uint32_t hi = v / 10000, lo = v % 10000;
        auto pair = [](std::uint32_t k) { return PairBits(k); };
        std::uint64_t w = pair(hi / 100) | pair(hi % 100) << 16 | pair(lo / 100) << 32 | pair(lo % 100) << 48;
        const int first = std::countr_zero((w ^ 0x3030303030303030) | std::uint64_t(1) << 56) / 8;
        w >>= 8 * first;
        std::memcpy(p, &w, 8);
        return p + (8 - first);
    } else {
        char eight[8];
        Put8(eight, v);
        int first = 0; // the first digit that is no leading zero (the last always counts)
        while (first < 7 && eight[first] == '0') ++first;
        std::memcpy(p, eight + first, 8 - size_t(first));
        return p + (8 - first);
    }
}

} // namespace

char* FormatMillisTo(std::int64_t ms, char* buf)
{
    std::uint64_t u = ms < 0 ? 0 - std::uint64_t(ms) : std::uint64_t(ms); // the magnitude, even of the minimum
    if (ms < 0) *buf++ = '-';
    constexpr std::uint64_t k1e8 = 100'000'000, k1e16 = k1e8 * k1e8;
    if (u < k1e8) return PutLeading(buf, std::uint32_t(u));
    if (u < k1e16) {
        buf = PutLeading(buf, std::uint32_t(u / k1e8)); // [1, 99999999]
    } else {
        buf = PutLeading(buf, std::uint32_t(u / k1e16)); // [1, 1844]
        Put8(buf, std::uint32_t(u / k1e8 % k1e8));
        buf += 8;
    }
    Put8(buf, std::uint32_t(u % k1e8));
    return buf + 8;
}

std::string FormatMillis(std::int64_t ms)
{
    char buf[21];
    return std::string(buf, FormatMillisTo(ms, buf));
}

} // namespace tarnik
