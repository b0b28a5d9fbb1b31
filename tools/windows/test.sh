#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Runs the Windows build's tests under Wine: on an Xvfb of their own, in
# the build's Wine prefix, with ctest; then ends Wine's server and Xvfb, and
# fails if any Wine process is left.
#
#   tools/windows/test.sh BUILD_DIR [CTEST_ARGUMENTS...]
set -eu
build=$(cd "$1" && pwd)
shift

export WINEPREFIX="$build/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export XDG_RUNTIME_DIR="$build/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
[ -d "$WINEPREFIX" ] || wine wineboot -i 2>/dev/null

displays=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displays" >/dev/null 2>&1 &
xvfb=$!
finish() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -f "$displays"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP
tries=0
while [ ! -s "$displays" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        echo "Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.1
done
export DISPLAY=":$(cat "$displays")"
# Wine's server and services for the whole run, started holding none of
# the tests' pipes: started by a test's first Wine program, they would keep
# its output open, and a test reading that to its end would wait for good.
start_wine() {
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot </dev/null >/dev/null 2>&1
}
start_wine

status=0
# A test that waits on a window nobody answers ends at 5 minutes, not 25.
ctest --test-dir "$build" --output-on-failure --timeout 300 "$@" || status=$?
finish
trap - EXIT
# Not this script, whose arguments may name a test of Wine.
left=$(pgrep -a -f 'wine|\.exe' | grep -v -F "$0" || true)
if [ -n "$left" ]; then
    echo "Wine processes left after the tests:" >&2
    echo "$left" >&2
    exit 1
fi
exit "$status"
