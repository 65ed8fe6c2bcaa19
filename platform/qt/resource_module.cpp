// Resource look-up over the program's module.
#include "resource_module.h"

#include <QIcon>
#include <QPixmap>
#include <map>

namespace {
// Borrowed, not owned: the module must outlive the template and text pointers handed out from it.
// While it is null, every look-up finds nothing.
const ResourceModule* g_module = nullptr;
}

void AfxSetResourceModule(const ResourceModule* module)
{
    g_module = module;
}

const ResourceModule* AfxGetResourceModule()
{
    return g_module;
}

const DialogTemplate* AfxFindDialogTemplate(UINT nID)
{
    if (g_module)
        for (const DialogTemplate& t : g_module->dialogs)
            if (t.id == nID) return &t;
    return nullptr;
}

const char* AfxFindString(UINT nID)
{
    if (g_module)
        for (const StringEntry& s : g_module->strings)
            if (s.id == nID) return s.text;
    return nullptr;
}

HICON AfxLoadIcon(UINT nID)
{
    // Map nodes stay put as more icons are added, so the handles given out earlier remain valid.
    static std::map<UINT, QIcon> loaded; // lives as long as the program
    // Looked up before the module, so an icon already drawn is returned even after another module
    // is set.
    if (const auto it = loaded.find(nID); it != loaded.end()) return &it->second;
    // The image is painted on the first request only; an unknown id is not remembered and is
    // searched for again next time.
    if (g_module)
        for (const IconEntry& e : g_module->icons)
            if (e.id == nID) return &loaded.emplace(nID, QIcon(QPixmap::fromImage(e.draw(e.size)))).first->second;
    return nullptr;
}
