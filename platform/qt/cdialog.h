// CDialog: a dialog built from a template of the resource module, on QDialog.
// Controls are laid out in dialog units converted with the dialog font's base
// units, as Windows does (x * average character width / 4, y * character height /
// 8), so the dialog scales with its font. Also here: data exchange between the
// dialog's CString fields and its edit controls (UpdateData, DDX_Text), the
// system-menu stand-in (CMenu), and the dialog manager's keyboard defaults.
#pragma once

#include "cstring.h"
#include "data_exchange.h"
#include "message_map.h"
#include "resource_module.h"
#include "types.h"

#include <QDialog>
#include <QFont>
#include <QMenu>
#include <memory>
#include <vector>

// Painting a minimized window and its drag icon have no counterpart on Linux (the
// desktop shows the window's icon): the map entries for them are empty here.
#define ON_WM_PAINT()
#define ON_WM_QUERYDRAGICON()

class CDialog;
class QKeyEvent;
class QLabel;
class QMoveEvent;
class QPushButton;

// The window's system menu. Linux gives a program no hand in the window manager's
// menu, so the dialog carries this one, opened by Alt+Space or F10 from any control
// or by a right-click on the dialog's background; a chosen item goes to the
// dialog's OnSysCommand.
class CMenu {
public:
    explicit CMenu(CDialog* owner);

    // MF_SEPARATOR, or MF_STRING with a command id and a text ("&" marks the key).
    BOOL AppendMenu(UINT nFlags, UINT nIDNewItem = 0, const CString& newItem = {});

    QMenu* GetQMenu() { return &m_menu; }

private:
    CDialog* m_owner;
    QMenu m_menu;
};

class CDialog : public QDialog, public CCmdTarget {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Builds the window, runs OnInitDialog and the modal loop; the EndDialog result.
    INT_PTR DoModal();
    // Builds the window, runs OnInitDialog and shows it without a modal loop.
    BOOL Create();
    void EndDialog(int nResult);

    // TRUE: controls -> fields; FALSE: fields -> controls.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    QWidget* GetDlgItem(int nID) const;
    // The widget made for the template's item number `index` (template order).
    QWidget* GetTemplateItemWidget(size_t index) const;
    CMenu* GetSystemMenu(BOOL bRevert);
    void SetIcon(HICON hIcon, BOOL bBigIcon);
    const DialogTemplate* GetTemplate() const { return m_template; }

    // A hint beside control nID, as an edit control's balloon tip gives one: a tool
    // tip window just above the control (so the rows below it stay in view), not
    // modal and taking no focus. It goes when the control is edited, when a command
    // runs, when the dialog ends, or by HideBalloonTip.
    void ShowBalloonTip(int nID, const CString& text);
    void HideBalloonTip();
    // The hint's window while it shows, else nullptr.
    QWidget* BalloonTip() const;

    // Runs a command as the window procedure would: through the maps, then the
    // application's; a failure goes to the application's exception hook.
    void SendCommand(UINT nID);
    void SendSysCommand(UINT nID, LPARAM lParam = 0);
    void OpenSystemMenu(const QPoint& globalPos);

protected:
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnSysCommand(UINT nID, LPARAM lParam);

    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void reject() override;
    void moveEvent(QMoveEvent* e) override; // the hint would stand where the field was
    bool eventFilter(QObject* watched, QEvent* e) override;

    DECLARE_MESSAGE_MAP()

private:
    void BuildFromTemplate();
    BOOL InitWindow(); // builds the controls, runs OnInitDialog, places the focus
    QPushButton* DefaultButton() const;
    // Alt+Space, the Windows key for the system menu, or F10, the Linux desktops'
    // key for a program's menu (window managers often keep Alt+Space for their own).
    static bool IsSystemMenuKey(const QKeyEvent* e);

    UINT m_nIDTemplate;
    const DialogTemplate* m_template = nullptr;
    bool m_built = false;
    std::vector<QWidget*> m_itemWidgets; // one per template item, in template order
    std::unique_ptr<CMenu> m_sysMenu;
    QLabel* m_balloon = nullptr;           // the hint of ShowBalloonTip, made on first use
    QMetaObject::Connection m_balloonEdit; // an edit of its control hides it
};
