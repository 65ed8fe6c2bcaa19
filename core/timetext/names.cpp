// The tables of timetext/detail/names.h that are looked up out of line.
#include "timetext/detail/names.h"

#include "text/chars.h"

#include <string>

namespace tarnik::detail {

unsigned char ByteOf(char32_t c)
{
    c = FoldChar(c);
    if (c < 0x80) return static_cast<unsigned char>(c);
    switch (c) {
    case U'年': return kYearMark;
    case U'月': return kMonthMark;
    case U'日': return kDayMark;
    case U'号':
    case U'號': return kDayMark2;
    case U'时':
    case U'時': return kHourMark;
    case U'点':
    case U'點': return kHourMark2;
    case U'分': return kMinuteMark;
    case U'秒': return kSecondMark;
    case U'星': return kXing;
    case U'期': return kQi;
    case U'礼':
    case U'禮': return kLi;
    case U'拜': return kBai;
    case U'周':
    case U'週': return kZhou;
    case U'天': return kTian;
    case U'〇':
    case U'零': return kZero;
    case U'一': return kOne;
    case U'二': return kTwo;
    case U'三': return kThree;
    case U'四': return kFour;
    case U'五': return kFive;
    case U'六': return kSix;
    case U'七': return kSeven;
    case U'八': return kEight;
    case U'九': return kNine;
    case U'十': return kTen;
    case U'廿': return kTwenty;
    case U'卅': return kThirty;
    case U'两':
    case U'兩': return kLiang;
    case U'半': return kHalf;
    case U'上': return kShang;
    case U'下': return kXia;
    case U'午': return kNoon;
    case U'中': return kZhong;
    case U'早': return kZao;
    case U'晨': return kChen;
    case U'凌': return kLing;
    case U'晚': return kWan;
    case U'傍': return kBang;
    case U'清': return kQing;
    case U'“': return kOpenQuote;
    case U'”': return kCloseQuote;
    case U'、': return ',';
    default: return kOther;
    }
}

namespace {

// No three letters begin both a month and a weekday, so a word is at most one of them.
constexpr bool NoWordIsBoth()
{
    for (const std::uint32_t m : kMonthKeys)
        for (const std::uint32_t d : kWeekdayKeys)
            if (m == d) return false;
    return true;
}
static_assert(NoWordIsBoth());

constexpr ZoneName kZoneNames[] = {
    {"cst", "CST", 480},   {"hkt", "HKT", 480},    {"sgt", "SGT", 480},    {"awst", "AWST", 480}, {"pht", "PHT", 480},
    {"jst", "JST", 540},   {"kst", "KST", 540},    {"wib", "WIB", 420},    {"ict", "ICT", 420},   {"pkt", "PKT", 300},
    {"npt", "NPT", 345},   {"msk", "MSK", 180},    {"eet", "EET", 120},    {"eest", "EEST", 180}, {"cet", "CET", 60},
    {"cest", "CEST", 120}, {"met", "MET", 60},     {"mest", "MEST", 120},  {"wet", "WET", 0},     {"west", "WEST", 60},
    {"est", "EST", -300},  {"edt", "EDT", -240},   {"mst", "MST", -420},   {"mdt", "MDT", -360},  {"pst", "PST", -480},
    {"pdt", "PDT", -420},  {"akst", "AKST", -540}, {"akdt", "AKDT", -480}, {"hst", "HST", -600},  {"aest", "AEST", 600},
    {"aedt", "AEDT", 660}, {"acst", "ACST", 570},  {"acdt", "ACDT", 630},  {"nzst", "NZST", 720}, {"nzdt", "NZDT", 780},
};
constexpr std::string_view kAmbiguousZones[] = {"ist", "bst", "ast", "adt", "sst", "gst", "ect", "amt", "cdt"};

// The Chinese words anywhere in the text, the English ones as words. A text with a
// year and such a word ("2013-05-20 13:14:15 tomorrow") is refused where the grammar
// stopped.
constexpr std::string_view kRelativeChinese[] = {
    "今天",   "昨天",   "明天",   "前天",   "后天", "今日", "昨日",   "明日",   "今晚",   "昨晚",
    "明晚",   "刚刚",   "刚才",   "现在",   "天前", "天后", "小时前", "小时后", "分钟前", "分钟后",
    "秒前",   "秒后",   "周前",   "周后",   "上周", "下周", "本周",   "这周",   "上星期", "下星期",
    "个月前", "个月后", "上个月", "下个月", "本月", "去年", "今年",   "明年",   "年前",   "年后"};
constexpr std::string_view kRelativeEnglish[] = {"ago", "yesterday", "today", "tomorrow", "tonight",
                                                 "now", "next",      "last",  "this",     "hence"};

} // namespace

const ZoneName* FindZoneName(std::string_view w)
{
    for (const ZoneName& z : kZoneNames)
        if (z.name[0] == w[0] && z.name == w) return &z;
    return nullptr;
}

bool IsAmbiguousZone(std::string_view w)
{
    for (const std::string_view z : kAmbiguousZones)
        if (z[0] == w[0] && z == w) return true;
    return false;
}

bool NamesRelativeTime(std::string_view utf8)
{
    for (size_t i = 0, run = 0; i < utf8.size(); ++i) {
        run = utf8[i] >= '0' && utf8[i] <= '9' ? run + 1 : 0;
        if (run == 4) return false; // a year: the text dates itself
    }
    for (const std::string_view w : kRelativeChinese)
        if (utf8.find(w) != std::string_view::npos) return true;
    auto letter = [](char c) { return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); };
    for (size_t i = 0; i < utf8.size();) {
        if (!letter(utf8[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < utf8.size() && letter(utf8[end])) ++end;
        std::string word(utf8.substr(i, end - i));
        for (char& c : word) c = char(c | 0x20);
        for (const std::string_view w : kRelativeEnglish)
            if (word == w) return true;
        i = end;
    }
    return false;
}

} // namespace tarnik::detail
