// CString's length, through the engine's CP936 functions.
#include "cstring.h"

#include "ansi.h"

int CString::GetLength() const
{
    return int(tarnik::AnsiLength(m_ansi));
}
