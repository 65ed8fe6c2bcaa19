// CDialog over the dialog manager: the window procedure, data exchange, the system
// menu and placing a dialog over its owner.
#include "cdialog.h"

#include "cwinapp_shared.h"

#include "cwinapp.h"
#include "hint_placement.h"
#include "win_text.h"

#include <algorithm>
#include <commctrl.h>
#include <windowsx.h>
#include <exception>
#include <string>
#include <vector>

// ---- CMenu, CPaintDC ----------------------------------------------------------

CDialog::~CDialog() = default;

HWND CDialog::GetDlgItem(int nID) const
{
    return ::GetDlgItem(m_hWnd, nID);
}

void CDialog::GotoDlgCtrl(HWND hWndCtrl)
{
    if (hWndCtrl) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hWndCtrl), TRUE);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CString& newItem)
{
    const std::wstring text = WideFromCString(newItem);
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, (nFlags & MF_SEPARATOR) ? nullptr : text.c_str());
}

void CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    ::CheckMenuItem(m_hMenu, nIDCheckItem, MF_BYCOMMAND | (nCheck & MF_CHECKED));
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd), m_hDC(BeginPaint(m_hWnd, &m_ps)) {}

CPaintDC::~CPaintDC()
{
    EndPaint(m_hWnd, &m_ps);
}

// ---- data exchange ------------------------------------------------------------

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    const HWND edit = pDX->m_pDlgWnd->GetDlgItem(nIDC);
    if (!edit) return;
    std::wstring shown(size_t(GetWindowTextLengthW(edit)) + 1, L'\0');
    shown.resize(size_t(GetWindowTextW(edit, shown.data(), int(shown.size()))));
    if (pDX->m_bSaveAndValidate) {
        value = CStringFromWide(shown);
    } else if (CStringFromWide(shown) != value) {
        // Compared in the field's own form: a control whose text the field already
        // holds keeps it as shown.
        SetWindowTextW(edit, WideFromCString(value).c_str());
    }
}

// ---- CDialog ------------------------------------------------------------------

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

namespace {

// The modal loops of this thread's dialogs that have keys of their own: each is
// offered every message of the dialog manager's loop before it is dispatched, as a
// program's own loop would hand it to TranslateAccelerator.
struct ModalKeys {
    HWND dialog;
    HACCEL keys;
};
thread_local std::vector<ModalKeys> t_modalKeys;
thread_local HHOOK t_keyHook = nullptr;

LRESULT CALLBACK DialogKeyHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == MSGF_DIALOGBOX) {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        // F10 alone opens the system menu, as Alt+Space does: a dialog has no menu bar
        // for it to enter.
        const bool f10 = msg->message == WM_SYSKEYDOWN && msg->wParam == VK_F10 && !(GetKeyState(VK_SHIFT) & 0x8000) &&
                         !(GetKeyState(VK_CONTROL) & 0x8000);
        for (const ModalKeys& m : t_modalKeys) {
            if (msg->hwnd != m.dialog && !IsChild(m.dialog, msg->hwnd)) continue;
            if (f10) {
                PostMessageW(m.dialog, WM_SYSCOMMAND, SC_KEYMENU, ' ');
                return TRUE;
            }
            if (TranslateAcceleratorW(m.dialog, m.keys, msg)) return TRUE; // handled: not dispatched
        }
    }
    return CallNextHookEx(t_keyHook, code, wParam, lParam);
}

} // namespace

INT_PTR CDialog::DoModal()
{
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : GetActiveWindow();
    if (CWinApp* app = AfxGetApp(); !owner && app && app->m_pMainWnd && app->m_pMainWnd != this)
        owner = app->m_pMainWnd->m_hWnd;
    if (owner) owner = GetAncestor(owner, GA_ROOT); // a dialog is owned by a top-level window
    m_hAccel = LoadAcceleratorsW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(m_nIDTemplate)); // shared: not freed
    const INT_PTR result = DialogBoxParamW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(m_nIDTemplate), owner,
                                           &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    std::erase_if(t_modalKeys, [](const ModalKeys& m) { return !IsWindow(m.dialog); }); // ours has gone
    if (t_modalKeys.empty() && t_keyHook) {
        UnhookWindowsHookEx(t_keyHook);
        t_keyHook = nullptr;
    }
    m_hWnd = nullptr;
    return result;
}

void CDialog::EndDialog(int nResult)
{
    HideBalloonTip();
    ::EndDialog(m_hWnd, nResult);
}

CMenu* CDialog::GetSystemMenu(BOOL bRevert)
{
    m_sysMenu.m_hMenu = ::GetSystemMenu(m_hWnd, bRevert);
    return m_sysMenu.m_hMenu ? &m_sysMenu : nullptr;
}

void CDialog::SetTopmost(BOOL bTopmost)
{
    SetWindowPos(m_hWnd, bTopmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CDialog::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    // The small icon drawn at its own size where the icon has one, not shrunk.
    if (!bBigIcon)
        if (const UINT id = AfxIconResourceId(hIcon))
            if (auto small = static_cast<HICON>(LoadImageW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON,
                                                           GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                           LR_SHARED)))
                hIcon = small;
    SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
}

void CDialog::ShowBalloonTip(int nID, const CString& text)
{
    const HWND field = GetDlgItem(nID);
    if (!field) return;
    HideBalloonTip();
    m_hBalloon = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0,
                                 0, 0, m_hWnd, nullptr, AfxGetInstanceHandle(), nullptr);
    if (!m_hBalloon) return;
    // In the dialog's font, lines no wider than the client area less the hint's room
    // from its edges and what the tip adds to its text (its margins and border,
    // measured on one character first); they also break at "\n".
    RECT client{}, margin{0, 0, 0, 2};
    GetClientRect(&client);
    MapDialogRect(m_hWnd, &margin); // 2 dialog units: a quarter of the font's height
    const int room = int(client.right) - 2 * margin.bottom;
    const HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    m_balloonText = L"\u4E2D";
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_IDISHWND;
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(field);
    tool.lpszText = m_balloonText.data();
    ::SendMessageW(m_hBalloon, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(m_hBalloon, WM_SETFONT, WPARAM(font), FALSE);
    ::SendMessageW(m_hBalloon, TTM_SETMAXTIPWIDTH, 0, room);
    ::SendMessageW(m_hBalloon, TTM_TRACKPOSITION, 0, MAKELPARAM(0, 0));
    ::SendMessageW(m_hBalloon, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    RECT tip{};
    GetWindowRect(m_hBalloon, &tip);
    const int added = int(tip.right - tip.left) - MeasureText(m_balloonText, font);
    m_balloonText = BrokenLines(WideFromCString(text), font, room - added);
    tool.lpszText = m_balloonText.data();
    ::SendMessageW(m_hBalloon, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(m_hBalloon, TTM_UPDATE, 0, 0);
    ::SendMessageW(m_hBalloon, TTM_TRACKPOSITION, 0, MAKELPARAM(0, 0));
    GetWindowRect(m_hBalloon, &tip);
    if (tip.right - tip.left > room) { // a font that measures otherwise than it draws: narrowed
        ::SendMessageW(m_hBalloon, TTM_SETMAXTIPWIDTH, 0, 2 * room - (tip.right - tip.left));
        ::SendMessageW(m_hBalloon, TTM_UPDATE, 0, 0);
        ::SendMessageW(m_hBalloon, TTM_TRACKPOSITION, 0, MAKELPARAM(0, 0));
        GetWindowRect(m_hBalloon, &tip);
    }
    std::vector<HintRect> controls;
    for (HWND child = GetWindow(m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        controls.push_back({int(r.left), int(r.top), int(r.right), int(r.bottom)});
    }
    RECT f{};
    GetWindowRect(field, &f);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&f), 2);
    const HintRect at = PlaceHint({0, 0, int(client.right), int(client.bottom)}, controls,
                                  {int(f.left), int(f.top), int(f.right), int(f.bottom)}, int(tip.right - tip.left),
                                  int(tip.bottom - tip.top), int(margin.bottom));
    POINT corner{at.left, at.top};
    ClientToScreen(m_hWnd, &corner);
    ::SendMessageW(m_hBalloon, TTM_TRACKPOSITION, 0, MAKELPARAM(corner.x, corner.y));
    m_hBalloonField = field;
}

void CDialog::HideBalloonTip()
{
    // Made afresh for each hint: a tooltip left behind, owned by the dialog and
    // topmost, keeps Wine from making the dialog itself topmost.
    if (m_hBalloon) DestroyWindow(m_hBalloon);
    m_hBalloon = m_hBalloonField = nullptr;
}

void CDialog::SendCommand(UINT nID)
{
    HideBalloonTip(); // a command's result speaks for itself
    Handle([&] {
        if (!OnCmdMsg(nID))
            if (CWinApp* app = AfxGetApp()) app->OnCmdMsg(nID);
    });
}

void CDialog::OnSysCommand(UINT, LPARAM)
{
    Default(); // SC_CLOSE and the rest, as the dialog manager handles them
}

void CDialog::Default()
{
    if (m_pDefault) *m_pDefault = true;
}

template <class F> bool CDialog::Handle(F&& f)
{
    bool useDefault = false;
    bool* outer = m_pDefault;
    m_pDefault = &useDefault;
    AfxCallGuarded(f);
    m_pDefault = outer;
    return useDefault;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CDialog*>(lParam);
        SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
        self->m_hWnd = hWnd;
        return self->OnInitialMessage();
    }
    auto* self = reinterpret_cast<CDialog*>(GetWindowLongPtrW(hWnd, DWLP_USER));
    return self ? self->OnMessage(message, wParam, lParam) : FALSE;
}

INT_PTR CDialog::OnInitialMessage()
{
    if (m_hAccel) {
        if (!t_keyHook) t_keyHook = SetWindowsHookExW(WH_MSGFILTER, DialogKeyHook, nullptr, GetCurrentThreadId());
        if (t_keyHook) t_modalKeys.push_back({m_hWnd, m_hAccel});
    }
    // A static text of more than a centred line has its lines broken here, where the
    // control ends, as the Linux build breaks them.
    for (HWND child = GetWindow(m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t kind[16] = {};
        GetClassNameW(child, kind, 16);
        if (lstrcmpiW(kind, L"Static") != 0 || (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_LEFT) continue;
        std::wstring text(size_t(GetWindowTextLengthW(child)) + 1, L'\0');
        text.resize(size_t(GetWindowTextW(child, text.data(), int(text.size()))));
        RECT r{};
        ::GetClientRect(child, &r);
        const auto font = reinterpret_cast<HFONT>(::SendMessageW(child, WM_GETFONT, 0, 0));
        const std::wstring lines = BrokenLines(text, font, int(r.right));
        if (lines != text) SetWindowTextW(child, lines.c_str());
    }
    RECT before{}, after{};
    GetWindowRect(m_hWnd, &before);
    BOOL focusFirst = TRUE;
    Handle([&] { focusFirst = OnInitDialog(); });
    GetWindowRect(m_hWnd, &after);
    // A dialog that OnInitDialog did not place stands centred over its owner.
    if (EqualRect(&before, &after)) CenterOverOwner();
    return focusFirst; // TRUE: the dialog manager focuses the first tab stop
}

INT_PTR CDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (lParam && HIWORD(wParam) == EN_CHANGE && reinterpret_cast<HWND>(lParam) == m_hBalloonField)
            HideBalloonTip(); // its control edited
        // A button's click, a menu item (0) or an accelerator (1); not an edit's notices.
        if (lParam ? HIWORD(wParam) != BN_CLICKED : HIWORD(wParam) > 1) return FALSE;
        SendCommand(LOWORD(wParam));
        return TRUE;
    case WM_MOVE:
        HideBalloonTip(); // it would stand where the field was
        return FALSE;
    case WM_SYSCOMMAND: HideBalloonTip(); return !Handle([&] { OnSysCommand(UINT(wParam), lParam); });
    case WM_CONTEXTMENU: { // a right-click (or Shift+F10) that no control took: the system menu, there
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (lParam == -1) { // from the keyboard: at the client area's corner
            at = {0, 0};
            ClientToScreen(m_hWnd, &at);
        }
        const HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
        if (!menu) return FALSE;
        const int command = int(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr));
        if (command) SendMessage(WM_SYSCOMMAND, WPARAM(command), 0);
        return TRUE;
    }
    case WM_HELP: // F1
        SendCommand(ID_HELP);
        return TRUE;
    case WM_PAINT: {
        std::intptr_t ignored = 0;
        bool mapped = false;
        const bool useDefault = Handle([&] { mapped = OnMapMessage(MessageKind::Paint, &ignored); });
        return mapped && !useDefault;
    }
    case WM_QUERYDRAGICON: {
        std::intptr_t icon = 0;
        Handle([&] { OnMapMessage(MessageKind::QueryDragIcon, &icon); });
        return icon; // the one message whose answer is the procedure's result
    }
    case WM_NCDESTROY:
        m_hWnd = nullptr;
        m_hBalloon = m_hBalloonField = nullptr; // an owned window, gone with its owner
        return FALSE;
    default: return FALSE;
    }
}

void CDialog::CenterOverOwner()
{
    RECT r{}, area{};
    GetWindowRect(m_hWnd, &r);
    const HWND owner = GetWindow(m_hWnd, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    if (owner && IsWindowVisible(owner) && !::IsIconic(owner))
        GetWindowRect(owner, &area);
    else
        area = monitor.rcWork;
    const int width = r.right - r.left, height = r.bottom - r.top;
    int x = (area.left + area.right - width) / 2, y = (area.top + area.bottom - height) / 2;
    // Wholly on the monitor's work area where it fits.
    x = std::max<int>(monitor.rcWork.left, std::min<int>(x, monitor.rcWork.right - width));
    y = std::max<int>(monitor.rcWork.top, std::min<int>(y, monitor.rcWork.bottom - height));
    SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
