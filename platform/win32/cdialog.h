// CDialog on the Win32 dialog manager: a modal dialog from a template in the
// program's resources (DialogBoxParam), its window procedure routing commands and
// messages through the message maps, data exchange between the CString fields and
// the edit controls (UpdateData, DDX_Text), the system menu (CMenu over the
// window's own), and the paint context for a minimized window (CPaintDC). Keys,
// tab order and focus are the dialog manager's.
#pragma once

#include "cstring.h"
#include "data_exchange.h"
#include "message_map.h"
#include "types.h"

#include <string>

// A window, by its handle.
class CWnd {
public:
    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
};

// A menu, by its handle; the system menu belongs to its window.
class CMenu {
public:
    HMENU m_hMenu = nullptr;
    // MF_SEPARATOR, or MF_STRING with a command id and a text ("&" marks the key).
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const CString& newItem = {});
};

class CDialog;

// Painting a window inside WM_PAINT: BeginPaint on construction, EndPaint when it goes.
class CPaintDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }

private:
    HWND m_hWnd;
    PAINTSTRUCT m_ps{};
    HDC m_hDC;
};

#define ON_WM_PAINT() {MessageKind::Paint, 0, &CCmdTarget::Call<ThisClass, &ThisClass::OnPaint>},
#define ON_WM_QUERYDRAGICON()                                                                                          \
    {MessageKind::QueryDragIcon, 0, &CCmdTarget::Call<ThisClass, &ThisClass::OnQueryDragIcon>},

class CDialog : public CWnd, public CCmdTarget {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override = default;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog modally over its owner (the parent given, else the active
    // window, else the main window), which is disabled meanwhile; the EndDialog
    // result, or -1 when the template cannot be loaded.
    INT_PTR DoModal();
    void EndDialog(int nResult);

    // TRUE: controls -> fields; FALSE: fields -> controls.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    HWND GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }
    CMenu* GetSystemMenu(BOOL bRevert);
    void SetIcon(HICON hIcon, BOOL bBigIcon);
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }

    // A hint beside control nID, as an edit control's balloon tip gives one: a
    // tracking tooltip just above the control (so the rows below it stay in view),
    // not modal and taking no focus. It goes when the control is edited, when a
    // command runs, when the dialog moves or ends, or by HideBalloonTip.
    void ShowBalloonTip(int nID, const CString& text);
    void HideBalloonTip();

    // Runs a command as the window procedure does: through the maps, then the
    // application's; a failure goes to the application's exception hook.
    void SendCommand(UINT nID);

protected:
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnSysCommand(UINT nID, LPARAM lParam);
    // The dialog manager's own handling of the message being handled.
    void Default();
    void OnPaint() { Default(); }

    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnInitialMessage();
    // Runs f as a handler: true when it asked for the default handling. Nothing
    // thrown leaves it; a failure goes to the application's exception hook.
    template <class F> bool Handle(F&& f);
    void CenterOverOwner();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    CMenu m_sysMenu;
    bool* m_pDefault = nullptr;     // set by Default() while a handler runs
    HWND m_hBalloon = nullptr;      // the tooltip of ShowBalloonTip, made on first use
    HWND m_hBalloonField = nullptr; // the control it stands beside while it shows
    std::wstring m_balloonText;     // what it shows, alive while the tooltip uses it
};
