#!/usr/bin/env bash
# Start-up under Wine: time from `wine PROGRAM` to its dialog on screen (visible to
# xdotool), for tarnik.exe against a bare Win32 dialog from the same template, in
# one fresh prefix under Xvfb and openbox. Median of RUNS (default 11) alternating
# runs of each, after one warm-up run each.
#   usage: bench/startup_wine.sh [BUILD_DIR]  (a cross build with -DTARNIK_BUILD_BENCH=ON)
set -euo pipefail
. "$(dirname "$0")/../tests/win32/wine_env.sh"
build=$(cd "${1:-build-win}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$build/bench/bare_dialog_win32.exe" ] || { echo "build $build with -DTARNIK_BUILD_BENCH=ON first" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
    exec "$here/../tests/realx/run_under_x.sh" openbox-bare "$0" "$build"
fi
prefix=$(mktemp -d)
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null; rm -rf "$prefix"' EXIT
"$here/../tests/win32/wine_prefix.sh" "$prefix"
export WINEPREFIX=$prefix TZ=Asia/Shanghai
wineserver -p # one server for every run, as a desktop session has

once() { # PROGRAM: milliseconds until its window shows
    local start end
    start=$(date +%s%N)
    wine "$1" &
    local app=$!
    xdotool search --sync --onlyvisible --name '^tarnik$' > /dev/null
    end=$(date +%s%N)
    xdotool key Escape
    wait $app || true
    echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
tarnik_times=() bare_times=()
once "$build/app/tarnik.exe" > /dev/null
once "$build/bench/bare_dialog_win32.exe" > /dev/null
for _ in $(seq "${RUNS:-11}"); do
    tarnik_times+=("$(once "$build/app/tarnik.exe")")
    bare_times+=("$(once "$build/bench/bare_dialog_win32.exe")")
done
t=$(printf '%s\n' "${tarnik_times[@]}" | median)
b=$(printf '%s\n' "${bare_times[@]}" | median)
echo "tarnik.exe: ${t} ms to its window; bare Win32 dialog: ${b} ms (median of ${RUNS:-11})"
echo "tarnik.exe size: $(stat -c %s "$build/app/tarnik.exe") bytes; bare: $(stat -c %s "$build/bench/bare_dialog_win32.exe") bytes"
