#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (the preset asan), with assertions live, and runs the tests
# there, but not the packaging, formatting, licence and script ones. A memory error, a leak,
# undefined behaviour or a failed assertion ends the test process and fails it.
# Arguments go on to ctest, e.g. tools/sanitize.sh -R lengthparser.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

# CXX only counts when build-asan/ is first configured; naming the compiler
# with -D on a later run would reset the cache and drop QUILLMARK_SANITIZE.
# The preset builds for debugging, so Q_ASSERT and assert are checked too.
CXX=${CXX:-g++} cmake --preset asan
cmake --build --preset asan

# A stale cache or a dropped flag would pass every test without checking
# anything, so make sure the programs really carry the runtimes.
for runtime in libasan libubsan; do
    if ! ldd build-asan/tests/tst_lengthparser | grep -q "$runtime"; then
        echo "sanitize.sh: build-asan/tests/tst_lengthparser is not linked with $runtime" >&2
        exit 1
    fi
done

ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1
ASAN_OPTIONS=$ASAN_OPTIONS:check_initialization_order=1:strict_init_order=1
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
LSAN_OPTIONS=suppressions=$root/tests/lsan-suppressions.txt
export ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

ctest --preset asan "$@"
