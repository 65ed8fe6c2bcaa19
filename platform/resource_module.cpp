// Resource look-up over the program's module, by id.
#include "resource_module.h"

namespace {
// Only the pointer is kept, so the module and the arrays its spans refer to must outlive every
// look-up.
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

const DialogTemplate* AfxFindDialogTemplate(unsigned nID)
{
    if (g_module)
        for (const DialogTemplate& t : g_module->dialogs)
            if (t.id == nID) return &t;
    return nullptr;
}

const char* AfxFindString(unsigned nID)
{
    // A linear scan in table order: the first of two entries with the same id wins. The text is
    // the table's own, not a copy.
    if (g_module)
        for (const StringEntry& s : g_module->strings)
            if (s.id == nID) return s.text;
    return nullptr;
}

const AcceleratorTable* AfxFindAccelerators(unsigned nID)
{
    // An id without a table gives the same nullptr as no module being set.
    if (g_module)
        for (const AcceleratorTable& t : g_module->accelerators)
            if (t.id == nID) return &t;
    return nullptr;
}
