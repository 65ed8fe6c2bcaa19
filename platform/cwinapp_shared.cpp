// The application object's shared half (cwinapp_shared.h), over each system's
// cwinapp.h: the one object, its default InitInstance and ExitInstance, and its
// reports' words.
#include "cwinapp_shared.h"

#include <new>

namespace {
CWinApp* g_pApp = nullptr;
}

void AfxSetApp(CWinApp* app)
{
    g_pApp = app;
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

CWinApp::~CWinApp()
{
    if (g_pApp == this) g_pApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

std::string AfxExceptionText(const std::exception* e, bool& outOfMemory)
{
    outOfMemory = dynamic_cast<const std::bad_alloc*>(e) != nullptr;
    if (outOfMemory) return "内存不足。";
    return e ? e->what() : "发生了未知错误。";
}
