// The count reader: one pass over the folded characters, overflow checked per digit.
#include "count_reader.h"

#include "conversion_error.h"
#include "digits.h"
#include "text/quoting.h"
#include "text/chars.h"

#include <limits>
#include <optional>
#include <string>

namespace tarnik {

namespace {

// The separator of a count written in groups of three digits, as spreadsheets,
// ICU and programming languages print one ("1,369,026,855,000", "1 369 026 855 000",
// "1_369_026_855_000"): the same mark between every two groups, the first group of
// one to three digits. A point counts only when there are two, since one is a
// decimal point. nullopt for any other text.
std::optional<std::string> GroupSeparator(std::string_view text)
{
    const std::string_view s = TrimBlanks(text);
    size_t i = s.size() > 0 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    auto digits = [&] {
        size_t n = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++n;
        return n;
    };
    const size_t first = digits();
    if (first < 1 || first > 3) return std::nullopt;
    std::string_view separator;
    int groups = 0;
    while (i < s.size()) {
        const size_t from = i;
        const char32_t c = detail::DecodeUtf8(s, i);
        const std::string_view mark = s.substr(from, i - from);
        const bool known = c == ',' || c == '.' || c == ' ' || c == '_' || c == '\'' || c == 0xA0 || c == 0x2009 ||
                           c == 0x202F || c == 0xFF0C;
        if (!known || (!separator.empty() && mark != separator) || digits() != 3) return std::nullopt;
        separator = mark;
        ++groups;
    }
    if (groups == 0 || (separator == "." && groups < 2)) return std::nullopt;
    return std::string(separator);
}

// charIndex: where reading stopped, in characters (the text's length when it ended
// there). A count in groups says so, and how to write it.
[[noreturn]] void NotACount(std::string_view text, size_t charIndex)
{
    std::string detail;
    if (const std::optional<std::string> separator = GroupSeparator(text)) {
        std::string plain;
        for (const char c : TrimBlanks(text))
            if ((c >= '0' && c <= '9') || c == '-') plain += c;
        detail = "数字之间有分隔符" + QuoteText(*separator) + "：请去掉分隔符，写成 " + plain;
    }
    throw ConversionError(ErrorCode::NotACount, text, std::move(detail), int(charIndex));
}

} // namespace

std::int64_t ReadMillisCount(std::string_view text)
{
    // Up to 18 plain digits, perhaps after "-": the common case, which cannot overflow.
    const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    std::uint64_t digits = 0;
    if (text.size() > sign && text.size() - sign <= 18 && ReadDigits(text.data() + sign, text.size() - sign, digits))
        return sign ? -std::int64_t(digits) : std::int64_t(digits);

    // Decode lazily: the common case is plain ASCII digits.
    size_t i = 0, charIndex = 0;
    auto next = [&]() -> char32_t { return detail::FoldChar(detail::DecodeUtf8(text, i)); };

    char32_t c = 0;
    while (i < text.size() && (c = next()) == ' ') ++charIndex;
    if (c == ' ' || text.empty()) throw ConversionError(ErrorCode::EmptyCount, text);

    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        ++charIndex;
        if (i == text.size()) NotACount(text, charIndex);
        c = next();
    }
    if (c < '0' || c > '9') NotACount(text, c == ' ' && i == text.size() ? charIndex + 1 : charIndex);

    // Accumulate as a negative number, whose range holds the 64-bit minimum too.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t v = 0; // [kMin, 0]
    for (;;) {
        const int digit = int(c - '0');
        if (v < (kMin + digit) / 10) throw ConversionError(ErrorCode::CountOutOfRange, text);
        v = v * 10 - digit;
        ++charIndex;
        if (i >= text.size()) break;
        c = next();
        if (c < '0' || c > '9') break;
    }
    if (i < text.size() || (c < '0' || c > '9')) {
        // Only blanks may follow the digits.
        if (c != ' ') NotACount(text, charIndex);
        while (i < text.size()) {
            ++charIndex;
            if (next() != ' ') NotACount(text, charIndex);
        }
    }
    if (!negative) {
        if (v == kMin) throw ConversionError(ErrorCode::CountOutOfRange, text);
        return -v;
    }
    return v;
}

DecimalCount ReadDecimalCount(std::string_view text)
{
    // Plain ASCII digits with a point, perhaps after "-": the common case, read directly.
    {
        DecimalCount d;
        size_t k = 0;
        if (k < text.size() && text[k] == '-') d.negative = true, ++k;
        const size_t wholeFrom = k;
        while (k < text.size() && k - wholeFrom < 15 && text[k] >= '0' && text[k] <= '9')
            d.whole = d.whole * 10 + (text[k++] - '0');
        const size_t wholeDigits = k - wholeFrom;
        size_t fractionDigits = 0;
        if (k < text.size() && text[k] == '.') {
            ++k;
            while (k < text.size() && d.fractionDigits < 18 && text[k] >= '0' && text[k] <= '9')
                d.fraction = d.fraction * 10 + (text[k++] - '0'), ++d.fractionDigits;
            fractionDigits = size_t(d.fractionDigits);
        }
        if (k == text.size() && wholeDigits + fractionDigits > 0) return d;
    }
    size_t i = 0, charIndex = 0;
    constexpr char32_t kEnd = 0xFFFFFFFF;
    auto next = [&]() -> char32_t { return i < text.size() ? detail::FoldChar(detail::DecodeUtf8(text, i)) : kEnd; };
    char32_t c = next();
    while (c == ' ') c = next(), ++charIndex;
    if (c == kEnd) throw ConversionError(ErrorCode::EmptyCount, text);
    DecimalCount d;
    if (c == '-' || c == '+') {
        d.negative = c == '-';
        c = next(), ++charIndex;
    }
    bool digits = false;
    for (; c >= '0' && c <= '9'; c = next(), ++charIndex) {
        digits = true;
        d.whole = d.whole * 10 + (c - '0');
        if (d.whole > 1'000'000'000'000'000) throw ConversionError(ErrorCode::CountOutOfRange, text);
    }
    if (c == '.') {
        c = next(), ++charIndex;
        for (; c >= '0' && c <= '9'; c = next(), ++charIndex) {
            digits = true;
            if (d.fractionDigits < 18)
                d.fraction = d.fraction * 10 + (c - '0'), ++d.fractionDigits;
            else if (c != '0')
                d.moreDigits = true;
        }
    }
    if (!digits) NotACount(text, charIndex);
    while (c == ' ') c = next(), ++charIndex;
    if (c != kEnd) NotACount(text, charIndex);
    return d;
}

std::int64_t ScaleFraction(const DecimalCount& d, std::int64_t scale, bool round, bool& rest)
{
    __extension__ typedef __int128 Int128; // 18 digits times a day's milliseconds
    Int128 ten = 1;
    for (int k = 0; k < d.fractionDigits; ++k) ten *= 10;
    const Int128 product = Int128(d.fraction) * scale;
    rest = product % ten != 0 || d.moreDigits;
    return std::int64_t(round ? (2 * product + ten) / (2 * ten) : product / ten);
}

std::int64_t FlooredMillisOfSeconds(const DecimalCount& d)
{
    bool rest = false;
    const std::int64_t ms = d.whole * 1000 + ScaleFraction(d, 1000, false, rest);
    return d.negative ? -ms - (rest ? 1 : 0) : ms;
}

} // namespace tarnik
