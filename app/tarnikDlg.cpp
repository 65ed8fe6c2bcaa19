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

// ---- CHelpBox -----------------------------------------------------------------

CHelpBox::CHelpBox() : CDialog(IDD_HELP) {}

// ---- CConverterDlg ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CConverterDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_TO_MILLIS, OnConvertTimeToMillis)
    ON_BN_CLICKED(IDC_TO_TIME, OnConvertMillisToTime)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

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

void CConverterDlg::OnHelp()
{
    CHelpBox help;
    help.DoModal();
}

void CConverterDlg::OnConvertTimeToMillis()
{
    UpdateData(TRUE);
    CString s = m_strTimeIn;
    if (s.IsEmpty()) {
        s = tarnik::CurrentTimeText();
        m_strTimeIn = s;
        UpdateData(FALSE);
    }
    try {
        // 年月日 and slashes are rewritten in a copy: the field keeps what was typed.
        m_strMillisOut = tarnik::MillisTextFromTimeText(s);
    } catch (const tarnik::ConversionError& e) {
        if (e.code() != tarnik::ErrorCode::CountNotTime) return ReportFailure(e, IDC_TIME_IN);
        return ReportFailure(e.Reworded(e.what() + ("：请用下方“" + std::string(kCountToTimeGroup) + "”转换")),
                             IDC_TIME_IN);
    }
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
    try {
        m_strTimeOut = tarnik::TimeTextFromMillisText(s);
    } catch (const tarnik::ConversionError& e) {
        if (e.code() != tarnik::ErrorCode::TimeNotCount) return ReportFailure(e, IDC_MILLIS_IN);
        return ReportFailure(e.Reworded(e.what() + ("：请用上方“" + std::string(kTimeToCountGroup) + "”转换")),
                             IDC_MILLIS_IN);
    }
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

void CConverterDlg::ReportFailure(const std::exception& e, int nFieldID)
{
    if (CWinApp* app = AfxGetApp()) app->ProcessWndProcException(&e);
    GotoDlgCtrl(GetDlgItem(nFieldID));
}
