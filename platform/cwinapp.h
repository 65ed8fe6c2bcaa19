// CWinApp: the application object. Exactly one exists, constructed before the
// program entry (AfxWinMain) runs; the entry starts the system's toolkit where there
// is one (Qt), calls InitInstance, runs the message loop only if InitInstance asks
// for one, and returns ExitInstance's code. Its exception hook reports a failed
// command in a message box, as the class library's window procedure does. The types
// that differ by system (the native string, windows, icons) are in each system's
// types.h.
#pragma once

#include "message_map.h"
#include "types.h"

#include <exception>

class CWinApp : public CCmdTarget {
public:
    // lpszAppName (UTF-8): the name for message box titles; nullptr takes the
    // executable's file name without its extension once the program has started.
    explicit CWinApp(const char* lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    // Reports e (nullptr: an exception of unknown kind) for a command that failed:
    // out of memory with the exclamation icon (system-modal where the system has
    // that), anything else with the stop icon; its message as the text and the
    // application's name as the title.
    virtual void ProcessWndProcException(const std::exception* e);

    // Icon nIDResource of the program at the system's icon size, shared: nobody
    // destroys it. nullptr when there is none.
    HICON LoadIcon(UINT nIDResource) const;

    CWnd* m_pMainWnd = nullptr;
    NativeString m_pszAppName;
#ifdef _WIN32
    HINSTANCE m_hInstance = nullptr;
#endif

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();

// A message box over the active window, titled with the application's name; nType:
// MB_ICONSTOP, MB_ICONEXCLAMATION, MB_ICONINFORMATION, and MB_SYSTEMMODAL.
int AfxMessageBox(const NativeString& text, UINT nType);

#ifdef _WIN32
HINSTANCE AfxGetInstanceHandle();

// The resource id of an icon that CWinApp::LoadIcon gave; 0 for any other.
UINT AfxIconResourceId(HICON hIcon);

// The program entry: returns the process's exit status.
int AfxWinMain(HINSTANCE hInstance, int nCmdShow);
#else
// Icon nID of the resource module, painted once, then shared; nullptr when there is
// none.
HICON AfxLoadIcon(UINT nID);

// The program entry: returns the process's exit status.
int AfxWinMain(int argc, char** argv);
#endif
