#include "civil.h"
#include "conversion_error.h"
#include "timetext/layouts.h"
#include "timetext/detail/names.h"
#include "timetext/reader.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

using namespace tarnik;

namespace {

// What reading gave: the fields and offset (and a day count handed on that is not the
// date's), or the error's words.
std::string Outcome(const std::function<TimeTextReading()>& read)
{
    try {
        const TimeTextReading r = read();
        const CivilTime& t = r.time;
        if (r.dayCount != kDayCountUnknown && r.dayCount != DaysFromCivil(t.year, t.month, t.day))
            return "day count " + std::to_string(r.dayCount) + ", not the date's";
        return FormatCivil(t) + "." + std::to_string(t.millisecond) +
               (r.offsetSeconds ? " " + std::to_string(*r.offsetSeconds) : std::string());
    } catch (const ConversionError& e) {
        return std::string("error: ") + e.what();
    }
}

struct Batch {
    std::vector<const char*> lines; // the first teaches the layout
    unsigned long long replayed;    // how many of the others the layout reads
};

// Each line reads as ReadTimeText reads it, and the lines the values leave in no
// doubt are read by the layout.
void ExpectSameAsReader(const Batch& batch, const ReadOptions& options = {})
{
    TimeTextLayouts layouts(options);
    for (const char* line : batch.lines)
        EXPECT_EQ(Outcome([&] { return layouts.Read(line); }), Outcome([&] { return ReadTimeText(line, options); }))
            << line;
    EXPECT_EQ(layouts.Replayed(), batch.replayed) << batch.lines.front();
}

} // namespace

TEST(TimeTextLayouts, ReadLinesLaidOutAlikeAsTheReaderDoes)
{
    const Batch batches[] = {
        {{"2013-05-20T13:14:15.123+08:00", "2024-02-29T23:59:59.999+05:30", "1999-12-31T00:00:00.000+14:00"}, 2},
        {{"2013-05-20T13:14:15+08:00", "2013-05-20T13:14:15-08:00"}, 0}, // the sign stands as it was
        {{"2013-05-20T13:14:15.5Z", "2013-05-20T13:14:15.7Z"}, 1},       // a short fraction
        {{"Mon May 20 2013 13:14:15 GMT+0800 (中国标准时间)", "Tue Jun 18 2024 01:02:03 GMT+0800 (中国标准时间)"}, 1},
        // A zone's name is checked at each line's instant, or gives its offset then.
        {{"Mon May 20 2013 13:14:15 GMT+0800 (中国标准时间)", "Sun Jun 05 1988 01:02:03 GMT+0800 (中国标准时间)"}, 0},
        {{"2013-05-20 13:14:15 北美东部时间", "2013-01-20 13:14:15 北美东部时间", "2013-03-10 02:30:00 北美东部时间"},
         1},
        {{"2013-05-20 13:14:15 北美中部夏令时间", "2013-06-20 13:14:15 北美中部夏令时间",
          "2013-01-20 13:14:15 北美中部夏令时间"},
         1},
        // glibc's Chinese %a %b %e: a weekday of one character, the month in digits.
        {{"一 5月 20 13:14:15 CST 2013", "二 5月 21 13:14:15 CST 2013", "三 5月 21 13:14:15 CST 2013"}, 1},
        {{"西元2013年05月20日 (週一) 13時14分15秒 CST", "西元2013年05月21日 (週二) 13時14分15秒 CST"}, 1},
        {{"民國102年5月20日 13:14:15", "民國103年5月21日 13:14:15"}, 1}, // its year 1911 less than written
        {{"Mon, 20 May 2013 13:14:15 +0800", "Sun, 01 Dec 2024 00:00:00 +0000"}, 1},
        {{"20/May/2013:13:14:15 +0800", "31/Dec/1999:23:59:59 +1400"}, 1},
        {{"05/20/2013 01:14:15 PM", "12/31/2013 12:00:00 PM", "12/31/2013 12:00:00 AM"}, 1}, // AM is literal
        {{"2013年05月20日 13:14:15", "2014年12月31日 00:00:00"}, 1},
        {{"2013年5月20日 13时14分15秒", "2013年6月21日 14时15分16秒"}, 1},
        // Numbers of one digit or two: a layout for each way they fall.
        {{"2013年5月20日 8时5分3秒", "2013年12月1日 18时5分30秒", "2013年6月21日 9时7分4秒",
          "2013年11月9日 23时5分59秒"},
         2},
        {{"２０１３－０５－２０　１３：１４：１５", "２０２４－１２－３１　２３：５９：５９"}, 1},
        {{"2013-05-20 星期一 13:14:15", "2013-05-26 星期日 13:14:15", "2013-05-25 星期六 13:14:15"}, 2},
        // 年 rewrites the day's 日 as a blank, not 星期日's: one layout reads every weekday.
        {{"2013年 05月 20日 星期一 13:14:15 CST", "2013年 05月 19日 星期日 13:14:15 CST",
          "2013年 05月 21日 星期二 13:14:15 CST", "2013年 05月 26日 星期日 13:14:15 CST"},
         3},
        {{"2013年05月19日（星期日） 13:14", "2013年05月20日（星期一） 13:14"}, 1},
        {{"2013-05-20 13:14:15.123456789 +0800 CST m=+0.000012345",
          "2014-01-02 03:04:05.678901234 +0800 CST m=+9.876543210"},
         1},
        // Chinese numerals of as many characters, decoded where they stand.
        {{"二〇一三年五月二十日 下午一点十四分", "二〇二四年九月廿一日 下午三点五十分",
          "一九九九年八月三十日 下午五点零五分"},
         2},
        {{"2013年5月20日 晚上9:30", "2013年5月20日 晚上7:05", "2013年5月20日 晚上21:30"}, 1}, // a part of the day
        {{"2013年5月20日 下午三点半", "2013年5月20日 下午四点半"}, 1},
        {{"May 20th, 2013 1:14 PM", "Jun 30th, 2024 2:15 PM"}, 1}, // an ordinal, its ending the day's
        {{"1:14 pm on May 20, 2013", "2:15 pm on Jun 21, 2024"}, 1},
        {{"20MAY2013 13:14:15", "21JUN2024 01:02:03"}, 1},
        {{"2013-05-20 13:14:15 +8", "2024-06-21 01:02:03 +5"}, 1},
    };
    for (const Batch& b : batches) ExpectSameAsReader(b);
}

TEST(TimeTextLayouts, LeaveToTheReaderWhatTheValuesPutInDoubt)
{
    const Batch batches[] = {
        // Day or month: 20 can only be the day, 06 and 05 either.
        {{"05/20/2013 13:14", "05/06/2013 13:14", "06/06/2013 13:14", "13/06/2013 13:14"}, 2},
        // Days, hours and weekdays out of place; an offset out of range; a name that is no month.
        {{"2013-05-20 13:14:15", "2013-02-30 13:14:15", "2013-05-20 24:00:00"}, 0}, // the fixed layout's own
        {{"2013/05/20 13:14:15", "2013/02/29 13:14:15", "2013/05/20 13:60:15"}, 0},
        {{"Mon, 20 May 2013 13:14:15 +0800", "Tue, 20 May 2013 13:14:15 +0800", "Mon, 20 Mya 2013 13:14:15 +0800",
          "Mon, 20 May 2013 13:14:15 +1500", "Mon, 20 May 2013 13:14:15 +0860"},
         0},
        {{"2013-05-20 星期一 13:14:15", "2013-05-20 星期八 13:14:15"}, 0},
        // An offset and a zone name must agree.
        {{"2013-05-20 13:14:15 +0800 CST", "2013-05-20 13:14:15 +0900 CST"}, 0},
        // A range after a time without seconds stays refused.
        {{"2013-05-20 09:00 +08:00", "2013-05-20 09:00-17:00"}, 0},
        // Numerals that are no number the reader reads, an hour outside the part of the
        // day, an ending that is not the day's, epoch seconds (no calendar fields).
        {{"二〇一三年五月二十日", "二〇一三年五月二二日", "二〇一三年五月日十日", "二〇一三年十三月二十日"}, 0},
        {{"2013年5月20日 晚上9:30", "2013年5月20日 晚上2:30", "2013年5月20日 晚上12:30"}, 0},
        {{"May 20th, 2013", "May 21th, 2013", "May 23th, 2013", "May 24th, 2013"}, 1},
        {{"@1369026855", "@1369026856"}, 0},
    };
    for (const Batch& b : batches) ExpectSameAsReader(b);
    ReadOptions dayFirst;
    dayFirst.order = DateOrder::DayFirst;
    ExpectSameAsReader({{"05/20/2013 13:14", "05/06/2013 13:14", "20/05/2013 13:14"}, 2}, dayFirst);
}

TEST(TimeTextLayouts, KeepReadingRightWithMoreLayoutsThanTheyKeep)
{
    // Fractions of 1 to 80 digits: 80 layouts, more than are kept. Read again from the
    // last, the layouts learnt last read their lines.
    std::vector<std::string> lines;
    for (int digits = 1; digits <= 80; ++digits)
        lines.push_back("2013-05-20T13:14:15." + std::string(size_t(digits), char('0' + digits % 10)) + "Z");
    TimeTextLayouts layouts;
    for (const std::string& line : lines) layouts.Read(line);
    EXPECT_EQ(layouts.Replayed(), 0u);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        ASSERT_EQ(Outcome([&] { return layouts.Read(*line); }), Outcome([&] { return ReadTimeText(*line); })) << *line;
    EXPECT_GT(layouts.Replayed(), 0u);
}

TEST(TimeTextLayouts, LookUpNumeralsAsTheReaderReadsThem)
{
    // Every character of three bytes: the byte the reader reads a numeral as, and no
    // numeral for any other.
    for (char32_t c = 0x800; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const char utf8[] = {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
        const unsigned char byte = detail::ByteOf(c);
        ASSERT_EQ(detail::NumeralByteAt(utf8), detail::NumeralValue(byte) >= 0 ? byte : (unsigned char)detail::kOther)
            << std::hex << unsigned(c);
    }
}
