// What the application object does alike on every system (cwinapp_shared.cpp): the
// one application object, the guard every command and message handler runs in,
// and the words of its reports, which each system shows in its own message box.
#pragma once

#include "cwinapp.h"

#include <exception>
#include <string>

// Runs f; an exception that leaves it goes to the application object's hook
// (ProcessWndProcException), as the framework's window procedure does, so that
// nothing escapes the event loop.
template <class F> void AfxCallGuarded(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        if (CWinApp* app = AfxGetApp()) app->ProcessWndProcException(&e);
    } catch (...) {
        if (CWinApp* app = AfxGetApp()) app->ProcessWndProcException(nullptr);
    }
}

// The report of an exception (nullptr: of an unknown kind), in UTF-8: "内存不足。"
// for std::bad_alloc (outOfMemory then true), else its what(), else
// "发生了未知错误。".
std::string AfxExceptionText(const std::exception* e, bool& outOfMemory);

// Makes app the one application object (nullptr: none), as its constructor and
// destructor do.
void AfxSetApp(CWinApp* app);
