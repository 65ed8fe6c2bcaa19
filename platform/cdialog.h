// CDialog: a dialog built from a template of the program's resources, with data
// exchange between its CString fields and its edit controls (UpdateData, DDX_Text),
// the system menu (CMenu), a hint beside a control (ShowBalloonTip), and commands
// routed through the message maps. One declaration for both systems; what only one
// of them has stands in its own block below:
// - Windows (win32/cdialog.cpp): a modal dialog of the dialog manager
//   (DialogBoxParam), whose window procedure routes the messages; the menu is the
//   window's own, and a minimized window paints its icon (CPaintDC). Keys, tab order
//   and focus are the dialog manager's.
// - Linux (qt/cdialog.cpp): a QDialog whose controls are laid out in dialog units
//   converted with the dialog font's base units, as Windows does (x * average
//   character width / 4, y * character height / 8), so the dialog scales with its
//   font; it carries its own system menu and the dialog manager's keyboard defaults.
#pragma once

#include "cstring.h"
#include "data_exchange.h"
#include "message_map.h"
#include "types.h"

#ifdef _WIN32
#include <string>
#else
#include "resource_module.h"

#include <QDialog>
#include <QMenu>
#include <map>
#include <memory>
#include <vector>

class QKeyEvent;
class QLabel;
class QMoveEvent;
class QPushButton;
#endif

class CDialog;

// The window's system menu. On Windows, the window's own menu by its handle. Linux
// gives a program no hand in the window manager's menu, so the dialog carries this
// one, opened by Alt+Space or F10 from any control or by a right-click on the
// dialog's background; a chosen item goes to the dialog's OnSysCommand.
class CMenu {
public:
#ifdef _WIN32
    HMENU m_hMenu = nullptr;
#else
    explicit CMenu(CDialog* owner);
    QMenu* GetQMenu()
    {
        return &m_menu;
    }
#endif
    // MF_SEPARATOR, or MF_STRING with a command id and a text ("&" marks the key,
    // and what follows a tab is shown as the item's shortcut).
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const CString& newItem = {});
    // Puts a check mark by the item of command nIDCheckItem (MF_CHECKED) or takes it
    // away (MF_UNCHECKED).
    void CheckMenuItem(UINT nIDCheckItem, UINT nCheck);

#ifndef _WIN32
private:
    CDialog* m_owner;
    QMenu m_menu;
    std::map<UINT, QAction*> m_items; // by command id
#endif
};

#ifdef _WIN32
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
using CDialogWindow = CWnd;
#else
// Painting a minimized window and its drag icon have no counterpart on Linux (the
// desktop shows the window's icon): the map entries for them are empty here.
#define ON_WM_PAINT()
#define ON_WM_QUERYDRAGICON()
using CDialogWindow = QDialog;

// A modal window has closed: its owner is made active again, as Windows does (with
// no window manager nobody else would give it the keyboard back).
void ActivateOwnerOf(QWidget* window);
#endif

class CDialog : public CDialogWindow, public CCmdTarget {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog modally over its owner (the parent given, else the active
    // window, else the main window), which is disabled meanwhile; the EndDialog
    // result, or -1 when the template cannot be loaded. The accelerator table with
    // the template's id, where there is one, runs its commands from any control.
    INT_PTR DoModal();
    void EndDialog(int nResult);

    // TRUE: controls -> fields; FALSE: fields -> controls.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    HWND GetDlgItem(int nID) const;
    // Keeps the window above all others that are not (TRUE), or no longer (FALSE):
    // WS_EX_TOPMOST on Windows, the window manager's "always on top" on Linux.
    void SetTopmost(BOOL bTopmost);
    // Puts the focus on a control as Tab does: an edit control's text all selected.
    void GotoDlgCtrl(HWND hWndCtrl);
    CMenu* GetSystemMenu(BOOL bRevert);
    void SetIcon(HICON hIcon, BOOL bBigIcon);

    // A hint about control nID, as an edit control's balloon tip gives one: a tool
    // tip in the dialog's font, wrapped within the client area and standing in the
    // free band nearest the control (hint_placement.h), so that it covers no control;
    // not modal and taking no focus. It goes when the control is edited, when a
    // command runs, when the dialog moves or ends, or by HideBalloonTip.
    void ShowBalloonTip(int nID, const CString& text);
    void HideBalloonTip();

    // Runs a command as the window procedure does: through the maps, then the
    // application's; a failure goes to the application's exception hook.
    void SendCommand(UINT nID);

#ifdef _WIN32
    BOOL IsIconic() const
    {
        return ::IsIconic(m_hWnd);
    }
    void GetClientRect(LPRECT rect) const
    {
        ::GetClientRect(m_hWnd, rect);
    }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
#else
    // Builds the window, runs OnInitDialog and shows it without a modal loop.
    BOOL Create();
    // The widget made for the template's item number `index` (template order).
    QWidget* GetTemplateItemWidget(size_t index) const;
    const DialogTemplate* GetTemplate() const
    {
        return m_template;
    }
    // The hint's window while it shows, else nullptr.
    QWidget* BalloonTip() const;
    void SendSysCommand(UINT nID, LPARAM lParam = 0);
    void OpenSystemMenu(const QPoint& globalPos);
#endif

protected:
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnSysCommand(UINT nID, LPARAM lParam);

#ifdef _WIN32
    // The dialog manager's own handling of the message being handled.
    void Default();
    void OnPaint()
    {
        Default();
    }
#else
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void reject() override;
    void moveEvent(QMoveEvent* e) override; // the hint would stand where the field was
    bool eventFilter(QObject* watched, QEvent* e) override;
#endif

    DECLARE_MESSAGE_MAP()

private:
    UINT m_nIDTemplate;
#ifdef _WIN32
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnInitialMessage();
    // Runs f as a handler: true when it asked for the default handling. Nothing
    // thrown leaves it; a failure goes to the application's exception hook.
    template <class F> bool Handle(F&& f);
    void CenterOverOwner();

    CWnd* m_pParentWnd;
    CMenu m_sysMenu;
    HACCEL m_hAccel = nullptr;      // the template's keys, while it runs
    bool* m_pDefault = nullptr;     // set by Default() while a handler runs
    HWND m_hBalloon = nullptr;      // the tooltip of ShowBalloonTip, while it shows
    HWND m_hBalloonField = nullptr; // the control it stands beside while it shows
    std::wstring m_balloonText;     // what it shows, alive while the tooltip uses it
#else
    void BuildFromTemplate();
    BOOL InitWindow(); // builds the controls, runs OnInitDialog, places the focus
    QPushButton* DefaultButton() const;
    // Alt+Space, the Windows key for the system menu, or F10, the Linux desktops'
    // key for a program's menu (window managers often keep Alt+Space for their own).
    static bool IsSystemMenuKey(const QKeyEvent* e);
    // The command of the template's accelerator table that the key runs, or 0.
    UINT AcceleratorCommand(const QKeyEvent* e) const;

    const DialogTemplate* m_template = nullptr;
    bool m_built = false;
    std::vector<QWidget*> m_itemWidgets; // one per template item, in template order
    std::unique_ptr<CMenu> m_sysMenu;
    QLabel* m_balloon = nullptr;           // the hint of ShowBalloonTip, made on first use
    QMetaObject::Connection m_balloonEdit; // an edit of its control hides it
#endif
};
