#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# The press at 1 000 000 characters in the Windows build under Wine beside
# the same tree's Linux build, on one machine, in the Debian 13 root, whose
# Qt is the version the Windows build's Qt is made from:
#
#   tools/debian-root.sh trixie -- bench/startup/press_under_wine.sh [ROUNDS [RUNS]]
#
# Builds build/windows (tools/windows/build.sh) and build-linux (Release),
# then RUNS times (3) in turn: press_timer.exe under Wine on an Xvfb of its
# own, press_timer on Linux offscreen (as bench_press) and on an Xvfb with
# xcb, ROUNDS rounds each (10). Prints each run's tables, then the press
# medians and the ratio Wine / Linux per mode.
set -eu
rounds=${1:-10}
runs=${2:-3}

packages="g++ libbenchmark-dev librsvg2-bin"
for package in $packages; do
    if ! dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        apt-get update -q
        # shellcheck disable=SC2086
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $packages
        break
    fi
done
tools/windows/build.sh
cmake -S . -B build-linux -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build-linux --target press_timer

export WINEPREFIX="$PWD/build/windows/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export XDG_RUNTIME_DIR="$PWD/build/windows/runtime"
screen="-screen 0 1280x1024x24 -nolisten tcp"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run=1
while [ "$run" -le "$runs" ]; do
    # Wine's server outlives the program a few seconds; it is waited for
    # while its X server still stands.
    # shellcheck disable=SC2016
    xvfb-run -a -s "$screen" sh -c 'wine build/windows/bin/press_timer.exe "$1"; status=$?; wineserver -w; exit $status' \
        - "$rounds" >"$out/wine-lines"
    tr -d '\r' <"$out/wine-lines" >"$out/wine"
    QT_QPA_PLATFORM=offscreen build-linux/bench/startup/press_timer "$rounds" >"$out/offscreen"
    xvfb-run -a -s "$screen" env QT_QPA_PLATFORM=xcb build-linux/bench/startup/press_timer "$rounds" >"$out/xcb"
    for platform in wine offscreen xcb; do
        echo "Run $run, $platform:"
        cat "$out/$platform"
    done
    echo "Run $run, press medians (ms) and Wine / Linux:"
    awk '$1 ~ /^press\// { median[FILENAME "," $1] = $4; if (FILENAME ~ /wine$/) names[++count] = $1 }
         END {
             printf "%-34s %10s %10s %10s %12s %12s\n", "measure", "wine", "offscreen", "xcb", "wine/offscr", "wine/xcb"
             for (i = 1; i <= count; ++i) {
                 n = names[i]; w = median[wine "," n]; o = median[offscreen "," n]; x = median[xcb "," n]
                 printf "%-34s %10.2f %10.2f %10.2f %12.2f %12.2f\n", n, w, o, x, w / o, w / x
             }
         }' wine="$out/wine" offscreen="$out/offscreen" xcb="$out/xcb" "$out/wine" "$out/offscreen" "$out/xcb"
    run=$((run + 1))
done
