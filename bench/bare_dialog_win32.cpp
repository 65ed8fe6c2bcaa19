// The yardstick for tarnik.exe's start-up under Wine: a bare Win32 dialog from the
// same template 102 (linked with the same resource script), whose procedure only
// ends it on Escape. Nothing of the program's own runs.
#include <windows.h>

namespace {
INT_PTR CALLBACK BareProc(HWND dlg, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)) {
        EndDialog(dlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}
} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    return int(DialogBoxParamW(instance, MAKEINTRESOURCEW(102), nullptr, BareProc, 0)) == IDCANCEL ? 0 : 1;
}
