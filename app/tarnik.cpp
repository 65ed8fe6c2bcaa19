// The application object and its one instance.
#include "tarnik.h"

#include "tarnikDlg.h"

BEGIN_MESSAGE_MAP(CConverterApp, CWinApp)
END_MESSAGE_MAP()

CConverterApp::CConverterApp() = default;

CConverterApp g_app;

BOOL CConverterApp::InitInstance()
{
    CConverterDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal(); // OK or Cancel: the program ends either way
    m_pMainWnd = nullptr;
    return FALSE;
}
