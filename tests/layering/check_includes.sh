#!/usr/bin/env bash
# The layers' arrows as the sources write them. The build already refuses a
# header of another layer included by its usual name; this also catches the
# relative forms ("sdl/window.h", "../platform/...") that a compiler resolves
# from the including file's own folder.
# Usage: check_includes.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 2
failed=0

# Lists the #include lines of the files in FOLDER (not its subfolders) that
# do not match ALLOWED, an extended regular expression for what follows #include.
check() {
    local folder=$1 allowed=$2 offending
    if [[ ! -d "$folder" ]]; then
        echo "$folder is missing: its includes cannot be read"
        failed=1
        return
    fi
    offending=$(find "$folder" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) -print0 |
        xargs -0 grep -HnE '^\s*#\s*include' | grep -vE "#\s*include\s+($allowed)\s*(//.*)?$")
    if [[ -n "$offending" ]]; then
        echo "$folder reaches past its layer:"
        echo "$offending"
        failed=1
    fi
}

standard='<[a-z_0-9]+>'
core() { # the core's parts named, as an alternation
    echo "\"platform/($1)/[a-z_0-9]+\.h\""
}
check model "$standard|\"model/[a-z_0-9]+\.h\""
# The core's parts include downwards only.
check platform/base "$standard|$(core base)"
check platform/time "$standard|$(core 'base|time')"
check platform/draw "$standard|$(core 'base|draw')"
check platform/input "$standard|$(core 'base|time|input')"
check platform/app "$standard|$(core 'base|time|draw|input|app')"
parts='base|time|draw|input|app'
check window "$standard|\"(model|window)/[a-z_0-9]+\.h\"|$(core "$parts")"
check program "$standard|\"program/[a-z_0-9]+\.h\"|$(core "$parts")"
# A backend reports through the DesktopEvents it is handed, and never reaches
# the application itself (its forms, its loop, its message box).
reaching=$(grep -rnE '^\s*#\s*include\s+"platform/app/application\.h"' platform/backends)
if [[ -n "$reaching" ]]; then
    echo "a backend reaches the application:"
    echo "$reaching"
    failed=1
fi
for backend in platform/backends/*/; do
    name=$(basename "$backend")
    # A backend includes its system's headers (FreeType by macro), the
    # core's, its own, and the FreeType text that several backends share.
    check "${backend%/}" \
        "<[^>]+>|[A-Z_0-9]+|$(core "$parts")|\"platform/backends/($name|freetype)/[a-z_0-9]+\.h\""
done
exit $failed
