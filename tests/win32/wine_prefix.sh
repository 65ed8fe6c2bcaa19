#!/usr/bin/env bash
# Makes a fresh Wine prefix for the Windows tests: 64-bit, no Mono or Gecko
# installers, the dialog font (宋体, "MS Shell Dlg") mapped to an installed CJK font
# so that Chinese texts show as they do on a Chinese Windows, and the screen's DPI;
# then starts the prefix's Wine server, which stays until wine_server.sh stops it.
#   usage: wine_prefix.sh PREFIX_DIR [DPI]      (DPI: 96 by default)
# The program never depends on this: it is how the test machine stands in for one.
set -euo pipefail
prefix=${1:?usage: wine_prefix.sh PREFIX_DIR [DPI]}
dpi=${2:-96}
font=${TARNIK_WINE_CJK_FONT:-WenQuanYi Micro Hei}
. "$(dirname "$0")/wine_env.sh"
export WINEPREFIX=$prefix WINEARCH=win64
[ -d "$prefix" ] && "$(dirname "$0")/wine_server.sh" stop "$prefix" # no server left on the old one
rm -rf "$prefix"
mkdir -p "$prefix"
wineboot -i > "$prefix/wineboot.log" 2>&1
reg=$prefix/tarnik-test.reg
{
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in 宋体 SimSun "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft YaHei" Tahoma; do
        printf '"%s"="%s"\r\n' "$face" "$font"
    done
    printf '\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n' "$dpi"
    printf '\r\n[HKEY_CURRENT_CONFIG\\Software\\Fonts]\r\n"LogPixels"=dword:%08x\r\n' "$dpi"
} | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$reg"
wine regedit /S "$reg" >> "$prefix/wineboot.log" 2>&1
wineserver -w # the registry written out before anyone reads it
"$(dirname "$0")/wine_server.sh" start "$prefix"
