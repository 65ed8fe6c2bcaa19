#!/usr/bin/env bash
# Runs a command on a fresh Xvfb display of its own (1280 x 800), with no window
# manager or under openbox, and exits with the command's status. openbox-bare is
# openbox with no key or mouse bindings, so that every key reaches the program (as
# Wine's windows want it: Alt+Space is their system menu).
#   usage: run_under_x.sh none|openbox|openbox-bare COMMAND [ARG...]
# The command sees DISPLAY, and TARNIK_TEST_WM set to the window manager's name.
set -euo pipefail
wm=${1:?usage: run_under_x.sh none|openbox COMMAND [ARG...]}
shift
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
pids+=($!)
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(cat "$work/display")
# Clients can connect once the root window answers.
for _ in $(seq 200); do xprop -root > /dev/null 2>&1 && break; sleep 0.05; done

case $wm in
none) ;;
openbox | openbox-bare)
    config=()
    if [ "$wm" = openbox-bare ]; then
        printf '<?xml version="1.0"?>\n<openbox_config xmlns="http://openbox.org/3.4/rc"><keyboard></keyboard><mouse></mouse></openbox_config>\n' > "$work/rc.xml"
        config=(--config-file "$work/rc.xml")
    fi
    # The window manager is up once it has named itself on the root window; one
    # that gave up on the display at once is started again.
    for attempt in 1 2 3; do
        openbox --sm-disable "${config[@]}" > "$work/openbox.log" 2>&1 &
        pids+=($!)
        for _ in $(seq 200); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break 2
            kill -0 "${pids[-1]}" 2> /dev/null || break
            sleep 0.05
        done
        echo "openbox attempt $attempt did not start: $(cat "$work/openbox.log")"
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "openbox did not start:"; cat "$work/openbox.log"; exit 1; }
    ;;
*) echo "unknown window manager: $wm" >&2; exit 2 ;;
esac

export TARNIK_TEST_WM=$wm
status=0
"$@" || status=$?
exit $status
