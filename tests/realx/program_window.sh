#!/usr/bin/env bash
# The real program in a real X window (run by run_under_x.sh): its window appears
# with the class that the desktop entry's StartupWMClass names, Escape pressed on
# the keyboard closes it, and the program ends with status 0. With a second
# argument, also saves a screenshot of the window (needs ImageMagick's import).
#   usage: run_under_x.sh none|openbox program_window.sh BUILD_DIR [SCREENSHOT.png]
set -euo pipefail
build=${1:?usage: program_window.sh BUILD_DIR [SCREENSHOT.png]}
shot=${2:-}
desktop_entry=$(dirname "$0")/../../packaging/io.github.tarnik.tarnik.desktop

"$build/app/tarnik" &
app=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^tarnik$' | head -n 1)
[ -n "$win" ] || { echo "no tarnik window appeared"; kill $app; exit 1; }
echo "window $win is up"

wm_class=$(xprop -id "$win" WM_CLASS)
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
echo "$wm_class; StartupWMClass=$startup_class"
[[ $wm_class == *"\"$startup_class\""* ]] || { echo "the window class does not match the desktop entry"; kill $app; exit 1; }

sleep 0.5
if [ -n "$shot" ]; then
    import -window "$win" "$shot" && echo "screenshot: $shot"
fi
xdotool windowactivate --sync "$win" 2> /dev/null || xdotool windowfocus --sync "$win" 2> /dev/null || true
# Through XTest, to whatever has the keyboard focus, as a keyboard would. The press
# alone closes the dialog, so xdotool may find the window gone for the release:
# what counts is how the program ends.
xdotool key Escape 2> /dev/null || true
status=0
timeout 10 tail --pid=$app -f /dev/null || { echo "tarnik did not end after Escape"; kill $app; exit 1; }
wait $app || status=$?
echo "tarnik ended with status $status"
[ "$status" -eq 0 ]
