// The Windows types, ids and flags that the program's code is written against:
// Windows' own, from <windows.h>, and the one command id the class library adds.
#pragma once

#include <windows.h>

inline constexpr UINT ID_HELP = 0xE146;

class CWnd;
