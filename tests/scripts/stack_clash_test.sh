#!/bin/bash
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# The package test's stack-clash check (tests/packaging/stack_clash_check.sh)
# on objects whose probes are known: a function taking a frame of two pages,
# compiled with and without -fstack-clash-protection, and hand-written
# frames probed as each compiler spells it, or not probed. On x86-64, which
# the check is for, it must judge each; a skip is a failure.
#
#   stack_clash_test.sh CXX SOURCE_DIR
set -euo pipefail
cxx=$1 check=$2/tests/packaging/stack_clash_check.sh
if [ "$(uname -m)" != x86_64 ]; then
    echo "the stack-clash check is for x86-64; this is $(uname -m)"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-stackclash.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
# expect VERDICT NAME OBJECT: the check must say ok (VERDICT probed) or FAIL
# (unprobed) of OBJECT.
expect() {
    local verdict=$1 name=$2 object=$3 said status=0
    said=$("$check" "$object") || status=$?
    if { [ "$verdict" = probed ] && [ "$status" -eq 0 ] && [[ $said == ok:* ]]; } ||
        { [ "$verdict" = unprobed ] && [ "$status" -eq 1 ] && [[ $said == FAIL:* ]]; }; then
        echo "ok: $name: $said"
    else
        echo "FAIL: $name should be found $verdict; the check said (status $status): $said" >&2
        failures=$((failures + 1))
    fi
}

cat >"$work/frame.cpp" <<'SOURCE'
void fill(char *);
int twoPages(int index)
{
    char frame[8192];
    fill(frame);
    return frame[index];
}
SOURCE
for flag in -fstack-clash-protection -fno-stack-clash-protection; do
    "$cxx" -O2 -c "$flag" "$work/frame.cpp" -o "$work/frame$flag.o"
done
expect probed "compiled with -fstack-clash-protection" "$work/frame-fstack-clash-protection.o"
expect unprobed "compiled with -fno-stack-clash-protection" "$work/frame-fno-stack-clash-protection.o"

# One function: a page taken, then INSTRUCTION.
while IFS='|' read -r verdict name instruction; do
    printf '.text\n.globl frame\nframe:\n  sub $0x1000,%%rsp\n  %s\n  add $0x1000,%%rsp\n  ret\n' \
        "$instruction" >"$work/frame.s"
    "$cxx" -c "$work/frame.s" -o "$work/frame.o"
    expect "$verdict" "$name" "$work/frame.o"
done <<'CASES'
probed|orq, as GCC 12 and 14 write it|orq $0x0,(%rsp)
probed|orb, as GCC 16 writes it|orb $0x0,(%rsp)
probed|movq|movq $0x0,(%rsp)
unprobed|a compare, which only reads|cmpq $0x0,(%rsp)
unprobed|a store elsewhere|movq $0x0,8(%rsp)
unprobed|no store at all|mov %rax,%rbx
CASES

printf '.text\n.globl small\nsmall:\n  sub $0x100,%%rsp\n  add $0x100,%%rsp\n  ret\n' >"$work/small.s"
"$cxx" -c "$work/small.s" -o "$work/small.o"
expect unprobed "no frame of a page or more to check" "$work/small.o"
exit "$failures"
