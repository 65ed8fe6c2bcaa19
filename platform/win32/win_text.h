// Texts between the program's CString (CP936 bytes) and the system's UTF-16, losing
// nothing, whatever the system's ANSI code page; and a text's lines broken to a width
// in a font, as every dialog breaks its texts.
#pragma once

#include "cstring.h"

#include <windows.h>

#include <string>
#include <string_view>

CString CStringFromWide(std::wstring_view s);
std::wstring WideFromCString(const CString& s);
std::wstring WideFromUtf8(std::string_view s);
std::string Utf8FromWide(std::wstring_view s);
// text with its lines broken (text/line_breaks.h) to maxWidth pixels in `font`.
std::wstring BrokenLines(const std::wstring& text, HFONT font, int maxWidth);
// The width of text in `font`, in pixels.
int MeasureText(const std::wstring& text, HFONT font);
