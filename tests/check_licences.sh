#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Every file of the source tree says its licence and copyright in the form
# reuse reads: in its own header, or in .reuse/dep5 for files that cannot
# carry one.
#
#   check_licences.sh SOURCE_DIR
#
# reuse leaves out what git ignores, such as the build trees. Without a git
# work tree (an unpacked tarball) it would read those too, so the files are
# copied apart first, leaving out every top folder that holds a build.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 SOURCE_DIR" >&2
    exit 2
fi
source=$1

if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    exec reuse --root "$source" lint
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-licences.XXXXXX")
trap 'rm -rf "$work"' EXIT
set -- --exclude=./.git --exclude=__pycache__
for folder in "$source"/*/; do
    [ -f "$folder/CMakeCache.txt" ] && set -- "$@" "--exclude=./$(basename "$folder")"
done
tar -C "$source" "$@" -cf - . | tar -C "$work" -xf -
echo "no git work tree: linting a copy without the build folders"
reuse --root "$work" lint
