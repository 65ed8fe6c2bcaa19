#!/usr/bin/env bash
# tarnik-cli.exe in a Windows console as people have it: Wine's console on a
# terminal (a pty made by script(1)), its code page set with chcp to 936 (Chinese
# Windows) and to 65001. Chinese results and messages show right on the console
# (written as UTF-16), a redirected result is UTF-8, and Chinese typed at the
# console is read. Writing the UTF-8 bytes as they are would show 936's mojibake.
#   usage: console_test.sh TARNIK_CLI_EXE     (TARNIK_WINEPREFIX: the test prefix)
set -euo pipefail
exe=$(readlink -f "$1")
. "$(dirname "$0")/wine_env.sh"
export WINEPREFIX=${TARNIK_WINEPREFIX:?}
export LC_ALL=C.UTF-8 TZ=Asia/Shanghai
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$exe" "$work/tarnik-cli.exe"
cd "$work"

# What the terminal shows for a cmd.exe line run in the console, escapes and CRs
# dropped. KEYS, when given, are typed once the program waits for them.
# script(1) ends the session when its input ends: a program that reads the console
# to its end (Wine's console passes no Ctrl+Z) is ended so, after the keys.
console() { # CODEPAGE COMMAND [KEYS]
    local keys=${3:-}
    timeout 60 script -qec "wine cmd /c \"chcp $1 >nul & $2\"" /dev/null 2>/dev/null \
        < <(if [ -n "$keys" ]; then sleep 3; printf '%s\r' "$keys"; sleep 3; else sleep 60; fi) |
        sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g; s/\r//g' || true
}
status=0
expect() { # WHAT TEXT EXPECTED
    if grep -qF -- "$3" <<<"$2"; then
        echo "ok: $1"
    else
        echo "FAILED: $1: expected \"$3\", the console shows:"
        printf '%s\n' "$2" | head -5
        status=1
    fi
}

for cp in 936 65001; do
    shown=$(console $cp "tarnik-cli.exe time --format %Y年%m月%d日 1369026855000")
    expect "code page $cp: a Chinese result" "$shown" "2013年05月20日"
    shown=$(console $cp "tarnik-cli.exe millis 不是日期")
    expect "code page $cp: a Chinese message" "$shown" "tarnik-cli: 无法识别的日期时间“不是日期”"
    shown=$(console $cp "tarnik-cli.exe millis" "2013年05月20日 13:14:15")
    expect "code page $cp: Chinese typed at the console" "$shown" "1369026855000"
    rm -f out.txt
    console $cp "tarnik-cli.exe time --format %Y年%m月%d日 1369026855000 > out.txt" >/dev/null
    if [ "$(od -An -tx1 out.txt 2>/dev/null | tr -d ' \n')" = "$(printf '2013年05月20日\n' | od -An -tx1 | tr -d ' \n')" ]; then
        echo "ok: code page $cp: redirected to a file, UTF-8"
    else
        echo "FAILED: code page $cp: the file holds: $(od -c out.txt 2>&1 | head -3)"
        status=1
    fi
done
exit $status
