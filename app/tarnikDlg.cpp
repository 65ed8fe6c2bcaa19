// The conversion dialog's commands, data exchange and system menu; the About box.
#include "tarnikDlg.h"

#include "ansi.h"
#include "conversion_error.h"
#include "convert.h"
#include "cwinapp.h"
#include "resource.h"
#include "time_zone.h"

#include <optional>
#include <string>

// ---- CAboutBox ----------------------------------------------------------------

CAboutBox::CAboutBox() : CDialog(IDD_ABOUT) {}

// ---- CConverterDlg ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CConverterDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_TO_MILLIS, OnConvertTimeToMillis)
    ON_BN_CLICKED(IDC_TO_TIME, OnConvertMillisToTime)
END_MESSAGE_MAP()

namespace {
// A time text outside these byte counts (CP936) that cannot be read is replaced by
// the current time.
constexpr int kShortestTimeText = 10;
constexpr int kLongestTimeText = 22;
} // namespace

CConverterDlg::CConverterDlg(CWnd* pParent)
    : CDialog(IDD_CONVERTER, pParent), m_hAppIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(IDI_APP) : nullptr)
{
}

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

    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUT_ITEM);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUT, strAboutMenu);
        }
    }

    SetIcon(m_hAppIcon, TRUE);
    SetIcon(m_hAppIcon, FALSE);
    return TRUE; // the focus goes to the first tab stop, control 1001
}

void CConverterDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == IDM_ABOUT) {
        CAboutBox dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CConverterDlg::OnConvertTimeToMillis()
{
    UpdateData(TRUE);
    CString s = m_strTimeIn;
    if (s.IsEmpty()) FillInCurrentTime(s);
    CString result;
    try {
        // 年月日 and slashes are rewritten in a copy: the field keeps what was typed.
        result = tarnik::MillisTextFromTimeText(s);
    } catch (const tarnik::ConversionError& e) {
        // A text of a date-time's length is reported; anything shorter or longer that
        // cannot be read gives way to the current time.
        if (s.GetLength() >= kShortestTimeText && s.GetLength() <= kLongestTimeText) {
            if (e.code() != tarnik::ErrorCode::CountNotTime) throw;
            throw e.Reworded(e.what() + std::string("：请用“整型 → 时间”转换（命令行：tarnik-cli time）"));
        }
        FillInCurrentTime(s);
        result = tarnik::MillisTextFromTimeText(s);
    }
    m_strMillisOut = result;
    UpdateData(FALSE);
}

// The current time, as UTC+8 wall-clock text, into s, the field and its control.
void CConverterDlg::FillInCurrentTime(CString& s)
{
    s = tarnik::CurrentTimeText();
    m_strTimeIn = s;
    UpdateData(FALSE);
}

void CConverterDlg::OnConvertMillisToTime()
{
    UpdateData(TRUE);
    CString s = m_strMillisIn;
    if (s.IsEmpty()) {
        s = tarnik::CurrentMillisText();
        m_strMillisIn = s;
        UpdateData(FALSE);
    }
    const CString result = tarnik::TimeTextFromMillisText(s);
    m_strTimeOut = result;
    UpdateData(FALSE);

    // Beside the count, without a word of the result changed: what ten digits
    // read as seconds would be, and once in a run, that TZ names no zone.
    std::string hint = tarnik::CountTextHint(s);
    if (!m_bZoneProblemSaid)
        if (const std::optional<std::string> problem = tarnik::TzProblem(tarnik::TimeZone::Local())) {
            m_bZoneProblemSaid = true;
            hint += (hint.empty() ? "" : "\n") + *problem;
        }
    if (!hint.empty()) ShowBalloonTip(IDC_MILLIS_IN, CString(hint));
}
