// Test helper, run under Wine beside tarnik.exe: reads what a person would see in
// the program's windows, while the keys come from a real keyboard (xdotool):
//   probe focus             the id of the control with the keyboard focus ("none")
//   probe text ID           the text of control ID of the conversion dialog (UTF-8)
//   probe selected ID       the selected part of that text
//   probe windows           each visible top-level window of the program:
//                           title|class|enabled|owner title|centre x,y|icon shown
//   probe boxtext           the text of the message box that is up (less its line
//                           ends, as every text here: the program breaks lines where
//                           the window's width says, so the tests compare the words)
//   probe state             the dialog at once, a line each: 1001=TEXT ... 1004=TEXT,
//                           focus=ID, selected=TEXT (of the focused control), hint=TEXT
//                           (or none), box=TEXT (or none)
//   probe zone              the system's time zone, as Windows names it
//   probe topmost           "yes" when the dialog stays above other windows
//                           (WS_EX_TOPMOST), else "no"
//   probe hint              the hint shown beside a field: TEXT|clear when it stands
//                           inside the client area and covers no control, else
//                           TEXT|outside or TEXT|covers CLASS ID TEXT; "none"
// Exit status 1 when the dialog (or the box) is not there.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Utf8(const std::wstring& w)
{
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring TextOf(HWND w)
{
    wchar_t buf[4096] = {};
    SendMessageTimeoutW(w, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 2000, nullptr);
    return buf;
}

std::wstring ClassOf(HWND w)
{
    wchar_t buf[256] = {};
    GetClassNameW(w, buf, 256);
    return buf;
}

// The conversion dialog: the top-level dialog titled "tarnik" that holds control 1001.
HWND Dialog()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            if (GetDlgItem(w, 1001) && TextOf(w) == L"tarnik") {
                *reinterpret_cast<HWND*>(p) = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

struct Found {
    DWORD pid;
    std::string lines;
    HWND box = nullptr;
};

BOOL CALLBACK Collect(HWND w, LPARAM p)
{
    auto* f = reinterpret_cast<Found*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != f->pid || !IsWindowVisible(w)) return TRUE;
    RECT r{};
    GetWindowRect(w, &r);
    const HWND owner = GetWindow(w, GW_OWNER);
    // A message box shows its icon in static control 20 (1088 under Wine).
    std::string icon = "-";
    if (const HWND iconControl = GetDlgItem(w, 20) ? GetDlgItem(w, 20) : GetDlgItem(w, 1088)) {
        // Which icon is not told: Wine keeps icon handles inside their process (the
        // screenshots show it).
        icon = SendMessageW(iconControl, STM_GETICON, 0, 0) ? "icon" : "none";
        if (!f->box) f->box = w;
    }
    f->lines += Utf8(TextOf(w)) + "|" + Utf8(ClassOf(w)) + "|" + (IsWindowEnabled(w) ? "enabled" : "disabled") + "|" +
                (owner ? Utf8(TextOf(owner)) : std::string("-")) + "|" + std::to_string((r.left + r.right) / 2) + "," +
                std::to_string((r.top + r.bottom) / 2) + "|" + icon + "\n";
    return TRUE;
}

// The hint shown beside a field: TEXT|clear, TEXT|outside or TEXT|covers CLASS ID TEXT;
// "none".
std::string HintOf(HWND dlg, DWORD pid)
{
    struct Tip {
        DWORD pid;
        HWND w = nullptr;
    } tip{pid};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* t = reinterpret_cast<Tip*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == t->pid && IsWindowVisible(w) && ClassOf(w) == L"tooltips_class32") t->w = w;
            return !t->w;
        },
        reinterpret_cast<LPARAM>(&tip));
    if (!tip.w) return "none";
    RECT r{}, client{}, control{}, overlap{};
    GetWindowRect(tip.w, &r);
    GetClientRect(dlg, &client);
    MapWindowPoints(dlg, nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::string where = "clear";
    if (!IntersectRect(&overlap, &r, &client) || !EqualRect(&overlap, &r)) where = "outside";
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetWindowRect(c, &control) && IntersectRect(&overlap, &r, &control))
            where = "covers " + Utf8(ClassOf(c)) + " " + std::to_string(GetDlgCtrlID(c)) + " " + Utf8(TextOf(c));
    return Utf8(TextOf(tip.w)) + "|" + where;
}

// The text of a message box: static control 0xFFFF (100 under Wine).
std::string BoxTextOf(HWND box)
{
    const HWND text = GetDlgItem(box, 0xFFFF) ? GetDlgItem(box, 0xFFFF) : GetDlgItem(box, 100);
    return Utf8(TextOf(text));
}

// A text as a window shows it, less its line ends.
std::string Unbroken(std::string s)
{
    std::erase(s, '\r');
    std::erase(s, '\n');
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "zone") {
        DYNAMIC_TIME_ZONE_INFORMATION info{};
        GetDynamicTimeZoneInformation(&info);
        std::printf("%s\n", Utf8(info.TimeZoneKeyName).c_str());
        return 0;
    }
    const HWND dlg = Dialog();
    if (!dlg) {
        std::fputs("probe: no tarnik dialog\n", stderr);
        return 1;
    }
    DWORD pid = 0;
    const DWORD thread = GetWindowThreadProcessId(dlg, &pid);
    if (what == "focus") {
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        GetGUIThreadInfo(thread, &gui);
        if (gui.hwndFocus)
            std::printf("%d\n", GetDlgCtrlID(gui.hwndFocus));
        else
            std::puts("none");
        return 0;
    }
    if (what == "text" && argc == 3) {
        std::printf("%s\n", Utf8(TextOf(GetDlgItem(dlg, std::atoi(argv[2])))).c_str());
        return 0;
    }
    if (what == "topmost") {
        std::puts(GetWindowLongPtrW(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST ? "yes" : "no");
        return 0;
    }
    if (what == "selected" && argc == 3) {
        const HWND edit = GetDlgItem(dlg, std::atoi(argv[2]));
        DWORD from = 0, to = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        const std::wstring text = TextOf(edit);
        std::printf("%s\n", from <= to && to <= text.size() ? Utf8(text.substr(from, to - from)).c_str() : "");
        return 0;
    }
    Found f{pid, {}, nullptr};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&f));
    if (what == "windows") {
        std::fputs(f.lines.c_str(), stdout);
        return 0;
    }
    if (what == "hint") {
        std::printf("%s\n", Unbroken(HintOf(dlg, pid)).c_str());
        return 0;
    }
    if (what == "boxtext") {
        if (!f.box) return 1;
        std::printf("%s\n", Unbroken(BoxTextOf(f.box)).c_str());
        return 0;
    }
    if (what == "state") {
        for (int id = 1001; id <= 1004; ++id)
            std::printf("%d=%s\n", id, Unbroken(Utf8(TextOf(GetDlgItem(dlg, id)))).c_str());
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        GetGUIThreadInfo(thread, &gui);
        std::printf("focus=%d\n", gui.hwndFocus ? GetDlgCtrlID(gui.hwndFocus) : 0);
        std::string selected;
        if (gui.hwndFocus) {
            DWORD from = 0, to = 0;
            SendMessageW(gui.hwndFocus, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
            const std::wstring text = TextOf(gui.hwndFocus);
            if (from < to && to <= text.size()) selected = Utf8(text.substr(from, to - from));
        }
        std::printf("selected=%s\n", selected.c_str());
        std::printf("hint=%s\n", Unbroken(HintOf(dlg, pid)).c_str());
        std::printf("box=%s\n", f.box ? Unbroken(BoxTextOf(f.box)).c_str() : "none");
        return 0;
    }
    std::fputs("usage: probe focus|text ID|selected ID|windows|boxtext|hint|state|topmost|zone\n", stderr);
    return 2;
}
