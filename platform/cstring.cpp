// CString's length, through the engine's CP936 functions: the one place where the
// dialog's texts meet CP936.
#include "cstring.h"

#include "text/ansi.h"

int CString::GetLength() const
{
    return int(tarnik::AnsiLength(tarnik::AnsiFromUtf8(m_utf8)));
}
