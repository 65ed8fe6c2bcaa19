// The clipboard's text over Qt's QClipboard.
#include "clipboard.h"

#include "qt_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// Carries text between CString and the desktop's clipboard through Qt, reading the copied text
// before the mouse selection but writing only the former.
bool AfxGetClipboardText(QWidget*, CString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        if (mode == QClipboard::Selection && !clipboard->supportsSelection()) break;
        const QMimeData* data = clipboard->mimeData(mode);
        // Empty text counts as none, so the loop goes on to the selection; if both fail, the
        // caller's text stays unchanged.
        if (data && data->hasText() && !data->text().isEmpty()) {
            text = CStringFromQString(data->text());
            return true;
        }
    }
    return false;
}

bool AfxSetClipboardText(QWidget*, const CString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringFromCString(text), QClipboard::Clipboard);
    // setText returns nothing, so success is judged by reading the text back.
    return clipboard->text(QClipboard::Clipboard) == QStringFromCString(text);
}
