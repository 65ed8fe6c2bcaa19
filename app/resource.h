// Resource ids of the program: dialog templates, controls, strings, menu commands
// and icons; and the texts of the converter's template that its messages name.
#pragma once

#define IDD_ABOUT 100
#define IDS_ABOUT_ITEM 101
#define IDD_CONVERTER 102
#define IDD_HELP 103
#define IDI_APP 128

#define IDC_TIME_IN 1001    // date-time text to convert
#define IDC_MILLIS_OUT 1002 // millisecond result, read-only
#define IDC_MILLIS_IN 1003  // millisecond count to convert
#define IDC_TIME_OUT 1004   // date-time result, read-only
#define IDC_TO_TIME 1005    // lower 转换 button
#define IDC_TO_MILLIS 1006  // upper 转换 button

#define IDM_ABOUT 0x0010 // system menu: About

// The titles of the converter's two groups (UTF-8), which its messages name as shown.
inline constexpr const char kTimeToCountGroup[] = "从时间到整型";
inline constexpr const char kCountToTimeGroup[] = "从整型到时间";
