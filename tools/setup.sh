#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Installs what is missing (through apt-get, as root or with sudo), then
# configures and builds into build/. Plain: what building, running and
# packing the program need (rsvg-convert among them, which draws the menu
# icons; dpkg-dev and file, from which the package's dependencies come), and
# only the program and the files installed with it are built. With --tests:
# everything is built, and the tools the test suite drives are installed
# too: Xvfb, the X clients and Python 3 for the window driver, strace, a
# D-Bus session with the accessibility bus and pyatspi to read it, the Orca
# screen reader with speech-dispatcher, espeak-ng and the openbox window
# manager for the test that runs it, clang for the fuzzer, the packaging
# checks (lintian, hardening-check from devscripts, man and groff for the
# manual page), clang-format for the formatting check, Qt's Wayland plugin
# for the start-up test on a Wayland display, Weston and wl-clipboard for
# the Weston clipboard test, reuse for the licence check.
#
# Usage: tools/setup.sh [--tests]
set -eu
cd "$(dirname "$0")/.."

packages="cmake ninja-build g++ pkg-config qt6-base-dev qt6-translations-l10n libgl-dev libbenchmark-dev
          fonts-dejavu-core librsvg2-bin dpkg-dev file"
test_packages="xvfb xauth xdotool xclip x11-utils x11-xserver-utils libxcb1-dev strace python3
               dbus-daemon dbus-session-bus-common at-spi2-core libglib2.0-bin python3-pyatspi
               desktop-file-utils appstream lintian devscripts man-db groff-base
               clang libclang-rt-dev llvm clang-format qt6-wayland weston wl-clipboard reuse
               orca speech-dispatcher espeak-ng speech-dispatcher-espeak-ng openbox"

target="--target quillmark_installable"
case ${1:-} in
'') ;;
--tests)
    packages="$packages $test_packages"
    target=""
    ;;
*)
    echo "usage: tools/setup.sh [--tests]" >&2
    exit 2
    ;;
esac

# apt-get update does not wait for the lists' lock as install waits for the
# package lock (apt 2.6 and 3.0), so it is tried again while another holds it,
# up to 10 minutes.
update_lists() {
    errors=$(mktemp)
    tries=0
    while ! $as_root apt-get update 2>"$errors"; do
        cat "$errors" >&2
        tries=$((tries + 1))
        if ! grep -q "Could not get lock" "$errors"; then
            rm -f "$errors"
            exit 1
        fi
        if [ "$tries" -ge 120 ]; then
            rm -f "$errors"
            echo "setup.sh: another apt still holds the package lists' lock after 10 minutes; run this again when it has finished." >&2
            exit 1
        fi
        echo "Waiting for the package lists' lock..." >&2
        sleep 5
    done
    cat "$errors" >&2
    rm -f "$errors"
}

missing=""
for package in $packages; do
    if ! dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ "$(id -u)" -eq 0 ]; then as_root=""; else as_root="sudo"; fi
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    update_lists
    # Another install may hold the package lock: wait for it, up to 10 minutes.
    # shellcheck disable=SC2086
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y \
        --no-install-recommends $missing
fi

cmake --preset release
# shellcheck disable=SC2086
cmake --build --preset release $target
