// Zone names in words, as Chinese- and English-locale software prints them: each
// family read where it stands, checked beside an offset, and refused where it does
// not hold; and every long name of CLDR's table read at an instant of its own.
#include "accepted_texts.h"
#include "refusals.h"
#include "text/chars.h"
#include "zone/time_zone.h"
#include "timetext/detail/names.h"
#include "zone/names.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace tarnik;

TEST(ZoneNames, EachFamilyReadsWhereItsPrintersPutIt)
{
    const std::int64_t k141415Tokyo = k131415; // 14:14:15 in Tokyo is 13:14:15 in Shanghai
    const Accepted cases[] = {
        {"2013年5月20日星期一 中国标准时间 13:14:15", k131415},        // ICU zh full: before the time
        {"2013年5月20日 下午1:14:15 [中國標準時間]", k131415},         // ICU zh_Hant: in square brackets
        {"2013/5/20 日本时间14:14:15", k141415Tokyo},                  // written against the time
        {"2013年5月20日 日本时间 14:14:15", k141415Tokyo},             // its 日 is no day mark
        {"2013年05月20日 00時14分15秒 北美中部夏令时间", k131415},     // daylight, in daylight time
        {"2013/5/20 GMT+8 13:14:15", k131415},                         // ICU zh long
        {"2013-05-20 13:14:15 台湾时间", k131415},                     // the region's name
        {"2013-05-20 13:14:15 中国香港特别行政区时间", k131415},       // ... of Hong Kong
        {"2013-05-20 13:14:15 香港標準時間", k131415},                 // zh_Hant_HK
        {"2013-05-19 22:14:15 洛杉矶时间", k131415},                   // a city's, where its region has several
        {"2013-05-19 22:14:15 Pacific Daylight Time", k131415},        // English
        {"2013-05-20 01:14:15 北美东部时间", k131415},                 // generic: New York's, not Panama's
        {"Mon May 20 2013 13:14:15 GMT+0800 (中国标准时间)", k131415}, // JavaScript: checked now
        {"Mon May 20 2013 05:14:15 GMT+0000 (Coordinated Universal Time)", k131415},
        {"2013-05-19 23:14:15 -0600 (CST)", k131415},               // CST holds at -6 in North America
        {"2013-05-20 00:14:15 -0500 CDT", k131415},                 // as does CDT at -5, beside an offset
        {"1988-06-01 13:14:15 中国夏令时间", 581141655000},         // Shanghai's summer time then
        {"2013-07-01 12:00:00 Irish Standard Time", 1372676400000}, // Dublin's summer, though its data marks winter
        {"2013-05-20 13:14:15 (CST)", k131415},                     // alone, CST is still China's
        // As Chrome and Node print them (ICU's zh, zh-TW, zh-HK)
        {"2013/5/20 GMT+813:14:15", k131415}, // zh long: the offset runs into the clock
        {"2013/5/20 GMT+08:0013:14:15", k131415},
        {"2013/5/20 GMT+005:14:15", k131415},
        {"2013年5月20日 UTC 05:14:15", k131415},
        {"2013/5/20\u2009下午1:14:15 [GMT+8]", k131415},              // zh-TW short, its thin space
        {"2013年5月20日 星期一 清晨5:14:15 [世界標準時間]", k131415}, // zh-TW's day periods
        {"2013年5月20日 清晨7:14:15 [中歐夏令時間]", k131415},
        {"2013/5/20 上午12:14:15 [GMT-05:00]", k131415},
    };
    ExpectAccepted(cases);
}

TEST(ZoneNames, ANameThatDoesNotHoldIsRefusedNamingBoth)
{
    const Refusal cases[] = {
        {"Mon May 20 2013 13:14:15 GMT+0900 (UTC)", ErrorCode::ZoneMismatch, "UTC"},
        {"Mon May 20 2013 13:14:15 GMT+0800 (Coordinated Universal Time)", ErrorCode::ZoneMismatch,
         "“Coordinated Universal Time”在这一时刻不是 +08:00"},
        {"Mon May 20 2013 13:14:15 +0900 (GMT)", ErrorCode::ZoneMismatch, "+09:00 与 GMT"},
        {"2013-05-20 13:14:15 -0500 (China Standard Time)", ErrorCode::ZoneMismatch, "不是 −05:00"},
        {"2013-05-20 13:14:15 +0900 (CST)", ErrorCode::ZoneMismatch, "+09:00 与 CST（+08:00）不是同一时区"},
        {"2013-05-20 13:14:15 +0800 (中国夏令时间)", ErrorCode::ZoneMismatch, "“中国夏令时间”在这一时刻不是 +08:00"},
        {"2013-01-20 13:14:15 北美中部夏令时间", ErrorCode::UnknownZone, "是夏令时的名称，这一时刻不在夏令时"},
        {"1988-06-01 13:14:15 中国标准时间", ErrorCode::UnknownZone, "是标准时间的名称，这一时刻在夏令时"},
        {"2013-05-20 13:14:15 -0700 CDT", ErrorCode::ZoneMismatch, "“CDT”在这一时刻不是 −07:00"},
        {"2013-05-20 13:14:15 CDT", ErrorCode::AmbiguousZone, "CDT"}, // alone it is still either
        {"2013年5月20日 上午12:14:15 [CDT]", ErrorCode::AmbiguousZone, "CDT"},
        {"2013-03-10 02:30:00 北美东部时间", ErrorCode::UnknownZone, "在这一时刻不适用"}, // New York skips it
        {"2013-11-03 01:30:00 北美东部时间", ErrorCode::UnknownZone,
         "偏移不同（−04:00、−05:00）"}, // and shows it twice
        // CLDR has Cancun in the Eastern metazone from 1981 to 1998; tzdata, at −06:00 from 1983.
        {"1993-03-08 21:30:38 北美东部标准时间", ErrorCode::UnknownZone, "各地在这一时刻偏移不同（−05:00、−06:00）"},
    };
    ExpectRefused([](const char* t) { return MillisFromTimeText(t); }, cases);
}

// The reader looks for a name only where a letter, 中, 日 or a character it does not
// know otherwise stands.
TEST(ZoneNames, EveryNameBeginsWhereTheReaderLooksForOne)
{
    for (size_t k = 0; k < detail::kZoneNameEntryCount; ++k) {
        const std::string_view name = detail::kZoneNameEntries[k].name;
        size_t i = 0;
        const unsigned char b = detail::ByteOf(detail::DecodeUtf8(name, i));
        EXPECT_TRUE((b >= 'a' && b <= 'z') || b == detail::kOther || b == detail::kZhong || b == detail::kDayMark)
            << name;
    }
}

// The wall-clock time of `seconds` in `zone`, as "YYYY-MM-DD HH:MM:SS".
static std::string WallText(const TimeZone& zone, std::int64_t seconds)
{
    CivilTime t;
    zone.ToLocal(seconds, t);
    char s[32];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return s;
}

// Every long name of the table (each that is more than one word, or not ASCII) reads,
// after a wall time of one of its zones at noon UTC on the 15th of some month from
// 1900 to 2030 within the metazone's use, as that instant. A name of daylight or
// standard time that none of its zones kept at any of those instants (Samoa's
// daylight time, which American Samoa never had) cannot, and only a few are such.
TEST(ZoneNames, EveryLongNameOfCldrReadsAtAnInstantOfItsOwn)
{
    int names = 0, neverHeld = 0;
    for (size_t i = 0; i < detail::kZoneNameEntryCount; ++i) {
        const detail::ZoneNameEntry& e = detail::kZoneNameEntries[i];
        const std::string name = e.name;
        const bool isLong = name.find(' ') != std::string::npos || static_cast<unsigned char>(name[0]) >= 0x80;
        if (!isLong || (i > 0 && name == detail::kZoneNameEntries[i - 1].name)) continue;
        ++names;
        bool read = false, held = false;
        std::string tried;
        auto tryZone = [&](ZoneNameKind kind, const char* zoneName, std::int64_t from, std::int64_t until) {
            const std::optional<TimeZone> zone = TimeZone::Named(zoneName);
            if (!zone) return;
            for (int year = 2030; year >= 1900 && !read; --year) {
                for (int month = 1; month <= 12 && !read; ++month) {
                    const std::int64_t instant = SecondsFromCivil({year, month, 15, 12, 0, 0});
                    const bool daylight = zone->IsDaylightAt(instant);
                    if (instant < from || instant >= until || (kind == ZoneNameKind::Daylight && !daylight) ||
                        (kind == ZoneNameKind::Standard && daylight))
                        continue;
                    held = true;
                    const std::string text = WallText(*zone, instant) + " " + name;
                    try {
                        read = MillisFromTimeText(text) == instant * 1000;
                    } catch (const ConversionError& err) {
                        if (tried.empty()) tried = err.what();
                    }
                }
            }
        };
        for (size_t k = i; k < detail::kZoneNameEntryCount && name == detail::kZoneNameEntries[k].name && !read; ++k) {
            const detail::ZoneNameEntry& m = detail::kZoneNameEntries[k];
            if (m.ofZone) {
                tryZone(m.kind, detail::kNamedZones[m.target], detail::kAlways, -detail::kAlways);
                continue;
            }
            const detail::Metazone& mz = detail::kMetazones[m.target];
            for (size_t u = mz.first; u < mz.first + mz.count && !read; ++u) {
                const detail::MetazoneUse& use = detail::kMetazoneUses[u];
                tryZone(m.kind, detail::kNamedZones[use.zone], use.from, use.until);
            }
        }
        neverHeld += !held;
        EXPECT_TRUE(read || !held) << name << " reads at no instant of its zones; " << tried;
    }
    EXPECT_GT(names, 1500); // the four locales' long names, not a handful
    EXPECT_LT(neverHeld, names / 50);
}

// A name's offsets at a wall time are the same read from the timeline of its zones as
// asked of each zone in turn: at random wall times from 1800 to 2200 (and past both
// ends, where the timeline is not asked), and at the second before and after the next
// change of one of its zones, in the wall time of either side.
TEST(ZoneNames, TheTimelineOfAMetazoneAnswersAsItsZonesDo)
{
    std::mt19937_64 rng(20130520);
    int compared = 0;
    for (int i = 0; i < 40000 && !HasFailure(); ++i) {
        const size_t e = rng() % detail::kZoneNameEntryCount;
        const detail::ZoneNameEntry& entry = detail::kZoneNameEntries[e];
        const ZoneNameMatch name{1, &entry, 1};
        const std::int64_t wall = -6000000000 + std::int64_t(rng() % 14000000000ULL); // 1779 to 2223
        const detail::Metazone* m = entry.ofZone ? nullptr : &detail::kMetazones[entry.target];
        const std::uint16_t zoneIndex =
            m ? detail::kMetazoneUses[m->first + rng() % m->count].zone : std::uint16_t(entry.target);
        const TimeZone zone = *TimeZone::Named(detail::kNamedZones[zoneIndex]);
        const ZoneRules::OffsetSpan span = zone.SpanAt(wall);
        const long after = zone.OffsetAt(span.until);
        for (const std::int64_t w : {wall, span.until + span.offset - 1, span.until + span.offset,
                                     span.until + after - 1, span.until + after}) {
            const ZoneNameOffsets timeline = OffsetsOfZoneName(name, w);
            const ZoneNameOffsets each = detail::OffsetsOfZoneNameZoneByZone(name, w);
            ASSERT_EQ(timeline.count, each.count) << detail::kZoneNameEntries[e].name << " at " << w;
            for (int k = 0; k < std::min(each.count, 2); ++k)
                ASSERT_EQ(timeline.offsets[k], each.offsets[k]) << detail::kZoneNameEntries[e].name << " at " << w;
            compared += each.count > 0;
        }
    }
    EXPECT_GT(compared, 40000); // most of them hold somewhere
}
