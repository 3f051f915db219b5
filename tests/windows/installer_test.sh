#!/usr/bin/env bash
# The installer under Wine, in the tests' prefix (WINEPREFIX), as a scripted
# install runs it: "install" runs it silently and checks what a player then
# finds (the game's folder, its one Start-menu shortcut, its entry in Apps &
# Features); "running" starts the installed game and checks that neither the
# installer nor the uninstaller then touches it; "uninstall" runs the
# uninstaller that entry names, silently, and checks that nothing of the game
# is left, file or registry key. "language" shows the installer's first page
# to a Russian and to an English Windows; "resource" reads the installer's
# own file properties.
# Usage: installer_test.sh install INSTALLER VERSION AUTHORS
#        installer_test.sh running INSTALLER GAME_COMMAND
#        installer_test.sh uninstall
#        installer_test.sh language INSTALLER
#        installer_test.sh resource INSTALLER VERSION AUTHORS
set -euo pipefail

# The installer's own version resource, read back as Windows reads it.
installer_resource() {
    local installer=$1 version=$2 authors=$3
    local expected="ProductName: Falvik
ProductVersion: $version
FileVersion: $version
FileVersionNumber: $version.0
FileDescription: Falvik $version Setup
CompanyName: $authors
LegalCopyright: © 2026 $authors
OriginalFileName: $(basename "$installer")"
    diff <(echo "$expected") <(exiftool -S -ProductName -ProductVersion -FileVersion \
        -FileVersionNumber -FileDescription -CompanyName -LegalCopyright -OriginalFileName \
        "$installer") && return
    echo "FAIL: the installer's version resource differs (< expected, > found)"
    exit 1
}
if [[ "${1:-}" == resource ]]; then
    installer_resource "${@:2}"
    exit 0
fi

# Wine wants an X server even for a silent install: a private one.
if [[ -z "${FALVIK_INSTALLER_TEST_X:-}" ]]; then
    FALVIK_INSTALLER_TEST_X=1 exec xvfb-run -a "$0" "$@"
fi
# Wine would mirror the Start-menu shortcut into this machine's own menus.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-};winemenubuilder.exe=d"

drive_c=$WINEPREFIX/drive_c
install_dir=$drive_c/Program\ Files/Falvik
menu_dir=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
game='C:\Program Files\Falvik\falvik.exe'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Falvik'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wine's error messages, kept to be shown with a failure: a program that ends
# at once, or shows no window, for a reason of Wine's says why only there.
export WINEDEBUG=-all,err+all
wine_log=$work/wine.log
wine() {
    command wine "$@" 2>>"$wine_log"
}

failed=0
fail() {
    echo "FAIL: $*"
    if [[ -s "$wine_log" ]]; then
        echo "Wine's errors so far:"
        tail -n 40 "$wine_log"
    fi
    failed=1
}

# The game's Apps & Features entry as NAME=value lines; nothing when there is
# none. Exported by the system's reg tool: UTF-16, with escaped values;
# numbers as dword:N.
uninstall_entry() {
    wine reg export "$uninstall_key" "$work/entry.reg" /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' |
        sed -n -e 's/^"\([^"]*\)"="\(.*\)"$/\1=\2/p' -e 's/^"\([^"]*\)"=\(dword:.*\)$/\1=\2/p' |
        sed 's/\\\(.\)/\1/g'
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

    # One shortcut, in no folder of its own.
    files=$(find "$menu_dir" -iname '*falvik*' -printf '%P\n')
    [[ "$files" == "Falvik.lnk" ]] || fail "the Start menu holds '$files' of the game"
    local shortcut
    shortcut=$(lnkinfo "$menu_dir/Falvik.lnk" 2>/dev/null || true)
    for field in 'Local path' 'Icon location'; do
        [[ "$(sed -n "s/^\s*$field\s*: //p" <<<"$shortcut")" == "$game" ]] ||
            fail "the shortcut's ${field,,} is not the installed game"
    done

    local expected="DisplayIcon=$game
DisplayName=Falvik
DisplayVersion=$version
InstallLocation=C:\\Program Files\\Falvik
NoModify=dword:00000001
NoRepair=dword:00000001
Publisher=$authors
QuietUninstallString=\"C:\\Program Files\\Falvik\\Uninstall.exe\" /S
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
    [[ ! -e "$menu_dir/Falvik.lnk" ]] || fail "the Start-menu shortcut is left"
    [[ -z "$(uninstall_entry)" ]] || fail "the Apps & Features entry is left"
    # Wine writes its registry to the prefix's files when the last program ends.
    timeout 60 wineserver -w || fail "Wine did not come to an end"
    local left
    left=$(find "$drive_c" -iname '*falvik*')
    [[ -z "$left" ]] || fail "files named after the game are left: $left"
    left=$(grep -i -h 'falvik' "$WINEPREFIX"/*.reg || true)
    [[ -z "$left" ]] || fail "the registry still names the game: $left"
}

# Whether a window is titled exactly so. (xdotool's own search reads the
# titles as Latin-1: no Cyrillic pattern matches them.)
window_titled() {
    local id
    for id in $(xdotool search --name 'Falvik' 2>/dev/null); do
        [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == "$1" ]] && return 0
    done
    return 1
}

# Every window's title, for a failure to show.
window_names() {
    local id
    for id in $(xdotool search --name '.' 2>/dev/null); do
        printf "'%s' " "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
}

# Every file of the installed game with its size and time, and the entry.
installed_state() {
    find "$install_dir" "$menu_dir/Falvik.lnk" -printf '%p %s %T@\n' 2>/dev/null | LC_ALL=C sort
    uninstall_entry
}

# The game, started from its installed file, holds it; the installer and the
# uninstaller, run silently, end with status 2 and change nothing, whether
# the uninstaller runs in place (as a script that waits for it does) or, as
# Apps & Features starts it, from a copy of itself.
with_the_game_running() {
    local installer=$1 game=$2 before status
    before=$(installed_state)
    "$game" &
    local game_pid=$!
    for _ in $(seq 60); do
        window_titled Falvik && break
        sleep 0.5
    done
    window_titled Falvik || fail "the installed game did not start"

    status=0
    wine "$installer" /S || status=$?
    [[ $status -eq 2 ]] || fail "the installer over the running game ended with status $status"
    status=0
    # _?= takes the rest of the command line, unquoted: the folder's short
    # name has no space for Wine to quote.
    local short_dir
    short_dir=$(wine winepath -s 'C:\Program Files\Falvik' | tr -d '\r')
    wine "$install_dir/Uninstall.exe" /S "_?=$short_dir" || status=$?
    [[ $status -eq 2 ]] || fail "the uninstaller with the game running ended with status $status"
    wine "$install_dir/Uninstall.exe" /S || fail "the uninstaller's copy did not start"
    sleep 5 # the copy it starts would be removing files by now
    diff <(echo "$before") <(installed_state) ||
        fail "the installed game changed while it ran (< before, > after)"

    kill "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    timeout 60 wineserver -w || fail "Wine did not come to an end"
}

# The installer's first page, shown to a Windows speaking each language: its
# window is titled in that language.
installer_language() {
    local installer=$1 language title
    for language in "ru_RU.UTF-8:Установка Falvik" "en_US.UTF-8:Falvik Setup" "de_DE.UTF-8:Falvik Setup"; do
        title=${language#*:}
        # Through env: this shell itself need not take on locales this machine lacks.
        env LANG="${language%%:*}" LC_ALL="${language%%:*}" wine "$installer" 2>>"$wine_log" &
        local found=0
        for _ in $(seq 60); do
            if window_titled "$title"; then
                found=1
                break
            fi
            sleep 0.5
        done
        [[ $found -eq 1 ]] || fail "under ${language%%:*} no window is titled '$title';" \
            "the windows are: $(window_names)"
        wineserver -k || true
        wait || true
    done
}

case "${1:-}" in
install) install_game "${@:2}" ;;
running) with_the_game_running "${@:2}" ;;
uninstall) uninstall_game ;;
language) installer_language "${@:2}" ;;
*)
    echo "usage: $0 install INSTALLER VERSION AUTHORS | running INSTALLER GAME_COMMAND |" \
        "uninstall | language INSTALLER | resource INSTALLER VERSION AUTHORS" >&2
    exit 1
    ;;
esac
exit $failed
