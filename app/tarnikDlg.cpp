// The conversion dialog: its commands, data exchange, system menu and clipboard
// keys; the About box and the help.
#include "tarnikDlg.h"

#include "text/ansi.h"
#include "clipboard.h"
#include "conversion_error.h"
#include "convert.h"
#include "paste.h"
#include "cwinapp.h"
#include "resource_ids.h"
#include "zone/time_zone.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

// ---- CAboutBox ----------------------------------------------------------------

CAboutBox::CAboutBox() : CDialog(IDD_ABOUT) {}

// ---- CHelpBox -----------------------------------------------------------------

CHelpBox::CHelpBox() : CDialog(IDD_HELP) {}

// ---- CConverterDlg ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CConverterDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_TO_MILLIS, OnConvertTimeToMillis)
    ON_BN_CLICKED(IDC_TO_TIME, OnConvertMillisToTime)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_COMMAND(IDM_PASTE_CONVERT, OnPasteAndConvert)
    ON_COMMAND(IDM_COPY_RESULT, OnCopyResult)
END_MESSAGE_MAP()

CConverterDlg::CConverterDlg(CWnd* pParent)
    : CDialog(IDD_CONVERTER, pParent), m_hAppIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(IDI_APP) : nullptr)
{
}

// pDX carries the direction: UpdateData(TRUE) reads the controls into the members,
// UpdateData(FALSE) writes them back. All four fields move together, so a method that sets one
// member must read first, or its write-back would replace newer text in the others.
void CConverterDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TIME_IN, m_strTimeIn);
    DDX_Text(pDX, IDC_MILLIS_OUT, m_strMillisOut);
    DDX_Text(pDX, IDC_MILLIS_IN, m_strMillisIn);
    DDX_Text(pDX, IDC_TIME_OUT, m_strTimeOut);
}

BOOL CConverterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // The menu ends with a separator and the About entry; the dialog's own
    // commands stand above that separator, after one of their own.
    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        // The entries are walked by reference because the test for the first one compares
        // addresses; a copy would never match. The result is separator, paste, copy, topmost,
        // separator, About.
        for (const MenuEntry& m : kSystemMenuEntries) {
            CString item;
            item.LoadString(m.text);
            // An entry whose string is missing is left out, along with the separator it would have
            // brought.
            if (item.IsEmpty()) continue;
            if (&m == &kSystemMenuEntries[0] || m.command == IDM_ABOUT) pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, m.command, item);
        }
    }

    // TRUE sets the large icon and FALSE the small one, both from the same handle.
    SetIcon(m_hAppIcon, TRUE);
    SetIcon(m_hAppIcon, FALSE);
    return TRUE; // the focus goes to the first tab stop, control 1001
}

void CConverterDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of a system command for itself, so they are masked off before
    // comparing: 0x0023 counts as 0x0020. This is why the menu's ids are multiples of 16.
    switch (nID & 0xFFF0) {
    case IDM_ABOUT: {
        CAboutBox dlgAbout;
        dlgAbout.DoModal();
        break;
    }
    case IDM_PASTE_CONVERT: OnPasteAndConvert(); break;
    case IDM_COPY_RESULT: OnCopyResult(); break;
    // The flag flips first; the window and the menu's tick are then both set from it, so they
    // agree.
    case IDM_TOPMOST:
        m_bTopmost = !m_bTopmost;
        SetTopmost(m_bTopmost);
        if (CMenu* pSysMenu = GetSystemMenu(FALSE))
            pSysMenu->CheckMenuItem(IDM_TOPMOST, m_bTopmost ? MF_CHECKED : MF_UNCHECKED);
        break;
    // The base class gets nID unmasked, since the low bits can matter to the system's own
    // commands.
    default: CDialog::OnSysCommand(nID, lParam);
    }
}

void CConverterDlg::OnHelp()
{
    CHelpBox help;
    help.DoModal();
}

// The button's handler has no use for the outcome: the conversion itself shows the result or
// reports the failure.
void CConverterDlg::OnConvertTimeToMillis()
{
    ConvertTimeToMillis();
}

void CConverterDlg::OnConvertMillisToTime()
{
    ConvertMillisToTime();
}

bool CConverterDlg::ConvertTimeToMillis(const std::string& note)
{
    UpdateData(TRUE);
    CString s = m_strTimeIn;
    // Only a truly empty field is filled with the current time; blanks go to the converter as
    // typed. The filled-in text is shown before converting, so the user sees what the result
    // belongs to.
    if (s.IsEmpty()) {
        s = tarnik::CurrentTimeText();
        m_strTimeIn = s;
        UpdateData(FALSE);
    }
    // Set before the attempt, so that OnCopyResult can tell a failed conversion (field set, result
    // 0) from none at all (both 0).
    m_nLastFieldID = IDC_TIME_IN;
    m_nLastResultID = 0;
    try {
        // 年月日 and slashes are rewritten in a copy: the field keeps what was typed.
        m_strMillisOut = tarnik::MillisTextFromTimeText(s);
    } catch (const tarnik::ConversionError& e) {
        // The exception comes before the assignment, so the result field still shows the earlier
        // result. The zero in m_nLastResultID keeps that old value from being copied as if it were
        // new.
        ReportFailure(e, IDC_TIME_IN);
        return false;
    }
    UpdateData(FALSE);
    m_nLastResultID = IDC_MILLIS_OUT;
    if (!note.empty()) ShowBalloonTip(IDC_TIME_IN, CString(note));
    return true;
}

bool CConverterDlg::ConvertMillisToTime(const std::string& note)
{
    UpdateData(TRUE);
    CString s = m_strMillisIn;
    if (s.IsEmpty()) {
        s = tarnik::CurrentMillisText();
        m_strMillisIn = s;
        UpdateData(FALSE);
    }
    m_nLastFieldID = IDC_MILLIS_IN;
    // Cleared until the new result is on screen, as in the upper conversion.
    m_nLastResultID = 0;
    try {
        m_strTimeOut = tarnik::TimeTextFromMillisText(s);
    } catch (const tarnik::ConversionError& e) {
        ReportFailure(e, IDC_MILLIS_IN);
        return false;
    }
    UpdateData(FALSE);
    m_nLastResultID = IDC_TIME_OUT;

    // Beside the count, without a word of the result changed: what ten digits
    // read as seconds would be, and once in a run, that TZ names no zone.
    std::string hint = note;
    // Puts a line break only between two texts that are not empty: "a" and "b" give "a\nb", while
    // "a" and an empty line stay "a".
    auto add = [&hint](const std::string& line) { hint += (hint.empty() || line.empty() ? "" : "\n") + line; };
    add(tarnik::CountTextHint(s));
    // The flag is set only once a problem has been found, so until then each successful conversion
    // looks again.
    if (!m_bZoneProblemSaid)
        if (const std::optional<std::string> problem = tarnik::TzProblem(tarnik::TimeZone::Local())) {
            m_bZoneProblemSaid = true;
            add(*problem);
        }
    if (!hint.empty()) ShowBalloonTip(IDC_MILLIS_IN, CString(hint));
    return true;
}

void CConverterDlg::OnPasteAndConvert()
{
    CString clip;
    // A clipboard that cannot be read is passed on as empty text, so routing supplies the hint for
    // that case too. The seconds are widened to 64 bits before the multiplication, which would
    // overflow 32 bits.
    const tarnik::PasteRouting r = tarnik::RoutePastedText(AfxGetClipboardText(this, clip) ? clip : CString(),
                                                           std::int64_t(std::time(nullptr)) * 1000);
    if (r.target == tarnik::PasteTarget::None) return ShowBalloonTip(IDC_TIME_IN, CString(r.hint));
    // Takes in what was typed in the other field, which the write-back below would otherwise undo.
    UpdateData(TRUE);
    const bool count = r.target == tarnik::PasteTarget::Count;
    (count ? m_strMillisIn : m_strTimeIn) = CString(r.text);
    // The pasted text must reach its control now, because the conversion starts by reading the
    // controls again.
    UpdateData(FALSE);
    // Focus moves to the result only on success; after a failure ReportFailure has already put it
    // on the input field.
    if (count ? ConvertMillisToTime(r.hint) : ConvertTimeToMillis(r.hint)) GotoDlgCtrl(GetDlgItem(m_nLastResultID));
}

void CConverterDlg::OnCopyResult()
{
    UpdateData(TRUE);
    // The two ids are checked in this order: no conversion yet, then a failed one. Past both,
    // m_nLastResultID names one of the two result fields.
    if (!m_nLastFieldID) return ShowBalloonTip(IDC_TIME_IN, CString("还没有转换结果可复制"));
    const std::string group = std::string("“") + GroupTitle(m_nLastFieldID) + "”";
    if (!m_nLastResultID) return ShowBalloonTip(m_nLastFieldID, CString(group + "的转换没有成功：没有复制任何内容"));
    const CString& result = m_nLastResultID == IDC_MILLIS_OUT ? m_strMillisOut : m_strTimeOut;
    if (!AfxSetClipboardText(this, result))
        return ShowBalloonTip(m_nLastResultID, CString("无法写入剪贴板（别的程序正占用它？）：请再试一次"));
    ShowBalloonTip(m_nLastResultID, CString("已复制" + group + "的结果：" + result.Utf8()));
}

const char* CConverterDlg::GroupTitle(int nFieldID)
{
    // Meant for the two input fields: any id but IDC_TIME_IN gives the lower group's title, even
    // IDC_MILLIS_OUT.
    return nFieldID == IDC_TIME_IN ? kTimeToCountGroup : kCountToTimeGroup;
}

void CConverterDlg::ReportFailure(const tarnik::ConversionError& e, int nFieldID)
{
    // A text of the other group's kind is sent there, by the group's title as shown,
    // when that group reads it.
    auto reads = [&](auto convert) {
        // A trial run of the other conversion: its result is dropped, and only whether it throws a
        // ConversionError counts.
        try {
            convert(e.text());
            return true;
        } catch (const tarnik::ConversionError&) {
            return false;
        }
    };
    std::string advice;
    // The error code is tested first, so the trial runs only for a text that looks like the other
    // kind. Advice is added only when the trial succeeds, so the user is not sent to a group that
    // would refuse the text too.
    if (e.code() == tarnik::ErrorCode::CountNotTime && reads(tarnik::TimeTextFromMillisText))
        advice = std::string("：请用下方“") + GroupTitle(IDC_MILLIS_IN) + "”转换";
    if (e.code() == tarnik::ErrorCode::TimeNotCount && reads(tarnik::MillisTextFromTimeText))
        advice = std::string("：请用上方“") + GroupTitle(IDC_TIME_IN) + "”转换";
    const tarnik::ConversionError shown = advice.empty() ? e : e.Reworded(e.what() + advice);
    if (CWinApp* app = AfxGetApp()) app->ProcessWndProcException(&shown);
    // Comes after the message box, which takes the focus while it is open, and runs even when
    // there is no application object to show one.
    GotoDlgCtrl(GetDlgItem(nFieldID));
}
