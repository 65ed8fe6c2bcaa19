// UTF-16 <-> UTF-8 (to UTF-8 by the engine's converter, text/utf16.h; back by the
// system's), which is also CString's form; CString::LoadString from the string
// table in the resources; lines broken by the core's line breaker.
#include "win_text.h"

#include "text/line_breaks.h"
#include "text/utf16.h"

std::string Utf8FromWide(std::wstring_view s)
{
    return tarnik::Utf8FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(s.data()), s.size()));
}

std::wstring WideFromUtf8(std::string_view s)
{
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring out(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), out.data(), n);
    return out;
}

CString CStringFromWide(std::wstring_view s)
{
    return CString(Utf8FromWide(s));
}

std::wstring WideFromCString(const CString& s)
{
    return WideFromUtf8(s.Utf8());
}

BOOL CString::LoadString(UINT nID)
{
    const wchar_t* text = nullptr; // the resource's own, read-only copy
    const int n = ::LoadStringW(GetModuleHandleW(nullptr), nID, reinterpret_cast<LPWSTR>(&text), 0);
    *this = n > 0 ? CStringFromWide(std::wstring_view(text, size_t(n))) : CString();
    return n > 0;
}

namespace {

// f(dc) with `font` selected into a screen DC, or fallback when there is none.
template <class F, class R> R WithFont(HFONT font, R fallback, F&& f)
{
    const HDC dc = GetDC(nullptr);
    if (!dc) return fallback;
    const HGDIOBJ before = font ? SelectObject(dc, font) : nullptr;
    R result = f(dc);
    if (before) SelectObject(dc, before);
    ReleaseDC(nullptr, dc);
    return result;
}

int WidthIn(HDC dc, const std::wstring& text)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    return int(size.cx);
}

} // namespace

int MeasureText(const std::wstring& text, HFONT font)
{
    return WithFont(font, 0, [&](HDC dc) { return WidthIn(dc, text); });
}

std::wstring BrokenLines(const std::wstring& text, HFONT font, int maxWidth)
{
    return WithFont(font, text, [&](HDC dc) {
        return WideFromUtf8(tarnik::BreakLines(
            Utf8FromWide(text), maxWidth, [dc](std::string_view piece) { return WidthIn(dc, WideFromUtf8(piece)); }));
    });
}
