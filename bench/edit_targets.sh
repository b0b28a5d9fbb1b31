#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Builds bench_press in Release and measures, in one run, at 1,000,000
# characters in each mode: the press, one edit at the end of the password
# and a PageDown in the real window, beside Qt's own cost of the same in a
# plain QPlainTextEdit (bench_press says which). Prints each goal as met or
# missed. Extra arguments go to bench_press (--benchmark_repetitions=5).
set -eu
cd "$(dirname "$0")/.."

build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_press

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# Repetitions in random order, so that a slow spell of a shared machine falls
# on all benchmarks alike; the goals use the medians. The load before and
# after says how shared the machine was.
uptime
"$build/bench/startup/bench_press" \
    --benchmark_filter='^(press|plainBox|backspace|delete|type|pageDown)[^/]*/[^/]*/1000000/' \
    --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/edits.csv" --benchmark_out_format=csv "$@"
uptime
echo

# Absolute goals are in the wall-clock time a person waits (real_time); the
# shares compare processor time (cpu_time), as the goals name them. "2 % of
# that floor" is read as 2 % of the plain box's setPlainText+paint, the
# floor the press is held to: the plain box's same key is printed beside it.
awk -F, '
    $1 ~ /_median"$/ {
        name = $1
        gsub(/"/, "", name)
        sub(/\/1000000\/real_time_median$/, "", name)
        real[name] = $3
        cpu[name] = $4
        gsub(/"/, "", $8)
        label[name] = $8
    }
    function verdict(ok) { return ok ? "met" : "missed" }
    function known(name) { return name in real }
    END {
        split("digits digits-excluded letters letters-excluded symbols symbols-excluded", modes, " ")
        split("backspace delete type", keys, " ")
        for (m = 1; m <= 6; ++m) {
            mode = modes[m]
            floor = "plainBox:setPlainText+paint/" mode
            print mode ":"
            if (!known(floor)) {
                print "  the plain box was not measured"
                continue
            }
            name = "press/" mode
            if (known(name))
                printf "  press: %.1f ms (goal: at most 100 ms, %s); %.3f of the plain box'"'"'s setPlainText+paint (goal: at most 0.15, %s)\n",
                       real[name], verdict(real[name] <= 100), cpu[name] / cpu[floor], verdict(cpu[name] / cpu[floor] <= 0.15)
            else
                print "  press: not measured"
            for (k = 1; k <= 3; ++k) {
                name = keys[k] "/" mode
                plain = "plainBox:" name
                if (!known(name)) {
                    print "  " keys[k] ": not measured"
                    continue
                }
                # A key the box refuses edits nothing: no goal to meet.
                if (label[name] != "") {
                    printf "  %s: %s, %.2f ms to refuse it\n", keys[k], label[name], real[name]
                    continue
                }
                printf "  %s: %.2f ms (goal: at most 10 ms, %s); %.4f of the plain box'"'"'s setPlainText+paint (goal: at most 0.02, %s)",
                       keys[k], real[name], verdict(real[name] <= 10), cpu[name] / cpu[floor], verdict(cpu[name] / cpu[floor] <= 0.02)
                if (known(plain))
                    printf "; %.3f of the plain box'"'"'s same key", cpu[name] / cpu[plain]
                print ""
            }
            name = "pageDown/" mode
            plain = "plainBox:" name
            if (known(name) && known(plain))
                printf "  pageDown: %.2f ms a page, the plain box %.2f ms (no number in the goal)\n", real[name], real[plain]
        }
    }' "$results/edits.csv"
