#!/usr/bin/env bash
# Checks the portable zip: one folder holding the game, its licence and how
# to play, the texts with Windows line ends, the game as checked by
# check_executable.sh.
# Usage: zip_test.sh ZIP VERSION LICENSE CHECK_EXECUTABLE ICON_DIR AUTHORS
set -euo pipefail
zip=$1
version=$2
license=$3
check_executable=$4
icons=$5
authors=$6
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

unzip -q "$zip" -d "$work"
folder=$work/falvik-$version-win64
files=$(cd "$work" && find . -type f | LC_ALL=C sort | xargs)
expected="./falvik-$version-win64/LICENSE.txt ./falvik-$version-win64/README.txt ./falvik-$version-win64/falvik.exe"
[[ "$files" == "$expected" ]] || fail "the zip holds '$files'"

for text in LICENSE.txt README.txt; do
    [[ -f "$folder/$text" ]] || continue
    lines=$(wc -l <"$folder/$text")
    [[ "$lines" -gt 0 && "$(grep -c $'\r$' "$folder/$text")" == "$lines" ]] ||
        fail "$text does not end its lines as Windows does"
done
cmp -s <(tr -d '\r' <"$folder/LICENSE.txt") "$license" || fail "LICENSE.txt is not the licence"
# A UTF-8 byte-order mark, so that every Notepad reads the Cyrillic line as
# UTF-8; then the title with the version, underlined to its length.
[[ "$(head -c 3 "$folder/README.txt" | od -An -tx1 | tr -d ' ')" == efbbbf ]] ||
    fail "README.txt does not begin with a UTF-8 byte-order mark"
title="Falvik $version"
[[ "$(head -n 2 "$folder/README.txt" | tail -c +4 | tr -d '\r')" == "$title"$'\n'"${title//?/=}" ]] ||
    fail "README.txt's first lines are not the title with the version, underlined to its length"
grep -q '^© 2026 ' "$folder/README.txt" || fail "README.txt does not end with its copyright line"
grep -q '^  F7 / F8 *smaller / larger window' "$folder/README.txt" || fail "README.txt does not list the keys"

"$check_executable" "$folder/falvik.exe" "$icons" "$version" "$authors" || failed=1
exit $failed
