// The Windows types, ids and flags that the program's code is written against:
// Windows' own, from <windows.h>, and the one command id the class library adds.
#pragma once

#include <windows.h>

#include <string>

inline constexpr UINT ID_HELP = 0xE146;

class CWnd;

// The system's own text, as its controls, titles and paths take it.
using NativeString = std::wstring;
