// CString <-> QString through the engine's CP936 functions; CString::LoadString
// from the resource module's string table.
#include "qt_text.h"

#include "ansi.h"
#include "resource_module.h"

CString CStringFromQString(const QString& s)
{
    return CString(tarnik::AnsiFromUtf8(s.toStdString()));
}

QString QStringFromCString(const CString& s)
{
    return QString::fromStdString(tarnik::Utf8FromAnsi(s.Ansi()));
}

BOOL CString::LoadString(UINT nID)
{
    const char* text = AfxFindString(nID);
    *this = text ? CString(tarnik::AnsiFromUtf8(text)) : CString();
    return text != nullptr;
}
