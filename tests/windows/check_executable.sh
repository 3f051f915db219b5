#!/usr/bin/env bash
# Checks the cross-built executable: a windowed program that imports nothing
# but the system's own DLLs, whose icon resource holds exactly the game's
# icon drawing at 32 and 16 pixels.
# Usage: check_executable.sh FALVIK_EXE ICON_DIR (ICON_DIR/NxN/falvik.png)
set -euo pipefail
exe=$1
icons=$2
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "not a windowed program"
dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' | sort)
[[ -n "$dlls" ]] || fail "no import table found"
for dll in $dlls; do
    case "$dll" in
    kernel32.dll | user32.dll | gdi32.dll | msvcrt.dll) ;;
    *) fail "imports $dll, which is not part of the system" ;;
    esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wrestool -x --type=14 --name=MAINICON "$exe" >"$work/icon.ico"
for entry in 0:32 1:16; do
    image=${entry%%:*}
    size=${entry##*:}
    winicontopam --image="$image" "$work/icon.ico" 2>/dev/null |
        pamchannel -tupletype=RGB 0 1 2 2>/dev/null | pamtopnm >"$work/resource.ppm" 2>/dev/null ||
        fail "the icon resource has no image $image"
    pngtopnm "$icons/${size}x${size}/falvik.png" >"$work/drawn.ppm"
    cmp -s "$work/resource.ppm" "$work/drawn.ppm" ||
        fail "the ${size} pixel icon resource differs from the game's icon drawing"
done

exit $failed
