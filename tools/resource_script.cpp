// Build tool: writes the Windows resource script (for windres) from the program's
// resource tables in app/resource_tables.cpp, the one source of the templates, strings and
// version block that the Linux build reads at run time:
//   tarnik_resource_script OUT.rc ICON.ico MANIFEST
// Controls are child windows, visible, as every template item is.
#include "resource_tables.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace {

// The template styles by their Windows names, in the order a script lists them.
constexpr std::pair<unsigned, const char*> kStyleNames[] = {
    {DS_MODALFRAME, "DS_MODALFRAME"},   {WS_POPUP, "WS_POPUP"},       {WS_VISIBLE, "WS_VISIBLE"},
    {WS_CAPTION, "WS_CAPTION"},         {WS_SYSMENU, "WS_SYSMENU"},   {WS_MINIMIZEBOX, "WS_MINIMIZEBOX"},
    {WS_MAXIMIZEBOX, "WS_MAXIMIZEBOX"}, {SS_LEFT, "SS_LEFT"},         {SS_CENTER, "SS_CENTER"},
    {SS_CENTERIMAGE, "SS_CENTERIMAGE"}, {SS_NOPREFIX, "SS_NOPREFIX"}, {ES_AUTOHSCROLL, "ES_AUTOHSCROLL"},
    {ES_READONLY, "ES_READONLY"},       {WS_BORDER, "WS_BORDER"},     {WS_GROUP, "WS_GROUP"},
    {WS_TABSTOP, "WS_TABSTOP"},
};

// A string as the script writes it: in quotes, a quote doubled, a backslash, a line
// end and a tab escaped.
std::string Quoted(const char* text)
{
    std::string out = "\"";
    for (const char* p = text ? text : ""; *p; ++p)
        out += *p == '"'    ? std::string("\"\"")
               : *p == '\\' ? std::string("\\\\")
               : *p == '\n' ? std::string("\\n")
               : *p == '\t' ? std::string("\\t")
                            : std::string(1, *p);
    return out + "\"";
}

std::string Styles(unsigned style, std::string first)
{
    for (const auto& [flag, name] : kStyleNames)
        if (style & flag) first += std::string(first.empty() ? "" : " | ") + name;
    return first.empty() ? "0" : first;
}

void WriteDialog(std::ostream& out, const DialogTemplate& t)
{
    out << t.id << " DIALOGEX " << t.x << ", " << t.y << ", " << t.cx << ", " << t.cy << "\n"
        << "STYLE " << Styles(t.style & ~WS_EX_APPWINDOW, "") << "\n";
    if (t.style & WS_EX_APPWINDOW) out << "EXSTYLE WS_EX_APPWINDOW\n";
    // Weight, italic, and the default character set (DEFAULT_CHARSET).
    out << "CAPTION " << Quoted(t.caption) << "\nFONT " << t.pointSize << ", " << Quoted(t.fontFace)
        << ", 0, 0, 0x1\nBEGIN\n";
    for (const DialogItem& item : t.items) {
        const std::string place = std::to_string(item.x) + ", " + std::to_string(item.y) + ", " +
                                  std::to_string(item.cx) + ", " + std::to_string(item.cy);
        const unsigned style = item.style & ~BS_DEFPUSHBUTTON;
        const char* windowClass = "Button";
        std::string kind = "WS_CHILD | WS_VISIBLE";
        switch (item.kind) {
        case ControlKind::Icon:
            out << "    CONTROL " << item.iconId << ", " << item.id << ", \"Static\", "
                << Styles(style, "SS_ICON | WS_CHILD | WS_VISIBLE") << ", " << place << "\n";
            continue;
        case ControlKind::GroupBox: kind = "BS_GROUPBOX | " + kind; break;
        case ControlKind::PushButton:
            kind = std::string(item.style & BS_DEFPUSHBUTTON ? "BS_DEFPUSHBUTTON" : "BS_PUSHBUTTON") + " | " + kind;
            break;
        case ControlKind::Static: windowClass = "Static"; break;
        case ControlKind::Edit: windowClass = "Edit"; break;
        }
        out << "    CONTROL " << Quoted(item.text) << ", " << item.id << ", \"" << windowClass << "\", "
            << Styles(style, kind) << ", " << place << "\n";
    }
    out << "END\n\n";
}

void WriteVersion(std::ostream& out, const VersionBlock& v)
{
    auto words = [](const unsigned(&w)[4]) {
        return std::to_string(w[0]) + "," + std::to_string(w[1]) + "," + std::to_string(w[2]) + "," +
               std::to_string(w[3]);
    };
    char block[16];
    std::snprintf(block, sizeof block, "%04x%04x", v.language, v.codePage);
    out << "VS_VERSION_INFO VERSIONINFO\n FILEVERSION " << words(v.fileVersion) << "\n PRODUCTVERSION "
        << words(v.productVersion) << "\n FILEFLAGSMASK VS_FFI_FILEFLAGSMASK\n FILEFLAGS "
        << (v.debugBuild ? "VS_FF_DEBUG" : "0")
        << "\n FILEOS VOS__WINDOWS32\n FILETYPE VFT_APP\n FILESUBTYPE VFT2_UNKNOWN\n"
        << "BEGIN\n    BLOCK \"StringFileInfo\"\n    BEGIN\n        BLOCK \"" << block << "\"\n        BEGIN\n";
    for (const auto& [key, value] : v.strings)
        out << "            VALUE " << Quoted(key) << ", " << Quoted(value) << "\n";
    out << "        END\n    END\n    BLOCK \"VarFileInfo\"\n    BEGIN\n        VALUE \"Translation\", 0x" << std::hex
        << v.language << ", " << std::dec << v.codePage << "\n    END\nEND\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: tarnik_resource_script OUT.rc ICON.ico MANIFEST\n", stderr);
        return 2;
    }
    const ResourceModule& m = kTarnikResources;
    std::ostringstream out;
    out << "// Generated by tools/resource_script.cpp from app/resource_tables.cpp; do not edit.\n"
           "#pragma code_page(65001)\n#include <windows.h>\n\n"
           "LANGUAGE LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED\n\n";
    for (const IconEntry& icon : m.icons) out << icon.id << " ICON " << Quoted(argv[2]) << "\n";
    out << "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST " << Quoted(argv[3]) << "\n\n";
    for (const DialogTemplate& t : m.dialogs) WriteDialog(out, t);
    out << "STRINGTABLE\nBEGIN\n";
    for (const StringEntry& s : m.strings) out << "    " << s.id << ", " << Quoted(s.text) << "\n";
    out << "END\n\n";
    for (const AcceleratorTable& t : m.accelerators) {
        out << t.id << " ACCELERATORS\nBEGIN\n";
        for (const AcceleratorEntry& a : t.entries)
            out << "    \"" << char(a.key) << "\", " << a.command << ", VIRTKEY"
                << (a.modifiers & FCONTROL ? ", CONTROL" : "") << (a.modifiers & FSHIFT ? ", SHIFT" : "")
                << (a.modifiers & FALT ? ", ALT" : "") << "\n";
        out << "END\n\n";
    }
    if (m.version) WriteVersion(out, *m.version);

    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    file.close();
    if (!file) {
        std::fprintf(stderr, "tarnik_resource_script: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
