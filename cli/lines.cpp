// Line-by-line conversion for tarnik-cli.
#include "lines.h"

#include "ansi.h"
#include "conversion_error.h"
#include "convert.h"
#include "count_reader.h"
#include "quoting.h"
#include "text_chars.h"
#include "time_format.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

namespace tarnik::cli {

namespace {

std::int64_t Magnitude(std::int64_t v)
{
    return v < 0 ? (v == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max() : -v)
                 : v;
}

char* Put2(char* p, int v)
{
    *p++ = char('0' + v / 10);
    *p++ = char('0' + v % 10);
    return p;
}

// "+08:00"
char* PutOffset(char* p, long offset)
{
    *p++ = offset < 0 ? '-' : '+';
    const long m = (offset < 0 ? -offset : offset) / 60;
    p = Put2(p, int(m / 60));
    *p++ = ':';
    return Put2(p, int(m % 60));
}

} // namespace

int DigitsOf(std::int64_t count)
{
    int n = 1;
    for (std::int64_t m = Magnitude(count); m >= 10; m /= 10) ++n;
    return n;
}

const UnitSpec& UnitOfSize(std::int64_t count)
{
    const int digits = DigitsOf(count);
    const std::span<const UnitSpec> units = UnitTable();
    for (const UnitSpec& u : units)
        if (digits <= u.digits + 1) return u;
    return units.back();
}

namespace {

// Floor division; inlined where the divisor is a constant, which the compiler then
// divides by multiplying.
[[gnu::always_inline]] inline void SplitBy(std::int64_t per, std::int64_t count, std::int64_t& seconds,
                                           int& subMillis)
{
    seconds = count / per;
    std::int64_t rest = count % per;
    if (rest < 0) {
        --seconds;
        rest += per;
    }
    subMillis = int(per >= 1000 ? rest / (per / 1000) : rest * 1000 / per);
}

} // namespace

void SplitCount(std::int64_t count, const UnitSpec& unit, std::int64_t& seconds, int& subMillis)
{
    switch (unit.perSecond) {
    case 1: return SplitBy(1, count, seconds, subMillis);
    case 1000: return SplitBy(1000, count, seconds, subMillis);
    case 1'000'000: return SplitBy(1'000'000, count, seconds, subMillis);
    case 1'000'000'000: return SplitBy(1'000'000'000, count, seconds, subMillis);
    default: return SplitBy(unit.perSecond, count, seconds, subMillis);
    }
}

LineConverter::LineConverter(const Options& options, Zone* zone, Output& out)
    : m_options(options), m_zone(zone), m_out(out),
      m_plainMillis(options.command == Command::Millis && !zone && (!options.unit || options.unit->perSecond == 1000)),
      m_layouts(options.read)
{
}

void LineConverter::Convert(std::string_view item)
{
    // The layout the program writes, read in UTC+8 and printed in milliseconds: most
    // batch lines, so straight through.
    TimeTextReading fixed;
    if (m_plainMillis && ReadFixedLayout(item, fixed)) {
        m_out.Commit(FormatMillisTo(MillisFromReading(fixed), m_out.Reserve(24)));
        return;
    }
    // Read as UTF-8 first: bytes that are not UTF-8 never read as a time or count,
    // so the check is needed only when reading fails.
    try {
        ConvertUtf8(item);
    } catch (const ConversionError&) {
        if (IsUtf8(item)) throw;
        const std::optional<std::string> utf8 = Utf8FromGb18030(item);
        if (!utf8) throw ConversionError(ErrorCode::NotText, item);
        ConvertUtf8(*utf8);
    }
}

void LineConverter::ConvertUtf8(std::string_view utf8)
{
    if (m_options.command == Command::Millis)
        ConvertText(utf8);
    else
        ConvertCount(utf8);
}

void LineConverter::ConvertNow()
{
    const std::int64_t now = std::int64_t(std::time(nullptr));
    if (m_options.command == Command::Millis)
        WriteCount(now * 1000);
    else
        WriteTime(now * 1000, DefaultUnit());
}

void LineConverter::ConvertText(std::string_view utf8)
{
    const TimeTextReading r = m_layouts.Read(utf8);
    std::int64_t ms;
    if (r.offsetSeconds || !m_zone) {
        ms = MillisFromReading(r);
    } else {
        CivilTime wall = r.time;
        wall.millisecond = 0;
        ms = m_zone->FromLocal(wall, utf8) * 1000 + r.time.millisecond;
    }
    WriteCount(ms);
}

// The count in the output unit: seconds are floored, finer units exact.
void LineConverter::WriteCount(std::int64_t ms)
{
    const UnitSpec& unit = m_options.unit ? *m_options.unit : DefaultUnit();
    std::int64_t v = ms;
    if (unit.perSecond == 1000) {
    } else if (unit.perSecond < 1000) {
        const std::int64_t per = 1000 / unit.perSecond;
        v = ms / per - (ms % per < 0 ? 1 : 0);
    } else if (__builtin_mul_overflow(ms, unit.perSecond / 1000, &v)) {
        throw ConversionError(ErrorCode::CountOutOfRange, FormatMillis(ms) + " 毫秒",
                              "换算成" + std::string(unit.chinese) + "超出 64 位整数");
    }
    m_out.Commit(FormatMillisTo(v, m_out.Reserve(24)));
}

void LineConverter::HintUnit(std::int64_t count)
{
    if (m_hinted || m_options.unitGiven) return;
    // A count as long as counts of now are in another unit (10 digits in seconds).
    const int digits = DigitsOf(count);
    const UnitSpec* said = nullptr;
    for (const UnitSpec& u : UnitTable())
        if (u.digits == digits) said = &u;
    if (!said || said == &DefaultUnit()) return;
    m_hinted = true;
    const std::string name(said->chinese);
    m_out.Message("提示：" + FormatMillis(count) + " 的位数像是以" + name + "计的；按毫秒转换。若是" + name +
                  "，请加 --unit " + std::string(said->name) + "（或 --unit " + std::string(kAutoUnit) + "）");
}

void LineConverter::ConvertCount(std::string_view utf8)
{
    const std::int64_t count = ReadMillisCount(utf8);
    HintUnit(count);
    WriteTime(count, m_options.unit ? *m_options.unit : UnitOfSize(count));
}

void LineConverter::WriteTime(std::int64_t count, const UnitSpec& unit)
{
    std::int64_t seconds = 0;
    int subMillis = 0;
    SplitCount(count, unit, seconds, subMillis);
    Zone& zone = *m_zone; // time and scan always have one
    CivilTime t;
    long offset = 0;
    if (!zone.ToLocal(seconds, t, offset) || t.year < kMinYear || t.year > kMaxYear)
        throw ConversionError(ErrorCode::CountOutOfRange, FormatMillis(count) + " " + std::string(unit.chinese),
                              "公元 1 年至 9999 年");
    if (!m_options.iso && !m_options.format) {
        m_out.Commit(FormatCivilTo(t, m_out.Reserve(24)));
        return;
    }
    if (m_options.iso) { // 2013-05-20T13:14:15.123+08:00
        char* p = FormatCivilTo(t, m_out.Reserve(40));
        p[-9] = 'T';
        *p++ = '.';
        *p++ = char('0' + subMillis / 100);
        p = Put2(p, subMillis % 100);
        m_out.Commit(PutOffset(p, offset));
        return;
    }
    // --format: %3N, %:z, %s and %% here, the rest by strftime's conversions.
    const std::string& f = *m_options.format;
    std::string spec;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%' || i + 1 == f.size()) {
            spec += f[i];
        } else if (f.compare(i, 3, "%3N") == 0) {
            char ms[4] = {char('0' + subMillis / 100), char('0' + subMillis / 10 % 10), char('0' + subMillis % 10), 0};
            spec += ms;
            i += 2;
        } else if (f.compare(i, 3, "%:z") == 0) {
            char buf[8];
            spec.append(buf, PutOffset(buf, offset));
            i += 2;
        } else if (f[i + 1] == 's') { // the count's own seconds, whatever the zone
            spec += std::to_string(seconds);
            ++i;
        } else {
            spec.append(f, i, 2);
            ++i;
        }
    }
    TimeFields fields{t.year,
                      t.month,
                      t.day,
                      t.hour,
                      t.minute,
                      t.second,
                      WeekdayFromCivil(t.year, t.month, t.day),
                      int(DaysFromCivil(t.year, t.month, t.day) - DaysFromCivil(t.year, 1, 1)),
                      offset,
                      spec.find('Z') != std::string::npos ? zone.Abbreviation(seconds) : ""}; // %Z, %#Z, ...
    char buf[kMaxLineBytes + 1];
    const size_t n = FormatTime(spec, fields, buf, kMaxLineBytes);
    if (n == kTooLong) throw ConversionError(ErrorCode::FormatTooLong, f, std::to_string(kMaxLineBytes));
    m_out.Write(std::string_view(buf, n));
}

int ConvertValue(const Options& options, Zone* zone, Output& out)
{
    std::string item; // the words joined, so that an unquoted date and time is one value
    for (const std::string& word : options.values) {
        if (&word != &options.values.front()) item += ' ';
        item += word;
    }
    LineConverter converter(options, zone, out);
    try {
        if (item.empty())
            converter.ConvertNow();
        else
            converter.Convert(item);
    } catch (const ConversionError& e) {
        out.Message(CommandLineMessage(e));
        return 1;
    }
    out.EndLine();
    out.Flush();
    return 0;
}

int ConvertStream(const Options& options, Zone* zone, Output& out)
{
    LineConverter converter(options, zone, out);
    static char in[1 << 16];
    // A line that spans reads: its text from the first byte that is no blank, and
    // the blanks after that text, kept apart until more text shows they are inside.
    std::string pending, blanks;
    bool tooLong = false;
    bool anyFailed = false;
    unsigned long long lineNo = 0;

    auto fail = [&](const std::string& what) {
        out.Message("第 " + std::to_string(lineNo) + " 行：" + what);
        anyFailed = true;
    };
    // Each result line ends as its input line did, CR LF or LF; a last line with no
    // end takes the end of the line before it.
    bool crlf = false;
    auto finishLine = [&](std::string_view line) {
        ++lineNo;
        const std::string_view item = detail::TrimBlanks(line);
        if (tooLong || item.size() > kMaxLineBytes) {
            fail("文本过长（超过 " + std::to_string(kMaxLineBytes) + " 字节）");
        } else if (!item.empty()) {
            try {
                converter.Convert(item);
            } catch (const ConversionError& e) {
                fail(CommandLineMessage(e));
            }
        }
        out.EndLine(crlf);
        pending.clear();
        blanks.clear();
        tooLong = false;
    };
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    bool lastWasCr = false; // the last byte gathered of a line that spans reads
    auto gather = [&](const char* p, const char* stop) {
        if (p < stop) lastWasCr = stop[-1] == '\r';
        while (p < stop && !tooLong) {
            const char* q = p;
            while (q < stop && isBlank(*q)) ++q;
            if (q > p) {
                if (!pending.empty()) blanks.append(p, std::min(size_t(q - p), kMaxLineBytes + 1 - blanks.size()));
                p = q;
                continue;
            }
            while (q < stop && !isBlank(*q)) ++q;
            if (pending.size() + blanks.size() + size_t(q - p) > kMaxLineBytes) {
                tooLong = true;
                pending.clear();
                blanks.clear();
                return;
            }
            pending += blanks;
            blanks.clear();
            pending.append(p, q);
            p = q;
        }
    };

    for (;;) {
        const long n = ReadInput(in, sizeof in, out);
        if (n < 0) {
            out.Message("读取标准输入失败：" + DescribeErrno(errno));
            out.Flush();
            return 1;
        }
        if (n == 0) break;
        const char* p = in;
        const char* end = in + n;
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            if (!nl) {
                gather(p, end);
                break;
            }
            if (pending.empty() && blanks.empty() && !tooLong) {
                crlf = nl > p ? nl[-1] == '\r' : lastWasCr;
                finishLine(std::string_view(p, size_t(nl - p)));
            } else {
                gather(p, nl);
                crlf = lastWasCr;
                finishLine(pending);
            }
            lastWasCr = false;
            p = nl + 1;
        }
    }
    if (!pending.empty() || tooLong) finishLine(pending); // a last line with no line end
    out.Flush();
    return anyFailed ? 1 : 0;
}

} // namespace tarnik::cli
