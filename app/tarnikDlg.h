// CConverterDlg, the conversion dialog: two framed groups, time text -> milliseconds
// above (read as UTC+8) and milliseconds -> local time text below, each run by its
// 转换 button; an empty field is first filled with the current moment. Ctrl+Shift+V
// converts what the clipboard holds, Ctrl+Shift+C copies the last result. CAboutBox:
// name and version, opened from the system menu. CHelpBox: the help, opened by F1.
#pragma once

#include "cdialog.h"
#include "conversion_error.h"

#include <string>

class CAboutBox : public CDialog {
public:
    CAboutBox();
};

// The help F1 opens, in Chinese, over the converter: what each group does, what the
// upper field reads, the keys, and where tarnik-cli is. Closed by 确定, Enter or Esc.
class CHelpBox : public CDialog {
public:
    CHelpBox();
};

class CConverterDlg : public CDialog {
public:
    explicit CConverterDlg(CWnd* pParent = nullptr);

    // The four conversion fields, bound to controls 1001..1004.
    CString m_strTimeIn;
    CString m_strMillisOut;
    CString m_strMillisIn;
    CString m_strTimeOut;
    HICON m_hAppIcon;

    // Upper button: m_strTimeIn -> m_strMillisOut.
    void OnConvertTimeToMillis();
    // Lower button: m_strMillisIn -> m_strTimeOut.
    void OnConvertMillisToTime();
    // F1: the help box, run modally over the dialog.
    void OnHelp();
    // Ctrl+Shift+V and the system menu: the clipboard's text into the field that
    // reads it (paste.h), converted; then the result field has the focus with its
    // text selected, and the hint says what was taken or how else it reads. A
    // clipboard without text, of several lines or several timestamps, or too long,
    // changes nothing and says so.
    void OnPasteAndConvert();
    // Ctrl+Shift+C and the system menu: the result of the last conversion, when it
    // worked, to the clipboard, with a hint that names its group and what was copied;
    // after a failure, nothing, and the hint says which conversion failed.
    void OnCopyResult();

    // The minimized window: the icon painted centred, and the icon shown while it
    // is dragged (Windows only, tarnikDlg_paint.cpp; Linux desktops show the
    // window's icon themselves).
    void OnPaint();
    HCURSOR OnQueryDragIcon();

private:
    // The two conversions: true when the result field took a result. `note`, a
    // paste's word on what it took, comes first in the hint beside the field.
    bool ConvertTimeToMillis(const std::string& note = {});
    bool ConvertMillisToTime(const std::string& note = {});
    // The title of the group that holds a field, as shown.
    static const char* GroupTitle(int nFieldID);

    int m_nLastFieldID = 0;  // the input field of the last conversion, worked or not
    int m_nLastResultID = 0; // its result field, when it worked
    bool m_bTopmost = false; // the window stays above the others (this run only)

    // A conversion that failed: its box, as for any failed command (pointing a text
    // of the other group's kind to that group), then the focus back on the field
    // that holds the text, all of it selected, ready to be mended.
    void ReportFailure(const tarnik::ConversionError& e, int nFieldID);

    bool m_bZoneProblemSaid = false; // a TZ that names no zone is said once a run

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnSysCommand(UINT nID, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()
};
