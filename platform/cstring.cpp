// CString conversions, through the engine's CP936 functions.
#include "cstring.h"

#include "ansi.h"
#include "resource_module.h"

CString CString::FromQString(const QString& s)
{
    return CString(tarnik::AnsiFromUtf8(s.toStdString()));
}

QString CString::ToQString() const
{
    return QString::fromStdString(tarnik::Utf8FromAnsi(m_ansi));
}

BOOL CString::LoadString(UINT nID)
{
    const char* text = AfxFindString(nID);
    m_ansi = text ? tarnik::AnsiFromUtf8(text) : std::string();
    return text != nullptr;
}

int CString::GetLength() const
{
    return int(tarnik::AnsiLength(m_ansi));
}
