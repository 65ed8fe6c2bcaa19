#!/usr/bin/env bash
# The Debian package as a person installs it, on this machine, as root: lintian
# finds no error in it; apt-get installs it with what it depends on; the installed
# programs run and each file is where the system looks for it; removing the package
# leaves none of its files behind.
#   usage: check_deb.sh TARNIK_DEB
# With FRESH_ROOT naming a Debian 12 tree made by debootstrap, it is installed there
# too, where nothing but the base system was before: the dependencies read off the
# binaries bring all that the programs need.
set -euo pipefail
deb=$(readlink -f "${1:?usage: check_deb.sh TARNIK_DEB}")
version=$(dpkg-deb -f "$deb" Version)
status=0
ok() { echo "ok: $*"; }
fail() { echo "FAILED: $*"; status=1; }
expect() { # WHAT EXPECTED ACTUAL
    if [ "$3" = "$2" ]; then ok "$1"; else fail "$1: expected \"$2\", got \"$3\""; fi
}

echo "== $(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"
if lintian --fail-on error "$deb"; then ok "lintian: no error"; else fail "lintian reports errors"; fi

# The programs, installed: what the package's own tarnik-cli says, in the installed
# layout. ROOT is "" for this machine, else a chroot.
check_installed() { # ROOT
    local root=$1 run=()
    [ -n "$root" ] && run=(chroot "$root")
    local where=${root:-this machine}
    expect "$where: tarnik-cli millis" 1369026855000 "$("${run[@]}" tarnik-cli millis 2013-05-20 13:14:15)"
    expect "$where: tarnik-cli time" "2013-05-20 13:14:15" \
        "$("${run[@]}" env TZ=Asia/Shanghai tarnik-cli time 1369026855000)"
    expect "$where: tarnik-cli time --zone" "2013-05-20 01:14:15" \
        "$("${run[@]}" tarnik-cli time --zone America/New_York 1369026855000)"
    expect "$where: the version" "tarnik-cli $version" "$("${run[@]}" tarnik-cli --version)"
    local missing
    missing=$("${run[@]}" ldd /usr/bin/tarnik /usr/bin/tarnik-cli | grep 'not found' || true)
    expect "$where: every library the programs need" "" "$missing"
    # The dialog starts and stays up until it is ended (offscreen: no display here).
    local rc=0
    "${run[@]}" env QT_QPA_PLATFORM=offscreen timeout 3 tarnik > "${root:-/tmp}/tarnik-start.log" 2>&1 || rc=$?
    if [ $rc -eq 124 ]; then ok "$where: the dialog runs"; else
        fail "$where: tarnik ended with $rc:"; cat "${root:-/tmp}/tarnik-start.log"; fi
    rm -f "${root:-/tmp}/tarnik-start.log"
}

apt-get install -y --no-install-recommends "$deb" > /tmp/tarnik-deb-install.log 2>&1 ||
    { cat /tmp/tarnik-deb-install.log; fail "apt-get install"; exit 1; }
mapfile -t files < <(dpkg -L tarnik)
for f in /usr/bin/tarnik /usr/bin/tarnik-cli /usr/share/applications/io.github.tarnik.tarnik.desktop \
         /usr/share/metainfo/io.github.tarnik.tarnik.metainfo.xml /usr/share/man/man1/tarnik-cli.1.gz /usr/share/man/man1/tarnik.1.gz \
         /usr/share/bash-completion/completions/tarnik-cli /usr/share/doc/tarnik/copyright \
         /usr/share/doc/tarnik/changelog.gz /usr/share/icons/hicolor/16x16/apps/io.github.tarnik.tarnik.png \
         /usr/share/icons/hicolor/256x256/apps/io.github.tarnik.tarnik.png /usr/share/tarnik/web/tarnik.html; do
    [ -f "$f" ] || fail "not installed: $f"
done
check_installed ""
for page in tarnik tarnik-cli; do
    expect "the manual page of $page reads" "${page^^}" \
        "$(zcat /usr/share/man/man1/$page.1.gz | sed -n 's/^\.TH \([^ ]*\) .*/\1/p')"
done
expect "the completion loads" "complete -o filenames -F _tarnik_cli tarnik-cli" \
    "$(bash -c 'source /usr/share/bash-completion/completions/tarnik-cli && complete -p tarnik-cli')"

# Removed, it leaves nothing: each of its paths is gone unless another package owns it.
apt-get purge -y tarnik > /dev/null 2>&1 || fail "apt-get purge"
left=()
for f in "${files[@]}"; do
    [ -e "$f" ] || continue
    dpkg -S "$f" > /dev/null 2>&1 || left+=("$f")
done
expect "removing it leaves nothing" "" "${left[*]}"

if [ -n "${FRESH_ROOT:-}" ]; then
    # Where only the base system is: apt-get brings the dependencies from the archive.
    cp "$deb" "$FRESH_ROOT/tmp/"
    mount --bind /proc "$FRESH_ROOT/proc"
    trap 'umount "$FRESH_ROOT/proc"' EXIT
    if chroot "$FRESH_ROOT" sh -c "apt-get update -q && apt-get install -y -q /tmp/$(basename "$deb")" \
        > /tmp/tarnik-fresh-install.log 2>&1; then
        ok "a fresh Debian 12: apt-get install ./$(basename "$deb"), $(grep -c '^Setting up' /tmp/tarnik-fresh-install.log) packages set up"
        check_installed "$FRESH_ROOT"
        # Recommended, so installed with it: a font that has the dialog's Chinese.
        font=$(chroot "$FRESH_ROOT" fc-list :lang=zh family | head -n 1)
        [ -n "$font" ] && ok "a fresh Debian 12: a Chinese font came with it ($font)" ||
            fail "a fresh Debian 12: no font has Chinese"
    else
        tail -20 /tmp/tarnik-fresh-install.log
        fail "a fresh Debian 12: apt-get install"
    fi
fi
[ $status -eq 0 ] && echo "the Debian package installs, works and removes cleanly"
exit $status
