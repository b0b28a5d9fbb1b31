#!/bin/bash
# Start-up time, processor time and peak memory of two builds of Quillmark,
# each run ended by the real window's first paint, on one private Xvfb: for
# a change to the build or the code, the tree before it against the tree
# after. The two run in turn, A B A B ..., both timed by the first build's
# timed_run, so a slow spell of a shared machine falls on both alike; the
# medians are compared.
#
#   bench/startup/compare_startup.sh RUNS BUILD_A BUILD_B
#
# Each build directory must be configured already (cmake -S TREE -B BUILD
# -G Ninja -DCMAKE_BUILD_TYPE=Release); the two programs are built in it.
set -euo pipefail

if (($# != 3)); then
    echo "usage: $0 RUNS BUILD_A BUILD_B" >&2
    exit 2
fi
runs=$1
if ! [[ $runs =~ ^[0-9]+$ ]] || ((runs < 10)); then
    echo "at least 10 runs of each are needed, not '$runs'" >&2
    exit 2
fi
a=$(realpath -- "$2")
b=$(realpath -- "$3")
command -v Xvfb >/dev/null || {
    echo "Xvfb is missing: apt-get install -y xvfb" >&2
    exit 1
}

for build in "$a" "$b"; do
    cmake --build "$build" --target quillmark_first_paint timed_run >/dev/null
done
timer=$a/bench/startup/timed_run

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

# run NAME BUILD: one timed run of BUILD's program, appended to NAME's
# results as "nanoseconds KiB processor-nanoseconds". A program that never
# paints would hang: it is stopped.
run()
{
    local program=$2/bench/startup/quillmark_first_paint result
    if ! result=$(timeout 30 "$timer" "$program" 2>"$work/stderr") || [[ -s $work/stderr ]]; then
        echo "$program failed or printed:" >&2
        cat "$work/stderr" >&2
        exit 1
    fi
    echo "$result" >>"$work/$1"
}

# One untimed run each, so both start with their libraries in the page cache.
run warmup "$a"
run warmup "$b"
for ((i = 0; i < runs; i++)); do
    run a "$a"
    run b "$b"
done

# median NAME COLUMN
median()
{
    cut -d' ' -f"$2" "$work/$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "A: $a"
echo "B: $b"
awk -v runs="$runs" -v display="$DISPLAY" \
    -v at="$(median a 1)" -v bt="$(median b 1)" \
    -v am="$(median a 2)" -v bm="$(median b 2)" \
    -v ac="$(median a 3)" -v bc="$(median b 3)" 'BEGIN {
    printf "%d runs of each, alternating, on Xvfb %s; medians from start to exit after the first paint\n", runs, display
    printf "%-8s %14s %14s %15s\n", "", "start-up, ms", "processor, ms", "peak RSS, KiB"
    printf "%-8s %14.1f %14.1f %15.0f\n", "A", at / 1e6, ac / 1e6, am
    printf "%-8s %14.1f %14.1f %15.0f\n", "B", bt / 1e6, bc / 1e6, bm
    printf "%-8s %14.3f %14.3f %15.3f\n", "B / A", bt / at, bc / ac, bm / am
}'
