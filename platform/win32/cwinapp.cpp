// The application object, its exception hook, and the program entry.
#include "cwinapp.h"

#include "cwinapp_shared.h"

#include "cdialog.h"
#include "win_text.h"

#include <algorithm>
#include <commctrl.h>
#include <map>
#include <new>

namespace {
// CDialog::SetIcon needs the id to load the small image of the same icon. Shared icons are not
// destroyed, so the handles serve as lasting keys.
std::map<HICON, UINT> g_iconIds; // the icons LoadIcon gave, by resource id

// The executable's path without its extension: "C:\Tools\tarnik".
std::wstring ModulePathWithoutExtension()
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = 0;
    // A result equal to the buffer's size means the path was cut off, so the buffer doubles (260,
    // 520, ...) and the call is repeated. Failure gives 0 and so an empty path.
    while ((n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()))) == path.size())
        path.resize(path.size() * 2);
    path.resize(n);
    // With no separator, npos + 1 wraps to 0 and the name starts at the beginning.
    const size_t name = path.find_last_of(L"\\/") + 1, dot = path.rfind(L'.');
    // Only a dot inside the file name counts: in "C:\v1.2\tool" the name starts at 8 and the dot
    // is at 5, so nothing is cut.
    if (dot != std::wstring::npos && dot > name) path.resize(dot);
    return path;
}
} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* lpszAppName)
{
    if (lpszAppName) m_pszAppName = WideFromUtf8(lpszAppName);
    AfxSetApp(this);
}

HINSTANCE AfxGetInstanceHandle()
{
    const CWinApp* app = AfxGetApp();
    // Until AfxWinMain has stored the handle, the executable's own module handle stands in.
    return app && app->m_hInstance ? app->m_hInstance : GetModuleHandleW(nullptr);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    const HICON icon = ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(nIDResource));
    if (icon) g_iconIds[icon] = nIDResource;
    return icon;
}

UINT AfxIconResourceId(HICON hIcon)
{
    const auto it = g_iconIds.find(hIcon);
    return it == g_iconIds.end() ? 0 : it->second;
}

int AfxMessageBox(const std::wstring& text, UINT nType)
{
    CWinApp* app = AfxGetApp();
    HWND owner = GetActiveWindow();
    if (!owner && app && app->m_pMainWnd) owner = app->m_pMainWnd->m_hWnd;
    // The lines broken here, in the box's font, thirty CJK characters wide at most and
    // no wider than three eighths of the screen: narrower than the box would break
    // them its own way.
    std::wstring lines = text;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        if (const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont)) {
            const int cjk = int(-metrics.lfMessageFont.lfHeight > 0 ? -metrics.lfMessageFont.lfHeight : 12);
            lines = BrokenLines(text, font, std::min(30 * cjk, GetSystemMetrics(SM_CXSCREEN) * 3 / 8));
            DeleteObject(font);
        }
    return MessageBoxW(owner, lines.c_str(), app ? app->m_pszAppName.c_str() : L"", MB_OK | nType);
}

void CWinApp::ProcessWndProcException(const std::exception* e)
{
    bool outOfMemory = false;
    // This call also sets outOfMemory, so it must come before the flag is read below.
    const std::wstring text = WideFromUtf8(AfxExceptionText(e, outOfMemory));
    AfxMessageBox(text, outOfMemory ? MB_ICONEXCLAMATION | MB_SYSTEMMODAL : MB_ICONSTOP);
}

int AfxWinMain(HINSTANCE hInstance, int /*nCmdShow: a dialog's template says how it shows*/)
{
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    app->m_hInstance = hInstance;
    if (app->m_pszAppName.empty()) {
        const std::wstring path = ModulePathWithoutExtension(); // the name: "tarnik"
        app->m_pszAppName = path.substr(path.find_last_of(L"\\/") + 1);
    }
    // The controls of common controls 6 (visual styles), as the manifest asks.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    int status = 0;
    if (app->InitInstance()) {
        MSG msg;
        BOOL got;
        // WM_QUIT gives 0 and an error -1; both end the loop.
        while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        status = got < 0 ? 1 : int(msg.wParam);
    }
    const int exitStatus = app->ExitInstance();
    // A nonzero loop status wins: 3 with an exit code of 5 returns 3, while 0 with 5 returns 5.
    return status != 0 ? status : exitStatus;
}
