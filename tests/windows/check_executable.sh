#!/usr/bin/env bash
# Checks a Windows executable of the game: a windowed program that imports
# nothing but the system's own DLLs, whose icon resource holds exactly the
# game's icon drawing at 32 and 16 pixels, whose version resource says what
# it is, and whose manifest makes it DPI-aware and styles its message box.
# Usage: check_executable.sh FALVIK_EXE ICON_DIR VERSION AUTHORS
# (ICON_DIR/NxN/falvik.png)
set -euo pipefail
exe=$1
icons=$2
version=$3
authors=$4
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

# What the file's properties show, read back as Windows reads it.
expected="ProductName: Falvik
ProductVersion: $version
FileVersion: $version
FileVersionNumber: $version.0
FileDescription: Falvik, a falling-block puzzle game
CompanyName: $authors
LegalCopyright: © 2026 $authors
OriginalFileName: falvik.exe
LanguageCode: Russian"
resource=$(exiftool -S -ProductName -ProductVersion -FileVersion -FileVersionNumber \
    -FileDescription -CompanyName -LegalCopyright -OriginalFileName -LanguageCode "$exe")
diff <(echo "$expected") <(echo "$resource") || fail "the version resource differs (< expected, > found)"

# The manifest: well-formed (Windows refuses to start a program whose manifest
# is not), DPI-aware per monitor, common controls of version 6.
wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest.xml"
manifest() {
    xmllint --xpath "$1" "$work/manifest.xml" 2>/dev/null
}
xmllint --noout "$work/manifest.xml" 2>/dev/null || fail "the manifest is missing or not well-formed"
[[ "$(manifest "string(//*[local-name()='assemblyIdentity'][1]/@version)")" == "$version.0" ]] ||
    fail "the manifest does not name the version $version.0"
[[ "$(manifest "string(//*[local-name()='dpiAwareness'])")" == "PerMonitorV2, PerMonitor" ]] ||
    fail "the manifest does not make the game aware of each monitor's DPI"
[[ "$(manifest "string(//*[local-name()='dpiAware'])")" == "true/pm" ]] ||
    fail "the manifest does not make the game DPI-aware on older systems"
[[ "$(manifest "count(//*[local-name()='dependentAssembly']/*[local-name()='assemblyIdentity'][@name='Microsoft.Windows.Common-Controls'][@version='6.0.0.0'])")" == 1 ]] ||
    fail "the manifest does not ask for common controls 6"

exit $failed
