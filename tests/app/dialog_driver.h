// Drives the real dialogs through widgets and key events, and answers the modal
// boxes they open (message boxes, the About box, the help) while recording what they showed.
#pragma once

#include "resource_ids.h"
#include "tarnik.h"
#include "tarnikDlg.h"

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Saves a picture of w in the build's screenshot folder, for a person to look at,
// with the hints it shows in their windows of their own painted where they stand;
// at a DPI other than 96 (QT_FONT_DPI), the file's name says which.
inline void Screenshot(QWidget& w, const char* file)
{
    QDir().mkpath(QStringLiteral(TARNIK_SCREENSHOT_DIR));
    QString name = QString::fromUtf8(file);
    if (const QString dpi = qEnvironmentVariable("QT_FONT_DPI"); !dpi.isEmpty())
        name.insert(name.lastIndexOf(QLatin1Char('.')), QLatin1Char('-') + dpi);
    const QString path = QStringLiteral(TARNIK_SCREENSHOT_DIR "/") + name;
    QPixmap shot = w.grab();
    QPainter painter(&shot);
    for (QWidget* child : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow() && child->isVisible() && child->windowType() == Qt::ToolTip)
            painter.drawPixmap(w.mapFromGlobal(child->pos()), child->grab());
    painter.end();
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
}

// A text as a box or a hint shows it, less its line ends: the lines are broken where
// the window's width says, so tests compare the words.
inline QString Unbroken(QString shown)
{
    return shown.remove(QLatin1Char('\n'));
}

// The words of the hint a dialog shows, or "" when it shows none.
inline QString HintText(CDialog& dlg)
{
    auto* tip = dynamic_cast<QLabel*>(dlg.BalloonTip());
    return tip ? Unbroken(tip->text()) : QString();
}

// What a modal box showed before it was answered.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon; // for message boxes
    bool isAbout = false;
    bool isHelp = false;
};

// While alive, answers every modal box that opens over the dialogs: records it,
// then presses Enter in it (its default button) so the command that opened it
// returns. `answer` may press it another way (real keys through an X server).
class ModalAnswerer {
public:
    ModalAnswerer()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
        m_timer.start();
    }
    std::vector<SeenBox> seen;
    std::function<void(QWidget*)> beforeAnswer; // a look inside before Enter
    std::function<void(QWidget*)> answer = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); };

private:
    void Answer()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) {
            m_answered = nullptr;
            return;
        }
        if (w == m_answered) return; // answered, and not closed yet
        SeenBox box;
        box.title = w->windowTitle();
        if (auto* mb = dynamic_cast<QMessageBox*>(w)) {
            box.text = Unbroken(mb->text());
            box.icon = mb->icon();
        } else if (dynamic_cast<CAboutBox*>(w)) {
            box.isAbout = true;
        } else if (dynamic_cast<CHelpBox*>(w)) {
            box.isHelp = true;
        } else {
            return; // the conversion dialog itself, when run modally
        }
        seen.push_back(box);
        if (beforeAnswer) beforeAnswer(w);
        m_answered = w;
        answer(w);
    }
    QTimer m_timer;
    QWidget* m_answered = nullptr;
};

class ConverterDialog : public testing::Test {
protected:
    void SetUp() override
    {
        TearDown(); // a test may set up afresh
        dlg = std::make_unique<CConverterDlg>();
        ASSERT_TRUE(dlg->Create());
        g_app.m_pMainWnd = dlg.get(); // as the program's InitInstance makes it
        QApplication::setActiveWindow(dlg.get());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        g_app.m_pMainWnd = nullptr;
        dlg.reset();
    }

    QLineEdit* Edit(int id) { return dynamic_cast<QLineEdit*>(dlg->GetDlgItem(id)); }
    QPushButton* Button(int id) { return dynamic_cast<QPushButton*>(dlg->GetDlgItem(id)); }
    QString Text(int id) { return Edit(id)->text(); }

    // Types into an edit control as a person would: focus it, select all, delete,
    // then type, ASCII as key presses and the rest as an input method commits it.
    void Type(int id, const QString& text)
    {
        QLineEdit* e = Edit(id);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClicks(e, QString(c));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QApplication::sendEvent(e, &commit);
            }
        }
    }
    void Click(int id) { QTest::mouseClick(Button(id), Qt::LeftButton); }

    std::unique_ptr<CConverterDlg> dlg;
};
