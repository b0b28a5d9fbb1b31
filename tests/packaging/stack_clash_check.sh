#!/bin/bash
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Whether an x86-64 program was built with stack-clash protection, which
# hardening-check cannot tell (it says "unknown" with and without). With it,
# a function whose frame spans a page or more takes it a page at a time,
# writing to each new stack top (sub $0x1000,%rsp, then a store to (%rsp):
# orq or movq $0x0 from GCC 12 and 14, orb from GCC 16), so that it cannot
# step over the guard page; without it the frame is taken at once.
#
#   stack_clash_check.sh PROGRAM
#
# Prints "ok: ..." and exits 0, or "FAIL: ..." and exits 1. A program for
# another architecture is not checked ("skipped: ..."); an x86-64 one with no
# frame of a page or more fails, as then nothing would have been checked.
set -euo pipefail
program=$1

machine=$(readelf -h "$program" | sed -n 's/^ *Machine: *//p')
if [ "$machine" != "Advanced Micro Devices X86-64" ]; then
    echo "skipped: the stack-clash check, on $machine"
    exit 0
fi
# A probe is known by what it does: it writes to (%rsp). Compares and tests
# only read it.
frames=$(objdump -d --no-show-raw-insn -C "$program" | awk '
    /^[0-9a-f]+ <.*>:$/ { name = substr($0, index($0, "<")); sub(/:$/, "", name) }
    taken {
        probed = $NF ~ /,\(%rsp\)$/ && $2 !~ /^(cmp|test)/
        print (probed ? "probed" : "unprobed " size), name
        taken = 0
    }
    /sub +\$0x[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]?[0-9a-f]?[0-9a-f]?[0-9a-f]?,%rsp$/ {
        size = $NF; sub(/,%rsp$/, "", size); taken = 1 }' | sort -u)
if grep -q '^unprobed' <<<"$frames"; then
    echo "FAIL: frames of a page or more taken without probes, built without -fstack-clash-protection:" \
        "$(grep '^unprobed' <<<"$frames" | cut -d' ' -f2- | paste -sd ' ' -)"
    exit 1
elif [ -z "$frames" ]; then
    echo "FAIL: no function has a frame of a page or more, so the stack-clash check saw nothing to check"
    exit 1
fi
echo "ok: frames of a page or more are probed page by page: $(cut -d' ' -f2- <<<"$frames" | paste -sd ' ' -)"
