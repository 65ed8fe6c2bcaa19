// The resource module: dialog templates 102 (the converter) and 100 (About), the
// string table, icon 128 and the version block.
#include "resources.h"

#include "app_icon.h"
#include "resource.h"
#include "tarnik_version.h"

#include <iterator>

namespace {

// The two label columns differ slightly in x (29 above, 31 below), but share this style, so a
// change here reaches all four labels.
constexpr unsigned kLabel = SS_CENTER | SS_CENTERIMAGE | WS_GROUP;
// The typed fields use this as it is; the two result fields add ES_READONLY and remain tab stops,
// so their text can still be selected.
constexpr unsigned kEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// Rows with WS_TABSTOP are met in this order: the four fields from top to bottom, then the lower
// button, then the upper one. Moving a row therefore changes how the keyboard walks through the
// dialog, even if its coordinates stay the same.
constexpr DialogItem kConverterItems[] = {
    {ControlKind::GroupBox, IDC_STATIC, kTimeToCountGroup, 23, 19, 282, 65, 0},
    {ControlKind::Static, IDC_STATIC, "时间", 29, 40, 49, 14, kLabel},
    {ControlKind::Static, IDC_STATIC, "整型", 29, 61, 49, 14, kLabel},
    {ControlKind::Edit, IDC_TIME_IN, nullptr, 80, 39, 167, 15, kEdit},
    {ControlKind::Edit, IDC_MILLIS_OUT, nullptr, 80, 61, 167, 15, kEdit | ES_READONLY},
    {ControlKind::GroupBox, IDC_STATIC, kCountToTimeGroup, 23, 103, 282, 65, 0},
    {ControlKind::Static, IDC_STATIC, "整型", 31, 124, 49, 14, kLabel},
    {ControlKind::Static, IDC_STATIC, "时间", 31, 145, 49, 14, kLabel},
    {ControlKind::Edit, IDC_MILLIS_IN, nullptr, 82, 123, 167, 15, kEdit},
    {ControlKind::Edit, IDC_TIME_OUT, nullptr, 82, 145, 167, 15, kEdit | ES_READONLY},
    {ControlKind::PushButton, IDC_TO_TIME, "转换", 259, 121, 34, 39, WS_TABSTOP},
    {ControlKind::PushButton, IDC_TO_MILLIS, "转换", 257, 38, 34, 39, WS_TABSTOP},
};

// IDOK with BS_DEFPUSHBUTTON lets Enter close the box. The icon row has no text; its last value
// names the icon instead.
constexpr DialogItem kAboutItems[] = {
    {ControlKind::Icon, IDC_STATIC, nullptr, 11, 17, 20, 20, 0, IDI_APP},
    {ControlKind::Static, IDC_STATIC, "tarnik " TARNIK_VERSION_SHORT " 版", 40, 10, 119, 8,
     SS_LEFT | SS_NOPREFIX | WS_GROUP},
    {ControlKind::Static, IDC_STATIC, kRightsNotice, 40, 25, 119, 8, SS_LEFT | WS_GROUP},
    {ControlKind::PushButton, IDOK, "确定", 178, 7, 50, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
};

// Sizes are in dialog units, which follow the font: another face or point size rescales the whole
// dialog. Items must fit their template; the converter's frames end at 23 + 282 = 305 of 320
// across and 103 + 65 = 168 of 200 down.
constexpr DialogTemplate kDialogs[] = {
    {IDD_CONVERTER, "tarnik", 0, 0, 320, 200, "宋体", 9,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_EX_APPWINDOW, kConverterItems},
    {IDD_ABOUT, "关于 tarnik", 0, 0, 235, 55, "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     kAboutItems},
};

// The trailing dots tell the user that the entry opens a dialog, and the letter after the
// ampersand picks it from the keyboard.
constexpr StringEntry kStrings[] = {
    {IDS_ABOUT_ITEM, "关于 tarnik(&A)..."},
};

// The picture is supplied as the function that draws it, with the size to draw it at.
constexpr IconEntry kIcons[] = {
    {IDI_APP, &DrawAppIcon, kAppIconSize},
};

constexpr std::pair<const char*, const char*> kVersionStrings[] = {
    {"Comments", ""},
    {"CompanyName", ""},
    {"FileDescription", "tarnik Microsoft 基础类应用程序"},
    {"FileVersion", TARNIK_VERSION_COMMAS},
    {"InternalName", "tarnik"},
    {"LegalCopyright", kRightsNotice},
    {"LegalTrademarks", ""},
    {"OriginalFilename", "tarnik.EXE"},
    {"PrivateBuild", ""},
    {"ProductName", "tarnik 应用程序"},
    {"ProductVersion", TARNIK_VERSION_COMMAS},
    {"SpecialBuild", ""},
};

// clang-format off
#define TARNIK_VERSION_WORDS {TARNIK_VERSION_MAJOR, TARNIK_VERSION_MINOR, TARNIK_VERSION_PATCH, TARNIK_VERSION_TWEAK}
// The macro stands for a braced list, which cannot be passed around as a value; it is dropped
// again right after this use.
constexpr VersionBlock kVersion = {TARNIK_VERSION_WORDS, TARNIK_VERSION_WORDS, true, 0x0804, 1200, kVersionStrings};
#undef TARNIK_VERSION_WORDS
// clang-format on

} // namespace

// The initializer stops after the version block, so this module names no accelerator tables.
const ResourceModule kTarnikResources = {kDialogs, kStrings, kIcons, &kVersion};

// In place before the program runs, as a Windows program's resource section is.
[[maybe_unused]] static const bool kRegistered = (AfxSetResourceModule(&kTarnikResources), true);
