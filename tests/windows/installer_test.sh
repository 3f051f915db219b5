#!/usr/bin/env bash
# The installer under Wine, in the tests' prefix (WINEPREFIX), as a scripted
# install runs it: "install" runs it silently and checks what a player then
# finds (the game's folder, its Start-menu shortcut, its entry in Apps &
# Features); "uninstall" runs the uninstaller that entry names, silently, and
# checks that nothing of the game is left, file or registry key.
# Usage: installer_test.sh install INSTALLER VERSION AUTHORS
#        installer_test.sh uninstall
set -euo pipefail

# Wine wants an X server even for a silent install: a private one.
if [[ -z "${FALVIK_INSTALLER_TEST_X:-}" ]]; then
    FALVIK_INSTALLER_TEST_X=1 exec xvfb-run -a "$0" "$@"
fi
# Wine would mirror the Start-menu shortcut into this machine's own menus.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-};winemenubuilder.exe=d"

drive_c=$WINEPREFIX/drive_c
install_dir=$drive_c/Program\ Files/Falvik
menu_dir=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Falvik
game='C:\Program Files\Falvik\falvik.exe'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Falvik'

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The game's Apps & Features entry as NAME=value lines; nothing when there is
# none. Exported by the system's reg tool: UTF-16, with escaped values.
uninstall_entry() {
    wine reg export "$uninstall_key" "$work/entry.reg" /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' |
        sed -n 's/^"\([^"]*\)"="\(.*\)"$/\1=\2/p' | sed 's/\\\(.\)/\1/g'
}

# The names in a folder, sorted, on one line.
names() {
    find "$1" -mindepth 1 -printf '%f\n' 2>/dev/null | LC_ALL=C sort | paste -sd' '
}

install_game() {
    local installer=$1 version=$2 authors=$3
    wine "$installer" /S || fail "the installer ended with status $?"

    local files
    files=$(names "$install_dir")
    [[ "$files" == "LICENSE.txt README.txt Uninstall.exe falvik.exe" ]] ||
        fail "the game's folder holds '$files'"

    files=$(names "$menu_dir")
    [[ "$files" == "Falvik.lnk Uninstall.lnk" ]] || fail "the Start-menu folder holds '$files'"
    local shortcut
    shortcut=$(lnkinfo "$menu_dir/Falvik.lnk" 2>/dev/null || true)
    for field in 'Local path' 'Icon location'; do
        [[ "$(sed -n "s/^\s*$field\s*: //p" <<<"$shortcut")" == "$game" ]] ||
            fail "the shortcut's ${field,,} is not the installed game"
    done

    local expected="DisplayIcon=$game
DisplayName=Falvik
DisplayVersion=$version
NoModify=1
NoRepair=1
Publisher=$authors
StartMenu=Falvik
UninstallString=\"C:\\Program Files\\Falvik\\Uninstall.exe\""
    diff <(echo "$expected") <(uninstall_entry) ||
        fail "the Apps & Features entry differs (< expected, > found)"
}

uninstall_game() {
    local uninstaller
    uninstaller=$(uninstall_entry | sed -n 's/^UninstallString="\(.*\)"$/\1/p')
    if [[ -z "$uninstaller" ]]; then
        echo "FAIL: the game has no uninstall entry to uninstall it by"
        exit 1
    fi
    wine "$uninstaller" /S || fail "the uninstaller ended with status $?"
    # It returns at once, leaving the work to a copy of itself.
    for _ in $(seq 120); do
        [[ -e "$install_dir" ]] || break
        sleep 0.5
    done

    [[ ! -e "$install_dir" ]] || fail "the game's folder is left: $(names "$install_dir")"
    [[ ! -e "$menu_dir" ]] || fail "the Start-menu folder is left"
    [[ -z "$(uninstall_entry)" ]] || fail "the Apps & Features entry is left"
    # Wine writes its registry to the prefix's files when the last program ends.
    timeout 60 wineserver -w || fail "Wine did not come to an end"
    local left
    left=$(find "$drive_c" -iname '*falvik*')
    [[ -z "$left" ]] || fail "files named after the game are left: $left"
    left=$(grep -i -h 'falvik' "$WINEPREFIX"/*.reg || true)
    [[ -z "$left" ]] || fail "the registry still names the game: $left"
}

case "${1:-}" in
install) install_game "${@:2}" ;;
uninstall) uninstall_game ;;
*)
    echo "usage: $0 install INSTALLER VERSION AUTHORS | uninstall" >&2
    exit 1
    ;;
esac
exit $failed
