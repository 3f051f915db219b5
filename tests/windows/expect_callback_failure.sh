#!/usr/bin/env bash
# Runs a backend test program of the Windows build under Wine in a private X
# server and expects what a failure inside a system callback must give: one
# line on stderr, "falvik: " and the reason, and exit status 1 (no crash, no
# dialog of Wine's, which would add lines of its own).
# Usage: expect_callback_failure.sh PROGRAM_EXE MODE
set -euo pipefail
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    wineserver -k 2>/dev/null || true # Wine's helpers leave before their display
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

status=0
timeout 60 wine "$1" "$2" 2>"$work/stderr" || status=$?
echo "exit status $status; stderr:"
cat "$work/stderr"
[[ $status -eq 1 && $(wc -l <"$work/stderr") -eq 1 ]] && grep -q '^falvik: a handler failed' "$work/stderr"
