// CString: the program's text value, held as UTF-8, the form the engine reads and
// writes, so a field's text reaches the conversions and comes back unchanged in
// form. Each system converts at the edge where texts meet its controls
// (qt/qt_text.h, win32/win_text.h).
#pragma once

#include "types.h"

#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(std::string utf8) : m_utf8(std::move(utf8)) {} // NOLINT: the engine's texts are its natural form
    CString(const char* utf8) : m_utf8(utf8) {}            // NOLINT

    // Loads string resource nID; false (and empty) when there is none.
    BOOL LoadString(UINT nID);

    bool IsEmpty() const { return m_utf8.empty(); }
    const std::string& Utf8() const { return m_utf8; }
    operator std::string_view() const { return m_utf8; } // NOLINT

    friend bool operator==(const CString&, const CString&) = default;

private:
    std::string m_utf8;
};
