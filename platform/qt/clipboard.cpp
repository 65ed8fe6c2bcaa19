// The clipboard's text over Qt's QClipboard.
#include "clipboard.h"

#include "qt_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

bool AfxGetClipboardText(QWidget*, CString& text)
{
    // CLIPBOARD alone, as X's convention has Ctrl+Shift+V: PRIMARY, the last selection
    // anywhere, belongs to the middle button, and would replace what was typed with it.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText() || data->text().isEmpty()) return false;
    text = CStringFromQString(data->text());
    return true;
}

bool AfxSetClipboardText(QWidget*, const CString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringFromCString(text), QClipboard::Clipboard);
    // setText returns nothing, so success is judged by reading the text back.
    return clipboard->text(QClipboard::Clipboard) == QStringFromCString(text);
}
