// The dialog's keyboard model through a real X server: keys are sent by XTest
// (xdotool), so the server delivers them to the window and control that has the
// focus, as a keyboard would; the dialog is inspected from inside. Run by
// run_under_x.sh, with no window manager and under openbox (TARNIK_TEST_WM).
#include "dialog_driver.h"

#include "pinned_environment.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <ctime>
#include <initializer_list>

namespace {

bool UnderOpenbox()
{
    return qEnvironmentVariable("TARNIK_TEST_WM") == QStringLiteral("openbox");
}

// Runs xdotool; its work is done (the events are in the server) when it returns.
void Xdotool(const QStringList& args)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << args.join(' ').toStdString();
}

// Presses and releases keys, named as xdotool names them ("alt+space", "Tab").
void Keys(std::initializer_list<const char*> keys)
{
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20")};
    for (const char* k : keys) args << QString::fromLatin1(k);
    Xdotool(args);
}

// Time for the server's events to reach the program and be handled.
void Settle()
{
    QTest::qWait(150);
}

// The X window that the window `w` is transient for ("" when none), as xprop sees it.
QString TransientFor(QWidget* w)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("WM_TRANSIENT_FOR")});
    xprop.waitForFinished(5000);
    const auto m =
        QRegularExpression(QStringLiteral("window id # (0x[0-9a-f]+)")).match(QString::fromLatin1(xprop.readAll()));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString Hex(WId id)
{
    return QStringLiteral("0x") + QString::number(id, 16);
}

// Whether the X server has given the keyboard focus to the window `w`: only then
// do keys sent now reach it (Qt may call a window active before its request for
// the focus has left its buffer).
bool HasXFocus(QWidget* w)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    xdotool.waitForFinished(5000);
    return QString::fromLatin1(xdotool.readAll()).trimmed().toULongLong() == w->winId();
}

} // namespace

class RealKeyboard : public ConverterDialog {
protected:
    void SetUp() override
    {
        ConverterDialog::SetUp();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get(), 5000));
        Settle();
    }
    QWidget* Focus() { return QApplication::focusWidget(); }
    std::vector<std::string> Fields()
    {
        std::vector<std::string> texts;
        for (int id : {IDC_TIME_IN, IDC_MILLIS_OUT, IDC_MILLIS_IN, IDC_TIME_OUT})
            texts.push_back(Text(id).toStdString());
        return texts;
    }
    // Types text into the focused control, as XTest key presses.
    void Type(const char* text)
    {
        Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), QString::fromUtf8(text)});
        Settle();
    }
    // Moves the focus to control `id` with Tab presses, from wherever it is.
    void TabTo(int id)
    {
        for (int k = 0; k < 6 && Focus() != dlg->GetDlgItem(id); ++k) {
            Keys({"Tab"});
            Settle();
        }
        ASSERT_EQ(Focus(), dlg->GetDlgItem(id));
    }
    QMenu* Menu() { return dlg->GetSystemMenu(FALSE)->GetQMenu(); }
};

TEST_F(RealKeyboard, StartsWithTheCaretInTheTimeFieldAndTabsInTemplateOrder)
{
    EXPECT_EQ(Focus(), Edit(IDC_TIME_IN));
    for (int id : {IDC_MILLIS_OUT, IDC_MILLIS_IN, IDC_TIME_OUT, IDC_TO_TIME, IDC_TO_MILLIS, IDC_TIME_IN}) {
        Keys({"Tab"});
        Settle();
        EXPECT_EQ(Focus(), dlg->GetDlgItem(id)) << "Tab to " << id;
    }
}

TEST_F(RealKeyboard, TypesAndConvertsWithTheKeyboardAlone)
{
    Type("2013/05/20 13:14:15");
    TabTo(IDC_TO_MILLIS);
    Keys({"space"}); // a focused button takes Space
    Settle();
    EXPECT_EQ(Text(IDC_TIME_IN), QStringLiteral("2013/05/20 13:14:15"));
    EXPECT_EQ(Text(IDC_MILLIS_OUT), QStringLiteral("1369026855000"));

    TabTo(IDC_MILLIS_IN);
    Type("0");
    TabTo(IDC_TO_TIME);
    Keys({"Return"}); // and Enter
    Settle();
    EXPECT_EQ(Text(IDC_TIME_OUT), QStringLiteral("1970-01-01 08:00:00"));
    EXPECT_TRUE(dlg->isVisible());

    // An ObjectId and a UUIDv7, pasted where a count goes, show their times.
    for (const char* id : {"5199b1270000000000000000", "013ec05c-0058-7000-8000-000000000000"}) {
        TabTo(IDC_MILLIS_IN);
        Keys({"ctrl+a", "BackSpace"});
        Type(id);
        TabTo(IDC_TO_TIME);
        Keys({"space"});
        Settle();
        EXPECT_EQ(Text(IDC_TIME_OUT), QStringLiteral("2013-05-20 13:14:15")) << id;
    }
}

// Ten digits typed and converted by keys: the result as milliseconds, a hint above
// the field that the X server never gives the focus to, and keys typed on going to
// the focused field (which ends the hint), not to the hint.
TEST_F(RealKeyboard, TheHintForTenDigitsTakesNoKeys)
{
    TabTo(IDC_MILLIS_IN);
    Type("1369026855");
    TabTo(IDC_TO_TIME);
    Keys({"space"});
    Settle();
    EXPECT_EQ(Text(IDC_TIME_OUT), QStringLiteral("1970-01-17 04:17:06"));
    QWidget* tip = dlg->BalloonTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(Focus(), Button(IDC_TO_TIME));
    EXPECT_TRUE(dlg->isActiveWindow()) << "the hint took the window's activation";
    TabTo(IDC_MILLIS_IN);
    EXPECT_NE(dlg->BalloonTip(), nullptr) << "moving the focus leaves the hint";
    Keys({"End", "BackSpace"});
    Settle();
    EXPECT_EQ(Text(IDC_MILLIS_IN), QStringLiteral("136902685"));
    EXPECT_EQ(dlg->BalloonTip(), nullptr) << "an edit of the field ends the hint";
}

// F10 opens the dialog's menu from every control, and so does Alt+Space where no
// window manager takes it first; neither types into a field or clicks a button.
TEST_F(RealKeyboard, MenuKeysOpenTheMenuFromEveryControlChangingNothing)
{
    Type("2013-05-20 13:14:15");
    TabTo(IDC_MILLIS_IN);
    Type("1369026855000");
    const std::vector<std::string> before = Fields();
    for (const char* key : {"F10", "alt+space"}) {
        const bool reachesUs = std::string(key) == "F10" || !UnderOpenbox(); // openbox keeps Alt+Space
        for (int id : {IDC_TIME_IN, IDC_MILLIS_OUT, IDC_MILLIS_IN, IDC_TIME_OUT, IDC_TO_TIME, IDC_TO_MILLIS}) {
            TabTo(id); // an edit reached by Tab has all its text selected
            Keys({key});
            if (reachesUs) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return Menu()->isVisible(); }, 3000)) << key << " in " << id;
            }
            Settle();
            EXPECT_EQ(Fields(), before) << key << " in " << id;
            Keys({"Escape"}); // closes whichever menu opened, not the dialog
            EXPECT_TRUE(QTest::qWaitFor([&] { return !Menu()->isVisible(); }, 3000));
            Settle();
            ASSERT_TRUE(dlg->isVisible()) << key << " in " << id;
        }
    }
}

// The menu's A opens a fresh About box each time, transient for the dialog.
TEST_F(RealKeyboard, MenuKeyAOpensAnOwnedAboutBoxEachTime)
{
    for (int round = 0; round < 2; ++round) {
        ModalAnswerer answerer;
        QString transientFor, title;
        QPoint offCentre;
        answerer.beforeAnswer = [&](QWidget* w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w, 3000));
            title = w->windowTitle();
            transientFor = TransientFor(w);
            offCentre = w->frameGeometry().center() - dlg->frameGeometry().center();
        };
        answerer.answer = [](QWidget*) { Keys({"Return"}); };
        Keys({"F10"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return Menu()->isVisible(); }, 3000)) << "round " << round;
        Keys({"a"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.seen.empty(); }, 5000)) << "round " << round;
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000))
            << "the About box did not close on Enter";
        EXPECT_TRUE(answerer.seen[0].isAbout);
        EXPECT_EQ(title, QStringLiteral("关于 tarnik"));
        EXPECT_EQ(transientFor, Hex(dlg->winId())) << "round " << round;
        if (!UnderOpenbox()) { // a window manager may place it its own way
            EXPECT_TRUE(std::abs(offCentre.x()) <= dlg->width() / 8 && std::abs(offCentre.y()) <= dlg->height() / 6)
                << "not centred over the dialog: " << offCentre.x() << ", " << offCentre.y();
        }
        EXPECT_TRUE(dlg->isVisible());
        Settle();
    }
}

// F1 from a field opens the help over the dialog; a real Escape closes it, and the
// keys go to the dialog again.
TEST_F(RealKeyboard, F1OpensTheHelpAndEscapeClosesIt)
{
    TabTo(IDC_MILLIS_IN);
    ModalAnswerer answerer;
    QString transientFor;
    answerer.beforeAnswer = [&](QWidget* w) {
        EXPECT_TRUE(QTest::qWaitFor([w] { return HasXFocus(w); }, 3000));
        transientFor = TransientFor(w);
    };
    answerer.answer = [](QWidget*) { Keys({"Escape"}); };
    Keys({"F1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.seen.empty(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
    EXPECT_TRUE(answerer.seen[0].isHelp);
    EXPECT_EQ(transientFor, Hex(dlg->winId()));
    ASSERT_TRUE(dlg->isVisible()) << "Escape in the help reached the dialog";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Focus() == Edit(IDC_MILLIS_IN); }, 3000));
    Type("0");
    EXPECT_EQ(Text(IDC_MILLIS_IN), QStringLiteral("0"));
}

namespace {

// Hands `text` to xclip, which owns the X selection (CLIPBOARD or PRIMARY) as
// another program would, and serves it until another owner takes it; type, when
// given, the only target it offers.
void OfferSelection(const char* selection, const QByteArray& data, const char* type = nullptr)
{
    QProcess xclip;
    QStringList args{QStringLiteral("-selection"), QString::fromLatin1(selection), QStringLiteral("-i")};
    if (type) args << QStringLiteral("-t") << QString::fromLatin1(type);
    xclip.start(QStringLiteral("xclip"), args);
    ASSERT_TRUE(xclip.waitForStarted(5000));
    xclip.write(data);
    xclip.closeWriteChannel();
    ASSERT_TRUE(xclip.waitForFinished(5000)); // it goes on serving in the background
    ASSERT_EQ(xclip.exitCode(), 0);
}

// What another program reads from CLIPBOARD. The event loop runs meanwhile, since
// the dialog is the one to answer.
QString ReadClipboardAsAnotherProgram()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 5000));
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

} // namespace

// Ctrl+Shift+V with what another program put on the X clipboard, CLIPBOARD alone:
// with no text there, the last selection (PRIMARY) replaces nothing typed. Ctrl+Shift+C,
// read back by another program, and after a failed conversion not copying at all.
TEST_F(RealKeyboard, PasteAndConvertAndCopyThroughTheXClipboard)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    Keys({"2", "0", "1", "3"});                    // typed in the upper field, which has the focus
    OfferSelection("clipboard", png, "image/png"); // no text in CLIPBOARD
    OfferSelection("primary", "1369026855000\n");
    Keys({"ctrl+shift+v"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->BalloonTip() != nullptr; }, 5000));
    const auto* tip = dynamic_cast<QLabel*>(dlg->BalloonTip());
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(Unbroken(tip->text()).startsWith(QString::fromUtf8("剪贴板里没有可转换的文字")))
        << tip->text().toStdString();
    EXPECT_EQ(Text(IDC_TIME_IN), QStringLiteral("2013")) << "the last selection replaced what was typed";
    EXPECT_EQ(Text(IDC_MILLIS_IN), QString());
    EXPECT_EQ(Text(IDC_TIME_OUT), QString());

    OfferSelection("clipboard", "1369026855000\n");
    TabTo(IDC_TO_MILLIS);
    Keys({"ctrl+shift+v"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(IDC_TIME_OUT) == QStringLiteral("2013-05-20 13:14:15"); }, 5000));
    EXPECT_EQ(Text(IDC_MILLIS_IN), QStringLiteral("1369026855000"));
    EXPECT_EQ(Focus(), Edit(IDC_TIME_OUT));
    EXPECT_EQ(Edit(IDC_TIME_OUT)->selectedText(), QStringLiteral("2013-05-20 13:14:15"));

    OfferSelection("clipboard", "2013/05/20 13:14:15\r\n");
    Keys({"ctrl+shift+v"}); // from the result field, where the focus now is
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(IDC_MILLIS_OUT) == QStringLiteral("1369026855000"); }, 5000));
    EXPECT_EQ(Text(IDC_TIME_IN), QStringLiteral("2013/05/20 13:14:15"));
    EXPECT_EQ(Focus(), Edit(IDC_MILLIS_OUT));

    Keys({"ctrl+shift+c"});
    Settle();
    EXPECT_EQ(ReadClipboardAsAnotherProgram(), QStringLiteral("1369026855000"));
    EXPECT_EQ(Text(IDC_MILLIS_OUT), QStringLiteral("1369026855000")) << "a key reached the field";

    // A timestamp out of a JSON line, into the lower field, said in the hint.
    OfferSelection("clipboard", "{\"ts\":1369026855001}\n");
    Keys({"ctrl+shift+v"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(IDC_MILLIS_IN) == QStringLiteral("1369026855001"); }, 5000));
    EXPECT_EQ(Text(IDC_TIME_OUT), QStringLiteral("2013-05-20 13:14:15"));
    EXPECT_EQ(Unbroken(dynamic_cast<QLabel*>(dlg->BalloonTip())->text()), QStringLiteral("取了其中的 1369026855001"));

    // After a failed conversion Ctrl+Shift+C copies nothing: another program still
    // reads what it put there, and the hint says which conversion failed.
    TabTo(IDC_MILLIS_IN);
    Type("abc");
    TabTo(IDC_TO_TIME);
    {
        ModalAnswerer answerer;
        answerer.beforeAnswer = [](QWidget* w) { EXPECT_TRUE(QTest::qWaitFor([w] { return HasXFocus(w); }, 3000)); };
        answerer.answer = [](QWidget*) { Keys({"Return"}); };
        Keys({"space"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.seen.empty(); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
    }
    OfferSelection("clipboard", "kept");
    Keys({"ctrl+shift+c"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->BalloonTip() != nullptr; }, 5000));
    EXPECT_EQ(Unbroken(dynamic_cast<QLabel*>(dlg->BalloonTip())->text()),
              QStringLiteral("“从整型到时间”的转换没有成功：没有复制任何内容"));
    EXPECT_EQ(ReadClipboardAsAnotherProgram(), QStringLiteral("kept"));
}

// 置顶 from the menu by its key, as the window manager sees it: _NET_WM_STATE_ABOVE
// set, then cleared.
TEST_F(RealKeyboard, TopmostIsWhatTheWindowManagerSees)
{
    if (!UnderOpenbox()) GTEST_SKIP() << "no window manager to keep it on top";
    auto above = [&] {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), QString::number(dlg->winId()), QStringLiteral("_NET_WM_STATE")});
        xprop.waitForFinished(5000);
        return QString::fromLatin1(xprop.readAll()).contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
    };
    EXPECT_FALSE(above());
    for (const bool on : {true, false}) {
        Keys({"F10"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return Menu()->isVisible(); }, 3000));
        Keys({"t"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return above() == on; }, 3000)) << on;
        EXPECT_TRUE(dlg->isVisible());
    }
}

TEST_F(RealKeyboard, EnterInAFieldAndEscapeEndTheDialog)
{
    struct Case {
        int focus;
        const char* key;
        int result;
    } cases[] = {
        {IDC_TIME_IN, "Return", IDOK},
        {IDC_TIME_OUT, "KP_Enter", IDOK},
        {IDC_MILLIS_IN, "Escape", IDCANCEL},
        {IDC_TO_TIME, "Escape", IDCANCEL},
    };
    for (const auto& c : cases) {
        SetUp();
        TabTo(c.focus);
        Keys({c.key});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg->isVisible(); }, 3000)) << c.key << " in " << c.focus;
        EXPECT_EQ(dlg->result(), c.result) << c.key << " in " << c.focus;
    }
}

TEST_F(RealKeyboard, TheCloseBoxEndsTheDialog)
{
    if (!UnderOpenbox()) GTEST_SKIP() << "no window manager, no close box";
    Keys({"alt+F4"}); // openbox's key for the close box
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg->isVisible(); }, 3000));
    EXPECT_EQ(dlg->result(), IDCANCEL);
}

// Empty fields get the real current moment, in every zone; a readable text of any
// length is read.
TEST_F(RealKeyboard, EmptyFieldsTakeNowAndTextsOfAnyLengthAreRead)
{
    for (const char* zone : {"Asia/Shanghai", "UTC", "America/New_York"}) {
        PinnedZone pinned(zone);
        SetUp();
        TabTo(IDC_TO_MILLIS);
        Keys({"space"});
        TabTo(IDC_TO_TIME);
        Keys({"space"});
        Settle();
        const long long now = (long long)std::time(nullptr) * 1000;
        EXPECT_LE(std::llabs(Text(IDC_MILLIS_OUT).toLongLong() - now), 5000) << zone;
        EXPECT_LE(std::llabs(Text(IDC_MILLIS_IN).toLongLong() - now), 5000) << zone;

        TabTo(IDC_TIME_IN); // all selected: typing replaces it
        Type("2013-05-20T13:14:15.123+08:00");
        TabTo(IDC_TO_MILLIS);
        Keys({"space"});
        Settle();
        EXPECT_EQ(Text(IDC_MILLIS_OUT), QStringLiteral("1369026855123")) << zone;
    }
}

// A text that cannot be read, short or long: the box, closed by a real Enter; then
// the keyboard focus is in the field with all its text selected, so that what is
// typed next replaces it.
TEST_F(RealKeyboard, AfterABoxTheKeysGoToTheFaultyFieldWithItsTextSelected)
{
    struct Case {
        int field;
        int button;
        const char* typed;
        const char* mended;
        const char* result;
    } cases[] = {
        {IDC_TIME_IN, IDC_TO_MILLIS, "20x", "2013-05-20", "1368979200000"},
        {IDC_TIME_IN, IDC_TO_MILLIS, "2013-05-20 13:14:15 Tuesday", "2013-05-20 13:14:15", "1369026855000"},
        {IDC_MILLIS_IN, IDC_TO_TIME, "1,369,026,855,000", "1369026855000", "2013-05-20 13:14:15"},
    };
    for (const auto& c : cases) {
        const int result = c.field == IDC_TIME_IN ? IDC_MILLIS_OUT : IDC_TIME_OUT;
        const QString before = Text(result);
        TabTo(c.field);
        Type(c.typed);
        TabTo(c.button);
        ModalAnswerer answerer;
        answerer.beforeAnswer = [](QWidget* w) { EXPECT_TRUE(QTest::qWaitFor([w] { return HasXFocus(w); }, 3000)); };
        answerer.answer = [](QWidget*) { Keys({"Return"}); };
        Keys({"space"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.seen.empty(); }, 5000)) << c.typed;
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Focus() == Edit(c.field); }, 3000)) << c.typed;
        EXPECT_EQ(Edit(c.field)->selectedText(), QString::fromUtf8(c.typed));
        EXPECT_EQ(Text(result), before) << c.typed;
        Type(c.mended);
        EXPECT_EQ(Text(c.field), QString::fromUtf8(c.mended));
        TabTo(c.button);
        Keys({"space"});
        Settle();
        EXPECT_EQ(Text(result), QString::fromUtf8(c.result)) << c.mended;
    }
}
