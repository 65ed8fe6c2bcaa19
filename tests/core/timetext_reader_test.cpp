#include "conversion_error.h"
#include "refusals.h"
#include "convert.h"
#include "timetext_reader.h"

#include <gtest/gtest.h>

using namespace tarnik;

namespace {

constexpr std::int64_t k20130520 = 1368979200000;      // 2013-05-20 00:00:00 UTC+8
constexpr std::int64_t k131415 = k20130520 + 47655000; // 2013-05-20 13:14:15 UTC+8

struct Accepted { const char* text; std::int64_t millis; };

void ExpectAccepted(const Accepted* begin, const Accepted* end)
{
    for (const Accepted* c = begin; c != end; ++c) {
        try {
            EXPECT_EQ(MillisFromTimeText(c->text), c->millis) << c->text;
        } catch (const ConversionError& e) {
            ADD_FAILURE() << c->text << " refused: " << e.what();
        }
    }
}

} // namespace

#define EXPECT_ALL_ACCEPTED(table) ExpectAccepted(std::begin(table), std::end(table))

TEST(TimeTextReader, NumericDatesWithDashSlashOrDot)
{
    const Accepted cases[] = {
        {"2013-05-20 13:14:15", k131415},
        {"2013-05-20", k20130520},
        {"2013-05-20 ", k20130520},
        {"  2013-05-20 13:14:15\t", k131415},
        {"2013/05/20 13:14:15", k131415},
        {"2013.05.20 13:14:15", k131415},
        {"2013-5-20 13:14:15", k131415},
        {"2013-05-20 13:14", k131415 - 15000},
        {"2013-05-20 9:4:5", k20130520 + (9 * 3600 + 4 * 60 + 5) * 1000},
        {"1970-01-01 08:00:00", 0},
        {"1970-01-01 00:00:00", -28800000},
        {"2038-01-19 11:14:07", 2147483647000},
        {"0001-01-01 00:00:00", -62135625600000},
        {"9999-12-31 23:59:59", 253402271999000},
        {"2000-02-29", 951753600000},
    };
    EXPECT_ALL_ACCEPTED(cases);
}

TEST(TimeTextReader, MonthFirstUnlessTheFirstNumberCannotBeAMonth)
{
    const Accepted cases[] = {
        {"05/20/2013 13:14:15", k131415},
        {"05/20/2013 13:14", k131415 - 15000},
        {"20/05/2013", k20130520},
        {"13-1-1970", 1008000000},
        {"01/02/2013", 1357056000000}, // 2 January, month first
        {"5.20.2013", k20130520},
    };
    EXPECT_ALL_ACCEPTED(cases);
}

TEST(TimeTextReader, IsoAndRfc3339WithFractionsAndZones)
{
    const std::int64_t utc = k131415 + 28800000; // 13:14:15 read as UTC
    const Accepted cases[] = {
        {"2013-05-20T13:14:15", k131415},
        {"2013-05-20t13:14:15", k131415},
        {"2013-05-20T13:14:15Z", utc},
        {"2013-05-20T13:14:15.123Z", utc + 123},
        {"2013-05-20 13:14:15.5", k131415 + 500},
        {"2013-05-20 13:14:15,123", k131415 + 123},
        {"2013-05-20T13:14:15.123456789Z", utc + 123},
        {"2013-05-20T13:14:15+08:00", k131415},
        {"2013-05-20T13:14:15-07:00", utc + 7 * 3600000},
        {"2013-05-20 13:14:15 +0530", utc - 19800000},
        {"2013-05-20 13:14:15+09", utc - 9 * 3600000},
        {"2013-05-20 13:14:15 UTC", utc},
        {"2013-05-20 13:14:15 GMT", utc},
        {"2013-05-20 13:14:15 UTC+8", k131415},
        {"2013-05-20 13:14:15 GMT-03:30", utc + 12600000},
        {"1969-12-31T23:59:59.999Z", -1},
    };
    EXPECT_ALL_ACCEPTED(cases);
}

TEST(TimeTextReader, TwelveHourDesignators)
{
    const Accepted cases[] = {
        {"2013-05-20 1:14:15 PM", k131415},
        {"2013-05-20 1:14:15pm", k131415},
        {"2013-05-20 1:14:15 p", k131415},
        {"2013-05-20 PM 1:14:15", k131415},
        {"2013-05-20 下午 1:14:15", k131415},
        {"2013-05-20 1:14:15 下午", k131415},
        {"2013-05-20 12:00 AM", k20130520},
        {"2013-05-20 12:00 a", k20130520},
        {"2013-05-20 上午 12:00", k20130520},
        {"2013-05-20 12:00 PM", k20130520 + 12 * 3600000},
        {"2013-05-20 11:00 am", k20130520 + 11 * 3600000},
        {"2013-05-20 13:14:15 PM", k131415}, // an hour above 12 ignores the designator
        {"2013-05-20 1 PM", k20130520 + 13 * 3600000},
    };
    EXPECT_ALL_ACCEPTED(cases);
}

TEST(TimeTextReader, EnglishMonthNamesAndWeekdays)
{
    const Accepted cases[] = {
        {"20 May 2013 13:14:15", k131415},
        {"20 may 2013", k20130520},
        {"May 20, 2013 13:14:15", k131415},
        {"May 20 2013", k20130520},
        {"20-May-2013", k20130520},
        {"20-MAY-2013 13:14:15", k131415},
        {"September 1, 2013", 1377964800000},
        {"1 Sept 2013", 1377964800000},
        {"Mon, 20 May 2013 13:14:15 +0800", k131415},
        {"Monday, May 20, 2013 1:14:15 PM", k131415},
        {"Mon May 20 2013 13:14:15 GMT+0800 (中国标准时间)", k131415},
        {"Mon May 20 05:14:15 UTC 2013", k131415},
        {"Mon May 20 13:14:15 GMT+08:00 2013", k131415},
    };
    EXPECT_ALL_ACCEPTED(cases);
}

TEST(TimeTextReader, ChineseMarksAndFullWidthForms)
{
    const Accepted cases[] = {
        {"2013年5月20日", k20130520},
        {"2013年05月20日 13时14分15秒", k131415},
        {"2013年5月20日13时14分15秒", k131415},
        {"2013年5月20号 13点14分", k131415 - 15000},
        {"2013年5月20日 13时", k20130520 + 13 * 3600000},
        {"2013年5月20日 下午1点14分15秒", k131415},
        {"２０１３－０５－２０　１３：１４：１５", k131415},
        {"２０１３／０５／２０", k20130520},
        {"　2013-05-20 13:14:15　", k131415},
        {"2013-05-20 ", k20130520}, // what the year-mark rewrite leaves of 2013年05月20日
    };
    EXPECT_ALL_ACCEPTED(cases);
}

TEST(TimeTextReader, RefusesWithAMessageThatSaysWhy)
{
    const Refusal cases[] = {
        {"2013-05-2x", ErrorCode::UnreadableTimeText, "无法识别的日期时间“2013-05-2x”：第 10 个字符起无法读取"},
        {"abcdefghij", ErrorCode::UnreadableTimeText, "第 1 个字符起无法读取"},
        {"2013-05-", ErrorCode::UnreadableTimeText, "在第 8 个字符后缺少内容"},
        {"2013-05-20 13:14:15 tomorrow", ErrorCode::UnreadableTimeText, "第 21 个字符起"},
        {"2013-05/20", ErrorCode::UnreadableTimeText, "第 8 个字符起"},
        {"13-05-20", ErrorCode::UnreadableTimeText, "无法识别"},      // two-digit year
        {"20130520", ErrorCode::UnreadableTimeText, "第 5 个字符起"}, // no separators
        {"13:14:15", ErrorCode::UnreadableTimeText, "无法识别"},      // a time alone
        {"2013-05-20 13", ErrorCode::UnreadableTimeText, "无法识别"}, // an hour alone
        {"2013-05-20 13:14:15 +08:0", ErrorCode::UnreadableTimeText, "无法识别"},
        {"2013-05-2013:14:15", ErrorCode::UnreadableTimeText, "第 11 个字符起"},
        {"Smarch 20, 2013", ErrorCode::UnreadableTimeText, "第 1 个字符起"},
        {"", ErrorCode::EmptyText, "日期时间文本为空"},
        {"   ", ErrorCode::EmptyText, "日期时间文本为空"},
        {"2013-13-01", ErrorCode::FieldOutOfRange, "月份 13 超出范围（1–12）"},
        {"2013-00-01", ErrorCode::FieldOutOfRange, "月份 0 超出范围"},
        {"2013-02-30", ErrorCode::FieldOutOfRange, "2013 年 2 月没有 30 日"},
        {"1900-02-29", ErrorCode::FieldOutOfRange, "1900 年 2 月没有 29 日"},
        {"2013-05-00", ErrorCode::FieldOutOfRange, "没有 0 日"},
        {"0000-01-01", ErrorCode::FieldOutOfRange, "年份 0 超出范围（1–9999）"},
        {"2013-05-20 24:00", ErrorCode::FieldOutOfRange, "小时 24 超出范围（0–23）"},
        {"2013-05-20 13:60", ErrorCode::FieldOutOfRange, "分钟 60 超出范围（0–59）"},
        {"2013-05-20 13:14:60", ErrorCode::FieldOutOfRange, "秒 60 超出范围（0–59）"},
        {"2013-05-20 13:14:15 +19:00", ErrorCode::FieldOutOfRange, "时区偏移超出范围"},
        {"2013-05-20 13:14:15 +08:60", ErrorCode::FieldOutOfRange, "时区偏移超出范围"},
        {"Tue, 20 May 2013", ErrorCode::WeekdayMismatch, "2013 年 5 月 20 日是星期一"},
        {"Mon May 20 13:14:15 CST 2013", ErrorCode::AmbiguousZone, "时区缩写“CST”在不同地区代表不同的时区"},
        {"2013-05-20 13:14:15 IST", ErrorCode::AmbiguousZone, "请改用 UTC 偏移"},
        {"2013-05-20 13:14:15 (中国标准时间)", ErrorCode::UnreadableTimeText, "无法识别"},
        {"2013-05-20\xff", ErrorCode::UnreadableTimeText, "第 11 个字符起"},
    };
    ExpectRefused([](const char* t) { return MillisFromTimeText(t); }, cases);
}

TEST(TimeTextReader, RefusesOverlongText)
{
    const std::string text = "2013-05-20 13:14:15" + std::string(300, ' ');
    try {
        ReadTimeText(text);
        ADD_FAILURE() << "an overlong text was read";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.code(), ErrorCode::TextTooLong);
    }
}

TEST(TimeTextReader, ReadingKeepsFieldsAndZone)
{
    const TimeTextReading r = ReadTimeText("2013-05-20T13:14:15.123-07:30");
    EXPECT_EQ(r.time, (CivilTime{2013, 5, 20, 13, 14, 15, 123}));
    EXPECT_EQ(r.offsetSeconds, -(7 * 3600 + 30 * 60));
    EXPECT_FALSE(ReadTimeText("2013-05-20").offsetSeconds.has_value());
}
