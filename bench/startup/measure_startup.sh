#!/bin/bash
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Start-up time and peak memory of Quillmark's real start-up and window
# beside a bare Qt window of the same size, each run ended by its first
# paint, on a private Xvfb. The two run in turn, A B A B ..., so a slow
# spell of a shared machine falls on both alike; the goals are met on the
# medians. Given a BASELINE build (configured already, of another tree),
# its Quillmark takes the bare window's place, to weigh a change.
#
#   bench/startup/measure_startup.sh [RUNS] [BUILD_DIR] [BASELINE]   (defaults 20, build)
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${1:-20}
build=${2:-build}
baseline=${3:-}
if ! [[ $runs =~ ^[0-9]+$ ]] || ((runs < 10)); then
    echo "at least 10 runs of each are needed, not '$runs'" >&2
    exit 2
fi
command -v Xvfb >/dev/null || {
    echo "Xvfb is missing: apt-get install -y xvfb" >&2
    exit 1
}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bare_window quillmark_first_paint timed_run >/dev/null

bin=$build/bench/startup
reference=$bin/bare_window reference_name="bare Qt window" goals=1
if [[ -n $baseline ]]; then
    cmake --build "$baseline" --target quillmark_first_paint >/dev/null
    reference=$baseline/bench/startup/quillmark_first_paint reference_name="baseline" goals=""
fi
work=$(mktemp -d)
xvfb=""
cleanup()
{
    if [[ -n $xvfb ]]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# -displayfd makes the server pick a free display and write it once it
# accepts connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 </dev/null &
xvfb=$!
for _ in $(seq 150); do
    grep -qx '[0-9][0-9]*' "$work/display" 2>/dev/null && break
    kill -0 "$xvfb" 2>/dev/null || {
        echo "Xvfb exited: $(tail -n 5 "$work/xvfb.log")" >&2
        exit 1
    }
    sleep 0.1
done
grep -qx '[0-9][0-9]*' "$work/display" || {
    echo "Xvfb reported no display within 15 s" >&2
    exit 1
}
mkdir -m 700 "$work/runtime"
DISPLAY=":$(cat "$work/display")"
export DISPLAY XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
unset XAUTHORITY WAYLAND_DISPLAY SESSION_MANAGER

# run NAME PROGRAM: one timed run, appended to NAME's results as
# "nanoseconds KiB processor-nanoseconds". A program that never paints would
# hang: it is stopped.
run()
{
    local result
    if ! result=$(timeout 30 "$bin/timed_run" "$2" 2>"$work/stderr") || [[ -s $work/stderr ]]; then
        echo "$2 failed or printed:" >&2
        cat "$work/stderr" >&2
        exit 1
    fi
    echo "$result" >>"$work/$1"
}

# One untimed run each, so both start with their libraries in the page cache.
run warmup "$reference"
run warmup "$bin/quillmark_first_paint"
for ((i = 0; i < runs; i++)); do
    run reference "$reference"
    run quillmark "$bin/quillmark_first_paint"
done

# median NAME COLUMN
median()
{
    cut -d' ' -f"$2" "$work/$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

awk -v runs="$runs" -v display="$DISPLAY" -v name="$reference_name" -v goals="$goals" \
    -v bt="$(median reference 1)" -v qt="$(median quillmark 1)" \
    -v bm="$(median reference 2)" -v qm="$(median quillmark 2)" \
    -v bc="$(median reference 3)" -v qc="$(median quillmark 3)" 'BEGIN {
    printf "%d runs of each, alternating, on Xvfb %s; medians from start to exit after the first paint\n", runs, display
    printf "%-28s %14s %14s %15s\n", "", "start-up, ms", "processor, ms", "peak RSS, KiB"
    printf "%-28s %14.1f %14.1f %15.0f\n", name, bt / 1e6, bc / 1e6, bm
    printf "%-28s %14.1f %14.1f %15.0f\n", "Quillmark", qt / 1e6, qc / 1e6, qm
    time = qt / bt
    memory = qm / bm
    printf "%-28s %14.3f %14.3f %15.3f\n", "Quillmark / " name, time, qc / bc, memory
    if (goals) {
        printf "start-up: %.3f of the bare window (goal: at most 1.15, %s)\n", time, (time <= 1.15 ? "met" : "missed")
        printf "peak RSS: %.3f of the bare window (goal: at most 1.10, %s)\n", memory, (memory <= 1.10 ? "met" : "missed")
    }
}'
