// The program's resources, as a resource script would declare them: dialog
// templates laid out in dialog units, string table entries, icons, accelerator
// tables and the version block. One table for both systems: on Linux the program supplies it as its
// ResourceModule (AfxSetResourceModule) and the stand-ins look resources up in it by
// id; for Windows the build writes the resource script from it
// (tools/resource_script.cpp). Nothing here needs a system's headers.
#pragma once

#include <span>
#include <utility>

class QImage;

// Window and control styles a template may carry.
enum DialogStyle : unsigned {
    WS_POPUP = 1u << 0,
    WS_VISIBLE = 1u << 1,
    WS_CAPTION = 1u << 2,
    WS_SYSMENU = 1u << 3,
    DS_MODALFRAME = 1u << 4,
    WS_MINIMIZEBOX = 1u << 5,
    WS_MAXIMIZEBOX = 1u << 6,
    WS_EX_APPWINDOW = 1u << 7, // its own taskbar entry
    WS_TABSTOP = 1u << 8,
    WS_GROUP = 1u << 9,
    WS_BORDER = 1u << 10,
    ES_AUTOHSCROLL = 1u << 11,
    ES_READONLY = 1u << 12,
    SS_LEFT = 1u << 13,
    SS_CENTER = 1u << 14,
    SS_CENTERIMAGE = 1u << 15, // text centred vertically
    SS_NOPREFIX = 1u << 16,
    BS_DEFPUSHBUTTON = 1u << 17,
};

enum class ControlKind { GroupBox, Static, Edit, PushButton, Icon };

inline constexpr int IDC_STATIC = -1;
// The ids of the buttons that end a dialog, as Windows numbers them.
inline constexpr unsigned IDOK = 1;
inline constexpr unsigned IDCANCEL = 2;

struct DialogItem {
    ControlKind kind;
    int id;           // IDC_STATIC for controls nobody addresses
    const char* text; // UTF-8; for an icon control, unused
    int x, y, cx, cy; // dialog units
    unsigned style;
    unsigned iconId = 0; // for an icon control
};

struct DialogTemplate {
    unsigned id;
    const char* caption;
    int x, y, cx, cy; // dialog units
    const char* fontFace;
    int pointSize;
    unsigned style;
    std::span<const DialogItem> items; // template order, which is also the tab order
};

struct StringEntry {
    unsigned id;
    const char* text; // UTF-8
};

struct IconEntry {
    unsigned id;
    QImage (*draw)(int size); // paints the icon's image at size x size pixels
    int size;                 // the icon's one image
};

// The modifiers of an accelerator's key, as Windows numbers them.
enum AcceleratorModifier : unsigned {
    FSHIFT = 0x04,
    FCONTROL = 0x08,
    FALT = 0x10,
};

// A key that runs a command wherever the focus is in the dialog: a letter key
// ('A'..'Z', which is also its virtual-key code) with exactly these modifiers.
struct AcceleratorEntry {
    unsigned key;
    unsigned modifiers;
    unsigned command;
};

// A dialog's keys: the table with its template's id is the one its modal loop uses.
struct AcceleratorTable {
    unsigned id;
    std::span<const AcceleratorEntry> entries;
};

struct VersionBlock {
    unsigned fileVersion[4];
    unsigned productVersion[4];
    bool debugBuild;
    unsigned language; // 0x0804: Chinese (PRC)
    unsigned codePage; // 1200: UTF-16
    std::span<const std::pair<const char*, const char*>> strings;
};

struct ResourceModule {
    std::span<const DialogTemplate> dialogs;
    std::span<const StringEntry> strings;
    std::span<const IconEntry> icons;
    const VersionBlock* version;
    std::span<const AcceleratorTable> accelerators = {};
};

void AfxSetResourceModule(const ResourceModule* module);
const ResourceModule* AfxGetResourceModule();

// Look-ups by id; nullptr when the module has no such resource.
const DialogTemplate* AfxFindDialogTemplate(unsigned nID);
const char* AfxFindString(unsigned nID);
const AcceleratorTable* AfxFindAccelerators(unsigned nID);
