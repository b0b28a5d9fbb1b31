#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Fails, listing the files, when a C++ file of the tree differs from what
# clang-format makes of it under .clang-format. To fix them all:
#   git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -eu
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
    echo "check_format.sh: clang-format is not installed (tools/setup.sh --tests installs it)" >&2
    exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files '*.cpp' '*.h')
else
    files=$(find app bench fuzz gen tests ui -name '*.cpp' -o -name '*.h')
fi

unformatted=""
for file in $files; do
    if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
        unformatted="$unformatted $file"
    fi
done

if [ -n "$unformatted" ]; then
    echo "Not formatted by clang-format:$unformatted" >&2
    for file in $unformatted; do
        clang-format "$file" | diff -u "$file" - >&2 || true
    done
    exit 1
fi
echo "All C++ files are formatted."
