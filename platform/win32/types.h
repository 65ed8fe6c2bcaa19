// The Windows types, ids and flags that the program's code is written against:
// Windows' own, from <windows.h>, and the one command id the class library adds.
#pragma once

#include <windows.h>

#include <string>

inline constexpr UINT ID_HELP = 0xE146;

// A window, by its handle.
class CWnd {
public:
    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
};

// The system's own text, as its controls, titles and paths take it.
using NativeString = std::wstring;
