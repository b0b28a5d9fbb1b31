#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Builds in Release and measures, in one run: the generator core against the
# kernel's share of its work (bench_generator), and the whole program against
# pwgen at 1,000,000 characters (hyperfine). Prints both ratios.
set -eu
cd "$(dirname "$0")/.."

for tool in hyperfine pwgen; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing: apt-get install -y pwgen hyperfine" >&2
        exit 1
    fi
done

build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_generator quillmark_chars

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# Repetitions in random order, so that a slow spell of a shared machine falls
# on all benchmarks alike; the ratio uses the medians.
"$build/bench/bench_generator" --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/core.csv" --benchmark_out_format=csv
echo

hyperfine --warmup 3 --output=null --export-csv "$results/programs.csv" \
    "$build/bench/quillmark_chars 1000000" 'pwgen -s -y 1000000 1'
echo

# Median real time of one benchmark, in the unit all of them report.
median() {
    awk -F, -v name="\"$1_median\"" '$1 == name { print $3; found = 1 } END { exit !found }' "$results/core.csv"
}

# Mean seconds of one hyperfine command, found by part of its command line.
mean() {
    awk -F, -v program="$1" 'NR > 1 && index($1, program) { print $2; found = 1 } END { exit !found }' \
        "$results/programs.csv"
}

core=$(median makePassword/symbols/1000000)
kernel=$(median fillFromSystemEntropy/symbols1000000)
blocks=$(median fillFromSystemEntropy/symbols1000000/blocks)
quillmark=$(mean "$build/bench/quillmark_chars")
pwgen=$(mean pwgen)

awk -v core="$core" -v kernel="$kernel" -v blocks="$blocks" -v quillmark="$quillmark" -v pwgen="$pwgen" 'BEGIN {
    speed = pwgen / quillmark
    share = core / kernel
    printf "(a) characters per second, Quillmark / pwgen at 1,000,000: %.2f (goal: at least 5, %s)\n",
           speed, (speed >= 5 ? "met" : "missed")
    printf "(b) core time / getrandom time for its bytes at 1,000,000 symbols: %.2f (goal: at most 1.3, %s)\n",
           share, (share <= 1.3 ? "met" : "missed")
    printf "    the same with the bytes fetched in 4 KiB calls, as the source does: %.2f\n", core / blocks
}'
