#!/usr/bin/env bash
# Runs a Windows program under Wine in the test prefix (TARNIK_WINEPREFIX, made by
# wine_prefix.sh), with Wine's own chatter off; exits with the program's status.
# CTest's emulator for the cross build's test programs.
set -euo pipefail
. "$(dirname "$0")/wine_env.sh"
export WINEPREFIX=${TARNIK_WINEPREFIX:?TARNIK_WINEPREFIX names the test prefix}
exec wine "$@"
