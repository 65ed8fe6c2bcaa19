// CWinApp: the application object. Exactly one exists, constructed before the
// program entry (AfxWinMain) runs; the entry calls InitInstance, runs the message
// loop only if InitInstance asks for one, and returns ExitInstance's code. Its
// exception hook reports a failed command in a message box, as the class library's
// window procedure does.
#pragma once

#include "message_map.h"
#include "types.h"

#include <exception>
#include <string>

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
    // out of memory with the exclamation icon, system-modal; anything else with the
    // stop icon; its message as the text and the application's name as the title.
    virtual void ProcessWndProcException(const std::exception* e);

    // Icon nIDResource of the program at the system's icon size, shared: nobody
    // destroys it. nullptr when there is none.
    HICON LoadIcon(UINT nIDResource) const;

    // Help for the main window: the help file named after the executable, beside
    // it, with the extension ".HLP". When there is none, a message box says so.
    void OnHelp();
    std::wstring HelpFilePath() const;

    CWnd* m_pMainWnd = nullptr;
    std::wstring m_pszAppName;
    HINSTANCE m_hInstance = nullptr;

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();

// The resource id of an icon that CWinApp::LoadIcon gave; 0 for any other.
UINT AfxIconResourceId(HICON hIcon);

// A message box over the active window, titled with the application's name;
// nType: MB_ICONSTOP, MB_ICONEXCLAMATION, ... and MB_SYSTEMMODAL.
int AfxMessageBox(const std::wstring& text, UINT nType);

// The program entry: returns the process's exit status.
int AfxWinMain(HINSTANCE hInstance, int nCmdShow);
