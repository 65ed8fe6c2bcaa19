// The application object, its exception hook, and the program entry.
#include "cwinapp.h"

#include "cwinapp_shared.h"

#include "cdialog.h"
#include "qt_text.h"
#include "resource_module.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* lpszAppName)
{
    if (lpszAppName) m_pszAppName = QString::fromUtf8(lpszAppName);
    AfxSetApp(this);
}

HICON AfxLoadIcon(UINT nID)
{
    static std::map<UINT, QIcon> loaded; // lives as long as the program
    if (const auto it = loaded.find(nID); it != loaded.end()) return &it->second;
    if (const ResourceModule* module = AfxGetResourceModule())
        for (const IconEntry& e : module->icons)
            if (e.id == nID) return &loaded.emplace(nID, QIcon(QPixmap::fromImage(e.draw(e.size)))).first->second;
    return nullptr;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return AfxLoadIcon(nIDResource);
}

int AfxMessageBox(const QString& text, UINT nType)
{
    const QMessageBox::Icon icon = (nType & 0xF0) == MB_ICONEXCLAMATION   ? QMessageBox::Warning
                                   : (nType & 0xF0) == MB_ICONINFORMATION ? QMessageBox::Information
                                                                          : QMessageBox::Critical;
    CWinApp* app = AfxGetApp();
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner && app && app->m_pMainWnd) owner = app->m_pMainWnd;
    QMessageBox box(icon, app ? app->m_pszAppName : QString(), QString(), QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    // The lines broken here, thirty CJK characters wide at most (and no wider than
    // half the screen); the label held that wide, so that the box keeps them.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const int half = screen ? screen->availableGeometry().width() / 2 : 640;
    const QFontMetrics metrics(box.font());
    const QString lines = BrokenLines(text, box.font(), std::min(30 * metrics.horizontalAdvance(QChar(0x4E2D)), half));
    box.setText(lines);
    int widest = 0;
    for (const QString& line : lines.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) label->setMinimumWidth(widest + 1);
    box.setDefaultButton(box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole));
    box.setEscapeButton(box.defaultButton());
    const int result = box.exec();
    ActivateOwnerOf(&box);
    return result;
}

void CWinApp::ProcessWndProcException(const std::exception* e)
{
    bool outOfMemory = false;
    const QString text = QString::fromStdString(AfxExceptionText(e, outOfMemory));
    AfxMessageBox(text, outOfMemory ? MB_ICONEXCLAMATION | MB_SYSTEMMODAL : MB_ICONSTOP);
}

namespace {

// Said whenever no window can be opened, in place of Qt's abort: what is missing,
// why where known, and the command-line program that works without a display.
[[noreturn]] void ExitForLackOfDisplay(const QString& reason)
{
    std::fprintf(stderr,
                 "tarnik：无法打开图形显示（%s），无法打开窗口。\n"
                 "在终端里请用命令行版本 tarnik-cli，例如：\n"
                 "  tarnik-cli millis \"2013-05-20 13:14:15\"\n"
                 "  tarnik-cli time 1369026855000\n",
                 reason.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

QtMessageHandler g_previousHandler = nullptr;
QString g_lastStartWarning; // Qt's own words for why the display would not open

// While QApplication starts: Qt reports a display it cannot open as a fatal error,
// which aborts; the friendly message and exit status 1 come instead.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg)
        ExitForLackOfDisplay(g_lastStartWarning.isEmpty() ? QStringLiteral("找不到可用的显示平台")
                                                          : g_lastStartWarning);
    if (type == QtWarningMsg || type == QtCriticalMsg) g_lastStartWarning = message;
    if (g_previousHandler) g_previousHandler(type, context, message);
}

} // namespace

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        ExitForLackOfDisplay(QStringLiteral("DISPLAY 和 WAYLAND_DISPLAY 都未设置"));
    g_previousHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication qapp(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    // Ties the window to its menu entry: the Wayland app id; X11 docks match the
    // entry's StartupWMClass against the window class, the executable's name.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARNIK_APP_ID));
    if (app->m_pszAppName.isEmpty())
        app->m_pszAppName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();

    // Qt's own texts (the edit controls' context menu) in Chinese too, where installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qt_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    int status = 0;
    if (app->InitInstance()) status = qapp.exec();
    const int exitStatus = app->ExitInstance();
    return status != 0 ? status : exitStatus;
}
