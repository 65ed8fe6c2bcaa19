// The clipboard's text over the Win32 clipboard, as UTF-16 (CF_UNICODETEXT).
#include "clipboard.h"

#include "win_text.h"

#include <cstring>
#include <string>

namespace {

// Another program may hold the clipboard for a moment (a clipboard manager reading
// what was just copied): tried again for about half a second.
bool OpenClipboardSoon(HWND owner)
{
    for (int attempt = 0; attempt < 25; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(20);
    }
    return false;
}

} // namespace

bool AfxGetClipboardText(CWnd* pOwner, CString& text)
{
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboardSoon(pOwner ? pOwner->m_hWnd : nullptr))
        return false;
    bool got = false;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT))
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Up to the first NUL, within the block's size.
            const size_t room = GlobalSize(data) / sizeof(wchar_t);
            const std::wstring wide(chars, wcsnlen(chars, room));
            GlobalUnlock(data);
            text = CStringFromWide(wide);
            got = !wide.empty();
        }
    CloseClipboard();
    return got;
}

bool AfxSetClipboardText(CWnd* pOwner, const CString& text)
{
    const std::wstring wide = WideFromCString(text);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (!block) return false;
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(block);
    } else {
        GlobalFree(block);
        return false;
    }
    if (!OpenClipboardSoon(pOwner ? pOwner->m_hWnd : nullptr)) {
        GlobalFree(block);
        return false;
    }
    const bool put = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, block);
    if (!put) GlobalFree(block); // the clipboard owns it only once it took it
    CloseClipboard();
    return put;
}
