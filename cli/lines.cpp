// Line-by-line conversion for tarnik-cli.
#include "lines.h"

#include "blocks.h"
#include "line_reader.h"

#include "text/ansi.h"
#include "conversion_error.h"
#include "convert.h"
#include "count_reader.h"
#include "oledate.h"
#include "text/quoting.h"
#include "text/chars.h"

#include <charconv>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

namespace tarnik::cli {

const UnitSpec& UnitOfSize(std::int64_t count)
{
    const int digits = DigitsOf(count);
    const UnitSpec* finest = nullptr;
    for (const UnitSpec& u : UnitTable()) {
        if (!u.unixSized) continue;
        if (digits <= u.digits + 1) return u;
        finest = &u;
    }
    return *finest;
}

namespace {

// The message as the command line gives it: what() and, where an option settles
// the matter, that option: "…（命令行可用 --month-first 或 --day-first）".
std::string CommandLineMessage(const ConversionError& e)
{
    std::string message = e.what();
    if (e.code() == ErrorCode::AmbiguousDate) message += "（命令行可用 --month-first 或 --day-first）";
    if (e.code() == ErrorCode::CountNotTime) message += "：请用 tarnik-cli time 转换";
    return message;
}
} // namespace

LineConverter::LineConverter(const Options& options, const Zones& zones, Output& out)
    : m_options(options), m_zones(zones), m_out(out), m_readOffset(zones.read.FixedOffset()),
      m_plainMillis(options.command == Command::Millis && m_readOffset == kTimeTextOffsetSeconds && !options.as &&
                    (!options.unit || options.unit == &DefaultUnit())),
      m_plainCounts(options.command == Command::Time && !options.snowflake && options.unit &&
                    options.unit->form == CountForm::Integer),
      m_layouts(options.read, m_plainMillis), m_writer(options, zones, out, "\t", false)
{
    if (!options.unitGiven)
        for (const UnitSpec& u : UnitTable())
            if (u.unixSized && &u != &DefaultUnit()) m_hintLengths |= std::uint32_t(1) << u.digits;
}

void LineConverter::ConvertOther(std::string_view item)
{
    // Read as UTF-8 first: bytes that are not UTF-8 never read as a time or count,
    // so the check is needed only when reading fails.
    try {
        ConvertUtf8(item);
    } catch (const ConversionError&) {
        if (IsUtf8(item)) throw;
        const std::optional<std::string> utf8 = Utf8FromGb18030(item);
        if (!utf8)
            throw ConversionError(ErrorCode::NotText, item)
                .Reworded("不是 UTF-8 文本（也不是 GB18030）：" + QuoteText(item));
        ConvertUtf8(*utf8);
    }
}

[[gnu::hot]] void LineConverter::ConvertUtf8(std::string_view utf8)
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
        m_writer.Write(now * 1000, DefaultUnit());
}

void LineConverter::ConvertText(std::string_view utf8)
{
    const TimeTextReading r = m_layouts.Read(utf8);
    std::int64_t ms;
    if (r.offsetSeconds || m_readOffset) {
        ms = MillisFromReading(r, int(m_readOffset.value_or(0)));
    } else {
        CivilTime wall = r.time;
        wall.millisecond = 0;
        ms = SecondsFromWall(m_zones.read, wall, utf8) * 1000 + r.time.millisecond;
    }
    WriteCount(ms);
}

// The count in the output unit (seconds are floored, finer units exact), or the
// smallest ID of --as.
void LineConverter::WriteCount(std::int64_t ms)
{
    if (m_options.as) {
        m_out.Write(SmallestTimeId(m_options.as->kind, ms, m_options.as->layout));
        return;
    }
    const UnitSpec& unit = m_options.unit ? *m_options.unit : DefaultUnit();
    if (unit.form == CountForm::OleDays) return WriteOleDate(ms);
    if (unit.form == CountForm::Decimal) { // seconds, and the milliseconds as a fraction
        const std::int64_t since = ms - unit.epochSeconds * 1000;
        const std::uint64_t magnitude = since < 0 ? 0 - std::uint64_t(since) : std::uint64_t(since);
        std::string text = (since < 0 ? "-" : "") + std::to_string(magnitude / 1000);
        if (const unsigned sub = unsigned(magnitude % 1000)) {
            char digits[4] = {'.'};
            Put3(digits + 1, int(sub));
            std::string_view fraction(digits, 4);
            while (fraction.back() == '0') fraction.remove_suffix(1);
            text += fraction;
        }
        m_out.Write(text);
        return;
    }
    std::int64_t v = ms - unit.epochSeconds * 1000;
    if (unit.perSecond == 1000) {
    } else if (unit.perSecond < 1000) {
        v = FloorDivide(v, 1000 / unit.perSecond).quotient;
    } else if (__builtin_mul_overflow(v, unit.perSecond / 1000, &v)) {
        throw ConversionError(ErrorCode::CountOutOfRange, FormatMillis(ms) + " 毫秒",
                              "换算成" + std::string(unit.chinese) + "超出 64 位整数");
    }
    m_out.Commit(FormatMillisTo(v, m_out.Reserve(24)));
}

// The OLE date value of a moment, as wall-clock time in the reading zone.
void LineConverter::WriteOleDate(std::int64_t ms)
{
    std::int64_t seconds = 0;
    int sub = 0;
    SplitCount(ms, DefaultUnit(), seconds, sub);
    CivilTime wall;
    if (!m_zones.read.ToLocal(seconds, wall) || wall.year < kMinYear || wall.year > kMaxYear)
        throw ConversionError(ErrorCode::CountOutOfRange, FormatMillis(ms) + " 毫秒", kYearRangeText);
    wall.millisecond = sub;
    char* p = m_out.Reserve(32);
#if __cpp_lib_to_chars >= 201611L
    m_out.Commit(std::to_chars(p, p + 32, OleDateFromCivil(wall)).ptr);
#else // a C++ library without to_chars of a double (emscripten's): the same text
    m_out.Commit(WriteShortest(OleDateFromCivil(wall), p));
#endif
}

// The moment of a count in a clock written with a fraction: Cocoa's seconds (floored
// to the millisecond, as every count is) or an OLE date (rounded to the nearest
// millisecond, since its fraction comes from a double).
std::int64_t LineConverter::MillisOfDecimal(std::string_view utf8, const UnitSpec& unit)
{
    const DecimalCount d = ReadDecimalCount(utf8);
    if (unit.form == CountForm::Decimal) return FlooredMillisOfSeconds(d) + unit.epochSeconds * 1000;
    bool rest = false;
    // The whole days step backwards before 1899-12-30, the fraction always forwards.
    constexpr std::int64_t kMaxDays = kLastDay - kOleEpochDay + 1; // past 9999-12-31
    const std::int64_t wallMs = d.whole > kMaxDays
                                    ? std::numeric_limits<std::int64_t>::max()
                                    : (kOleEpochDay + (d.negative ? -d.whole : d.whole)) * kMillisPerDay +
                                          ScaleFraction(d, kMillisPerDay, true, rest);
    std::int64_t seconds = 0;
    int sub = 0;
    SplitCount(wallMs, DefaultUnit(), seconds, sub);
    if (seconds < kFirstSecond || seconds > kLastSecond)
        throw ConversionError(ErrorCode::CountOutOfRange,
                              std::string(tarnik::TrimBlanks(utf8)) + " " + std::string(unit.chinese), kYearRangeText);
    if (m_readOffset) return wallMs - *m_readOffset * 1000;
    return SecondsFromWall(m_zones.read, CivilFromSeconds(seconds), utf8) * 1000 + sub;
}

void LineConverter::HintUnit(std::int64_t count)
{
    if (m_hinted || m_options.unitGiven) return;
    // A count as long as counts of now are in another unit (10 digits in seconds).
    const int digits = DigitsOf(count);
    const UnitSpec* said = nullptr;
    for (const UnitSpec& u : UnitTable())
        if (u.unixSized && u.digits == digits) said = &u;
    if (!said || said == &DefaultUnit()) return;
    m_hinted = true;
    m_hintLengths = 0;
    const std::string name(said->chinese);
    m_out.Hint("提示：" + FormatMillis(count) + " 的位数像是以" + name + "计的；按毫秒转换。若是" + name +
               "，请加 --unit " + std::string(said->name) + "（或 --unit " + std::string(kAutoUnit) + "）");
}

void LineConverter::ConvertCount(std::string_view utf8)
{
    if (m_options.snowflake)
        return m_writer.Write(MillisFromSnowflake(ReadMillisCount(utf8), *m_options.snowflake), DefaultUnit());
    if (m_options.unit && m_options.unit->form != CountForm::Integer)
        return m_writer.Write(MillisOfDecimal(utf8, *m_options.unit), DefaultUnit());
    // An ID has 24 bytes or more (a count of plain digits 20 at most), or starts with
    // a letter (ObjectId("..."), urn:uuid:...), as no count does.
    const unsigned char first = utf8.empty() ? 0 : static_cast<unsigned char>(utf8[0] | 0x20);
    if (utf8.size() >= 24 || (first >= 'a' && first <= 'z'))
        if (const std::optional<TimeIdReading> id = ReadTimeId(utf8)) return m_writer.Write(id->millis, DefaultUnit());
    const std::int64_t count = ReadMillisCount(utf8);
    HintUnit(count);
    m_writer.Write(count, m_options.unit ? *m_options.unit : UnitOfSize(count));
}

int ConvertValue(const Options& options, const Zones& zones, Output& out)
{
    std::string item; // the words joined, so that an unquoted date and time is one value
    for (const std::string& word : options.values) {
        if (&word != &options.values.front()) item += ' ';
        item += word;
    }
    LineConverter converter(options, zones, out);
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

namespace {

// One input, a whole one or a block of a file, line by line, with a converter of its
// own (a block's writes to an Output of its own; the unit's hint is still said once a
// run, as Output::Hint says it).
// Hot, as is all it calls: the compiler would take a function called once for one
// to make small, and then divide by the writer's constants (1000, 86400, 60) by the
// processor's slow division rather than by products.
[[gnu::hot]] InputRun ConvertLines(const Options& options, const Zones& zones, StandardInput& input, Output& out)
{
    LineConverter converter(options, zones, out);
    LineReader lines(out, input);
    InputRun run;
    const bool read = lines.ForEach(
        [&](const InputLine& line) {
            auto fail = [&](const std::string& what) {
                out.LineMessage(line.number, what);
                run.failed = true;
            };
            if (line.tooLong) {
                fail("文本过长（超过 " + std::to_string(kMaxLineBytes) + " 字节）");
            } else if (!line.text.empty()) {
                try {
                    converter.Convert(line.text);
                } catch (const ConversionError& e) {
                    fail(CommandLineMessage(e));
                }
            }
            out.EndLine(line.crlf);
        },
        [&](std::string_view plain) {
            try {
                if (!converter.ConvertPlain(plain)) return false;
            } catch (const ConversionError&) {
                return false; // the line is taken again as any other, which says why it is refused
            }
            out.EndLine();
            return true;
        });
    run.readFailed = !read;
    run.lines = lines.Lines();
    out.Flush();
    return run;
}

} // namespace

int ConvertStream(const Options& options, const Zones& zones, Output& out)
{
    return RunEachInput(options, InputForm::Decoded, out,
                        [&](StandardInput& input, Output& to) { return ConvertLines(options, zones, input, to); });
}

} // namespace tarnik::cli
