#!/usr/bin/env bash
# tarnik.exe as a person uses it, under Wine in Xvfb (run by run_under_x.sh under
# openbox-bare): keys through XTest to the focused control, what the windows show
# read by probe.exe. In the zone given as TZ, and once in the system's zone.
#   usage: dialog_test.sh TARNIK.EXE PROBE.EXE ZONE
set -uo pipefail
exe=${1:?usage: dialog_test.sh TARNIK.EXE PROBE.EXE ZONE} probe=${2:?} zone=${3:?}
. "$(dirname "$0")/wine_env.sh"
export WINEPREFIX=${TARNIK_WINEPREFIX:?}
failures=0
app=
# A Wine server of this display's own, and a fresh one for the tests after it:
# nothing of this run's Wine (its desktop tied to this X display) outlives it.
wine_server() { "$(dirname "$0")/wine_server.sh" start "$WINEPREFIX"; }
wine_server
trap wine_server EXIT

probe() { wine "$probe" "$@" 2> /dev/null | tr -d '\r'; }
key() { xdotool key --delay 60 "$@"; }
type_text() { xdotool type --delay 40 "$1"; }

# type_into ID TEXT: replaces the focused field's text by typing it. Characters
# beyond the keyboard's own xdotool types by remapping a spare key, which Wine now
# and then reads before the new mapping; so the field is read back and typed again.
type_into() {
    local id=$1 text=$2
    for _ in 1 2 3; do
        key Home shift+End
        xdotool type --delay 150 "$text"
        [ "$(probe text "$id")" = "$text" ] && return 0
        echo "note: typed again into $id"
    done
}

# expect WHAT EXPECTED PROBE-ARGS...: the probe's answer, given a few seconds to come.
expect() {
    local what=$1 expected=$2 got=
    shift 2
    for _ in $(seq 30); do
        got=$(probe "$@")
        [ "$got" = "$expected" ] && { echo "ok: $what"; return 0; }
        sleep 0.2
    done
    echo "FAIL: $what: expected '$expected', got '$got'"
    failures=$((failures + 1))
}

# expect_match WHAT REGEX PROBE-ARGS...
expect_match() {
    local what=$1 regex=$2 got=
    shift 2
    for _ in $(seq 30); do
        got=$(probe "$@")
        [[ $got =~ $regex ]] && { echo "ok: $what"; return 0; }
        sleep 0.2
    done
    echo "FAIL: $what: expected /$regex/, got '$got'"
    failures=$((failures + 1))
}

start() { # [system | tz VALUE]: in the system's zone, or with TZ=VALUE
    if [ "${1:-}" = system ]; then
        env -u TZ wine "$exe" &
    else
        TZ=${2:-$zone} wine "$exe" &
    fi
    app=$!
    local win
    win=$(timeout 30 xdotool search --sync --onlyvisible --name '^tarnik$' | head -n 1)
    [ -n "$win" ] || { echo "FAIL: no tarnik window appeared"; exit 1; }
    # Keys go where the X focus is: wait until the window manager has given it.
    for _ in $(seq 100); do
        [ "$(xdotool getwindowfocus 2> /dev/null)" = "$win" ] && break
        sleep 0.1
    done
    [ "$(xdotool getwindowfocus 2> /dev/null)" = "$win" ] || echo "note: the window did not get the X focus"
}

# finish HOW KEYS...: the keys end the program, with status 0.
finish() {
    local how=$1 status=0
    shift
    key "$@"
    if ! timeout 15 tail --pid="$app" -f /dev/null; then
        echo "FAIL: $how did not end the program"
        kill "$app"
        failures=$((failures + 1))
        return
    fi
    wait "$app" || status=$?
    [ "$status" -eq 0 ] && echo "ok: $how ends the program with status 0" ||
        { echo "FAIL: $how: status $status"; failures=$((failures + 1)); }
}

case $zone in # 1369026855000 and 1369026855 (as milliseconds) in the zone
UTC) local_time="2013-05-20 05:14:15" short_time="1970-01-16 20:17:06" ;;
America/New_York) local_time="2013-05-20 01:14:15" short_time="1970-01-16 15:17:06" ;;
*) local_time="2013-05-20 13:14:15" short_time="1970-01-17 04:17:06" ;;
esac

start
expect "the caret starts in the time field" 1001 focus
for id in 1002 1003 1004 1005 1006 1001; do
    key Tab
    expect "Tab moves on to $id" $id focus
done

# Upper group: a date with slashes, converted by the upper button (Shift+Tab from
# the first field wraps to it) with Space; the field keeps what was typed.
type_text "2013/05/20 13:14:15"
key shift+Tab space
expect "2013/05/20 13:14:15 as UTC+8" 1369026855000 text 1002
expect "the time field keeps the slashes" "2013/05/20 13:14:15" text 1001
# Chinese marks, as an input method would commit them: 年月日.
key Tab
type_into 1001 "2013年05月20日"
key shift+Tab Return
expect "2013年05月20日 is midnight, Enter on the button converts" 1368979200000 text 1002

# Lower group: a count in this zone, converted with Enter on the lower button.
key Tab Tab Tab
type_text "1369026855000"
key Tab Tab Return
expect "1369026855000 in $zone" "$local_time" text 1004
# Ten digits, likely seconds: the count's own time, and a hint above the field with
# the reading in seconds, taking no focus and covering no field; it goes when the
# field is edited.
key shift+Tab shift+Tab
type_into 1003 1369026855
key Tab Tab Return
expect "1369026855 as milliseconds" "$short_time" text 1004
expect "the hint reads it in seconds, clear of the fields" "1369026855 看起来是以秒计的时间戳：按秒是 $local_time|clear" hint
expect "the focus stays on the button" 1005 focus
key shift+Tab shift+Tab End BackSpace
expect "an edit of the field ends the hint" none hint
key Tab Tab Return

# An ObjectId and a UUIDv7 where a count goes: their times.
for id in 5199b1270000000000000000 013ec05c-0058-7000-8000-000000000000; do
    key shift+Tab shift+Tab
    type_into 1003 "$id"
    key Tab Tab Return
    expect "$id in $zone" "$local_time" text 1004
done

# Empty fields are filled with now: the time as UTC+8 wall-clock text, its count.
key shift+Tab shift+Tab shift+Tab shift+Tab Home shift+End BackSpace shift+Tab space
expect_match "an empty time field gets the current time" '^20[0-9]{2}-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]$' text 1001
expect_match "and its count" '^1[0-9]{9}000$' text 1002

# A text that is no date, short or long: a box with an icon (the stop icon, in the
# screenshots) titled "tarnik", over the disabled dialog; the result kept, and the
# keys go back to the field, its text all selected, so that typing replaces it.
before=$(probe text 1002)
for bad in "20x" "time=2013-05-20 13:14:15"; do
    key Tab Home shift+End
    type_text "$bad"
    key shift+Tab space
    expect_match "'$bad' gives the stop box over the disabled dialog" 'tarnik\|#32770\|enabled\|tarnik\|[0-9]+,[0-9]+\|icon'$'\n''tarnik\|#32770\|disabled' windows
    expect_match "the box names the text" "$bad" boxtext
    key Return
    expect "the box closes with Enter, the result is kept" "$before" text 1002
    expect "the field keeps '$bad'" "$bad" text 1001
    expect "the focus is back in the field" 1001 focus
    expect "with its text selected" "$bad" selected 1001
    type_text "2013-05-20"
    expect "what is typed replaces it" "2013-05-20" text 1001
    key shift+Tab # back to the upper button, where the next round starts
done

# The system menu ends with our entry (Wine puts its own About above it, with the
# same mnemonic, so the entry is chosen as the menu's last: Up from the top); the
# About box is owned by the dialog, centred over it, and the dialog is disabled
# meanwhile. (Wine keeps menus inside their process, so their texts are seen in the
# screenshots, not read here.)
key alt+space
sleep 0.5
key Up Return
expect_match "the About box opens, owned by the dialog" '关于 tarnik\|#32770\|enabled\|tarnik\|' windows
windows=$(probe windows)
echo "$windows"
dialog_centre=$(grep '^tarnik|' <<< "$windows" | cut -d'|' -f3-5)
about_centre=$(grep '^关于 tarnik|' <<< "$windows" | cut -d'|' -f5)
[[ $dialog_centre == disabled* ]] && echo "ok: the dialog is disabled meanwhile" ||
    { echo "FAIL: the dialog is not disabled: $dialog_centre"; failures=$((failures + 1)); }
read -r dx dy <<< "$(cut -d'|' -f3 <<< "$dialog_centre" | tr ',' ' ')"
read -r ax ay <<< "$(tr ',' ' ' <<< "$about_centre")"
if [ -n "${ax:-}" ] && [ $(((ax - dx) * (ax - dx) + (ay - dy) * (ay - dy))) -le 64 ]; then
    echo "ok: the About box is centred over the dialog"
else
    echo "FAIL: the About box at ${about_centre:-nowhere}, the dialog at ${dx:-?},${dy:-?}"
    failures=$((failures + 1))
fi
key Escape
expect_match "Escape closes the About box, the dialog is enabled again" '^tarnik\|#32770\|enabled\|-' windows

# F1 opens the program's own help, owned by the dialog (no help file is looked for);
# Escape closes it.
key F1
expect_match "F1 opens the help, owned by the dialog" '(^|'$'\n'')tarnik 帮助\|#32770\|enabled\|tarnik\|' windows
key Escape
expect_match "Escape closes the help, the dialog is enabled again" '^tarnik\|#32770\|enabled\|-[^'$'\n'']*$' windows

# The clipboard as other programs fill and read it (xclip, through Wine's X11
# clipboard): Ctrl+Shift+V, from whatever control has the focus, puts a count into
# the lower field and a date-time into the upper one, converts it and focuses the
# result with all of it selected; Ctrl+Shift+C copies the last result.
printf '1369026855000\r\n' | xclip -selection clipboard -i
key ctrl+shift+v
expect "Ctrl+Shift+V puts a count into the lower field" 1369026855000 text 1003
expect "and converts it" "$local_time" text 1004
expect "the result has the focus" 1004 focus
expect "all of it selected" "$local_time" selected 1004
printf '2013年05月20日 13:14:15' | xclip -selection clipboard -i
key ctrl+shift+v
expect "a date-time goes into the upper field" "2013年05月20日 13:14:15" text 1001
expect "and converts" 1369026855000 text 1002
expect "its result has the focus" 1002 focus
key ctrl+shift+c
copied=
for _ in $(seq 30); do
    copied=$(xclip -o -selection clipboard 2> /dev/null)
    [ "$copied" = 1369026855000 ] && break
    sleep 0.2
done
[ "$copied" = 1369026855000 ] && echo "ok: Ctrl+Shift+C copies the result for other programs" ||
    { echo "FAIL: Ctrl+Shift+C: the clipboard holds '$copied'"; failures=$((failures + 1)); }
expect "and the key typed nothing" 1369026855000 text 1002

# Every row of the paste table that the Linux dialog's test runs too (its zone's).
offer() { # offer TEXT [TYPE]: what another program copied
    if [ -n "${2:-}" ]; then printf '%s' "$1" | xclip -selection clipboard -t "$2" -i; else printf '%s' "$1" | xclip -selection clipboard -i; fi
}
tab_index() { echo $(($1 - 1001)); } # the tab order: 1001 ... 1006, then 1001 again
focused=1002
goto() { # goto ID: Tab on from the control that has the focus to control ID
    local n=$((($(tab_index "$1") - $(tab_index "$focused") + 6) % 6))
    while [ $n -gt 0 ]; do key Tab; n=$((n - 1)); done
    focused=$1
}
# state_is WHAT EXPECTED-LINES: the dialog's state (probe state) holds each line
# given (KEY=*WORDS* a line of KEY that holds WORDS), within a few seconds.
state_is() {
    local what=$1 got= line missing=
    for _ in $(seq 30); do
        got=$(probe state)
        missing=
        while IFS= read -r line; do
            [ -z "$line" ] && continue
            if [[ $line =~ ^([a-z0-9]+)=\*(.*)\*$ ]]; then
                grep "^${BASH_REMATCH[1]}=" <<< "$got" | grep -qF -- "${BASH_REMATCH[2]}" || missing+="$line"$'\n'
            else
                grep -qxF -- "$line" <<< "$got" || missing+="$line"$'\n'
            fi
        done <<< "$2"
        [ -z "$missing" ] && { echo "ok: $what"; return 0; }
        sleep 0.2
    done
    echo "FAIL: $what: missing"$'\n'"$missing"" in"$'\n'"$got"
    failures=$((failures + 1))
}
if [ "$zone" = Asia/Shanghai ]; then
    cases=$(dirname "$0")/../app/paste_cases.tsv
    while IFS=$'\t' read -r what clip group field result box hint focus selected; do
        [[ -z $what || $what == '#'* ]] && continue
        focused=$(probe focus) # as it is, whatever the row before left
        goto 1001
        type_into 1001 2000-01-01
        goto 1003
        type_into 1003 0
        goto 1005
        before=$(probe state)
        upper_result=$(grep '^1002=' <<< "$before") lower_result=$(grep '^1004=' <<< "$before")
        case $clip in
        '<empty>') offer "" ;;
        '<image>') offer "not text" image/png ;;
        '<10KB>') offer "$(head -c 10240 /dev/zero | tr '\0' x)" ;;
        *) offer "$(printf '%b' "$clip")" ;;
        esac
        key ctrl+shift+v
        input=1001 output=1002
        [ "$group" = 下 ] && input=1003 output=1004
        if [ "$box" != - ]; then
            state_is "$what: the box" "box=*$box*"
            key Return
        fi
        expected=
        if [ "$group" = - ]; then
            expected+="1001=2000-01-01"$'\n'"1003=0"$'\n'"$upper_result"$'\n'"$lower_result"$'\n'
        else
            expected+="$input=$field"$'\n'
            [ "$result" != - ] && expected+="$output=$result"$'\n'
            [ "$result" = - ] && expected+="$(grep "^$output=" <<< "$before")"$'\n'
            if [ "$input" = 1001 ]; then expected+="1003=0"$'\n'"$lower_result"$'\n'; else expected+="1001=2000-01-01"$'\n'"$upper_result"$'\n'; fi
        fi
        case $focus in
        result) focused=$output ;;
        field) focused=$input ;;
        unchanged) focused=1005 ;;
        esac
        expected+="focus=$focused"$'\n'
        [ "$selected" != - ] && expected+="selected=$selected"$'\n'
        if [ "$hint" = - ]; then expected+="hint=none"$'\n'; else expected+="hint=*$hint*"$'\n'; fi
        expected+="box=none"$'\n'
        state_is "$what" "$expected"
        [ "$hint" = - ] || expect_match "$what: the hint stands clear" '\|clear$' hint
    done < "$cases"

    # After a failed conversion Ctrl+Shift+C copies nothing, and says which failed.
    goto 1003
    type_into 1003 abc
    goto 1005
    key Return
    state_is "abc fails with a box" "box=*不是整数毫秒数*"
    key Return
    focused=1003
    offer kept
    key ctrl+shift+c
    state_is "Ctrl+Shift+C after the failure" "hint=“从整型到时间”的转换没有成功：没有复制任何内容|clear"
    [ "$(xclip -o -selection clipboard 2> /dev/null)" = kept ] && echo "ok: and the clipboard is as it was" ||
        { echo "FAIL: Ctrl+Shift+C copied after a failure"; failures=$((failures + 1)); }
    goto 1005
fi

# F10, and a right-click on the window's background, open the system menu: its last
# entry (Up from the top) opens the About box.
for how in F10 right-click; do
    if [ "$how" = F10 ]; then
        key F10
    else
        read -r wx wy <<< "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name '^tarnik$' | head -n 1)" | grep -E '^(X|Y)=' | cut -d= -f2 | tr '\n' ' ')"
        xdotool mousemove $((wx + 8)) $((wy + 40)) click 3 # left of the upper group
    fi
    sleep 0.5
    key Up Return
    expect_match "$how opens the system menu, whose last entry opens the About box" '关于 tarnik\|#32770\|enabled\|tarnik\|' windows
    key Escape
    expect_match "the About box closes" '^tarnik\|#32770\|enabled\|-[^'$'\n'']*$' windows
done

# 置顶, the entry above the separator before About (Up twice from the top), sets the
# window's WS_EX_TOPMOST and takes it away again.
expect "the window starts as others do" no topmost
for state in yes no; do
    key alt+space
    sleep 0.5
    key Up Up Return
    expect "置顶 leaves it topmost: $state" $state topmost
done
finish "Escape" Escape

# Enter in an edit control ends the program too; in the system's zone this time
# (TZ unset: Wine names the machine's own zone as Windows would, and the program
# finds its tz rules through CLDR's table), which must show what the machine shows.
start system
key Tab Tab
type_text "1369026855000"
key Tab Tab space
expect "with TZ unset, the system's zone ($(probe zone))" "$(env -u TZ date -d @1369026855 '+%F %T')" text 1004
key shift+Tab
expect "Shift+Tab back to the result field" 1004 focus
finish "Enter in a field" Return

# A TZ that names no zone: counts in UTC, and said once, beside the first count
# converted, in the words tarnik-cli uses.
if [ "$zone" = Asia/Shanghai ]; then
    start tz Asia/Beijing
    key Tab Tab
    type_text "1369026855000"
    key Tab Tab space
    expect "TZ=Asia/Beijing shows UTC" "2013-05-20 05:14:15" text 1004
    expect_match "and says so beside the field, inside the window and clear of every control" '^环境变量 TZ 的值“Asia/Beijing”既不是时区数据库里的时区.*请改正 TZ（如 Asia/Shanghai）\|clear$' hint
    key space
    expect "once" none hint
    finish "Escape" Escape
fi

# The system menu's Close, which the close box sends too: SC_CLOSE, handled by the
# dialog manager as Cancel.
start
finish "Alt+F4 (SC_CLOSE)" alt+F4

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
