// CString: the program's text value, a byte string in CP936 whatever the locale or
// the system's code page, so lengths are bytes as the program counts them (a
// character CP936 lacks is kept in its four-byte GB18030 form, and counts as one
// byte, see ansi.h). Each system converts at the edge where texts meet its controls
// (qt/qt_text.h, win32/win_text.h).
#pragma once

#include "types.h"

#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(std::string ansi) : m_ansi(std::move(ansi)) {} // NOLINT: bytes are the natural form
    CString(const char* ansi) : m_ansi(ansi) {}            // NOLINT

    // Loads string resource nID; false (and empty) when there is none.
    BOOL LoadString(UINT nID);

    bool IsEmpty() const { return m_ansi.empty(); }
    int GetLength() const; // in CP936 bytes (a character CP936 lacks counts as its "?")
    const std::string& Ansi() const { return m_ansi; }
    operator std::string_view() const { return m_ansi; } // NOLINT

    friend bool operator==(const CString&, const CString&) = default;

private:
    std::string m_ansi;
};
