// Texts between the program's CString (CP936) and Qt's widgets, losing nothing.
#pragma once

#include "cstring.h"

#include <QString>

CString CStringFromQString(const QString& s);
QString QStringFromCString(const CString& s);
