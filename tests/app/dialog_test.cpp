// The conversion dialog and the About box, driven through real widgets.
#include "dialog_driver.h"

#include "convert.h"
#include "pinned_environment.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <ctime>

namespace {

const QRegularExpression kTimeLayout(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));

// Seconds between a shown local time text (UTC+8 here) and now.
long long SecondsFromNow(const QString& text)
{
    return tarnik::MillisFromTimeText(text.toStdString()) / 1000 - (long long)std::time(nullptr);
}

// The hint that shows stands inside the dialog's client area and covers none of its
// controls (a group box with its title is one), at whatever DPI the test runs.
void ExpectHintInsideAndClear(CDialog& dlg, const std::string& what)
{
    QWidget* tip = dlg.BalloonTip();
    ASSERT_NE(tip, nullptr) << what;
    const QRect tipRect(dlg.mapFromGlobal(tip->pos()), tip->size());
    EXPECT_TRUE(dlg.rect().contains(tipRect)) << what << ": the hint stands outside the window";
    for (size_t k = 0; k < dlg.GetTemplate()->items.size(); ++k) {
        const QWidget* control = dlg.GetTemplateItemWidget(k);
        EXPECT_FALSE(tipRect.intersects(control->geometry()))
            << what << ": the hint covers template item " << k << " (" << control->metaObject()->className() << ")";
    }
    EXPECT_LE(dynamic_cast<QLabel*>(tip)->sizeHint().height(), tip->height()) << what << ": the hint is cut short";
}

} // namespace

TEST_F(ConverterDialog, OpensEmptyWithTheCaretInTheTimeField)
{
    for (int id : {IDC_TIME_IN, IDC_MILLIS_OUT, IDC_MILLIS_IN, IDC_TIME_OUT}) EXPECT_TRUE(Text(id).isEmpty()) << id;
    EXPECT_EQ(QApplication::focusWidget(), Edit(IDC_TIME_IN));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("tarnik"));
    EXPECT_FALSE(dlg->windowIcon().isNull());
    EXPECT_FALSE(dlg->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST_F(ConverterDialog, UpperButtonConvertsTimeTexts)
{
    struct Case {
        const char* typed;
        const char* millis;
    } cases[] = {
        {"2013-05-20 13:14:15", "1369026855000"},
        {"2013/05/20 13:14:15", "1369026855000"}, // the field keeps its slashes
        {"2013-05-20", "1368979200000"},          // exactly 10 bytes
        {"2013年05月20日", "1368979200000"},      // 14 bytes in CP936
        {"1970-01-01 08:00:00", "0"},
        {"1970-01-01 00:00:00", "-28800000"},
        {"2038-01-19 11:14:07", "2147483647000"},
        {"２０１３－０５－２０", "1368979200000"}, // 20 bytes of full-width forms
        {"2013-05-20T13:14:15Z", "1369055655000"},
    };
    for (const auto& c : cases) {
        Type(IDC_TIME_IN, QString::fromUtf8(c.typed));
        Click(IDC_TO_MILLIS);
        EXPECT_EQ(Text(IDC_MILLIS_OUT), QString::fromUtf8(c.millis)) << c.typed;
        EXPECT_EQ(Text(IDC_TIME_IN), QString::fromUtf8(c.typed)) << c.typed;
    }
}

TEST_F(ConverterDialog, UpperButtonReadsTextsOfAnyLength)
{
    struct Case {
        const char* typed;
        const char* millis;
    } cases[] = {
        {"2013-5-20", "1368979200000"}, // 9 bytes
        {"2013-05-2", "1367424000000"},
        {"2013年05月20日 13:14:15", "1369026855000"},       // 23 bytes in CP936
        {"2013-05-20T13:14:15.123+08:00", "1369026855123"}, // 29 bytes
        {"Mon May 20 2013 13:14:15 GMT+0800 (中国标准时间)", "1369026855000"},
    };
    for (const auto& c : cases) {
        Type(IDC_TIME_IN, QString::fromUtf8(c.typed));
        Click(IDC_TO_MILLIS);
        EXPECT_EQ(Text(IDC_MILLIS_OUT), QString::fromUtf8(c.millis)) << c.typed;
        EXPECT_EQ(Text(IDC_TIME_IN), QString::fromUtf8(c.typed)) << c.typed;
    }
}

// Only an empty field gives way to the current time, as UTC+8 wall-clock text: its
// count is the real current count in every zone, and agrees with the lower
// button's "now".
TEST_F(ConverterDialog, UpperButtonFillsInTheCurrentTimeForAnEmptyField)
{
    for (const char* zone : {"Asia/Shanghai", "UTC", "America/New_York"}) {
        PinnedZone pinned(zone);
        Type(IDC_TIME_IN, QString());
        Click(IDC_TO_MILLIS);
        const QString shown = Text(IDC_TIME_IN);
        EXPECT_TRUE(kTimeLayout.match(shown).hasMatch()) << zone << ": " << shown.toStdString();
        const long long count = Text(IDC_MILLIS_OUT).toLongLong();
        EXPECT_LE(std::llabs(count / 1000 - (long long)std::time(nullptr)), 5) << zone;
        Type(IDC_MILLIS_IN, QString());
        Click(IDC_TO_TIME);
        EXPECT_LE(std::llabs(Text(IDC_MILLIS_IN).toLongLong() - Text(IDC_MILLIS_OUT).toLongLong()), 5000) << zone;
    }
}

TEST_F(ConverterDialog, LowerButtonShowsLocalTime)
{
    struct Case {
        const char* typed;
        const char* time;
    } cases[] = {
        {"1369026855000", "2013-05-20 13:14:15"},   {"1369026855999", "2013-05-20 13:14:15"},
        {" 1369026855000 ", "2013-05-20 13:14:15"}, {"0", "1970-01-01 08:00:00"},
        {"-1000", "1970-01-01 07:59:59"},           {"-28800000", "1970-01-01 00:00:00"},
        {"4294967296000", "2106-02-07 14:28:16"},   {"１３６９０２６８５５０００", "2013-05-20 13:14:15"},
    };
    for (const auto& c : cases) {
        Type(IDC_MILLIS_IN, QString::fromUtf8(c.typed));
        Click(IDC_TO_TIME);
        EXPECT_EQ(Text(IDC_TIME_OUT), QString::fromUtf8(c.time)) << c.typed;
        EXPECT_EQ(Text(IDC_MILLIS_IN), QString::fromUtf8(c.typed)) << c.typed;
    }
}

TEST_F(ConverterDialog, LowerButtonFillsInTheCurrentCountForAnEmptyField)
{
    Click(IDC_TO_TIME);
    const long long count = Text(IDC_MILLIS_IN).toLongLong();
    EXPECT_EQ(count % 1000, 0);
    EXPECT_LE(std::llabs(count / 1000 - (long long)std::time(nullptr)), 5);
    EXPECT_LE(std::llabs(SecondsFromNow(Text(IDC_TIME_OUT))), 5);
}

// The title of the group box that frames control `id`, as the dialog shows it.
static QString GroupTitleOf(CDialog& dlg, int id)
{
    QWidget* control = dlg.GetDlgItem(id);
    for (QGroupBox* g : dlg.findChildren<QGroupBox*>())
        if (g->geometry().contains(control->geometry())) return g->title();
    return {};
}

// A text that cannot be read, of any length, gets the stop box; every field keeps
// its text, and the focus goes back to the field that holds the faulty text, all of
// it selected, ready to be mended.
TEST_F(ConverterDialog, FailuresShowAStopBoxAndLeaveEveryFieldAsItWas)
{
    Type(IDC_TIME_IN, QStringLiteral("2013-05-20 13:14:15"));
    Click(IDC_TO_MILLIS);
    Type(IDC_MILLIS_IN, QStringLiteral("0"));
    Click(IDC_TO_TIME);
    const std::string upperGroup = GroupTitleOf(*dlg, IDC_TIME_IN).toStdString();
    const std::string lowerGroup = GroupTitleOf(*dlg, IDC_MILLIS_IN).toStdString();
    ASSERT_FALSE(upperGroup.empty() || lowerGroup.empty());

    struct Case {
        int input;
        const char* typed;
        std::string message;
    } cases[] = {
        // Short, of a date-time's length, and long: the box whatever the length.
        {IDC_TIME_IN, "20x", "无法识别的日期时间“20x”：第 3 个字符起无法读取"},
        {IDC_TIME_IN, "hello", "无法识别的日期时间“hello”"},
        {IDC_TIME_IN, "13:14:15", "日期时间“13:14:15”中只有时间，没有日期"},
        {IDC_TIME_IN, "abcdefghij", "无法识别的日期时间“abcdefghij”：第 1 个字符起无法读取"},
        {IDC_TIME_IN, "2013-02-30", "日期时间“2013-02-30”无效：2013 年 2 月没有 30 日"},
        {IDC_TIME_IN, "2013/02/30", "日期时间“2013/02/30”无效"}, // quoted as typed
        {IDC_TIME_IN, "2013年05月2x日", "无法识别的日期时间“2013年05月2x日”：第 10 个字符起"},
        {IDC_TIME_IN, "2013-02-30 13:14:15.000", "2013 年 2 月没有 30 日"},
        {IDC_TIME_IN, "2013-05-20 13:14:15 星期二", "中的星期与日期不符：2013 年 5 月 20 日是星期一"},
        {IDC_TIME_IN, "time=2013-05-20 13:14:15", "“time=2013-05-20 13:14:15”：第 1 个字符起无法读取"},
        {IDC_TIME_IN, "not a date, and too long for one", "第 1 个字符起无法读取"},
        // Texts of the other group name it as shown, and no command line.
        {IDC_TIME_IN, "1369026855000",
         "“1369026855000”是毫秒数（或秒数），不是日期时间：请用下方“" + lowerGroup + "”转换"},
        {IDC_MILLIS_IN, "2013-05-20 13:14:15",
         "“2013-05-20 13:14:15”是日期时间，不是毫秒数：请用上方“" + upperGroup + "”转换"},
        {IDC_TIME_IN, "\"1369026855000\"", "是毫秒数（或秒数），不是日期时间：请用下方“" + lowerGroup + "”转换"},
        {IDC_MILLIS_IN, "12abc", "“12abc”不是整数毫秒数：第 3 个字符起无法读取"},
        // Counts as other programs print them.
        {IDC_MILLIS_IN, "1,369,026,855,000", "数字之间有分隔符“,”：请去掉分隔符，写成 1369026855000"},
        {IDC_MILLIS_IN, "1 369 026 855 000", "数字之间有分隔符“ ”：请去掉分隔符，写成 1369026855000"},
        {IDC_MILLIS_IN, "1369026855.123", "像是以秒计的时间戳：按秒是 2013-05-20 13:14:15.123"},
        {IDC_MILLIS_IN, "1369026855000.5", "“1369026855000.5”不是整数毫秒数：毫秒数是整数，不带小数点"},
        {IDC_MILLIS_IN, "253402272000000", "超出可显示的范围（公元 1 年至 9999 年）"},
        {IDC_MILLIS_IN, "99999999999999999999", "“99999999999999999999”超出可显示的范围（公元 1 年至 9999 年）"},
        // What cannot be seen is named, and nothing cuts the message short.
        {IDC_TIME_IN, "\u200F2013-05-20 13:14:15", "“<U+200F>2013-05-20 13:14:15”：第 1 个字符起"},
        {IDC_MILLIS_IN, "12\u00A034", "“12<U+00A0>34”"},
        {IDC_MILLIS_IN, "한국 😀 1", "“한국 😀 1”"},
    };
    for (const auto& c : cases) {
        Type(c.input, QString::fromUtf8(c.typed));
        const QString before[] = {Text(IDC_TIME_IN), Text(IDC_MILLIS_OUT), Text(IDC_MILLIS_IN), Text(IDC_TIME_OUT)};
        ModalAnswerer answerer;
        Click(c.input == IDC_TIME_IN ? IDC_TO_MILLIS : IDC_TO_TIME);
        ASSERT_EQ(answerer.seen.size(), 1u) << c.typed;
        EXPECT_EQ(answerer.seen[0].title, QStringLiteral("tarnik"));
        EXPECT_EQ(answerer.seen[0].icon, QMessageBox::Critical) << c.typed;
        EXPECT_TRUE(answerer.seen[0].text.contains(QString::fromStdString(c.message)))
            << answerer.seen[0].text.toStdString();
        EXPECT_FALSE(answerer.seen[0].text.contains(QStringLiteral("tarnik-cli"))) << c.typed;
        const QString after[] = {Text(IDC_TIME_IN), Text(IDC_MILLIS_OUT), Text(IDC_MILLIS_IN), Text(IDC_TIME_OUT)};
        for (int k = 0; k < 4; ++k) EXPECT_EQ(after[k], before[k]) << c.typed << " field " << k;
        EXPECT_EQ(dlg->focusWidget(), Edit(c.input)) << c.typed; // the focus once the window is active again
        EXPECT_EQ(Edit(c.input)->selectedText(), QString::fromUtf8(c.typed)) << c.typed;
    }

    // A text that the other group refuses too is not sent there.
    Type(IDC_TIME_IN, QStringLiteral("99999999999999999999"));
    ModalAnswerer answerer;
    Click(IDC_TO_MILLIS);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_TRUE(answerer.seen[0].text.endsWith(QStringLiteral("不是日期时间"))) << answerer.seen[0].text.toStdString();
}

// Ten digits are likely seconds: the result stays the count's (in milliseconds) and a
// hint above the field says what the digits read as seconds would be, takes no
// focus, covers no result, and goes when the field is edited or a command runs.
// Sixteen and nineteen digits are past 9999 as milliseconds: the box says their
// reading in microseconds or nanoseconds.
TEST_F(ConverterDialog, ACountOfAnotherUnitsLengthIsHinted)
{
    const struct {
        const char* typed;
        const char* time;
        const char* hint;
    } cases[] = {
        {"1369026855", "1970-01-17 04:17:06", "1369026855 看起来是以秒计的时间戳：按秒是 2013-05-20 13:14:15"},
        {"-1369026855", "1969-12-16 11:42:53", "-1369026855 看起来是以秒计的时间戳：按秒是 1926-08-15 02:45:45"},
        {"1369026855000", "2013-05-20 13:14:15", nullptr},
        {"5199b1270000000000000000", "2013-05-20 13:14:15", nullptr}, // an ObjectId's 24 digits
        {"136902685", "1970-01-02 22:01:42", nullptr},
    };
    for (const auto& c : cases) {
        Type(IDC_MILLIS_IN, QString::fromUtf8(c.typed));
        Edit(IDC_MILLIS_IN)->setFocus();
        Click(IDC_TO_TIME);
        EXPECT_EQ(Text(IDC_TIME_OUT), QString::fromUtf8(c.time)) << c.typed;
        QWidget* tip = dlg->BalloonTip();
        if (!c.hint) {
            EXPECT_EQ(tip, nullptr) << c.typed;
            continue;
        }
        ASSERT_NE(tip, nullptr) << c.typed;
        EXPECT_EQ(HintText(*dlg), QString::fromUtf8(c.hint));
        ExpectHintInsideAndClear(*dlg, c.typed);
        EXPECT_NE(QApplication::focusWidget(), tip) << "the hint took the focus";
        Screenshot(*dlg, "dialog-hint.png");
        QTest::keyClicks(Edit(IDC_MILLIS_IN), QStringLiteral("0"));
        EXPECT_EQ(dlg->BalloonTip(), nullptr) << "an edit of the field ends the hint";
    }
    // A command ends it too.
    Type(IDC_MILLIS_IN, QStringLiteral("1369026855"));
    Click(IDC_TO_TIME);
    ASSERT_NE(dlg->BalloonTip(), nullptr);
    Click(IDC_TO_MILLIS);
    EXPECT_EQ(dlg->BalloonTip(), nullptr);

    for (const auto& [typed, reading] :
         {std::pair{"1369026855000000", "1369026855000000 看起来是以微秒计的时间戳：按微秒是 2013-05-20 13:14:15"},
          std::pair{"1369026855000000000",
                    "1369026855000000000 看起来是以纳秒计的时间戳：按纳秒是 2013-05-20 13:14:15"}}) {
        Type(IDC_MILLIS_IN, QString::fromUtf8(typed));
        ModalAnswerer answerer;
        Click(IDC_TO_TIME);
        ASSERT_EQ(answerer.seen.size(), 1u) << typed;
        EXPECT_TRUE(answerer.seen[0].text.contains(QStringLiteral("超出可显示的范围")))
            << answerer.seen[0].text.toStdString();
        EXPECT_TRUE(answerer.seen[0].text.contains(QString::fromUtf8(reading))) << answerer.seen[0].text.toStdString();
    }
}

// A TZ that names no zone is said once, beside the first count converted; the
// counts are shown in UTC. A TZ that names one says nothing. Said with the hint for
// ten digits, it makes the longest hint, which still stands clear of every control.
TEST_F(ConverterDialog, ATzThatNamesNoZoneIsSaidOnce)
{
    const QString problem = QStringLiteral("环境变量 TZ 的值“Asia/Beijing”既不是时区数据库里的时区，也不是有效的 "
                                           "POSIX TZ 字符串，时间按 UTC 显示；请改正 TZ（如 Asia/Shanghai）");
    for (const char* count : {"1369026855000", "1369026855"}) {
        SetUp();
        const PinnedZone zone("Asia/Beijing");
        for (int round = 0; round < 2; ++round) {
            Type(IDC_MILLIS_IN, QString::fromUtf8(count));
            Click(IDC_TO_TIME);
            QWidget* tip = dlg->BalloonTip();
            if (round == 0) {
                ASSERT_NE(tip, nullptr);
                EXPECT_TRUE(HintText(*dlg).endsWith(problem)) << HintText(*dlg).toStdString();
                ExpectHintInsideAndClear(*dlg, count);
                Screenshot(*dlg, std::string(count).size() == 10 ? "dialog-longest-hint.png" : "dialog-tz-hint.png");
            } else if (std::string(count).size() == 13) {
                EXPECT_EQ(tip, nullptr) << "said twice";
            }
        }
        EXPECT_EQ(Text(IDC_TIME_OUT), count == std::string("1369026855000") ? QStringLiteral("2013-05-20 05:14:15")
                                                                            : QStringLiteral("1970-01-16 20:17:06"));
    }
    SetUp(); // a fresh dialog, in Asia/Shanghai
    Type(IDC_MILLIS_IN, QStringLiteral("1369026855000"));
    Click(IDC_TO_TIME);
    EXPECT_EQ(dlg->BalloonTip(), nullptr);
}

TEST_F(ConverterDialog, AMessageAboutAHugePasteFitsOnTheScreen)
{
    QString pasted;
    for (int k = 0; pasted.size() < 30000; ++k) pasted += QStringLiteral("第%1段 文字 ").arg(k);
    pasted += QChar(0); // a NUL ends nothing
    pasted += QStringLiteral("末尾");
    Edit(IDC_MILLIS_IN)->setText(pasted);
    ModalAnswerer answerer;
    QSize boxSize;
    answerer.beforeAnswer = [&](QWidget* w) {
        boxSize = w->size();
        Screenshot(*w, "huge-paste-message.png");
    };
    Click(IDC_TO_TIME);
    ASSERT_EQ(answerer.seen.size(), 1u);
    const QString text = answerer.seen[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("“第0段")) && text.contains(QStringLiteral("…")) &&
                text.contains(QStringLiteral("<U+0000>末尾”")))
        << text.toStdString();
    EXPECT_LT(text.size(), 200);
    EXPECT_LE(boxSize.width(), 1280);
    EXPECT_LE(boxSize.height(), 800);
    EXPECT_EQ(Edit(IDC_MILLIS_IN)->text(), pasted); // what was pasted stays
}

TEST_F(ConverterDialog, ResultFieldsRefuseTypingButCanBeCopied)
{
    Type(IDC_TIME_IN, QStringLiteral("2013-05-20 13:14:15"));
    Click(IDC_TO_MILLIS);
    QLineEdit* out = Edit(IDC_MILLIS_OUT);
    out->setFocus();
    QTest::keyClicks(out, QStringLiteral("99"));
    EXPECT_EQ(out->text(), QStringLiteral("1369026855000"));
    out->selectAll();
    EXPECT_EQ(out->selectedText(), QStringLiteral("1369026855000"));
    EXPECT_TRUE(Edit(IDC_TIME_OUT)->isReadOnly());
    EXPECT_FALSE(Edit(IDC_TIME_IN)->isReadOnly());

    // Drawn on the dialog's face, as Windows draws them, where the inputs are white:
    // the colour inside each field, a little in from its frame, near the one meant.
    const QImage shot = dlg->grab().toImage();
    auto inside = [&](int id) {
        const QRect r = dlg->GetDlgItem(id)->geometry();
        return shot.pixelColor(r.right() - 6, r.center().y());
    };
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
    };
    const QColor face = dlg->palette().color(QPalette::Window);
    const QColor input = Edit(IDC_TIME_IN)->palette().color(QPalette::Base);
    ASSERT_FALSE(near(face, input));
    for (int id : {IDC_MILLIS_OUT, IDC_TIME_OUT}) EXPECT_TRUE(near(inside(id), face)) << id;
    for (int id : {IDC_TIME_IN, IDC_MILLIS_IN}) EXPECT_TRUE(near(inside(id), input)) << id;
    Screenshot(*dlg, "read-only-results.png");
}

// The upper button with an empty time field writes every field back; controls that
// already show their field's text are left alone.
TEST_F(ConverterDialog, WritingFieldsBackLeavesUnchangedControlsAlone)
{
    Type(IDC_MILLIS_IN, QStringLiteral("1369026855000"));
    Edit(IDC_MILLIS_IN)->setCursorPosition(4);
    Edit(IDC_TIME_OUT)->setText(QStringLiteral("备注 😀"));
    Click(IDC_TO_MILLIS);
    EXPECT_FALSE(Text(IDC_TIME_IN).isEmpty());
    EXPECT_EQ(Edit(IDC_MILLIS_IN)->cursorPosition(), 4);
    EXPECT_TRUE(Edit(IDC_MILLIS_IN)->isUndoAvailable());
    EXPECT_EQ(Text(IDC_TIME_OUT), QStringLiteral("备注 😀"));
}

TEST_F(ConverterDialog, TabVisitsTheSixControlsInTemplateOrder)
{
    const int order[] = {IDC_TIME_IN, IDC_MILLIS_OUT, IDC_MILLIS_IN, IDC_TIME_OUT,
                         IDC_TO_TIME, IDC_TO_MILLIS,  IDC_TIME_IN};
    Edit(IDC_TIME_IN)->setFocus();
    for (size_t k = 1; k < std::size(order); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), dlg->GetDlgItem(order[k])) << "step " << k;
    }
}

TEST_F(ConverterDialog, SpaceOrEnterOnAFocusedButtonClicksIt)
{
    Type(IDC_TIME_IN, QStringLiteral("2013-05-20"));
    Button(IDC_TO_MILLIS)->setFocus();
    QTest::keyClick(Button(IDC_TO_MILLIS), Qt::Key_Space);
    EXPECT_EQ(Text(IDC_MILLIS_OUT), QStringLiteral("1368979200000"));

    Type(IDC_MILLIS_IN, QStringLiteral("0"));
    Button(IDC_TO_TIME)->setFocus();
    QTest::keyClick(Button(IDC_TO_TIME), Qt::Key_Return);
    EXPECT_EQ(Text(IDC_TIME_OUT), QStringLiteral("1970-01-01 08:00:00"));
    EXPECT_TRUE(dlg->isVisible());
}

// Alt+Space and F10 open the menu from whichever control has the focus, and are
// not also typed into an edit or taken as a click by a button.
TEST_F(ConverterDialog, MenuKeysOpenTheMenuFromEveryControlChangingNothing)
{
    QMenu* menu = dlg->GetSystemMenu(FALSE)->GetQMenu();
    Type(IDC_TIME_IN, QStringLiteral("2013-05-20 13:14:15"));
    Type(IDC_MILLIS_IN, QStringLiteral("1369026855000"));
    const QString before[] = {Text(IDC_TIME_IN), Text(IDC_MILLIS_OUT), Text(IDC_MILLIS_IN), Text(IDC_TIME_OUT)};
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } keys[] = {
        {"Alt+Space", Qt::Key_Space, Qt::AltModifier},
        {"F10", Qt::Key_F10, Qt::NoModifier},
    };
    for (const Key& k : keys)
        for (int id : {IDC_TIME_IN, IDC_MILLIS_OUT, IDC_MILLIS_IN, IDC_TIME_OUT, IDC_TO_TIME, IDC_TO_MILLIS}) {
            dlg->GetDlgItem(id)->setFocus();
            if (auto* e = Edit(id)) e->selectAll(); // as after Tab: a typed key would replace it all
            QTest::keyClick(QApplication::focusWidget(), k.key, k.mods);
            EXPECT_TRUE(menu->isVisible()) << k.name << " in " << id;
            menu->hide();
            const QString after[] = {Text(IDC_TIME_IN), Text(IDC_MILLIS_OUT), Text(IDC_MILLIS_IN), Text(IDC_TIME_OUT)};
            for (int f = 0; f < 4; ++f) EXPECT_EQ(after[f], before[f]) << k.name << " in " << id << ", field " << f;
        }
}

TEST_F(ConverterDialog, SystemMenuEndsWithTheAboutEntryThatOpensAFreshOwnedBoxEachTime)
{
    QMenu* menu = dlg->GetSystemMenu(FALSE)->GetQMenu();
    const QList<QAction*> actions = menu->actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    EXPECT_EQ(actions.back()->text(), QStringLiteral("关于 tarnik(&A)..."));

    for (int round = 0; round < 2; ++round) {
        ModalAnswerer answerer;
        QString caption, version;
        QWidget* owner = nullptr;
        answerer.beforeAnswer = [&](QWidget* w) {
            owner = w->parentWidget();
            caption = w->windowTitle();
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().startsWith(QStringLiteral("tarnik"))) version = l->text();
        };
        QTest::keyClick(Edit(IDC_TIME_IN), Qt::Key_F10);
        ASSERT_TRUE(menu->isVisible()) << "round " << round;
        QTest::keyClick(menu, Qt::Key_A); // its key opens the box
        for (int k = 0; k < 100 && answerer.seen.empty(); ++k) QTest::qWait(10);
        ASSERT_EQ(answerer.seen.size(), 1u) << "round " << round;
        EXPECT_TRUE(answerer.seen[0].isAbout);
        EXPECT_EQ(caption, QStringLiteral("关于 tarnik"));
        EXPECT_EQ(version, QStringLiteral("tarnik 1.0 版"));
        EXPECT_EQ(owner, dlg.get()) << "round " << round; // transient for the dialog
        EXPECT_TRUE(dlg->isVisible());
    }
}

TEST_F(ConverterDialog, RightClickOnTheBackgroundOpensTheSystemMenu)
{
    QMenu* menu = dlg->GetSystemMenu(FALSE)->GetQMenu();
    const QPoint background(5, dlg->height() - 5); // below both groups
    QContextMenuEvent click(QContextMenuEvent::Mouse, background, dlg->mapToGlobal(background));
    QApplication::sendEvent(dlg.get(), &click);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("关闭(&C)"));
    menu->hide();
}

// F1, from any control, opens the help over the dialog; Escape closes it, and the
// dialog goes on as it was.
TEST_F(ConverterDialog, F1OpensTheHelpAndEscapeClosesIt)
{
    Type(IDC_TIME_IN, QStringLiteral("2013-05-20"));
    for (int id : {IDC_TIME_IN, IDC_MILLIS_OUT, IDC_TO_TIME}) {
        ModalAnswerer answerer;
        QWidget* owner = nullptr;
        QString caption, text;
        answerer.beforeAnswer = [&](QWidget* w) {
            owner = w->parentWidget();
            caption = w->windowTitle();
            for (QLabel* l : w->findChildren<QLabel*>()) text += l->text();
            Screenshot(*w, "help.png");
        };
        answerer.answer = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); };
        dlg->GetDlgItem(id)->setFocus();
        QTest::keyClick(dlg->GetDlgItem(id), Qt::Key_F1);
        ASSERT_EQ(answerer.seen.size(), 1u) << id;
        EXPECT_TRUE(answerer.seen[0].isHelp);
        EXPECT_EQ(owner, dlg.get());
        EXPECT_EQ(caption, QStringLiteral("tarnik 帮助"));
        // Both groups by their titles, examples the upper field reads, the keys, every
        // entry of the menu with its key as the menu shows it, tarnik-cli.
        QStringList parts = {GroupTitleOf(*dlg, IDC_TIME_IN),
                             GroupTitleOf(*dlg, IDC_MILLIS_IN),
                             QStringLiteral("F1"),
                             QStringLiteral("Esc"),
                             QStringLiteral("F10"),
                             QStringLiteral("右键"),
                             QStringLiteral("tarnik-cli")};
        for (QAction* entry : dlg->GetSystemMenu(FALSE)->GetQMenu()->actions()) {
            if (entry->isSeparator() || entry->text().startsWith(QStringLiteral("关闭"))) continue;
            const QString shown = entry->text();
            parts << shown.left(shown.indexOf(QLatin1Char('(')));
            if (shown.contains(QLatin1Char('\t')))
                parts << QStringLiteral("（") + shown.mid(shown.indexOf('\t') + 1) + QStringLiteral("）");
        }
        EXPECT_GE(parts.size(), 13);
        for (const QString& part : parts) EXPECT_TRUE(Unbroken(text).contains(part)) << part.toStdString();
        // Lines break between words, never inside a command, a key or a range.
        for (const char* term : {"tarnik-cli --help", "tarnik-cli millis \"2013-05-20 13:14:15\"", "Ctrl+Shift+V",
                                 "1970-01-01 00:00:00 UTC", "Alt+空格"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(term))) << term << " broken in:\n" << text.toStdString();
        int examples = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("    "))) {
                ++examples;
                EXPECT_EQ(tarnik::MillisFromTimeText(line.trimmed().toStdString()), 1369026855000)
                    << line.toStdString();
            }
        EXPECT_EQ(examples, 3);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(Text(IDC_TIME_IN), QStringLiteral("2013-05-20"));
    }
}

// One row of paste_cases.tsv: what the clipboard holds, and what Ctrl+Shift+V does.
struct PasteCase {
    QString what, clip, group, field, result, box, hint, focus, selected;
};

std::vector<PasteCase> ReadPasteCases()
{
    QFile file(QStringLiteral(TARNIK_PASTE_CASES));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << TARNIK_PASTE_CASES;
    std::vector<PasteCase> cases;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        QStringList c = line.split(QLatin1Char('\t'));
        EXPECT_EQ(c.size(), 9) << line.toStdString();
        if (c.size() != 9) continue;
        for (QString& column : c)
            if (column == QStringLiteral("-")) column.clear();
        c[1].replace(QStringLiteral("\\t"), QStringLiteral("\t"))
            .replace(QStringLiteral("\\r"), QStringLiteral("\r"))
            .replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        cases.push_back({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]});
    }
    EXPECT_GT(cases.size(), 0u);
    return cases;
}

// Every row of the table: the field that takes the text and its result, the box or
// the hint, the focus and the selection; the other fields as they were.
TEST_F(ConverterDialog, PasteAndConvertPutsTheClipboardWhereItIsRead)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const int ids[] = {IDC_TIME_IN, IDC_MILLIS_OUT, IDC_MILLIS_IN, IDC_TIME_OUT};
    for (const PasteCase& c : ReadPasteCases()) {
        const std::string what = c.what.toStdString();
        SetUp();
        Type(IDC_TIME_IN, QStringLiteral("2000-01-01"));
        Type(IDC_MILLIS_IN, QStringLiteral("0"));
        Button(IDC_TO_TIME)->setFocus();
        if (c.clip == QStringLiteral("<image>"))
            QGuiApplication::clipboard()->setImage(picture);
        else if (c.clip == QStringLiteral("<empty>"))
            QGuiApplication::clipboard()->setText(QString());
        else if (c.clip == QStringLiteral("<10KB>"))
            QGuiApplication::clipboard()->setText(QString(10 * 1024, QLatin1Char('x')));
        else
            QGuiApplication::clipboard()->setText(c.clip);
        const QString before[] = {Text(IDC_TIME_IN), Text(IDC_MILLIS_OUT), Text(IDC_MILLIS_IN), Text(IDC_TIME_OUT)};
        ModalAnswerer answerer;
        QTest::keyClick(Button(IDC_TO_TIME), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);

        const int field = c.group == QStringLiteral("上")   ? IDC_TIME_IN
                          : c.group == QStringLiteral("下") ? IDC_MILLIS_IN
                                                            : 0;
        const int result = field == IDC_TIME_IN ? IDC_MILLIS_OUT : IDC_TIME_OUT;
        for (int k = 0; k < 4; ++k) {
            if (ids[k] == field) {
                EXPECT_EQ(Text(ids[k]), c.field) << what;
            } else if (ids[k] == result && field && !c.result.isEmpty()) {
                EXPECT_EQ(Text(ids[k]), c.result) << what;
            } else {
                EXPECT_EQ(Text(ids[k]), before[k]) << what << ": field " << ids[k] << " changed";
            }
        }
        EXPECT_EQ(answerer.seen.size(), c.box.isEmpty() ? 0u : 1u) << what;
        if (!c.box.isEmpty() && !answerer.seen.empty()) {
            EXPECT_TRUE(answerer.seen[0].text.contains(c.box)) << what << ": " << answerer.seen[0].text.toStdString();
        }
        QWidget* tip = dlg->BalloonTip();
        if (c.hint.isEmpty()) {
            EXPECT_EQ(tip, nullptr) << what << ": " << HintText(*dlg).toStdString();
        } else if (!tip) {
            ADD_FAILURE() << what << ": no hint";
        } else {
            EXPECT_TRUE(HintText(*dlg).contains(c.hint)) << what << ": " << HintText(*dlg).toStdString();
            ExpectHintInsideAndClear(*dlg, what);
            if (c.group.isEmpty() && c.hint.contains(QStringLiteral("时间戳"))) Screenshot(*dlg, "paste-hint.png");
        }
        QWidget* focus = dlg->focusWidget();
        if (c.focus == QStringLiteral("result")) {
            EXPECT_EQ(focus, Edit(result)) << what;
        } else if (c.focus == QStringLiteral("field")) {
            EXPECT_EQ(focus, Edit(field)) << what;
        } else {
            EXPECT_EQ(focus, Button(IDC_TO_TIME)) << what;
        }
        if (auto* edit = dynamic_cast<QLineEdit*>(focus)) {
            EXPECT_EQ(edit->selectedText(), c.selected) << what;
        }
    }
}

// Ctrl+Shift+C copies the last conversion's result, from either group, and says
// which; after a failed conversion it copies nothing, and says which one failed.
TEST_F(ConverterDialog, CopyResultCopiesTheLastConversionThatWorked)
{
    auto hint = [&] { return HintText(*dlg); };
    QTest::keyClick(Edit(IDC_TIME_IN), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(hint(), QStringLiteral("还没有转换结果可复制"));

    Type(IDC_TIME_IN, QStringLiteral("2013-05-20 13:14:15"));
    Click(IDC_TO_MILLIS);
    QTest::keyClick(Edit(IDC_MILLIS_IN), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1369026855000"));
    EXPECT_EQ(hint(), QStringLiteral("已复制“从时间到整型”的结果：1369026855000"));
    ExpectHintInsideAndClear(*dlg, "copied");

    // A failure in the other group: its older result stays in view, but is not copied.
    Type(IDC_MILLIS_IN, QStringLiteral("0"));
    Click(IDC_TO_TIME);
    Type(IDC_MILLIS_IN, QStringLiteral("abc"));
    {
        ModalAnswerer answerer;
        Click(IDC_TO_TIME);
        EXPECT_EQ(answerer.seen.size(), 1u);
    }
    EXPECT_EQ(Text(IDC_TIME_OUT), QStringLiteral("1970-01-01 08:00:00"));
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(Edit(IDC_MILLIS_IN), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(hint(), QStringLiteral("“从整型到时间”的转换没有成功：没有复制任何内容"));
    ExpectHintInsideAndClear(*dlg, "failed");

    Type(IDC_MILLIS_IN, QStringLiteral("0"));
    Click(IDC_TO_TIME);
    dlg->SendSysCommand(IDM_COPY_RESULT); // the menu's entry does the same
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1970-01-01 08:00:00"));
    EXPECT_EQ(Text(IDC_MILLIS_IN), QStringLiteral("0")) << "the key typed into the field";
}

// The dialog's entries stand above the separator before About, in the string
// table's words, each showing the key its accelerator has; 置顶 is checked and
// unchecked, and the window's stay-on-top flag with it.
TEST_F(ConverterDialog, SystemMenuHoldsPasteCopyAndTopmostAboveAbout)
{
    const QList<QAction*> actions = dlg->GetSystemMenu(FALSE)->GetQMenu()->actions();
    ASSERT_EQ(actions.size(), 7);
    EXPECT_TRUE(actions[1]->isSeparator() && actions[5]->isSeparator());
    const UINT entries[] = {IDS_PASTE_ITEM, IDS_COPY_ITEM, IDS_TOPMOST_ITEM, IDS_ABOUT_ITEM};
    const int at[] = {2, 3, 4, 6};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(actions[at[k]]->text(), QString::fromUtf8(AfxFindString(entries[k])));
    for (const AcceleratorEntry& a : AfxFindAccelerators(IDD_CONVERTER)->entries) {
        const QString text = actions[a.command == IDM_PASTE_CONVERT ? 2 : 3]->text();
        const QKeySequence shown(text.mid(text.indexOf(QLatin1Char('\t')) + 1));
        EXPECT_EQ(shown, QKeySequence(int(a.key) | Qt::CTRL | Qt::SHIFT)) << text.toStdString();
        EXPECT_EQ(a.modifiers, unsigned(FCONTROL | FSHIFT));
    }
    QAction* topmost = actions[4];
    for (const bool on : {true, false}) {
        dlg->SendSysCommand(IDM_TOPMOST);
        EXPECT_EQ(topmost->isChecked(), on);
        EXPECT_EQ(bool(dlg->windowHandle()->flags() & Qt::WindowStaysOnTopHint), on);
        EXPECT_TRUE(dlg->isVisible());
    }
}

// Enter in an edit control, Escape, the close box and the menu's Close end the dialog.
TEST(ConverterDialogModal, EveryWayOfClosingEndsTheDialog)
{
    struct Case {
        const char* how;
        std::function<void(CConverterDlg&)> act;
        INT_PTR result;
    } cases[] = {
        {"Enter in the time field",
         [](CConverterDlg& d) { QTest::keyClick(d.GetDlgItem(IDC_TIME_IN), Qt::Key_Return); }, IDOK},
        {"Enter in a result field",
         [](CConverterDlg& d) { QTest::keyClick(d.GetDlgItem(IDC_TIME_OUT), Qt::Key_Enter); }, IDOK},
        {"Escape", [](CConverterDlg& d) { QTest::keyClick(d.GetDlgItem(IDC_MILLIS_IN), Qt::Key_Escape); }, IDCANCEL},
        {"the close box", [](CConverterDlg& d) { d.close(); }, IDCANCEL},
        {"the menu's Close", [](CConverterDlg& d) { d.SendSysCommand(SC_CLOSE); }, IDCANCEL},
    };
    for (auto& c : cases) {
        CConverterDlg dlg;
        QTimer::singleShot(0, &dlg, [&] { c.act(dlg); });
        QTimer guard; // a dialog that does not close fails instead of hanging
        QObject::connect(&guard, &QTimer::timeout, &dlg, [&] { dlg.EndDialog(-2); });
        guard.start(5000);
        EXPECT_EQ(dlg.DoModal(), c.result) << c.how;
    }
}

TEST(AboutBoxModal, EnterEscapeAndItsButtonCloseIt)
{
    struct Case {
        const char* how;
        std::function<void(CAboutBox&)> act;
        INT_PTR result;
    } cases[] = {
        {"Enter", [](CAboutBox& d) { QTest::keyClick(&d, Qt::Key_Return); }, IDOK},
        {"Escape", [](CAboutBox& d) { QTest::keyClick(&d, Qt::Key_Escape); }, IDCANCEL},
        {"确定", [](CAboutBox& d) { QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton); }, IDOK},
    };
    for (auto& c : cases) {
        CAboutBox about;
        QTimer::singleShot(0, &about, [&] { c.act(about); });
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, &about, [&] { about.EndDialog(-2); });
        guard.start(5000);
        EXPECT_EQ(about.DoModal(), c.result) << c.how;
    }
}

// The real program without a display, or with one it cannot open: a message that
// points at tarnik-cli and exit status 1, never Qt's abort.
TEST(Program, ExplainsADisplayItCannotOpen)
{
    struct Case {
        const char* how;
        std::vector<std::pair<const char*, const char*>> env;
    } cases[] = {
        {"no display at all", {}},
        {"a display nobody serves", {{"DISPLAY", ":89"}}},
        {"a dead Wayland socket", {{"WAYLAND_DISPLAY", "tarnik-test-nobody-here"}, {"QT_QPA_PLATFORM", "wayland"}}},
        {"a platform Qt lacks", {{"QT_QPA_PLATFORM", "nosuchplatform"}}},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
        for (const auto& [name, value] : c.env) env.insert(name, value);
        env.insert("ASAN_OPTIONS", "detect_leaks=0"); // Qt's half-started state at exit is no leak of ours
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(TARNIK_GUI), {});
        ASSERT_TRUE(program.waitForFinished(10000)) << c.how;
        const QString err = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.how;
        EXPECT_EQ(program.exitCode(), 1) << c.how;
        EXPECT_TRUE(err.contains(QStringLiteral("无法打开图形显示")) && err.contains(QStringLiteral("tarnik-cli")))
            << c.how << ": " << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("Reinstalling"))) << c.how;
    }
}
