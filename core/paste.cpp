// The paste's routing: the clipboard's text tried on the count side, then on the
// date-time side, then searched for one timestamp.
#include "paste.h"

#include "conversion_error.h"
#include "convert.h"
#include "digits.h"
#include "stamp_finder.h"
#include "text/chars.h"
#include "timetext/reader.h"

#include <algorithm>

namespace tarnik {

namespace {

// Lines of the text that hold more than blanks.
int LinesOfText(std::string_view text)
{
    int lines = 0;
    size_t from = 0;
    while (from <= text.size()) {
        size_t to = text.find_first_of("\r\n", from);
        if (to == std::string_view::npos) to = text.size();
        if (!TrimBlanks(text.substr(from, to - from)).empty()) ++lines;
        from = to + 1;
    }
    return lines;
}

size_t CharactersOf(std::string_view text, size_t atMost)
{
    size_t chars = 0;
    for (size_t i = 0; i < text.size() && chars <= atMost; ++chars) detail::DecodeUtf8(text, i);
    return chars;
}

// 8, 12 or 14 digits that the date-time reader reads as a date (and a time).
bool IsCompactDateTime(std::string_view value)
{
    if (value.size() != 8 && value.size() != 12 && value.size() != 14) return false;
    if (!std::all_of(value.begin(), value.end(), [](char c) { return IsDigitByte(static_cast<unsigned char>(c)); }))
        return false;
    try {
        ReadTimeText(value);
        return true;
    } catch (const ConversionError&) {
        return false;
    }
}

// The count side reads the text, or refuses it in words of its own (the digits to
// type, the reading in seconds, a moment out of range, an ID without a time), rather
// than only saying that it is no count or is a date-time.
bool CountSideTakes(std::string_view value)
{
    try {
        TimeTextFromMillisText(value);
        return true;
    } catch (const ConversionError& e) {
        if (e.code() == ErrorCode::TimeNotCount || e.code() == ErrorCode::EmptyCount) return false;
        return e.code() != ErrorCode::NotACount || !e.detail().empty();
    }
}

// The date-time side reads the text, or refuses it for a fact about it (30 February,
// a weekday that does not match, ...), which its box then says.
bool TimeSideTakes(std::string_view value)
{
    try {
        ReadTimeText(value);
        return true;
    } catch (const ConversionError& e) {
        switch (e.code()) {
        case ErrorCode::UnreadableTimeText:
        case ErrorCode::CountNotTime:
        case ErrorCode::EmptyText:
        case ErrorCode::TextTooLong: return false;
        default: return true;
        }
    }
}

const char kNothingChanged[] = "；没有改动任何字段";

} // namespace

PasteRouting RoutePastedText(std::string_view utf8, std::int64_t nowMs)
{
    const std::string_view text = TrimBlanks(utf8);
    // Nothing, or quotes around nothing: an empty field would be filled with now.
    if (Unquoted(text).empty())
        return {PasteTarget::None, {}, std::string("剪贴板里没有可转换的文字") + kNothingChanged};
    if (const int lines = LinesOfText(text); lines > 1)
        return {PasteTarget::None,
                {},
                "剪贴板里有 " + std::to_string(lines) + " 行文字，这里一次只转换一个值" + kNothingChanged +
                    "。要逐行转换，请用 tarnik-cli"};
    if (CharactersOf(text, size_t(kMaxTimeTextChars)) > size_t(kMaxTimeTextChars))
        return {PasteTarget::None,
                {},
                "剪贴板里的文字超过 " + std::to_string(kMaxTimeTextChars) + " 个字符，不是日期时间或毫秒数" +
                    kNothingChanged};

    const std::string value(Unquoted(text));
    if (IsCompactDateTime(value))
        return {PasteTarget::TimeText, value, value + " 按日期时间读；作为毫秒数是 " + TimeTextFromMillisText(value)};
    if (CountSideTakes(value)) return {PasteTarget::Count, value, {}};
    if (TimeSideTakes(value)) return {PasteTarget::TimeText, value, {}};

    const std::vector<FoundStamp> found = FindTimestamps(text, nowMs);
    if (found.size() == 1) {
        const FoundStamp& f = found[0];
        return {f.kind == StampKind::TimeText ? PasteTarget::TimeText : PasteTarget::Count, std::string(f.text),
                "取了其中的 " + std::string(f.text)};
    }
    if (found.size() > 1)
        return {PasteTarget::None,
                {},
                "剪贴板里的文字中有 " + std::to_string(found.size()) + " 个时间戳：" + std::string(found[0].text) +
                    "、" + std::string(found[1].text) + (found.size() > 2 ? " 等" : "") + "，一次只转换一个" +
                    kNothingChanged};
    return {PasteTarget::TimeText, value, {}}; // the date-time side's box says what it cannot read
}

} // namespace tarnik
