#!/usr/bin/env bash
# A real-window check: starts tarnik under Xvfb, waits for its window, sends Escape
# and expects the program to end with status 0. With a second argument, also saves
# a screenshot of the window (needs xwd and ImageMagick's convert).
#   usage: tests/smoke/real_window.sh BUILD_DIR [SCREENSHOT.png]
set -euo pipefail
build=${1:?usage: real_window.sh BUILD_DIR [SCREENSHOT.png]}
shot=${2:-}
display=:$(( (RANDOM % 400) + 100 ))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done

"$build/app/tarnik" &
app=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^tarnik$' | head -n 1)
[ -n "$win" ] || { echo "no tarnik window appeared"; kill $app; exit 1; }
echo "window $win is up"
sleep 0.5
if [ -n "$shot" ]; then
    xwd -silent -id "$win" | convert xwd:- "$shot" && echo "screenshot: $shot"
fi
xdotool windowfocus --sync "$win" 2>/dev/null || true
# The press alone closes the dialog, so the window is gone when the release is
# sent and xdotool reports that: what counts is how the program ends.
xdotool key --window "$win" Escape 2>/dev/null || true
status=0
timeout 10 tail --pid=$app -f /dev/null || { echo "tarnik did not end after Escape"; kill $app; exit 1; }
wait $app || status=$?
echo "tarnik ended with status $status"
[ "$status" -eq 0 ]
