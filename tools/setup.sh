#!/bin/sh
# Installs what the build and the tests need (only what is missing), then
# configures and builds into build/.
set -eu
cd "$(dirname "$0")/.."

packages="cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libbenchmark-dev
          xvfb xauth xdotool xclip libxcb1-dev fonts-dejavu-core strace
          dpkg-dev file desktop-file-utils appstream
          clang libclang-rt-14-dev llvm"

missing=""
for package in $packages; do
    if ! dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -n "$missing" ]; then
    if [ "$(id -u)" -eq 0 ]; then as_root=""; else as_root="sudo"; fi
    echo "Installing:$missing"
    $as_root apt-get update
    # shellcheck disable=SC2086
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
