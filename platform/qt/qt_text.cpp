// CString <-> QString, UTF-8 on both sides; CString::LoadString from the resource
// module's string table.
#include "qt_text.h"

#include "resource_module.h"

CString CStringFromQString(const QString& s)
{
    return CString(s.toStdString());
}

QString QStringFromCString(const CString& s)
{
    return QString::fromStdString(s.Utf8());
}

BOOL CString::LoadString(UINT nID)
{
    const char* text = AfxFindString(nID);
    *this = text ? CString(text) : CString();
    return text != nullptr;
}
