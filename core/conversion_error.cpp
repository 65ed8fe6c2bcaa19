// Every message the conversions give, worded from an error's code, text, detail and
// position.
#include "conversion_error.h"

#include "civil.h"
#include "text/quoting.h"
#include "text/chars.h"

namespace tarnik {

namespace {

// "第 10 个字符起无法读取", naming the character there when it cannot be seen, or
// "在第 8 个字符后缺少内容" when the text ended first.
std::string Where(std::string_view text, int position, const char* missing)
{
    // Here i counts bytes and index counts characters, since position is a character index and a
    // character such as 年 takes three bytes. Decoding runs through the character at position
    // itself, so c ends up holding that character.
    size_t i = 0;
    int index = 0;
    char32_t c = 0;
    while (i < text.size() && index <= position) {
        c = detail::DecodeUtf8(text, i);
        ++index;
    }
    // An index still at or below position means the text ran out first. For the count "-", reading
    // stops at position 1 and one character was decoded, so something is missing after character
    // 1; for "12x" it stops at 2 with three decoded, so the message names character 3.
    if (position < 0 || index <= position) return "在第 " + std::to_string(index) + " 个字符后缺少" + missing;
    std::string where = "第 " + std::to_string(position + 1) + " 个字符起无法读取";
    if (IsInvisibleChar(c)) {
        // Room enough for any 32-bit value: "U+", at most eight hex digits and the terminating
        // null make 11 bytes.
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", unsigned(c));
        where += std::string("（那是看不见的字符 ") + name + "）";
    }
    return where;
}

} // namespace

// The switch has no default and lists every ErrorCode; a new code without a case would give just
// the quoted text.
std::string DescribeError(ErrorCode code, std::string_view text, const std::string& detail, int position)
{
    const std::string quoted = QuoteText(text);
    // An empty detail adds no colon, so the message does not end in one.
    auto withDetail = [&](std::string s) { return detail.empty() ? s : s + "：" + detail; };
    switch (code) {
    case ErrorCode::EmptyText: return "日期时间文本为空";
    case ErrorCode::EmptyCount: return "毫秒数为空";
    case ErrorCode::TextTooLong: return "日期时间文本过长（" + detail + "）";
    case ErrorCode::UnreadableTimeText:
        return withDetail("无法识别的日期时间" + quoted + "：" + Where(text, position, "内容"));
    case ErrorCode::RelativeTime:
        return "日期时间" + quoted +
               "是相对于今天的说法，不是一个固定的时刻（明天再换算就是另一个毫秒数）：请写出日期和时间，如 2013-05-20 13:14:15";
    case ErrorCode::DayPartMismatch: return "日期时间" + quoted + "中的时段与钟点不符：" + detail;
    case ErrorCode::UnknownZone: return "日期时间" + quoted + "中的时区无法确定：" + detail;
    case ErrorCode::TwoDigitYear: return "日期时间" + quoted + "中的年份只有两位：年份要写全四位，如 2013";
    case ErrorCode::MissingDate:
        return "日期时间" + quoted + "中只有时间，没有日期：请写上日期，如 2013-05-20 13:14:15";
    case ErrorCode::MissingYear: return "日期时间" + quoted + "中没有年份：请写上四位年份，如 May 20 2013 13:14:15";
    case ErrorCode::CountNotTime:
        return quoted + "是毫秒数（或秒数），不是日期时间"; // each front end adds where to convert it
    case ErrorCode::FieldOutOfRange: return "日期时间" + quoted + "无效：" + detail;
    case ErrorCode::WeekdayMismatch: return "日期时间" + quoted + "中的星期与日期不符：" + detail;
    case ErrorCode::AmbiguousZone:
        return "日期时间" + quoted + "中的时区缩写“" + detail +
               "”在不同地区代表不同的时区，无法确定；请改用 UTC 偏移，如 +08:00";
    case ErrorCode::ZoneMismatch: return "日期时间" + quoted + "中的时区前后不符：" + detail;
    case ErrorCode::AmbiguousDate: return "日期" + quoted + "有两种读法：" + detail;
    case ErrorCode::PossibleTimeRange:
        return "日期时间" + quoted +
               "像是一段时间范围，不是带时区偏移的时间；时区偏移请写在秒之后，如 13:14:15+08:00，或用 ISO 8601 的 T 形式";
    case ErrorCode::NotACount:
        // A detail replaces the position here instead of following it: for "1,369" the advice to
        // drop the separators says more than where reading stopped.
        return quoted + "不是整数毫秒数：" + (detail.empty() ? Where(text, position, "数字") : detail);
    case ErrorCode::TimeNotCount: return quoted + "是日期时间，不是毫秒数"; // each front end adds where to convert it
    // With a detail the text goes in unquoted, because LocalTimeFromMillis passes a whole phrase
    // such as "毫秒数 253402300800000", not the user's input.
    case ErrorCode::CountOutOfRange:
        // Beyond 64 bits is far beyond the years a count may stand for: the same range is said.
        return detail.empty() ? "毫秒数" + quoted + "超出可显示的范围（" + kYearRangeText + "）"
                              : std::string(text) + " 对应的时间超出可显示的范围（" + detail + "）";
    case ErrorCode::UnreadableId: return "ID" + quoted + "读不出时间：" + detail;
    case ErrorCode::NotText:
    case ErrorCode::FormatTooLong: break; // the command line's own errors, worded there
    }
    return quoted;
}

// The base is initialized first, so DescribeError reads detail before it is moved into m_detail.
// m_text copies the view, so the error can outlive the caller's buffer.
ConversionError::ConversionError(ErrorCode code, std::string_view text, std::string detail, int position)
    : std::runtime_error(DescribeError(code, text, detail, position)), m_code(code), m_text(text),
      m_detail(std::move(detail)), m_position(position)
{
}

// Only the message changes; the code, text, detail and position stay, so handlers that test code()
// or detail() behave as before.
ConversionError::ConversionError(const ConversionError& e, std::string message)
    : std::runtime_error(message), m_code(e.m_code), m_text(e.m_text), m_detail(e.m_detail), m_position(e.m_position)
{
}

// The full stop is added here, so the note must bring its own ending. The result is a new error
// which the caller has to throw.
ConversionError ConversionError::WithNote(std::string_view note) const
{
    return ConversionError(*this, std::string(what()) + "。" + std::string(note));
}

ConversionError ConversionError::Reworded(std::string message) const
{
    return ConversionError(*this, std::move(message));
}

} // namespace tarnik
