#!/usr/bin/env bash
# What tarnik.exe carries and needs, read as a Windows user's tools would read it:
# no DLL but Windows' own; dialogs 102 and 100, the string table with 101, icon
# group 128 at 16 to 256 pixels, the manifest, and the version block holding every
# string of the resource script generated from the program's tables.
#   usage: resources_test.sh TARNIK.EXE GENERATED_RC
set -uo pipefail
exe=${1:?usage: resources_test.sh TARNIK.EXE GENERATED_RC} rc=${2:?}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Windows' own DLLs only: no libstdc++, libgcc or winpthread beside the program.
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p')
echo "needs: $(echo $dlls)"
for dll in $dlls; do
    case ${dll^^} in
    KERNEL32.DLL | USER32.DLL | GDI32.DLL | COMCTL32.DLL | SHELL32.DLL | MSVCRT.DLL | ADVAPI32.DLL) ;;
    *) fail "needs $dll, which Windows does not have" ;;
    esac
done

list=$(wrestool -l "$exe")
# Dialogs, the string block of 101 (block 101 / 16 + 1), the icon group, the version
# block and the manifest.
for want in "--type=5 --name=102 " "--type=5 --name=100 " "--type=6 --name=7 " "--type=14 --name=128 " \
    "--type=16 --name=1 " "--type=24 --name=1 "; do
    grep -q -- "$want" <<< "$list" || fail "no resource $want"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wrestool -x -t14 -n128 "$exe" -o "$work/icon.ico" 2> /dev/null
sizes=$(icotool -l "$work/icon.ico" 2> /dev/null | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
echo "icon 128: $sizes"
for size in 16 32 48 256; do
    [[ " $sizes" == *" $size "* ]] || fail "icon 128 has no $size x $size image"
done

wrestool -x -t16 -n1 --raw "$exe" > "$work/version" 2> /dev/null
text=$(iconv -f UTF-16LE -t UTF-8 < "$work/version" 2> /dev/null | tr '\0' '\n')
while IFS= read -r value; do
    [ -z "$value" ] && continue
    grep -qF -- "$value" <<< "$text" && echo "ok: version block holds \"$value\"" || fail "version block lacks \"$value\""
done < <(sed -n 's/^ *VALUE "[^"]*", "\(.*\)"$/\1/p' "$rc")

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
