// CString <-> QString, UTF-8 on both sides; CString::LoadString from the resource
// module's string table; lines broken by the core's line breaker.
#include "qt_text.h"

#include "resource_module.h"
#include "text/line_breaks.h"

#include <QFontMetrics>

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

QString BrokenLines(const QString& text, const QFont& font, int maxWidth)
{
    const QFontMetrics metrics(font);
    return QString::fromStdString(tarnik::BreakLines(text.toStdString(), maxWidth, [&](std::string_view piece) {
        return metrics.horizontalAdvance(QString::fromUtf8(piece.data(), qsizetype(piece.size())));
    }));
}
