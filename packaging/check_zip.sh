#!/usr/bin/env bash
# The Windows zip as a person uses it: unpacked into a folder whose path has a space
# and Chinese in it, its two programs run from there under Wine in a fresh prefix
# (nothing installed), with the read-me beside them. Run on an X display (the dialog
# opens), e.g. by tests/realx/run_under_x.sh openbox-bare.
#   usage: check_zip.sh TARNIK_ZIP
set -euo pipefail
. "$(dirname "$0")/../tests/win32/wine_env.sh"
zip=$(readlink -f "${1:?usage: check_zip.sh TARNIK_ZIP}")
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$zip" .zip)       # tarnik-1.0.0.1-win64
version=${name#tarnik-}
version=${version%-win64}
work=$(mktemp -d)
export WINEPREFIX=$work/prefix
trap 'wineserver -k 2> /dev/null || true; rm -rf "$work"' EXIT
status=0
ok() { echo "ok: $*"; }
fail() { echo "FAILED: $*"; status=1; }
expect() { # WHAT EXPECTED ACTUAL
    if [ "$3" = "$2" ]; then ok "$1"; else fail "$1: expected \"$2\", got \"$3\""; fi
}

expect "the zip holds the programs, the web page and the read-me in one folder" \
    "$name/README.txt $name/tarnik-cli.exe $name/tarnik.exe $name/tarnik.html" \
    "$(unzip -Z1 "$zip" | grep -v '/$' | sort | tr '\n' ' ' | sed 's/ $//')"

"$here/../tests/win32/wine_prefix.sh" "$WINEPREFIX"
folder="$WINEPREFIX/drive_c/下载 的程序"
mkdir -p "$folder"
unzip -q "$zip" -d "$folder"
dir="$folder/$name"

readme=$dir/README.txt
expect "the read-me is UTF-8 with a byte-order mark" "efbbbf" "$(head -c3 "$readme" | od -An -tx1 | tr -d ' \n')"
expect "the read-me's lines end with CR LF" "$(wc -l < "$readme")" "$(grep -c $'\r$' "$readme")"
grep -q "tarnik $version" "$readme" && ok "the read-me names version $version" || fail "the read-me names no version $version"

# From another folder, by the program's whole path.
cd "$work"
cli() { wine "$dir/tarnik-cli.exe" "$@" | tr -d '\r'; }
expect "tarnik-cli.exe --version" "tarnik-cli $version" "$(cli --version)"
expect "tarnik-cli.exe millis" 1369026855000 "$(cli millis 2013-05-20 13:14:15)"
expect "tarnik-cli.exe time" "2013-05-20 13:14:15" "$(TZ=Asia/Shanghai cli time 1369026855000)"
expect "tarnik-cli.exe reads a file" $'1369026855000\n1368979200000' \
    "$(printf '2013-05-20 13:14:15\r\n2013年05月20日\r\n' > in.txt && wine "$dir/tarnik-cli.exe" millis < in.txt | tr -d '\r')"

# The dialog opens from the unpacked folder, and Escape ends it with status 0.
TZ=Asia/Shanghai wine "$dir/tarnik.exe" &
app=$!
win=$(timeout 60 xdotool search --sync --onlyvisible --name '^tarnik$' | head -n 1 || true)
if [ -n "$win" ]; then
    ok "tarnik.exe opens its dialog"
    for _ in $(seq 100); do [ "$(xdotool getwindowfocus 2> /dev/null)" = "$win" ] && break; sleep 0.1; done
    xdotool key Escape
    rc=0
    timeout 15 tail --pid=$app -f /dev/null || { kill $app; fail "Escape did not end tarnik.exe"; }
    wait $app || rc=$?
    expect "Escape ends tarnik.exe with status" 0 $rc
else
    fail "no tarnik window appeared"
    kill $app || true
fi
[ $status -eq 0 ] && echo "the zip's programs run where it is unpacked"
exit $status
