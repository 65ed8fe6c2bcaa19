// Texts between the program's CString (CP936 bytes) and the system's UTF-16, losing
// nothing, whatever the system's ANSI code page.
#pragma once

#include "cstring.h"

#include <string>
#include <string_view>

CString CStringFromWide(std::wstring_view s);
std::wstring WideFromCString(const CString& s);
std::wstring WideFromUtf8(std::string_view s);
std::string Utf8FromWide(std::wstring_view s);
