// The resource module: dialog templates 102 (the converter), 100 (About) and 103
// (help, written from the string and accelerator tables), the string table, the
// converter's keys and system menu entries, icon 128 and the version block.
#include "resource_tables.h"

#include "app_icon.h"
#include "resource_ids.h"
#include "tarnik_version.h"

#include <iterator>
#include <string>
#include <string_view>

namespace {

// SS_CENTERIMAGE centres the one line of text vertically in the label's 14 units. WS_GROUP makes
// each label begin a new control group.
constexpr unsigned kLabel = SS_CENTER | SS_CENTERIMAGE | WS_GROUP;
// ES_AUTOHSCROLL lets the text run past the 167 units of a field. The result fields add
// ES_READONLY but keep WS_TABSTOP, so the keyboard still reaches them.
constexpr unsigned kEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// Each row gives kind, id, text, x, y, width, height and style. Row order matters: IDC_TIME_IN is
// the first row with WS_TABSTOP and so gets the first focus. The lower frame stands 84 units below
// the upper one (103 - 19), so a row moved in one group needs its counterpart moved as well.
// Frames and labels share IDC_STATIC, so code cannot find one of them by its id.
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

// The version text is joined from adjacent string literals, so TARNIK_VERSION_SHORT has to be a
// literal itself. SS_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
// The icon row ends with one more value, the id of the icon to show.
constexpr DialogItem kAboutItems[] = {
    {ControlKind::Icon, IDC_STATIC, nullptr, 11, 17, 20, 20, 0, IDI_APP},
    {ControlKind::Static, IDC_STATIC, "tarnik " TARNIK_VERSION_SHORT " 版", 40, 10, 119, 8,
     SS_LEFT | SS_NOPREFIX | WS_GROUP},
    {ControlKind::Static, IDC_STATIC, kRightsNotice, 40, 25, 119, 8, SS_LEFT | WS_GROUP},
    {ControlKind::PushButton, IDOK, "确定", 178, 7, 50, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
};

// The ampersand marks the menu letter and the tab sets off the key. That key is plain text here:
// when a row of kConverterKeys changes, the string must change too. HelpText takes what stands
// before the bracket as the entry's name.
constexpr StringEntry kStrings[] = {
    {IDS_ABOUT_ITEM, "关于 tarnik(&A)..."},
    {IDS_PASTE_ITEM, "粘贴并转换(&P)\tCtrl+Shift+V"},
    {IDS_COPY_ITEM, "复制结果(&Y)\tCtrl+Shift+C"},
    {IDS_TOPMOST_ITEM, "置顶(&T)"},
};

// These commands are the menu's own, so a key and its menu entry end in the same handler. With
// Shift in the combination, plain Ctrl+V and Ctrl+C stay with the edit fields.
constexpr AcceleratorEntry kConverterKeys[] = {
    {'V', FCONTROL | FSHIFT, IDM_PASTE_CONVERT},
    {'C', FCONTROL | FSHIFT, IDM_COPY_RESULT},
};

std::string_view StringOf(unsigned id)
{
    // The returned view points into a string literal, so it stays valid for the whole run.
    for (const StringEntry& e : kStrings)
        if (e.id == id) return e.text;
    // An unknown id gives an empty view, which HelpText can cut without an exception: find returns
    // npos, and substr(0, npos) of an empty view is empty.
    return {};
}

// An accelerator's keys as a menu shows them: "Ctrl+Shift+V".
std::string KeyName(const AcceleratorEntry& a)
{
    std::string name;
    // The modifiers are tested in the order the menu strings spell them, so that help and menu
    // show a key alike.
    if (a.modifiers & FCONTROL) name += "Ctrl+";
    if (a.modifiers & FALT) name += "Alt+";
    if (a.modifiers & FSHIFT) name += "Shift+";
    // The key code is used as its own character, which holds for letters and digits, as with 'V'.
    // A function key in the table would need a name of its own here.
    return name + char(a.key);
}

// The help that F1 opens: what each group does, what the upper field reads, the
// keys, the menu's entries (their names from the string table, their keys from the
// accelerator table, so that the help says what the menu and the keys do), and the
// command-line companion.
std::string HelpText()
{
    // The keys named in this fixed part, such as F1 and Esc, are not in kConverterKeys and have to
    // be kept right by hand. It ends with the heading for the menu lines that the loop adds.
    std::string text = "从时间到整型：把日期时间换算成毫秒数（自 1970-01-01 00:00:00 UTC 起）。"
                       "没有写时区的时间按北京时间（UTC+8）读。能读的写法有很多，例如：\n"
                       "    2013-05-20 13:14:15\n"
                       "    2013年5月20日 下午1点14分15秒\n"
                       "    Mon, 20 May 2013 13:14:15 +0800\n"
                       "\n"
                       "从整型到时间：把毫秒数换算成本机时区的日期时间；也读 ObjectId、UUIDv7 等带时间的 ID。"
                       "10 位数会提示按秒读的时间。\n"
                       "字段为空时，转换先填入当前时刻。读不了的文字会弹出说明，并留在原处供修改。\n"
                       "\n"
                       "按键：Tab、Shift+Tab 在各项之间移动；在“转换”按钮上按空格或 Enter 即转换；"
                       "在输入框里按 Enter，或按 Esc，都会关闭 tarnik；F1 打开本帮助；"
                       "Alt+空格或 F10，或在窗口空白处单击右键，打开菜单。菜单里：\n";
    for (const MenuEntry& m : kSystemMenuEntries) {
        const std::string_view entry = StringOf(m.text);
        // The name is cut before the bracket of the menu letter: "粘贴并转换(&P)..." leaves "粘贴并转换". A
        // byte search is enough, since no byte of a multi-byte UTF-8 character equals an ASCII
        // bracket. Without a bracket, the whole string is taken.
        text += std::string(entry.substr(0, entry.find('(')));
        // An entry without a key, such as the topmost one, gets no brackets; one with two keys
        // would get two pairs.
        for (const AcceleratorEntry& a : kConverterKeys)
            if (a.command == m.command) text += "（" + KeyName(a) + "）";
        text += std::string("：") + m.does + "\n";
    }
    return text + "\n"
                  "命令行版本 tarnik-cli（Windows 上是 tarnik-cli.exe）与 tarnik 在同一目录，"
                  "可成批换算文件和脚本里的时间，例如 tarnik-cli millis \"2013-05-20 13:14:15\"；"
                  "用法见 tarnik-cli --help。";
}

// Built during start-up. It must stand above kHelpItems, which takes its c_str(): objects of one
// source file are initialized from top to bottom. The string is never changed, so that pointer
// stays good.
const std::string kHelpText = HelpText();

const DialogItem kHelpItems[] = {
    {ControlKind::Static, IDC_STATIC, kHelpText.c_str(), 10, 8, 280, 185, SS_LEFT | SS_NOPREFIX | WS_GROUP},
    {ControlKind::PushButton, IDOK, "确定", 240, 198, 50, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
};

// Only the converter has WS_VISIBLE. Its WS_SYSMENU also provides the menu that OnInitDialog
// extends. A template must be large enough for its rows: the help text ends at 8 + 185 = 193, its
// button at 198 + 14 = 212, within a height of 219.
const DialogTemplate kDialogs[] = {
    {IDD_CONVERTER, "tarnik", 0, 0, 320, 200, "宋体", 9,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_EX_APPWINDOW, kConverterItems},
    {IDD_ABOUT, "关于 tarnik", 0, 0, 235, 55, "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     kAboutItems},
    {IDD_HELP, "tarnik 帮助", 0, 0, 300, 219, "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
     kHelpItems},
};

// The table is tied to a dialog by its id; About and the help have no keys of their own here.
constexpr AcceleratorTable kAccelerators[] = {
    {IDD_CONVERTER, kConverterKeys},
};

// A function pointer does not carry DrawAppIcon's default argument, so the size stands beside it.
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
// Both sets of version numbers come from one macro and cannot drift apart.
constexpr VersionBlock kVersion = {TARNIK_VERSION_WORDS, TARNIK_VERSION_WORDS, true, 0x0804, 1200, kVersionStrings};
#undef TARNIK_VERSION_WORDS
// clang-format on

} // namespace

// Refers to the tables above, and must itself stand above kRegistered, which hands its address to
// the framework.
const ResourceModule kTarnikResources = {kDialogs, kStrings, kIcons, &kVersion, kAccelerators};

// In place before the program runs, as a Windows program's resource section is.
[[maybe_unused]] static const bool kRegistered = (AfxSetResourceModule(&kTarnikResources), true);
