// The handful of Windows-style scalar types, ids and flags that the program's code
// is written against, with values of our own (only code in this tree reads them).
#pragma once

#include <QString>
#include <cstdint>

class QIcon;
class QWidget;

using BOOL = int;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
using UINT = unsigned int;
using LPARAM = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;

// An icon handle: a shared resource that the resource module owns and nobody frees.
using HICON = const QIcon*;
using HCURSOR = HICON;

// A window: on Qt, a widget, which is also its handle.
using CWnd = QWidget;
using HWND = QWidget*;

// The system's own text, as its controls, titles and paths take it.
using NativeString = QString;

// Message box styles.
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_ICONSTOP = 0x0010;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;

// Command ids with a fixed meaning (IDOK and IDCANCEL with the templates'
// controls, in resource_module.h).
inline constexpr UINT ID_HELP = 0xE146;

// System commands.
inline constexpr UINT SC_CLOSE = 0xF060;

// Menu item flags.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
