// The reader's rule for what stands beside a clock, and the forms other tools print:
// Chinese month names outside 年月日, tz database names, PostgreSQL's output styles,
// bracketed weekdays and the rest. Every instant was computed with Python's datetime
// (zoneinfo for the named zones), not by the reader.
#include "accepted_texts.h"
#include "conversion_error.h"
#include "convert.h"
#include "refusals.h"

#include <gtest/gtest.h>

using namespace tarnik;

namespace {

constexpr std::int64_t k20210304 = 1614787200000; // 2021-03-04 00:00:00 UTC+8

// Gives ExpectRefused a reader of one argument, so every refusal in these tests is checked with
// the default options.
std::int64_t Read(const char* t)
{
    return MillisFromTimeText(t);
}

} // namespace

TEST(TimeTextForms, ADesignatorOrPartOfTheDayMustHoldTheHour)
{
    // A designator beside an hour past 12 is redundant and adds nothing: PM 13:00 stays 13:00.
    // With hours up to 12 it decides: 12:00 AM is midnight, 1:00pm is 13:00.
    const Accepted cases[] = {
        {"2021-03-04 下午 14:00", k20210304 + 14 * kHour},
        {"2021-03-04 PM 13:00", k20210304 + 13 * kHour},
        {"2021-03-04 晚上21:30", k20210304 + 21 * kHour + 1800000},
        {"2021-03-04 12:00 AM", k20210304},
        {"2021-03-04 0:30 AM", k20210304 + 1800000},
        {"2021-03-04 12:30 PM", k20210304 + 12 * kHour + 1800000},
        {"2021-03-04 1:00pm", k20210304 + 13 * kHour},
        {"2021-03-04 11:00 上午", k20210304 + 11 * kHour},
        {"2021-03-04 上午11点", k20210304 + 11 * kHour},
        {"2021-03-04 下午0:05", k20210304 + 12 * kHour + 300000}, // ICU's Chinese 12-hour clock counts from 0
        {"2021-03-04 下午0点", k20210304 + 12 * kHour},           // the same rule for every clock
    };
    ExpectAccepted(cases);
    // The hour must lie in the range the message names, and the ranges differ by word: 0:45 PM is
    // refused although 下午0:05 is read as 12:05. An hour that no clock has is reported first, as
    // out of range, whatever designator follows it.
    const Refusal refused[] = {
        {"2021-03-04 15:00 AM", ErrorCode::DayPartMismatch, "时段与钟点不符：AM 是 0 点至 11 点，15 点不在其中"},
        {"2021-03-04 14:00AM", ErrorCode::DayPartMismatch, "AM 是 0 点至 11 点，14 点"},
        {"2021-03-04 AM 14:00", ErrorCode::DayPartMismatch, "AM 是 0 点至 11 点，14 点"},
        {"2021-03-04 上午 14:00", ErrorCode::DayPartMismatch, "上午是 0 点至 11 点，14 点不在其中"},
        {"2021-03-04 14:00 上午", ErrorCode::DayPartMismatch, "上午是 0 点至 11 点，14 点"},
        {"2021-03-04 上午14点", ErrorCode::DayPartMismatch, "上午是 0 点至 11 点，14 点"},
        {"2021-03-04 早上 14:00", ErrorCode::DayPartMismatch, "早上是 4 点至 11 点"},
        {"2021-03-04 0:45 PM", ErrorCode::DayPartMismatch, "PM 是 12 点至 23 点，0 点不在其中"},
        {"2021-03-04 晚上 0:30", ErrorCode::DayPartMismatch, "晚上是 17 点至 23 点，0 点"},
        {"2021-03-04 25:00 PM", ErrorCode::FieldOutOfRange, "小时 25 超出范围"}, // no hour at all: said so
    };
    ExpectRefused(Read, refused);
}

TEST(TimeTextForms, ALetterAloneAfterATimeNamesNoKnownZone)
{
    // Z is the one single letter read as a zone, in either case: 05:14:15 UTC is 13:14:15 at
    // UTC+8.
    const Accepted cases[] = {
        {"Mon, 20 May 2013 05:14:15 Z", k131415},
        {"Mon, 20 May 2013 05:14:15 z", k131415},
        {"2013-05-20 1:14:15 P.M.", k131415}, // a designator with its dots
    };
    ExpectAccepted(cases);
    // The advice follows the letter. A lone p may be meant as PM, so the message suggests writing
    // that; for M it points to an offset such as +08:00.
    const Refusal refused[] = {
        {"Mon, 20 May 2013 05:14:15 P", ErrorCode::UnknownZone, "单个字母 P 是 RFC 822 的军用时区字母"},
        {"Mon, 20 May 2013 05:14:15 A", ErrorCode::UnknownZone, "字母 A"},
        {"2013-05-20 1:14:15 p", ErrorCode::UnknownZone, "若指下午，请写 PM"},
        {"2013-05-20 12:00 a", ErrorCode::UnknownZone, "字母 A"},
        {"20 May 2013 13:14 M", ErrorCode::UnknownZone, "如 +08:00"}, // no designator to suggest
        {"20 May 2013 13:14 Y", ErrorCode::UnknownZone, "字母 Y"},
    };
    ExpectRefused(Read, refused);
}

TEST(TimeTextForms, ChineseMonthNamesWhereEnglishOnesStand)
{
    // 十一月 and 十二月 end in the names of January and February, so the whole name has to be matched:
    // 十一月 5 must be 5 November. The GMT case lies 8 hours after k131415 because the same clock
    // time is read at UTC instead of UTC+8.
    const Accepted cases[] = {
        {"星期一, 20 五月 2013 13:14:15 GMT", k131415 + 8 * kHour},
        {"周一, 20 五月 2013 13:14:15 +0800", k131415},
        {"20 五月 2013", k20130520},
        {"五月 20日 2013, 下午 1:14:15", k131415},
        {"2013 五月 20", k20130520},
        {"20-十二月-2013", 1387468800000},
        {"十一月 5, 2013", 1383580800000},
        {"一月 1日 2013", 1356969600000},
    };
    ExpectAccepted(cases);
    // 十三月 must be refused as month 13, not read as March from its last two characters. A weekday
    // is checked against the date in Chinese too.
    const Refusal refused[] = {
        {"十三月 20日 2013", ErrorCode::FieldOutOfRange, "月份 13 超出范围"},
        {"星期二, 20 五月 2013 13:14:15 GMT", ErrorCode::WeekdayMismatch, "是星期一"},
    };
    ExpectRefused(Read, refused);
}

TEST(TimeTextForms, ATzDatabaseNameAfterTheTime)
{
    // The zone's own rules for that date apply: New York is at -04:00 in May, so 13:14:15 there
    // comes 12 hours after the same clock time in Shanghai. An offset written next to a name is
    // checked against it, and in the repeated hour it picks the second 01:30, at -05:00.
    const Accepted cases[] = {
        {"2013-05-20 13:14:15 America/New_York", 1369070055000},
        {"2013-05-20 13:14:15 Asia/Shanghai", k131415},
        {"20 May 2013 13:14 Europe/London", 1369052040000},
        {"2013-11-03 01:30:00 -0500 America/New_York", 1383460200000}, // repeated: the offset settles it
        {"2013-05-20T13:14:15+08:00[Asia/Shanghai]", k131415},         // Java's ZonedDateTime, checked
        {"2013-05-20T05:14:15Z[UTC]", k131415},
        {"2013-05-20T13:14:15+08:00[GMT+08:00]", k131415},
    };
    ExpectAccepted(cases);
    // A local time that a zone skips or repeats is refused, not settled by a guess. A well-formed
    // but unknown name gets UnknownZone, while a path with ".." is not taken as a name at all and
    // makes the text unreadable.
    const Refusal refused[] = {
        {"2013-03-10 02:30:00 America/New_York", ErrorCode::FieldOutOfRange, "跳过了这个时刻"},
        {"2013-11-03 01:30:00 America/New_York", ErrorCode::FieldOutOfRange, "出现两次（UTC-04 和 UTC-05）"},
        {"2013-05-20 13:14:15 America/Nowhere", ErrorCode::UnknownZone, "America/Nowhere 不是时区数据库里的时区"},
        {"2013-05-20 13:14:15 ../../etc/passwd", ErrorCode::UnreadableTimeText, "无法识别"},
        {"2013-05-20T13:14:15+09:00[Asia/Shanghai]", ErrorCode::ZoneMismatch,
         "Asia/Shanghai 在这一时刻是 +08:00，不是 +09:00"},
        {"2013-05-20 13:14:15 Asia/Tokyo Asia/Seoul", ErrorCode::ZoneMismatch, "Asia/Tokyo 与 Asia/Seoul"},
    };
    ExpectRefused(Read, refused);
}

TEST(TimeTextForms, PostgresOutputStyles)
{
    // CST is read as UTC+8 here. PST is UTC-8, so the same clock time lies 16 hours later. In
    // 05/20/2013 the 20 cannot be a month, which settles the order without an option.
    const Accepted cases[] = {
        {"2013-05-20 13:14:15+08", k131415},       // ISO
        {"05/20/2013 13:14:15.00 CST", k131415},   // SQL, the day past 12
        {"Mon May 20 13:14:15 2013 CST", k131415}, // Postgres
        {"Mon 20 May 13:14:15 2013 CST", k131415}, // Postgres, DMY
        {"Mon 20 May 13:14:15 2013 PST", 1369084455000},
        {"20.05.2013 13:14:15 CST", k131415}, // German
    };
    ExpectAccepted(cases);
    // Both numbers could be a month, so only the option makes this readable, as 6 May. The same
    // text is refused below under the default options.
    const Accepted monthFirst[] = {{"05/06/2013 13:14:15.00 CST", 1367817255000}};
    ExpectAccepted(monthFirst, ReadOptions{DateOrder::MonthFirst});
    const Refusal refused[] = {
        {"05/06/2013 13:14:15.00 CST", ErrorCode::AmbiguousDate, "5 月 6 日，或 6 月 5 日"},
        {"Tue 20 May 13:14:15 2013 CST", ErrorCode::WeekdayMismatch, "是星期一"},
    };
    ExpectRefused(Read, refused);
}

TEST(TimeTextForms, CommasBracketedWeekdaysAndMixedIsoForms)
{
    // Subtracting 15000 takes off the 15 seconds, for texts that give the clock to the minute. The
    // weekday in brackets may be Japanese: 月 is Monday, and 火, refused below, is Tuesday.
    const Accepted cases[] = {
        {"二〇一六年，九月三日", 1472832000000},
        {"二〇一六年、九月三日", 1472832000000},
        {"2016年，9月3日", 1472832000000},
        {"2013年5月20日(月) 13時14分", k131415 - 15000},
        {"2013年5月20日（星期一） 13:14", k131415 - 15000},
        {"2013-05-20 (Mon) 13:14:15", k131415},
        {"20130520T13:14:15.123456789", k131415 + 123},
        {"20130520T13:14:15Z", k131415 + 8 * kHour},
        {"2013.May.20 13:14", k131415 - 15000},
        {"May 20, 2013 AD at 1:14 PM", k131415 - 15000},
    };
    ExpectAccepted(cases);
    // A second weekday is refused even when it agrees with the first and with the date, as the two
    // Mon do here.
    const Refusal refused[] = {
        {"2013年5月20日(火) 13時14分", ErrorCode::WeekdayMismatch, "是星期一"},
        {"2013年5月20日（星期二） 13:14", ErrorCode::WeekdayMismatch, "是星期一"},
        {"Mon 2013-05-20 (Mon) 13:14", ErrorCode::UnreadableTimeText, "星期写了两次"},
    };
    ExpectRefused(Read, refused);
}

TEST(TimeTextForms, AFourDigitYearIsNeverCalledTwoDigits)
{
    // The two-digit message is only for texts without a full year. Where 2013 follows later, the
    // 13 is a leftover and the message gives its place, counted from 1: in "20 May 13 2013" it
    // starts at character 8.
    const Refusal refused[] = {
        {"13-05-20 13:14:15", ErrorCode::TwoDigitYear, "年份只有两位"},
        {"20 May 13 13:14:15", ErrorCode::TwoDigitYear, "年份只有两位"},
        {"Mon 20 May 13 13:14:15 2013", ErrorCode::UnreadableTimeText, "第 12 个字符起"},
        {"20 May 13 2013", ErrorCode::UnreadableTimeText, "第 8 个字符起"},
    };
    ExpectRefused(Read, refused);
}

TEST(TimeTextForms, TheChineseLocalesOwnLayouts)
{
    const std::int64_t k1314 = k131415 - 15000;
    // Year 102 of the 民國 calendar is 1911 + 102 = 2013. Where the date command prints a bare 一
    // before the month, it is the weekday, not a number. The time may also stand before the date,
    // with or without a part of the day.
    const Accepted cases[] = {
        {"西元2013年05月20日 (週一) 13時14分15秒 CST", k131415}, // zh_TW's date
        {"公元 2013年5月20日 13:14:15", k131415},                // Java's G
        {"民國102年5月20日 13:14:15", k131415},                  // Taiwan's own calendar
        {"民国102年5月20日", k20130520},
        {"周一 5月 20 13:14:15 CST 2013", k131415}, // date's %a %b %e %T %Z %Y in zh_CN
        {"一 5月 20 13:14:15 CST 2013", k131415},
        {"一  5月 20 13:14:15 CST 2013", k131415}, // zh_TW pads %b
        {"5月 20  2013", k20130520},               // ls -l
        {"20-5月-2013", k20130520},                // N月 wherever a month's name stands
        {"5月 20, 2013 13:14:15", k131415},
        {"2013-5月-20", k20130520},
        {"2013年5月20日 下午0:05", k20130520 + 12 * kHour + 300000}, // ICU's 12-hour clock from 0
        {"2013-05-20 13:14 +08:00", k1314},                          // "+" begins an offset, never a range
        {"2013-05-20 13:14 +0800 [Asia/Shanghai]", k1314},
        {"2013年5月20日（星期一），13:14", k1314},
        {"2013年5月20日(星期一)、13:14", k1314},
        {"13:14:15 2013-05-20", k131415}, // the time first
        {"下午1:14 2013年5月20日", k1314},
    };
    ExpectAccepted(cases);
    // The sign decides after a time without seconds: +08:00 is accepted above as an offset, while
    // -08:00 could also be the end of a range and is refused. A missing year and a missing date
    // have codes of their own, so a caller can tell them from unreadable text.
    const Refusal refused[] = {
        {"令和5年5月20日", ErrorCode::UnreadableTimeText, "令和是另一种历法的纪年"},
        {"平成25年5月20日 13:14", ErrorCode::UnreadableTimeText, "平成是另一种历法的纪年"},
        {"二 5月 20 13:14:15 CST 2013", ErrorCode::WeekdayMismatch, "星期一"}, // the weekday still checked
        {"5月20日 13:14", ErrorCode::MissingYear, "没有年份"},
        {"13:14:15", ErrorCode::MissingDate, "没有日期"},
        {"2013-05-20 13:14 -08:00", ErrorCode::PossibleTimeRange, "时间范围"}, // a "-" still may begin a range
        {"20-13月-2013", ErrorCode::FieldOutOfRange, "月份 13"},
    };
    ExpectRefused(Read, refused);
}
