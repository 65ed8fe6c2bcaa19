#!/usr/bin/env bash
# Screenshots of the dialog, its longest hint (ten digits read as seconds, and a TZ
# that names no zone), a paste's hint, its error box, its menu, the About box and the help under Wine at 96,
# 120, 144 and 192 DPI, for a person to look at (OUT_DIR/dialog-96.png,
# hint-96.png, ...). Checks what can be derived without comparing pixels: at 144 DPI
# the dialog is half as large again, and at every DPI the hint stands inside the
# client area, clear of every control.
#   usage: screenshots.sh TARNIK.EXE PROBE.EXE OUT_DIR
set -uo pipefail
. "$(dirname "$0")/wine_env.sh"
exe=${1:?usage: screenshots.sh TARNIK.EXE PROBE.EXE OUT_DIR} probe=${2:?} out=${3:?}
mkdir -p "$out"
declare -A width
failures=0
probe() { wine "$probe" "$@" 2> /dev/null | tr -d '\r'; }
for dpi in 96 120 144 192; do
    prefix=$out/prefix-$dpi
    "$(dirname "$0")/wine_prefix.sh" "$prefix" "$dpi"
    export WINEPREFIX=$prefix
    TZ=Asia/Beijing wine "$exe" &
    app=$!
    win=$(timeout 30 xdotool search --sync --onlyvisible --name '^tarnik$' | head -1)
    [ -n "$win" ] || { echo "no window at $dpi DPI"; exit 1; }
    sleep 1
    xdotool type --delay 30 "2013/05/20 13:14:15" # ASCII: xdotool types other characters by remapping a key, which Wine may read late
    xdotool key --delay 60 shift+Tab space
    sleep 1
    import -window "$win" "$out/dialog-$dpi.png"
    width[$dpi]=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    # Ten digits in the count field: the hint above it (a window of its own).
    xdotool key --delay 60 Tab Tab Tab
    xdotool type --delay 30 "1369026855"
    xdotool key --delay 60 Tab Tab space
    sleep 1
    import -window root "$out/hint-$dpi.png"
    hint=$(probe hint)
    if [[ $hint == *"|clear" ]]; then
        echo "ok: at $dpi DPI the hint stands inside the window, clear of every control"
    else
        echo "FAIL: at $dpi DPI: $hint"
        failures=$((failures + 1))
    fi
    # A paste of a line with two timestamps: the hint says so, changing nothing.
    printf 'x=1369026855000 y=2013-05-20 13:14:15' | xclip -selection clipboard -i
    xdotool key ctrl+shift+v
    sleep 1
    import -window root "$out/paste-hint-$dpi.png"
    hint=$(probe hint)
    if [[ $hint == *"2 个时间戳"*"|clear" ]]; then
        echo "ok: at $dpi DPI the paste's hint stands inside the window, clear of every control"
    else
        echo "FAIL: at $dpi DPI, the paste's hint: $hint"
        failures=$((failures + 1))
    fi
    xdotool key Tab # on to the upper button, where the steps below start
    xdotool key Tab Home shift+End
    xdotool type --delay 30 "2013-02-30 13:14:15" # no such day: the stop box
    xdotool key --delay 60 shift+Tab space
    sleep 1
    import -window root -crop 900x600+190+100 "$out/error-$dpi.png"
    xdotool key Return
    sleep 0.5
    xdotool key alt+space
    sleep 0.7
    import -window root -crop 900x600+0+0 "$out/menu-$dpi.png"
    xdotool key Up Return
    about=$(timeout 15 xdotool search --sync --onlyvisible --name '^关于 tarnik$' | head -1)
    sleep 0.5
    [ -n "$about" ] && import -window "$about" "$out/about-$dpi.png"
    xdotool key Escape
    sleep 0.5
    xdotool key F1
    help=$(timeout 15 xdotool search --sync --onlyvisible --name '^tarnik 帮助$' | head -1)
    sleep 0.5
    [ -n "$help" ] && import -window "$help" "$out/help-$dpi.png"
    xdotool key Escape
    sleep 0.5
    xdotool key Escape
    timeout 15 tail --pid=$app -f /dev/null
    wineserver -k 2> /dev/null
    rm -rf "$prefix"
    echo "$dpi DPI: the dialog is ${width[$dpi]} pixels wide; $out/dialog-$dpi.png, $out/about-$dpi.png"
done
ratio=$((width[144] * 100 / width[96]))
echo "144 DPI against 96: ${ratio} %"
[ "$ratio" -ge 140 ] && [ "$ratio" -le 160 ] && [ "$failures" -eq 0 ]
