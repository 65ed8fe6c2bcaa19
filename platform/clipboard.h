// The system clipboard's text, for a dialog's paste and copy commands. Declared once:
// on Windows over the Win32 clipboard (CF_UNICODETEXT, opened again for a moment
// while another program holds it), on Linux over Qt's (X11's CLIPBOARD, never
// PRIMARY, the last selection, which belongs to the middle button).
#pragma once

#include "cstring.h"
#include "types.h"

// The clipboard's text into `text`: false, and `text` untouched, when the clipboard
// holds no text or cannot be opened.
bool AfxGetClipboardText(CWnd* pOwner, CString& text);

// Puts `text` on the clipboard: false when it cannot be opened or written.
bool AfxSetClipboardText(CWnd* pOwner, const CString& text);
