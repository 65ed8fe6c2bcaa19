// The reader's zones: offsets, UTC, zone names and comments after a time, checked
// against each other, and the trailers Java and Go write after them.
#include "timetext/detail/grammar.h"

#include "text/chars.h"
#include "thread_cache.h"

namespace tarnik::detail {

namespace {

// The name UTC goes by in messages when w (lower-case) is one of its words (z, ut,
// utc, gmt): "GMT" for gmt, else "UTC"; nullptr for any other word.
const char* UtcName(std::string_view w)
{
    return w == "gmt" ? "GMT" : w == "z" || w == "ut" || w == "utc" ? "UTC" : nullptr;
}

// A lower-case abbreviation as messages name it: "CDT".
std::string Upper(std::string_view w)
{
    std::string upper(w);
    for (char& c : upper) c = char(c & ~0x20);
    return upper;
}

// "+08:00", "−05:00"
std::string OffsetText(int minutes)
{
    return FormatOffset(minutes * 60L, OffsetForm::Message);
}

// A zone of the tz database, named by its id, found once per name in a run.
std::optional<TimeZone> ZoneOfId(const std::string& id)
{
    struct Last {
        std::string id;
        std::optional<TimeZone> zone;
    };
    Last& last = ThreadCache<Last, Last>([] { return Last(); });
    if (id != last.id) {
        last.zone = TimeZone::Named(id);
        last.id = id;
    }
    return last.zone;
}

} // namespace

// ---- zones --------------------------------------------------------------------
// The zone as the text has named it so far, checked against what it says now:
// name is how it says it ("CST", "UTC"), or nullptr for an offset alone.
void TimeTextReader::SetOffset(int minutes, const char* name, int fieldsSign)
{
    if (m_rec)
        m_rec->zones.push_back(ZoneNote{fieldsSign != 0, minutes, fieldsSign, m_offsetFields[0], m_offsetFields[1]});
    if (m_r.offsetSeconds && *m_r.offsetSeconds != minutes * 60) {
        // An abbreviation beside an offset may stand for another zone than its own
        // there (CST at −06:00 is North America's Central): CLDR's meanings of it are
        // checked once the wall time is known, the offset kept.
        if (name && !m_zoneName && KeepNameToCheck(name, minutes)) {
            if (m_rec) m_rec->zones.pop_back(); // its own offset is not the one
            return;
        }
        auto said = [](const char* n, int m) { return n ? std::string(n) : OffsetText(m); };
        throw ConversionError(ErrorCode::ZoneMismatch, Given(),
                              said(m_zoneName, m_zoneMinutes) + " 与 " + said(name, minutes) + "（" +
                                  OffsetText(minutes) + "）不是同一时区");
    }
    if (!m_r.offsetSeconds) {
        m_zoneName = name;
        m_zoneMinutes = minutes;
    }
    m_r.offsetSeconds = minutes * 60;
}

// Any number of zone parts, each perhaps after blanks: Z, UTC or GMT (perhaps
// with an offset), an offset, a zone name, or a comment in brackets.
void TimeTextReader::ReadZones()
{
    for (;;) {
        const int before = m_pos;
        const bool blank = SkipBlanks();
        const std::string_view w = PeekWord();
        if (const int id = blank ? ZoneIdAhead(false) : 0) {
            ReadZoneId(id); // America/New_York
        } else if (const char* name = UtcName(w)) {
            m_pos += int(w.size());
            if (Peek() == '+' || Peek() == '-') {
                const int sign = Peek() == '-' ? -1 : 1;
                SetOffset(ReadOffset(), name, sign); // UTC+8: the offset is the zone
            } else {
                SetOffset(0, name);
            }
        } else if (ReadZoneName()) { // 北美中部夏令时间, West Africa Standard Time (not WEST)
        } else if (const ZoneName* z = w.empty() ? nullptr : FindZoneName(w); z && !IsLetter(Peek(int(w.size())))) {
            m_pos += int(w.size());
            SetOffset(z->offsetMinutes, z->upper);
        } else if (!w.empty() && IsAmbiguousZone(w) && !IsLetter(Peek(int(w.size()))) && m_r.offsetSeconds &&
                   KeepNameToCheck(std::string(w))) {
            m_pos += int(w.size()); // -0500 CDT: checked against the offset, though alone it could be either
        } else if (!w.empty() && IsAmbiguousZone(w)) {
            throw ConversionError(ErrorCode::AmbiguousZone, Given(), Upper(w));
        } else if (w.size() == 1 && (Peek(1) == 0 || Peek(1) == ' ' || Peek(1) == ',')) {
            // RFC 822's military zones: their signs were printed the wrong way round,
            // so RFC 5322 reads every letter but Z as an unknown zone.
            const char letter = char(Peek() & ~0x20);
            const std::string meant = letter == 'A'   ? "；若指上午，请写 AM"
                                      : letter == 'P' ? "；若指下午，请写 PM"
                                                      : "";
            throw ConversionError(
                ErrorCode::UnknownZone, Given(),
                std::string("单个字母 ") + letter +
                    " 是 RFC 822 的军用时区字母，不代表已知的 UTC 偏移（RFC 5322 规定按未知时区处理）；"
                    "请改用 UTC 偏移，如 +08:00" +
                    meant);
        } else if ((Peek() == '+' || Peek() == '-') && IsDigit(Peek(1))) {
            const int sign = Peek() == '-' ? -1 : 1;
            SetOffset(ReadOffset(), nullptr, sign);
        } else if (blank && Peek() == '(' && m_r.offsetSeconds) { // (中国标准时间), (CST): the zone's name
            ReadZoneComment();
        } else if (blank && ReadBracketedZoneName()) { // [中國標準時間]
        } else {
            m_pos = before;
            return;
        }
    }
}

// JavaScript's "(中国标准时间)" after the offset: UTC, GMT, an abbreviation or a
// name of CLDR's there is checked against the offset; a name in another language,
// which the table does not hold, is let go.
void TimeTextReader::ReadZoneComment()
{
    ++m_pos;
    const std::string_view w = PeekWord();
    const bool word = !w.empty() && Peek(int(w.size())) == ')';
    if (word && UtcName(w)) {
        SetOffset(0, UtcName(w));
        m_pos += int(w.size());
    } else if (const ZoneName* z = word ? FindZoneName(w) : nullptr) {
        m_pos += int(w.size());
        SetOffset(z->offsetMinutes, z->upper);
    } else if (word && KeepNameToCheck(std::string(w))) {
        m_pos += int(w.size()); // (CDT)
    } else if (!ReadZoneName()) {
        while (m_pos < m_end && Peek() != ')') ++m_pos;
    }
    Expect(')');
}

// ---- zone names of CLDR's --------------------------------------------------------
// A name of CLDR's at the reading place (中国标准时间, 日本时间, Pacific Daylight Time),
// taken to be checked once the wall time is known. An abbreviation the reader's own
// tables know (CST, IST, GMT) is left to them, but not a longer name it begins (West
// Africa Time is no WEST). False when no name stands here.
bool TimeTextReader::ReadZoneName()
{
    // Every name begins with a letter, 中, 日 or a character the grammar does not know
    // (a test holds the table to this): most places where a name may stand hold none.
    const unsigned char c = Peek();
    if (!IsLetter(c) && c != kOther && c != kZhong && c != kDayMark) return false;
    const size_t at = ByteAt(m_pos);
    const ZoneNameMatch match = FindZoneNameAt(m_text.substr(at));
    if (match.bytes == 0) return false;
    const std::string_view text = m_text.substr(at, match.bytes);
    const std::string_view w = PeekWord();
    if (w.size() == text.size() && (FindZoneName(w) || IsAmbiguousZone(w) || UtcName(w)))
        return false; // the reader's own words: GMT+8 is an offset
    int chars = 0;
    for (size_t i = at; i < at + match.bytes; ++chars) DecodeUtf8(m_text, i);
    if (m_pos + chars > m_end) return false;
    m_pos += chars;
    m_names.push_back({std::string(text), match});
    return true;
}

// A zone's name in brackets: (中国标准时间), [中國標準時間], (CST), (UTC).
bool TimeTextReader::ReadBracketedZoneName()
{
    const unsigned char open = Peek(), close = open == '(' ? ')' : ']';
    if (open != '(' && open != '[') return false;
    const int before = m_pos;
    const size_t names = m_names.size();
    ++m_pos;
    const std::string_view w = PeekWord();
    if ((w == "gmt" || w == "utc") && (Peek(3) == '+' || Peek(3) == '-')) { // ICU's zh_Hant: [GMT+8]
        ReadZones();
        Expect(close);
        return true;
    }
    if (!w.empty() && IsAmbiguousZone(w) && Peek(int(w.size())) == close && !m_r.offsetSeconds)
        throw ConversionError(ErrorCode::AmbiguousZone, Given(), Upper(w)); // [CDT]
    if (!w.empty() && Peek(int(w.size())) == close) {
        const ZoneName* z = FindZoneName(w);
        if (z || w == "utc" || w == "gmt") {
            m_pos += int(w.size()) + 1;
            SetOffset(z ? z->offsetMinutes : 0, z ? z->upper : UtcName(w));
            return true;
        }
    }
    if (ReadZoneName() && Accept(close)) return true;
    m_names.resize(names);
    m_pos = before;
    return false;
}

// An abbreviation (as messages name it, or lower-case) that CLDR also knows, kept to
// be checked against the offset once the wall time is known; false when CLDR does not
// know it.
bool TimeTextReader::KeepNameToCheck(const std::string& name, std::optional<int> ownMinutes)
{
    std::string lower = name;
    for (char& ch : lower) ch = IsLetter(static_cast<unsigned char>(ch)) ? char(ch | 0x20) : ch;
    const ZoneNameMatch match = FindZoneNameAt(lower);
    if (match.bytes != lower.size()) return false;
    m_names.push_back({Upper(lower), match, ownMinutes});
    return true;
}

// The names of CLDR's the text gave, now that the wall time is known: beside an
// offset, each must have a meaning with it then; alone, a name gives the offset it
// has then, and is refused where it has none, or several.
void TimeTextReader::ApplyZoneNames()
{
    if (m_names.empty()) return;
    const std::int64_t wall = SecondsFromCivil(m_r.time);
    for (const SaidName& n : m_names) {
        const std::optional<int> given = m_r.offsetSeconds;
        ZoneNameOffsets o;
        if (ApplyZoneName(n.match, wall, m_r.offsetSeconds, o)) continue;
        const std::string said = "“" + n.text + "”";
        if (given) {
            const std::string offset = OffsetText(*given / 60);
            throw ConversionError(ErrorCode::ZoneMismatch, Given(),
                                  n.ownMinutes
                                      ? offset + " 与 " + n.text + "（" + OffsetText(*n.ownMinutes) + "）不是同一时区"
                                      : said + "在这一时刻不是 " + offset);
        }
        if (o.count == 0) {
            const ZoneNameKind kind = n.match.entries[0].kind;
            throw ConversionError(ErrorCode::UnknownZone, Given(),
                                  said +
                                      (kind == ZoneNameKind::Daylight ? "是夏令时的名称，这一时刻不在夏令时"
                                       : kind == ZoneNameKind::Standard ? "是标准时间的名称，这一时刻在夏令时"
                                                                        : "在这一时刻不适用") +
                                      "；请改用 UTC 偏移，如 +08:00");
        }
        throw ConversionError(ErrorCode::UnknownZone, Given(),
                              said + "所指的各地在这一时刻偏移不同（" + OffsetText(int(o.offsets[0] / 60)) + "、" +
                                  OffsetText(int(o.offsets[1] / 60)) + "）；请改用 UTC 偏移，如 +08:00");
    }
}

// The length of the tz database id at the reading place (letters, digits, "_", "-",
// "+" and "/", from a letter), or 0 when none stands here. Outside brackets an id
// must hold a "/" (Area/City), so that no other word is taken for a zone.
int TimeTextReader::ZoneIdAhead(bool bracketed) const
{
    if (!IsLetter(Peek())) return 0;
    int n = 0;
    bool slash = false;
    for (;; ++n) { // stops at the zeros after the text
        const unsigned char c = Peek(n);
        if (!IsLetter(c) && !IsDigit(c) && c != '_' && c != '-' && c != '+' && c != '/') break;
        slash |= c == '/' || (c == '-' && Original(m_pos + n) == "/"); // as typed: 2013/05/20 rewrites "/"
    }
    return slash || bracketed ? n : 0;
}

// A zone id of `length` characters: the zone the wall time is read in, once all of
// it is known (ApplyZoneId).
void TimeTextReader::ReadZoneId(int length)
{
    std::string id;
    for (int k = 0; k < length; ++k) id += Original(m_pos + k); // each one ASCII character
    m_pos += length;
    if (m_zoneId && id != m_zoneIdName)
        throw ConversionError(ErrorCode::ZoneMismatch, Given(), m_zoneIdName + " 与 " + id + " 不是同一时区");
    m_zoneId = ZoneOfId(id);
    if (!m_zoneId) throw ConversionError(ErrorCode::UnknownZone, Given(), id + " 不是时区数据库里的时区");
    m_zoneIdName = std::move(id);
    if (m_rec) m_rec->zone = m_zoneId;
}

// The offset of the zone named by its id, now that the wall time is known: checked
// against an offset the text gives too, else the zone's own, refused where the zone
// skips the time or shows it twice.
void TimeTextReader::ApplyZoneId()
{
    if (!m_zoneId) return;
    if (const std::optional<int> offset = OffsetInZone(*m_zoneId, m_r.time, m_r.offsetSeconds)) {
        m_r.offsetSeconds = offset;
        return;
    }
    if (m_r.offsetSeconds) {
        const long actual = m_zoneId->OffsetAt(SecondsFromCivil(m_r.time) - *m_r.offsetSeconds);
        throw ConversionError(ErrorCode::ZoneMismatch, Given(),
                              m_zoneIdName + " 在这一时刻是 " + OffsetText(int(actual / 60)) + "，不是 " +
                                  OffsetText(*m_r.offsetSeconds / 60));
    }
    SecondsFromWall(*m_zoneId, m_r.time, m_text); // throws, saying which
    FailAt();                                     // not reached: OffsetInZone refuses only what SecondsFromWall does
}

bool ApplyZoneName(const ZoneNameMatch& name, std::int64_t wall, std::optional<int>& offsetSeconds,
                   ZoneNameOffsets& found)
{
    if (offsetSeconds) return ZoneNameHolds(name, wall, *offsetSeconds);
    found = OffsetsOfZoneName(name, wall);
    if (found.count != 1) return false;
    offsetSeconds = int(found.offsets[0]);
    return true;
}

std::optional<int> OffsetInZone(const TimeZone& zone, const CivilTime& t, std::optional<int> givenOffsetSeconds)
{
    return OffsetInZone(zone, SecondsFromCivil(t), givenOffsetSeconds);
}

std::optional<int> OffsetInZone(const TimeZone& zone, std::int64_t wall, std::optional<int> givenOffsetSeconds)
{
    if (givenOffsetSeconds) {
        if (zone.OffsetAt(wall - *givenOffsetSeconds) != *givenOffsetSeconds) return std::nullopt;
        return givenOffsetSeconds;
    }
    const TimeZone::Lookup l = zone.FromLocalSeconds(wall);
    if (l.kind != TimeZone::Lookup::Unique) return std::nullopt;
    return int(wall - l.earlier);
}

// ±H, ±HH, ±HHMM or ±HH:MM (UTC+8, +0800, -5), in minutes east of UTC.
int TimeTextReader::ReadOffset()
{
    const int signAt = m_pos;
    const int sign = Peek() == '-' ? -1 : 1;
    ++m_pos;
    int n = DigitsAhead();
    // Before a clock, digits that run on into it ("GMT+813:14:15") end two before its ":".
    if (m_offsetBeforeClock && n >= 3 && Peek(n) == ':') n -= 2;
    int hours = 0, minutes = 0;
    m_offsetFields[1] = -1;
    auto digits = [&](Role role, int count, int& index) {
        const int at = m_pos;
        const int v = Digits(count);
        index = m_rec ? int(m_rec->fields.size()) : -1;
        Note(role, at);
        return v;
    };
    if (n == 4) {
        hours = digits(Role::OffsetHours, 2, m_offsetFields[0]);
        minutes = digits(Role::OffsetMinutes, 2, m_offsetFields[1]);
    } else if (n == 2 || n == 1) {
        hours = digits(Role::OffsetHours, n, m_offsetFields[0]);
        if (Peek() == ':') {
            ++m_pos;
            const int m = DigitsAhead();
            if (m != 2 && !(m_offsetBeforeClock && m >= 3 && Peek(m) == ':')) FailAt(m_pos, "时区偏移要写作 ±HH:MM");
            minutes = digits(Role::OffsetMinutes, 2, m_offsetFields[1]);
        }
    } else {
        FailAt(signAt, "时区偏移要写作 ±H、±HH、±HHMM 或 ±HH:MM");
    }
    const std::optional<int> total = OffsetMinutes(sign, hours, minutes);
    if (!total)
        FailRange("时区偏移超出范围（" + OffsetText(kMinOffsetMinutes) + " 至 " + OffsetText(kMaxOffsetMinutes) + "）");
    return *total;
}

// Java's "[Asia/Shanghai]" right after the offset, Go's "m=+0.000012345" reading
// of its monotonic clock.
void TimeTextReader::ReadTrailers()
{
    const int beforeBracket = m_pos;
    if (SkipBlanks() && (Peek() != '[' || !m_r.offsetSeconds)) m_pos = beforeBracket; // 13:14 +0800 [Asia/Shanghai]
    if (Peek() == '[' && m_r.offsetSeconds) { // the zone, checked against the offset
        ++m_pos;
        const int at = m_pos;
        ReadZones(); // [UTC], [GMT+08:00]
        if (m_pos == at) {
            const int id = ZoneIdAhead(true);
            if (id == 0) FailAt();
            ReadZoneId(id);
        }
        Expect(']');
    }
    const int before = m_pos;
    if (SkipBlanks() && Peek() == 'm' && Peek(1) == '=' && (Peek(2) == '+' || Peek(2) == '-')) {
        m_pos += 3;
        NumberAs(Role::Ignored, 20);
        if (Accept('.')) NumberAs(Role::Ignored, 20);
    } else {
        m_pos = before;
    }
}

} // namespace tarnik::detail
