// Resource ids of the program: dialog templates, controls, strings, menu commands
// and icons; the texts of the converter's template that its messages name; and the
// converter's system menu entries, which the menu and the help are made from.
#pragma once

#define IDD_ABOUT 100
#define IDS_ABOUT_ITEM 101
#define IDD_CONVERTER 102
#define IDD_HELP 103
#define IDS_PASTE_ITEM 104   // system menu: paste and convert, with its key
#define IDS_COPY_ITEM 105    // system menu: copy the last result, with its key
#define IDS_TOPMOST_ITEM 106 // system menu: keep the window on top
#define IDI_APP 128

#define IDC_TIME_IN 1001    // date-time text to convert
#define IDC_MILLIS_OUT 1002 // millisecond result, read-only
#define IDC_MILLIS_IN 1003  // millisecond count to convert
#define IDC_TIME_OUT 1004   // date-time result, read-only
#define IDC_TO_TIME 1005    // lower 转换 button
#define IDC_TO_MILLIS 1006  // upper 转换 button

// System menu commands (multiples of 16, below the system's own); paste and copy
// are also the commands of their keys (the accelerator table of IDD_CONVERTER).
#define IDM_ABOUT 0x0010
#define IDM_PASTE_CONVERT 0x0020
#define IDM_COPY_RESULT 0x0030
#define IDM_TOPMOST 0x0040

// The titles of the converter's two groups (UTF-8), which its messages name as shown.
inline constexpr const char kTimeToCountGroup[] = "从时间到整型";
inline constexpr const char kCountToTimeGroup[] = "从整型到时间";

// An entry of the converter's system menu: its text (a string id), its command, and
// what it does, in the help's words.
struct MenuEntry {
    unsigned text;
    unsigned command;
    const char* does;
};
// In the menu's order; About last, after a separator of its own.
inline constexpr MenuEntry kSystemMenuEntries[] = {
    {IDS_PASTE_ITEM, IDM_PASTE_CONVERT,
     "把剪贴板里的值放进读得懂它的一栏并转换；一行文字里只有一个时间戳时，取出它来转换"},
    {IDS_COPY_ITEM, IDM_COPY_RESULT, "把上一次成功的转换结果复制到剪贴板"},
    {IDS_TOPMOST_ITEM, IDM_TOPMOST, "让窗口留在其他窗口之上（再选一次取消）"},
    {IDS_ABOUT_ITEM, IDM_ABOUT, "tarnik 的版本"},
};
