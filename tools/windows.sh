#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Builds Quillmark for Windows on a Debian 12 or 13 machine: in the Debian 13
# root of tools/debian-root.sh (made on the first run, kept after), with
# MinGW-w64, and Qt built from Debian's own qt6-base source for Windows once
# per source version (tools/windows/build.sh). Leaves the installer and the
# portable zip in build/windows/; with --tests, first runs the Windows tests
# under Wine. Runs as root (or through sudo).
#
#   tools/windows.sh [--tests]
set -eu
cd "$(dirname "$0")/.."

case ${1:-} in
'' | --tests) ;;
*)
    echo "usage: tools/windows.sh [--tests]" >&2
    exit 2
    ;;
esac

tools/debian-root.sh trixie -- tools/windows/build.sh "$@"

built=build/roots/trixie/quillmark/build/windows
mkdir -p build/windows
cp "$built"/Quillmark-*-setup.exe "$built"/Quillmark-*-windows-x64.zip build/windows/
ls -l build/windows/Quillmark-*
