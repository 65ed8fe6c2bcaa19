// The conversions over the readers, the calendar and the zone engine.
#include "convert.h"

#include "conversion_error.h"
#include "count_reader.h"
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

std::string TimeTextFromMillisText(std::string_view utf8)
{
    if (const std::optional<TimeIdReading> id = ReadTimeId(utf8)) return FormatCivil(LocalTimeFromMillis(id->millis));
    std::int64_t count = 0;
    try {
        count = ReadMillisCount(utf8);
    } catch (const ConversionError& e) {
        if (e.code() != ErrorCode::NotACount || !e.detail().empty()) throw;
        ThrowWhatTheTextIs(utf8, e);
    }
    try {
        return FormatCivil(LocalTimeFromMillis(count));
    } catch (const ConversionError& e) {
        const std::optional<std::string> reading = OtherUnitReading(count);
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

PastedText ClassifyPastedText(std::string_view utf8)
{
    const std::string_view text = TrimBlanks(utf8);
    if (text.empty()) return {PastedKind::Nothing, {}};
    size_t chars = 0;
    for (size_t i = 0; i < text.size() && chars <= size_t(kMaxTimeTextChars); ++chars) detail::DecodeUtf8(text, i);
    if (chars > size_t(kMaxTimeTextChars)) return {PastedKind::TooLong, {}};
    bool count = ReadTimeId(text).has_value();
    if (!count) try {
            ReadMillisCount(text);
            count = true;
        } catch (const ConversionError& e) {
            count = e.code() == ErrorCode::CountOutOfRange;
        }
    return {count ? PastedKind::Count : PastedKind::TimeText, std::string(text)};
}

std::string CountTextHint(std::string_view utf8)
{
    if (ReadTimeId(utf8)) return {};
    const std::int64_t count = ReadMillisCount(utf8);
    if (DigitsOf(count) != 10) return {};
    const std::optional<std::string> reading = OtherUnitReading(count);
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
