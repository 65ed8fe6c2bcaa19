// The application object and its one instance.
#include "tarnik.h"

#include "resources.h"
#include "tarnikDlg.h"

#include <QGuiApplication>

BEGIN_MESSAGE_MAP(CConverterApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CConverterApp::CConverterApp()
{
    AfxSetResourceModule(&kTarnikResources);
}

CConverterApp g_app;

BOOL CConverterApp::InitInstance()
{
    // Ties the window to its menu entry: the Wayland app id; X11 docks match the
    // entry's StartupWMClass against the window class, the executable's name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tarnik.tarnik"));

    CConverterDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal(); // OK or Cancel: the program ends either way
    m_pMainWnd = nullptr;
    return FALSE;
}
