#!/usr/bin/env bash
# One Wine server for the test prefix, kept from the prefix's making to the end of
# the test run. A server that exits when idle (Wine's default, 3 s after the last
# program) races the next program that connects to it: that program then dies with
# "wine client error: recvmsg: Connection reset by peer" and prints nothing.
#   usage: wine_server.sh start|stop PREFIX_DIR
# start ends any server of the prefix (and every program still attached to it,
# such as a desktop tied to an X display that is gone) and starts one that stays
# until stopped; stop ends it and waits until it is gone.
set -euo pipefail
action=${1:?usage: wine_server.sh start|stop PREFIX_DIR} prefix=${2:?usage: wine_server.sh start|stop PREFIX_DIR}
prefix=$(realpath -m "$prefix")
. "$(dirname "$0")/wine_env.sh"
export WINEPREFIX=$prefix
wineserver -k 2> /dev/null || true
wineserver -w
case $action in
start)
    wineserver -p < /dev/null > /dev/null 2>&1 # forks; the server stays until -k
    # Wine's services (services.exe, plugplay.exe, ...) live as long as the server:
    # started here, they hold no test's output open, so CTest, which waits for a
    # test's output to end, is not kept waiting by them.
    wine cmd /c exit < /dev/null > /dev/null 2>&1 ;;
stop) ;;
*) echo "wine_server.sh: unknown action $action" >&2; exit 2 ;;
esac
