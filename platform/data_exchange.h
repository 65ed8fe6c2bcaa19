// Dialog data exchange: DoDataExchange binds a dialog's CString fields to its edit
// controls with DDX_Text, and UpdateData runs it in either direction. Each system's
// cdialog.cpp moves the texts.
#pragma once

#include "cstring.h"

class CDialog;

class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate; // TRUE: controls -> fields; FALSE: fields -> controls
    CDialog* m_pDlgWnd;
};

// Binds edit control nIDC to value: saving takes the control's whole text; loading
// sets the control's text, unless it already shows that text (so its caret, undo
// and anything typed that CP936 cannot hold survive).
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
