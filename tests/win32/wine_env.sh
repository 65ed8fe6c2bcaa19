# How the test scripts start Wine, sourced by every one that does (bash): Wine's
# own chatter off, no Mono or Gecko installers, and a fixed address-space layout.
#
# The layout: Debian's wine64 has no preloader, so nothing reserves Windows' low
# addresses before the C library places the loader's heap. With address-space
# randomization that heap starts anywhere in the 1 GB above the loader (0x7d000000),
# and about one start in 2,000 it covers 0x7ffe0000, where Windows' shared user data
# must go: Wine then exits with status 1 before the program runs ("failed to map the
# shared user data", unseen under WINEDEBUG=-all). Without randomization (setarch -R,
# which everything the script starts inherits) the heap sits right after the loader,
# so a script that starts without it runs itself again under it.
if (( (16#$(< /proc/$$/personality) & 16#0040000) == 0 )); then
    if setarch -R true 2> /dev/null; then exec setarch -R "$0" "$@"; fi
    echo "$(basename "$0"): setarch -R is not permitted here; Wine starts with a random layout and fails about one start in 2,000" >&2
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
