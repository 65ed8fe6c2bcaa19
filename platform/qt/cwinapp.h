// CWinApp: the application object. Exactly one exists, constructed before the
// program entry (AfxWinMain) runs; the entry starts Qt, calls InitInstance, runs the
// message loop only if InitInstance asks for one, and returns ExitInstance's code.
// Its exception hook reports a failed command in a message box, as a Windows
// program's window procedure would.
#pragma once

#include "message_map.h"
#include "types.h"

#include <QMessageBox>
#include <QString>
#include <exception>

class CDialog;

class CWinApp : public CCmdTarget {
public:
    // lpszAppName: the name for message box titles; nullptr takes the executable's
    // file name without its extension once the program has started.
    explicit CWinApp(const char* lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    // Reports e (nullptr: an exception of unknown kind) for a command that failed:
    // out of memory with the exclamation icon, anything else with the stop icon,
    // its message as the text and the application's name as the title.
    virtual void ProcessWndProcException(const std::exception* e);

    HICON LoadIcon(UINT nIDResource) const;

    // Help for the main window: the help file named after the executable, beside
    // it, with the extension ".HLP". When there is none, a message box says so.
    void OnHelp();
    QString HelpFilePath() const;

    CDialog* m_pMainWnd = nullptr;
    QString m_pszAppName;

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();

// A message box over the active window, titled with the application's name.
int AfxMessageBox(const QString& text, QMessageBox::Icon icon);

// The program entry: returns the process's exit status.
int AfxWinMain(int argc, char** argv);
