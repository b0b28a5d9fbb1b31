#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Builds the program, the installer and the zip a second time, from the
# same source into a fresh folder SECOND, under another umask and time
# zone, and compares the bytes with BUILD's: the same commit must give the
# same files, wherever and whenever it is built.
#
#   windows_same_bytes.sh SOURCE BUILD SECOND NAME [CMAKE_ARGUMENTS...]
# NAME is Quillmark-VERSION; CMAKE_ARGUMENTS configure SECOND as BUILD is.
set -eu
source=$1 build=$2 second=$3 name=$4
shift 4

rm -rf "$second"
(
    umask 077
    export TZ=EST5EDT
    cmake -S "$source" -B "$second" -G Ninja "$@" >/dev/null
    cmake --build "$second" --target installer portable_zip >/dev/null
)
status=0
for file in "$name-setup.exe" "$name-windows-x64.zip"; do
    if cmp "$build/$file" "$second/$file"; then
        echo "same bytes: $file ($(stat -c %s "$build/$file") bytes)"
    else
        status=1
    fi
done
[ "$status" -ne 0 ] || rm -rf "$second"
exit "$status"
