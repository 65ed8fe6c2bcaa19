// Texts between the program's CString (CP936) and Qt's widgets, losing nothing; and
// a text's lines broken to a width in a font, as every dialog breaks its texts.
#pragma once

#include "cstring.h"

#include <QFont>
#include <QString>

CString CStringFromQString(const QString& s);
QString QStringFromCString(const CString& s);
// text with its lines broken (text/line_breaks.h) to maxWidth pixels in `font`.
QString BrokenLines(const QString& text, const QFont& font, int maxWidth);
