#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Inside the Debian 13 root, as root, at the top of the tree's copy: installs
# what the Windows build needs from Debian's packages, builds Qt for Windows
# from Debian's qt6-base source if this version of it is not built yet, then
# the program, its tests, the installer and the zip into build/windows/;
# with --tests, runs the tests under Wine. tools/windows.sh runs this.
#
# Qt is kept in the root at /opt/quillmark/qt-windows/VERSION, VERSION being
# the Debian version of qt6-base; its host tools (moc, rcc, uic) are the
# root's own qt6-base-dev of that same version.
set -eu

packages="cmake ninja-build dpkg-dev g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools
          qt6-translations-l10n nsis wine wine64 fonts-wine xvfb xauth xdotool x11-apps python3 python3-pefile"

missing=""
for package in $packages; do
    if ! dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
# apt-get source reads the source index, which a debootstrap root lacks.
if ! grep -qs '^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/quillmark-sources.list
    missing="$missing sources"
fi
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    apt-get update -q
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
        $packages
fi

tree=$(pwd)
qt_version=$(dpkg-query -W -f '${Version}' qt6-base-dev)
qt=/opt/quillmark/qt-windows/$qt_version
host_cmake=/usr/lib/$(dpkg-architecture -qDEB_BUILD_MULTIARCH)/cmake

# Only what the program uses: Core, Gui, Widgets and Test, the windows
# platform and its native style. wintab.h is not in Debian's source
# (its licence forbids changes), so tablets are left out. OpenGL and
# Direct2D stay: the windows plugin and the font database of 6.8.2 do not
# compile without them.
build_qt() {
    work=/opt/quillmark/qt-source
    rm -rf "$work" "$qt"
    mkdir -p "$work"
    (cd "$work" && apt-get source -q --only-source "qt6-base=$qt_version")
    cmake -S "$work"/qt6-base-*/ -B "$work/build" -G Ninja -Wno-dev \
        --toolchain "$tree/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF \
        -DFEATURE_vulkan=OFF -DFEATURE_freetype=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    cmake --build "$work/build"
    cmake --install "$work/build" >/dev/null
    rm -rf "$work"
    echo "$qt_version" >"$qt/quillmark-built"
}
[ -e "$qt/quillmark-built" ] || build_qt

# Wine runs what the build makes for itself (the layout table), and the
# tests, in a prefix of the build's own: 64-bit only (Debian's wine64
# without wine32, whose 32-bit half wineboot reports missing), and without
# the .NET and browser engines it would offer to download.
export WINEPREFIX="$tree/build/windows/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export XDG_RUNTIME_DIR="$tree/build/windows/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
[ -d "$WINEPREFIX" ] || wine wineboot -i 2>/dev/null
cmake -S . -B build/windows -G Ninja --toolchain cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake"
cmake --build build/windows
cmake --build build/windows --target installer portable_zip
wineserver -w

if [ "${1:-}" = --tests ]; then
    tools/windows/test.sh build/windows
fi
