// CConverterApp: the application object. InitInstance runs the conversion dialog
// modally and returns FALSE, so the program ends when the dialog does.
#pragma once

#include "cwinapp.h"

class CConverterApp : public CWinApp {
public:
    CConverterApp();
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CConverterApp g_app;
