// The finder: one pass over the line's characters; at each word's start an ID's word,
// a count's digits, then date-time texts from the longest down. What is taken, or
// refused for a fact, is passed over whole.
#include "stamp_finder.h"

#include "conversion_error.h"
#include "digits.h"
#include "text/chars.h"
#include "time_ids.h"
#include "timetext/reader.h"

#include <optional>

namespace tarnik {

namespace {

constexpr int kCountDigits = 13; // milliseconds of the years 2001 to 2286

bool IsWordAt(std::string_view s, size_t k)
{
    return k < s.size() && IsWordByteOf(static_cast<unsigned char>(s[k]));
}

// A refusal that states a fact about a date-time that is there (rather than saying
// that no date-time is): nothing shorter from the same start may stand in for it.
bool RefusesAFact(ErrorCode code)
{
    switch (code) {
    case ErrorCode::FieldOutOfRange:
    case ErrorCode::WeekdayMismatch:
    case ErrorCode::AmbiguousZone:
    case ErrorCode::ZoneMismatch:
    case ErrorCode::AmbiguousDate:
    case ErrorCode::PossibleTimeRange:
    case ErrorCode::RelativeTime:
    case ErrorCode::DayPartMismatch: return true;
    default: return false;
    }
}

// The longest date-time text from `start` to one of `ends` (the character boundaries
// after it where no word goes on, shortest first), or the longest refused for a fact,
// which nothing within may stand in for (`refused` then true); nullopt for neither.
std::optional<std::string_view> LongestTimeText(std::string_view s, size_t start, const std::vector<size_t>& ends,
                                                bool& refused)
{
    for (auto e = ends.rbegin(); e != ends.rend(); ++e) {
        const std::string_view candidate = s.substr(start, *e - start);
        if (TrimBlanks(candidate).size() != candidate.size()) continue; // tried without its blanks
        try {
            ReadTimeText(candidate);
            refused = false;
            return candidate;
        } catch (const ConversionError& error) {
            if (RefusesAFact(error.code())) {
                refused = true;
                return candidate;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<FoundStamp> FindTimestamps(std::string_view s, std::int64_t nowMs)
{
    std::vector<size_t> starts; // of the characters, and the end
    for (size_t i = 0; i < s.size();) {
        starts.push_back(i);
        detail::DecodeUtf8(s, i);
    }
    starts.push_back(s.size());

    std::vector<FoundStamp> found;
    std::vector<size_t> ends;
    for (size_t c = 0; c + 1 < starts.size(); ++c) {
        const size_t at = starts[c];
        const auto byte = static_cast<unsigned char>(s[at]);
        const bool ascii = byte < 0x80;
        if (ascii && (!IsWordByteOf(byte) || (at > 0 && IsWordAt(s, at - 1)))) continue; // no word's start
        if (ascii) {
            size_t idEnd = at;
            while (idEnd < s.size() && (IsWordAt(s, idEnd) || s[idEnd] == '-')) ++idEnd;
            if (PlausibleIdTime(s.substr(at, idEnd - at), nowMs)) {
                found.push_back({StampKind::Id, s.substr(at, idEnd - at)});
                while (starts[c + 1] < idEnd) ++c;
                continue;
            }
            size_t digitsEnd = at;
            while (digitsEnd < s.size() && IsDigitByte(static_cast<unsigned char>(s[digitsEnd]))) ++digitsEnd;
            auto byteAt = [&](size_t k) -> unsigned { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0; };
            if (digitsEnd - at == kCountDigits &&
                IsWholeNumberBetween(at > 0 ? byteAt(at - 1) : 0, byteAt(digitsEnd), byteAt(digitsEnd + 1))) {
                found.push_back({StampKind::Count, s.substr(at, kCountDigits)});
                while (starts[c + 1] < digitsEnd) ++c;
                continue;
            }
        }
        ends.clear();
        for (size_t k = c + 1; k < starts.size() && k - c <= size_t(kMaxStampChars); ++k)
            if (!(IsWordAt(s, starts[k] - 1) && IsWordAt(s, starts[k]))) ends.push_back(starts[k]);
        bool refused = false;
        if (const std::optional<std::string_view> text = LongestTimeText(s, at, ends, refused)) {
            if (!refused) found.push_back({StampKind::TimeText, *text});
            const size_t stop = at + text->size();
            while (starts[c + 1] < stop) ++c;
        }
    }
    return found;
}

} // namespace tarnik
