#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Builds the libFuzzer targets with clang into build-fuzz/, fuzzes the length
# reader for SECONDS (default 60), starting from a copy of the committed inputs,
# then runs it once over ten-million-character inputs. A crash, leak, hang,
# sanitizer report or broken contract exits non-zero; the input that did it
# is kept in build-fuzz/artifacts/.
#
# Usage: tools/fuzz.sh [SECONDS]
set -eu
cd "$(dirname "$0")/.."

seconds=${1:-60}
case $seconds in
'' | *[!0-9]*)
    echo "usage: tools/fuzz.sh [SECONDS]" >&2
    exit 2
    ;;
esac

# The compiler only counts when build-fuzz/ is first configured.
CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz

fuzzer=build-fuzz/fuzz_length_parser
# Emptied first, so what is there afterwards comes from this run.
artifacts=build-fuzz/artifacts/
rm -rf "$artifacts"
mkdir -p "$artifacts"
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The fuzzer adds what it finds to the corpus directory, so it gets a copy
# and the committed seeds stay as make_corpus.sh writes them.
mkdir "$work/corpus"
cp fuzz/corpus/length_parser/* "$work/corpus/"
if ! "$fuzzer" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
    -use_value_profile=1 -print_final_stats=1 -artifact_prefix="$artifacts" "$work/corpus"; then
    echo "fuzz.sh: fuzz_length_parser failed; the input is in $artifacts" >&2
    exit 1
fi

# Far beyond -max_len: ten million nines under en_US (rejected) and ten
# million characters of zeros ending in 7 (accepted as 7). Each must finish
# within the 5 s timeout.
{ printf '\001'; head -c 10000000 /dev/zero | tr '\0' 9; } >"$work/ten-million-nines"
{ printf '\001'; head -c 9999999 /dev/zero | tr '\0' 0; printf 7; } >"$work/ten-million-zeros-then-7"
started=$(date +%s%3N)
if ! "$fuzzer" -timeout=5 -rss_limit_mb=2048 -artifact_prefix="$artifacts" \
    "$work/ten-million-nines" "$work/ten-million-zeros-then-7"; then
    echo "fuzz.sh: fuzz_length_parser failed on a ten-million-character input" >&2
    exit 1
fi
echo "fuzz.sh: the two ten-million-character inputs took $(($(date +%s%3N) - started)) ms"
