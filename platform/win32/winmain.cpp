// The process entry hands over to the framework's entry, as a Windows program's does.
#include "cwinapp.h"

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, PWSTR, int nCmdShow)
{
    return AfxWinMain(hInstance, nCmdShow);
}
