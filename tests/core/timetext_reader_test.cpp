#include "accepted_texts.h"
#include "conversion_error.h"
#include "refusals.h"
#include "convert.h"
#include "text/chars.h"
#include "timetext/reader.h"

#include <gtest/gtest.h>

using namespace tarnik;

namespace {

// 2013-05-20 at h:m:s UTC+8
constexpr std::int64_t At(int h, int m = 0, int s = 0)
{
    return k20130520 + ((h * 60 + m) * 60 + s) * 1000LL;
}

} // namespace

// The trim looks at a text's first and last bytes and takes the slow walk only when
// they may start or end a blank: it must never pass over one.
TEST(TimeTextReader, TrimsWhatTheSlowWalkTrims)
{
    const unsigned char thirds[] = {0x80, 0x8A, 0x8B, 0x9F, 0xA0, 0xAF, 0xBF, 'a'};
    for (int b0 = 0; b0 < 256; ++b0)
        for (int b1 = 0; b1 < 256; ++b1)
            for (const unsigned char b2 : thirds) {
                const char at[] = {char(b0), char(b1), char(b2)};
                const std::string start = std::string(at, 3) + "x", end = "x" + std::string(at, 3);
                for (const std::string& s : {start, end, std::string(at, 1), std::string(at, 2)})
                    ASSERT_EQ(TrimBlanks(s), detail::TrimBlanksSlowly(s)) << b0 << " " << b1 << " " << int(b2);
            }
}

// The fixed layout is read a word at a time: any byte at any place that is not the
// layout's must be refused, and each field read from its own two or four digits.
TEST(TimeTextReader, FixedLayoutTakesItsOwnBytesAlone)
{
    for (const std::string layout : {"2013-05-20 13:14:15", "1999-12-31"})
        for (size_t at = 0; at < layout.size(); ++at)
            for (int b = 0; b < 256; ++b) {
                std::string s = layout;
                s[at] = char(b);
                const bool digitPlace = layout[at] >= '0' && layout[at] <= '9';
                TimeTextReading r;
                const bool read = ReadFixedLayout(s, r);
                if (!(digitPlace ? b >= '0' && b <= '9' : b == layout[at])) {
                    ASSERT_FALSE(read) << s;
                    continue;
                }
                auto field = [&](size_t from, size_t n) { return std::stoi(s.substr(from, n)); };
                CivilTime want{field(0, 4), field(5, 2), field(8, 2)};
                if (s.size() == 19) want = {want.year, want.month, want.day, field(11, 2), field(14, 2), field(17, 2)};
                const bool valid = IsValidDate(want.year, want.month, want.day) && want.hour < 24 && want.minute < 60 &&
                                   want.second < 60;
                ASSERT_EQ(read, valid) << s;
                if (read) {
                    ASSERT_EQ(r.time, want) << s;
                }
            }
    struct Case {
        const char* text;
        bool reads;
        CivilTime time;
    };
    const Case cases[] = {
        {"0001-01-01 00:00:00", true, {1, 1, 1, 0, 0, 0}},
        {"9999-12-31 23:59:59", true, {9999, 12, 31, 23, 59, 59}},
        {"2024-02-29 09:08:07", true, {2024, 2, 29, 9, 8, 7}},
        {"2000-02-29", true, {2000, 2, 29}},
        {"1900-02-29", false, {}},
        {"2013-02-29 00:00:00", false, {}},
        {"0000-01-01 00:00:00", false, {}},
        {"2013-00-10 00:00:00", false, {}},
        {"2013-13-10 00:00:00", false, {}},
        {"2013-04-31", false, {}},
        {"2013-05-00", false, {}},
        {"2013-05-20 24:00:00", false, {}},
        {"2013-05-20 23:60:00", false, {}},
        {"2013-05-20 23:59:60", false, {}},
        {"2013-05-20T13:14:15", false, {}},
        {"2013-05-20 13:14:1", false, {}},
    };
    for (const Case& c : cases) {
        TimeTextReading r;
        EXPECT_EQ(ReadFixedLayout(c.text, r), c.reads) << c.text;
        if (c.reads) {
            EXPECT_EQ(r.time, c.time) << c.text;
        }
    }
}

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
    ExpectAccepted(cases);
}

TEST(TimeTextReader, DayAndMonthOrderIsNeverGuessed)
{
    const Accepted cases[] = {
        {"05/20/2013 13:14:15", k131415}, // 20 cannot be a month
        {"05/20/2013 13:14", k131415 - 15000},
        {"20/05/2013", k20130520}, // nor can 20
        {"13-1-1970", 1008000000},
        {"05/05/2013", k20130520 - 15 * 86400000LL}, // the same either way
        {"20.05.2013 13:14", k131415 - 15000},       // dots: day first
        {"05.06.2013 13:14", 1370409240000},         // 5 June
    };
    ExpectAccepted(cases);

    const Refusal refused[] = {
        {"05/06/2013", ErrorCode::AmbiguousDate,
         "有两种读法：5 月 6 日，或 6 月 5 日；请写成 2013-05-06 或 2013-06-05"},
        {"12/05/2013 13:14", ErrorCode::AmbiguousDate, "12 月 5 日，或 5 月 12 日"},
        {"01-02-1999", ErrorCode::AmbiguousDate, "请写成 1999-01-02 或 1999-02-01"}, // the text's own year
        {"05/06/99", ErrorCode::TwoDigitYear, "年份只有两位"},                       // the real fault, not the order
        {"5.20.2013", ErrorCode::FieldOutOfRange, "月份 20 超出范围"},
    };
    ExpectRefused([](const char* t) { return MillisFromTimeText(t); }, refused);

    // The engine's message says what to type, naming no option of a front end.
    try {
        MillisFromTimeText("05/06/2013");
        ADD_FAILURE() << "05/06/2013 was read";
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()).find("--"), std::string::npos) << e.what();
    }

    // The caller may settle the order for a whole batch.
    EXPECT_EQ(MillisFromTimeText("05/06/2013", {DateOrder::DayFirst}), 1370361600000);   // 5 June
    EXPECT_EQ(MillisFromTimeText("05/06/2013", {DateOrder::MonthFirst}), 1367769600000); // 6 May
    EXPECT_EQ(MillisFromTimeText("20/05/2013", {DateOrder::MonthFirst}), k20130520);     // no choice there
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
    ExpectAccepted(cases);
}

TEST(TimeTextReader, TwelveHourDesignators)
{
    const Accepted cases[] = {
        {"2013-05-20 1:14:15 PM", k131415},
        {"2013-05-20 1:14:15pm", k131415},
        {"2013-05-20 PM 1:14:15", k131415},
        {"2013-05-20 下午 1:14:15", k131415},
        {"2013-05-20 1:14:15 下午", k131415},
        {"2013-05-20 12:00 AM", k20130520},
        {"2013-05-20 上午 12:00", k20130520},
        {"2013-05-20 12:00 PM", k20130520 + 12 * 3600000},
        {"2013-05-20 11:00 am", k20130520 + 11 * 3600000},
        {"2013-05-20 13:14:15 PM", k131415}, // an hour of the 24-hour clock inside the designator's hours
        {"2013-05-20 1 PM", k20130520 + 13 * 3600000},
        {"2013-05-20 1:14:15 P.M.", k131415}, // with dots, as style guides write them
        {"2013-05-20 1:14:15 p.m.", k131415},
        {"May 20, 2013 1:14:15 P.M", k131415},
        {"2013-05-20 12:00 a.m.", k20130520},
        {"2013-05-20 11:00:00 A.M. +08:00", k20130520 + 11 * 3600000},
    };
    ExpectAccepted(cases);
    const Refusal refused[] = {
        {"2013-05-20 1:14:15 P.Mx", ErrorCode::UnreadableTimeText, "无法识别"},
        {"2013-05-20 1:14:15 A.", ErrorCode::UnreadableTimeText, "无法识别"},
    };
    ExpectRefused([](const char* t) { return MillisFromTimeText(t); }, refused);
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
    ExpectAccepted(cases);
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
    ExpectAccepted(cases);
}

TEST(TimeTextReader, RefusesWithAMessageThatSaysWhy)
{
    const Refusal cases[] = {
        {"2013-05-2x", ErrorCode::UnreadableTimeText, "无法识别的日期时间“2013-05-2x”：第 10 个字符起无法读取"},
        {"abcdefghij", ErrorCode::UnreadableTimeText, "第 1 个字符起无法读取"},
        {"2013-05-", ErrorCode::UnreadableTimeText, "在第 8 个字符后缺少内容"},
        {"2013-05-20 13:14:15 tomorrow", ErrorCode::UnreadableTimeText, "第 21 个字符起"},
        {"2013-05/20", ErrorCode::UnreadableTimeText, "第 8 个字符起"},
        {"201305201", ErrorCode::UnreadableTimeText, "第 5 个字符起"}, // nine digits: no date's
        {"20130520T13", ErrorCode::UnreadableTimeText, "HHMMSS 或 HHMM"},
        {"20131320", ErrorCode::FieldOutOfRange, "月份 13"},
        {"13690268550001", ErrorCode::CountNotTime, "是毫秒数"}, // fourteen digits, but no YYYYMMDDHHMMSS
        {"136902685500", ErrorCode::CountNotTime, "是毫秒数"},   // twelve, but no YYYYMMDDHHMM
        {"2013-05-20 13:14:15 Tue", ErrorCode::WeekdayMismatch, "是星期一"},
        {"Mon 2013-05-20 13:14:15 Mon", ErrorCode::UnreadableTimeText, "星期写了两次"},
        {"13:14:15", ErrorCode::MissingDate, "只有时间，没有日期"},   // a time alone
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
        {"2013-05-20 13:14:15 IST", ErrorCode::AmbiguousZone, "请改用 UTC 偏移"},
        {"2013-05-20 13:14:15 (Mitteleuropäische Zeit)", ErrorCode::UnreadableTimeText,
         "无法识别"}, // no offset to trust
        {"2013-05-20\xff", ErrorCode::UnreadableTimeText, "第 11 个字符起"},
    };
    ExpectRefused([](const char* t) { return MillisFromTimeText(t); }, cases);
}

TEST(TimeTextReader, RefusesOverlongTextButNotBlanksAroundIt)
{
    const std::string blanks(300, ' ');
    EXPECT_EQ(MillisFromTimeText(blanks + "2013-05-20 13:14:15" + blanks), k131415);
    // The limit counts characters, not bytes: 200 Chinese characters are too many,
    // but not because they take 600 bytes.
    std::string chinese = "2013年5月20日";
    for (int k = 0; k < 60; ++k) chinese += "　";
    chinese += "13时14分15秒";
    EXPECT_EQ(MillisFromTimeText(chinese), k131415);
    const std::string text = "2013-05-20 13:14:15" + std::string(300, 'x');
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

// What real programs print for one moment, 2013-05-20 13:14:15 in UTC+8 (05:14:15
// UTC), each read to its count.
TEST(TimeTextReader, ReadsWhatRealToolsPrint)
{
    const std::int64_t m = k131415, ms = k131415 + 123, minute = k131415 - 15000;
    const Accepted cases[] = {
        // JavaScript
        {"2013-05-20T05:14:15.123Z", ms},                        // toISOString
        {"Mon May 20 2013 13:14:15 GMT+0800 (中国标准时间)", m}, // toString, zh-CN
        {"Mon May 20 2013 13:14:15 GMT+0800 (China Standard Time)", m},
        {"Mon, 20 May 2013 05:14:15 GMT", m}, // toUTCString
        {"5/20/2013, 1:14:15 PM", m},         // toLocaleString en-US
        {"5/20/2013, 1:14:15\u202FPM", m},    // ... by newer ICU
        {"2013/5/20 13:14:15", m},            // ... zh-CN
        {"2013/5/20 下午1:14:15", m},         // ... older zh-CN
        // Java
        {"Mon May 20 13:14:15 CST 2013", m},                  // Date.toString in China
        {"2013-05-20T13:14:15.123", ms},                      // LocalDateTime
        {"2013-05-20T13:14:15.123+08:00[Asia/Shanghai]", ms}, // ZonedDateTime
        {"2013年5月20日 CST 下午1:14:15", m},                 // zh_CN long
        {"2013-5-20 13:14:15", m},                            // zh_CN medium
        // Go
        {"2013-05-20 13:14:15.123456789 +0800 CST", ms}, // time.String()
        {"2013-05-20 13:14:15.123456789 +0800 CST m=+0.000012345", ms},
        {"2013-05-20T13:14:15+08:00", m},       // RFC3339
        {"Mon, 20 May 2013 13:14:15 +0800", m}, // RFC1123Z
        // git
        {"Mon May 20 13:14:15 2013 +0800", m}, // default
        {"2013-05-20 13:14:15 +0800", m},      // iso
        // GNU date, journalctl
        {"2013年 05月 20日 星期一 13:14:15 CST", m},            // zh_CN
        {"2013年 05月 19日 星期日 13:14:15 CST", m - 86400000}, // ... on a Sunday
        {"2013-05-20T13:14:15+0800", m},                        // journalctl -o short-iso
        // nginx and Apache access logs
        {"20/May/2013:13:14:15 +0800", m},
        {"[20/May/2013:13:14:15 +0800]", m},
        // PostgreSQL's styles, MySQL, SQL Server
        {"2013-05-20 13:14:15+08", m}, // ISO
        {"2013-05-20 13:14:15.123+08", ms},
        {"Mon May 20 13:14:15 2013 CST", m}, // Postgres
        {"05/20/2013 13:14:15.00 CST", m},   // SQL
        {"20.05.2013 13:14:15.00 CST", m},   // German
        {"2013-05-20 13:14:15.123", ms},     // MySQL DATETIME(3)
        {"May 20 2013  1:14PM", minute},     // SQL Server CONVERT 100
        // .NET, Windows, Excel
        {"5/20/2013 1:14:15 PM", m},
        {"2013-05-20T13:14:15.1230000+08:00", ms}, // round-trip "o"
        {"2013/05/20 周一 13:14:15.12", m + 120},  // Windows zh-CN
        {"2013/5/20 13:14", minute},               // Excel zh-CN
        {"20.05.2013 13:14", minute},              // Excel de-DE
        // e-mail and HTTP
        {"Mon, 20 May 2013 13:14:15 +0800 (CST)", m},
        // Python
        {"2013-05-20 13:14:15.123000", ms},
        {"2013-05-20 13:14:15+08:00", m},
        // Chinese input and the wider world
        {"2013年5月20日 13时14分15秒", m},
        {"2013年5月20号 13:14:15", m},
        {"2013年05月20日 下午1:14:15", m},
        {"２０１３年５月２０日　１３：１４：１５", m},
        {"周一 2013-05-20 13:14:15", m},
        {"星期一, 2013/05/20 13:14", minute},
        {"May 20, 2013, 1:14:15 PM", m},
        {"May 20, 2013 at 1:14:15 PM", m},
        {"\"2013-05-20 13:14:15\"", m}, // a JSON string
        {"2013-05-20 13:14:15,", m},    // a CSV cell
        {"\"2013-05-20T05:14:15.123Z\",", ms},
        {"\uFEFF2013-05-20 13:14:15", m},      // a byte-order mark
        {"2013-05-20\u00A013:14:15", m},       // NBSP
        {"2013-05-20T05:14:15\u221200:00", m}, // U+2212 minus
        {"2013-05-20 14:14:15 JST", m},
        {"2013-05-20 01:14:15 EDT", m},
        {"2013-05-20 07:14:15 CEST", m},
        // ISO 8601's basic format: iCalendar, AWS's signatures, some APIs
        {"20130520T051415Z", m},
        {"20130520T131415+0800", m},
        {"20130520T131415.123+0800", ms},
        {"20130520T1314", minute},
        // payment and banking APIs (Alipay, WeChat Pay, UnionPay): compact, in UTC+8
        {"20130520131415", m},
        {"201305201314", minute},
        {"`2013-05-20 13:14:15`", m}, // Markdown's code
        {"20130520", k131415 - (13 * 3600 + 14 * 60 + 15) * 1000},
        // a weekday after the time, as some logs write it
        {"2013-05-20 13:14:15 星期一", m},
        {"2013-05-20 13:14:15 Mon", m},
        {"2013-05-20 13:14:15 +0800 周一", m},
        // ... and a Sunday last, where 年 rewrites the day's 日 (19 May 2013 was one)
        {"2013年5月19日 13:14:15 星期日", m - 86400000},
        {"2013年5月19日 13:14:15 周日", m - 86400000},
        {"2013年5月19日（星期日） 13:14:15", m - 86400000},
        {"2013年5月19日 星期日", k131415 - (13 * 3600 + 14 * 60 + 15) * 1000 - 86400000},
    };
    ExpectAccepted(cases);
}

// Texts that look like a moment but would be read as another one, or that a person
// needs told what to write instead.
TEST(TimeTextReader, NeverReadsSilentlyWrongAndSaysWhatToWrite)
{
    const Refusal cases[] = {
        {"2013-05-20 09:00-17:00", ErrorCode::PossibleTimeRange, "像是一段时间范围"},
        {"2013-05-20 9:00 - 12:00", ErrorCode::PossibleTimeRange, "时间范围"},
        {"2013-05-20 13:14:15+800", ErrorCode::UnreadableTimeText, "时区偏移要写作 ±H、±HH、±HHMM 或 ±HH:MM"},
        {"2013-05-20 9:00-5", ErrorCode::PossibleTimeRange, "时间范围"}, // a sign and one digit right after a time
        {"2013-05-20T13:14:15+15:00", ErrorCode::FieldOutOfRange, "−12:00 至 +14:00"},
        {"2013-05-20T13:14:15-12:30", ErrorCode::FieldOutOfRange, "时区偏移超出范围"},
        {"May 201320", ErrorCode::UnreadableTimeText, "第 7 个字符起无法读取：数字位数过多"},
        {"2013-05-20 131415", ErrorCode::UnreadableTimeText, "数字位数过多"},
        {"2013-005-20", ErrorCode::UnreadableTimeText, "数字位数过多"},
        {"13-05-20", ErrorCode::TwoDigitYear, "年份要写全四位"},
        {"5/20/13 13:14", ErrorCode::TwoDigitYear, "年份只有两位"},
        {"May 20 13:14:15", ErrorCode::MissingYear, "没有年份"}, // journalctl, syslog
        {"May 20", ErrorCode::MissingYear, "没有年份"},
        {"1369026855000", ErrorCode::CountNotTime, "是毫秒数（或秒数），不是日期时间"},
        {"1369026855", ErrorCode::CountNotTime, "是毫秒数（或秒数），不是日期时间"},
        {"2013-05-20 13:14:15 IST", ErrorCode::AmbiguousZone, "“IST”在不同地区代表不同的时区"},
        {"Mon, 20 May 2013 13:14:15 BST", ErrorCode::AmbiguousZone, "请改用 UTC 偏移"},
        {"2013-05-20 13:14:15 +0900 CST", ErrorCode::ZoneMismatch, "+09:00 与 CST（+08:00）不是同一时区"},
        {"2013-05-20T13:14:15Z CST", ErrorCode::ZoneMismatch, "UTC 与 CST"},
        {"Tue May 20 13:14:15 CST 2013", ErrorCode::WeekdayMismatch, "是星期一"},
        {"2013年5月20日 星期二", ErrorCode::WeekdayMismatch, "是星期一"},
        {"2013年5月20日 星期日", ErrorCode::WeekdayMismatch, "是星期一"},
        {"\u200F2013-05-20 13:14:15", ErrorCode::UnreadableTimeText,
         "“<U+200F>2013-05-20 13:14:15”：第 1 个字符起无法读取（那是看不见的字符 U+200F）"},
        {"Monday, 20-May-13 05:14:15 GMT", ErrorCode::TwoDigitYear, "年份只有两位"}, // RFC 850
    };
    ExpectRefused([](const char* t) { return MillisFromTimeText(t); }, cases);
}

// A text said relative to today names no fixed moment: tomorrow it would give
// another count, so it is refused as such, not as unreadable; a text that only
// holds such a word among what reads is no relative text.
TEST(TimeTextReader, RefusesRelativeTextsAsNamingNoFixedMoment)
{
    const Refusal cases[] = {
        {"今天 13:14", ErrorCode::RelativeTime, "“今天 13:14”是相对于今天的说法，不是一个固定的时刻"},
        {"3天前", ErrorCode::RelativeTime, "请写出日期和时间，如 2013-05-20 13:14:15"},
        {"昨天", ErrorCode::RelativeTime, "不是一个固定的时刻"},
        {"2小时前", ErrorCode::RelativeTime, "不是一个固定的时刻"},
        {"明天下午3点", ErrorCode::RelativeTime, "不是一个固定的时刻"},
        {"上周一", ErrorCode::RelativeTime, "不是一个固定的时刻"},
        {"next Monday", ErrorCode::RelativeTime, "不是一个固定的时刻"},
        {"Yesterday 13:14", ErrorCode::RelativeTime, "不是一个固定的时刻"},
        {"5 minutes ago", ErrorCode::RelativeTime, "不是一个固定的时刻"},
        {"now", ErrorCode::RelativeTime, "不是一个固定的时刻"},
        {"Monday", ErrorCode::UnreadableTimeText, "无法识别"},       // a weekday alone says nothing of today
        {"nowhere 2013", ErrorCode::UnreadableTimeText, "无法识别"}, // "now" only as a word
        {"2013-05-20 13:14:15 today", ErrorCode::UnreadableTimeText, "第 21 个字符起"}, // dated: where it stopped
    };
    ExpectRefused([](const char* t) { return MillisFromTimeText(t); }, cases);
    // The refusal is only for what the grammar cannot read.
    EXPECT_EQ(MillisFromTimeText("2013年5月20日 13:14:15"), 1369026855000);
}

// Chinese numerals where the marks follow them, alone or mixed with digits, as a
// person reads them; a numeral that makes no valid field is refused with the field.
TEST(TimeTextReader, ChineseNumerals)
{
    const Accepted cases[] = {
        {"二〇一三年五月二十日", k20130520},
        {"二零一三年五月廿日", k20130520},
        {"2013年五月二十日", k20130520},
        {"2013年5月二十日", k20130520},
        {"2013年五月20日", k20130520},
        {"二〇一三年十二月卅一日", 1388419200000},
        {"二〇一三年一月廿一日", 1358697600000},
        {"二〇一三年五月二十日 下午一点十四分", At(13, 14)},
        {"2013年5月20日 下午一点十四分十五秒", k131415},
        {"2013年5月20日 十三点十四分", At(13, 14)},
        {"2013年5月20日 下午两点", At(14)},
        {"2013年5月20日 十点零五分", At(10, 5)},
        {"2013年5月20日 零点", At(0)},
        {"2013年5月20日 二十三点五十九分", At(23, 59)},
    };
    ExpectAccepted(cases);
    const Refusal refused[] = {
        {"二〇一三年十三月", ErrorCode::FieldOutOfRange, "月份 13 超出范围（1–12）"},
        {"二〇一三年十三月一日", ErrorCode::FieldOutOfRange, "月份 13"},
        {"二〇一三年二月三十日", ErrorCode::FieldOutOfRange, "2013 年 2 月没有 30 日"},
        {"2013年5月20日 二十五点", ErrorCode::FieldOutOfRange, "小时 25 超出范围"},
        {"二〇一年五月二十日", ErrorCode::UnreadableTimeText, "年份要写四位数字"},
        {"二〇一三年五月二十一二日", ErrorCode::UnreadableTimeText, "第 11 个字符起"}, // no number split
        {"2013年5月20日 一", ErrorCode::UnreadableTimeText, "无法识别"},               // no mark after the hour
        {"2013-05-20 一:14", ErrorCode::UnreadableTimeText, "无法识别"},
    };
    ExpectRefused([](const char* t) { return MillisFromTimeText(t); }, refused);
}

// 點, 時 and 號 as 点, 时 and 号; minutes after 点 without 分; 半 for half past; a part
// of the day before the clock time, on the 12-hour clock or the 24-hour one.
TEST(TimeTextReader, ChineseClockWordsAndPartsOfTheDay)
{
    const Accepted cases[] = {
        {"2013年5月20日 13點14分", At(13, 14)},
        {"2013年5月20日 13時14分15秒", k131415},
        {"2013年5月20號", k20130520},
        {"2013年5月20日 10点05", At(10, 5)},
        {"2013-05-20 10点05", At(10, 5)},
        {"2013年5月20日 下午三点半", At(15, 30)},
        {"2013年5月20日 10点半", At(10, 30)},
        {"2013年5月20日 晚上9:30", At(21, 30)},
        {"2013年5月20日晚上9点半", At(21, 30)},
        {"2013-05-20 晚8:00", At(20)},
        {"2013年5月20日 早上8点", At(8)},
        {"2013年5月20日 早8点", At(8)},
        {"2013年5月20日 早晨6:30", At(6, 30)},
        {"2013年5月20日 凌晨2点", At(2)},
        {"2013年5月20日 凌晨12点", At(0)},
        {"2013年5月20日 中午12点", At(12)},
        {"2013年5月20日 中午1点", At(13)},
        {"2013年5月20日 傍晚6点", At(18)},
        {"2013年5月20日 晚上21:30", At(21, 30)},
        {"2013年5月20日 晚上九点", At(21)},
    };
    ExpectAccepted(cases);
    const Refusal refused[] = {
        {"2013年5月20日 凌晨15点", ErrorCode::DayPartMismatch, "时段与钟点不符：凌晨是 0 点至 6 点，15 点不在其中"},
        {"2013年5月20日 晚上12点", ErrorCode::DayPartMismatch, "晚上是 17 点至 23 点，12 点不在其中"},
        {"2013年5月20日 早上13点", ErrorCode::DayPartMismatch, "早上是 4 点至 11 点"},
        {"2013年5月20日 中午9点", ErrorCode::DayPartMismatch, "中午是 11 点至 14 点"},
        {"2013年5月20日 晚上9:30 PM", ErrorCode::UnreadableTimeText, "无法识别"}, // said twice
        {"2013年5月20日 13点14分15", ErrorCode::UnreadableTimeText, "无法识别"},  // seconds without 秒
    };
    ExpectRefused([](const char* t) { return MillisFromTimeText(t); }, refused);
}

// A zone of one digit after a time, and GNU date's @seconds.
TEST(TimeTextReader, OneDigitZonesAndEpochSeconds)
{
    const Accepted cases[] = {
        {"2013-05-20 13:14:15 +8", k131415},
        {"2013-05-20 13:14:15 +0", k131415 + 8 * kHour},
        {"2013-05-20 13:14:15 -5", k131415 + 13 * kHour},
        {"2013-05-20 13:14:15-1", k131415 + 9 * kHour},
        {"2013-05-20T13:14:15+8:00", k131415},
        {"2013-05-20 13:14 +8", At(13, 14)},
        {"Mon May 20 13:14:15 2013 +8", k131415},
        {"@1369026855", 1369026855000},
        {"@1369026855.123", 1369026855123},
        {"@1369026855,5", 1369026855500},
        {"@0", 0},
        {"@-1.5", -1500},
        {"@+1", 1000},
        {" @1369026855 ", 1369026855000},
        {"@253402300799.999", 253402300799999},
        {"@-62135596800", -62135596800000},
    };
    ExpectAccepted(cases);
    const Refusal refused[] = {
        {"@", ErrorCode::UnreadableTimeText, "无法识别"},
        {"@1369026855 UTC", ErrorCode::UnreadableTimeText, "第 12 个字符起"},
        {"@253402300800", ErrorCode::FieldOutOfRange, "秒数超出范围（公元 1 年至 9999 年）"},
        {"@-62135596801", ErrorCode::FieldOutOfRange, "秒数超出范围"},
        {"@1369026855000000", ErrorCode::UnreadableTimeText, "数字位数过多"},
        {"2013-05-20 13:14:15 +9 CST", ErrorCode::ZoneMismatch, "+09:00 与 CST"},
    };
    ExpectRefused([](const char* t) { return MillisFromTimeText(t); }, refused);
}

// English forms other parsers read: ordinal days, a time before the date, the
// military date, year first with a month name, ISO's hour alone, commas and blanks
// between fields, AD after the year.
TEST(TimeTextReader, MoreEnglishForms)
{
    const Accepted cases[] = {
        {"May 20th, 2013", k20130520},
        {"20th of May 2013", k20130520},
        {"20th May 2013 13:14:15", k131415},
        {"Monday, May 20th, 2013 1:14:15 PM", k131415},
        {"June 1st 2013", 1370016000000},
        {"June 2nd 2013", 1370102400000},
        {"June 3rd 2013", 1370188800000},
        {"June 11th 2013", 1370880000000},
        {"June 12th 2013", 1370966400000},
        {"June 21st 2013", 1371744000000},
        {"June 22nd 2013", 1371830400000},
        {"1:14 pm on May 20, 2013", At(13, 14)},
        {"1:14:15 PM, Monday, May 20, 2013", k131415},
        {"13:14:15 2013-05-20", k131415},
        {"13:14:15, 20 May 2013 +0800", k131415},
        {"20MAY2013", k20130520},
        {"20may2013 13:14:15", k131415},
        {"2013 May 20 13:14 UTC", At(13, 14) + 8 * kHour},
        {"2013-May-20", k20130520},
        {"2013 May 20th", k20130520},
        {"2013-05-20T13", At(13)},
        {"2013-05-20T13Z", At(13) + 8 * kHour},
        {"May 20 , 2013", k20130520},
        {"Mon , 20 May 2013", k20130520},
        {"20 May , 2013", k20130520},
        {"May 20, 2013 , 1:14 PM", At(13, 14)},
        {"May 20, 2013 AD", k20130520},
        {"20 May 2013 A.D. 13:14:15", k131415},
        {"May 20 2013 CE", k20130520},
    };
    ExpectAccepted(cases);
    const Refusal refused[] = {
        {"May 20st, 2013", ErrorCode::UnreadableTimeText, "20 的序数要写作 20th"},
        {"June 11st 2013", ErrorCode::UnreadableTimeText, "11 的序数要写作 11th"},
        {"20 May 2013 BC", ErrorCode::FieldOutOfRange, "公元前"},
        {"20MAY13", ErrorCode::TwoDigitYear, "年份只有两位"},
        {"1:14 pm on May 20", ErrorCode::MissingYear, "没有年份"},
        {"2013-05-20T13:", ErrorCode::UnreadableTimeText, "无法识别"},
    };
    ExpectRefused([](const char* t) { return MillisFromTimeText(t); }, refused);
}
