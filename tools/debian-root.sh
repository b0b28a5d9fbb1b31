#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Runs a command on another Debian release: in a root of that release made
# with debootstrap under build/roots/RELEASE, holding a copy of this working
# tree (the files git tracks or would track, and the history) in /quillmark.
# The root is kept for the next run; the copy of the tree is made anew.
#
#   tools/debian-root.sh RELEASE [--] COMMAND...
#   tools/debian-root.sh trixie -- sh -c 'tools/setup.sh --tests && ctest --test-dir build'
#
# RELEASE is a Debian code name (trixie, forky, ...). The mirror is the one
# this machine's own apt sources name. Testing's index may carry an expired
# date, so apt in a forky root does not check it. Runs as root (or through
# sudo). Whichever way the command ends, also by a signal to this script,
# and also while the root is being made, nothing it started runs on and
# nothing stays mounted. The exit status is the command's. To start afresh:
# rm -rf build/roots/RELEASE.
set -eu
cd "$(dirname "$0")/.."
tree=$(pwd)

if [ $# -lt 2 ]; then
    echo "usage: tools/debian-root.sh RELEASE [--] COMMAND..." >&2
    exit 2
fi
release=$1
shift
[ "$1" = "--" ] && shift

if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$tree/tools/debian-root.sh" "$release" -- "$@"
fi

root=$tree/build/roots/$release

# Everything this script starts that could run on (debootstrap, the
# command) runs in a mount and a process namespace of its own, in the
# background, so that a signal to this script reaches the trap at once; the
# trap kills the namespace. Its mounts are its alone and go when its last
# process ends, which is when its first process ends (the command given to
# isolated) or when unshare is killed. The command keeps this script's
# standard input, if it has one, which sh would give a background job from
# /dev/null.
if [ -e /proc/self/fd/0 ]; then exec 3<&0; else exec 3</dev/null; fi
namespace=""
signalled=""
stop() {
    signalled=$1
    [ -z "$namespace" ] || kill -KILL "$namespace" 2>/dev/null || true
}
trap 'stop 129' HUP
trap 'stop 130' INT
trap 'stop 143' TERM

# The namespace's mounts are made private, so that none reaches the
# machine's. In a changed root, as the suite runs this script in one of its
# own roots, / is no mount point and cannot be made private; its mounts are
# then those of the namespace outside, which are private already.
propagation=private
mountpoint -q / || propagation=unchanged

# Runs a command isolated, sets status to its exit status, and returns once
# the namespace has ended, also when a signal ends the wait early.
isolated() {
    unshare --mount --pid --fork --kill-child --propagation "$propagation" "$@" <&3 3<&- &
    namespace=$!
    # A signal just before the line above found nothing to kill.
    [ -z "$signalled" ] || kill -KILL "$namespace" 2>/dev/null || true
    status=0
    wait "$namespace" || status=$?
    while kill -0 "$namespace" 2>/dev/null; do
        wait "$namespace" || true
    done
    namespace=""
}

# The first archive line of the machine's apt sources, in either format.
mirror() {
    for file in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        found=$(sed -n -e 's|^URIs: *\([^ ]*/debian\)/*$|\1|p' \
            -e 's|^deb  *\(\[[^]]*\]  *\)\{0,1\}\([^ ]*/debian\)/*  .*|\2|p' "$file" | head -n 1)
        if [ -n "$found" ]; then
            echo "$found"
            return
        fi
    done
    echo "http://deb.debian.org/debian"
}

# Made under RELEASE.partial and moved into place when whole; an
# interrupted or failed start leaves nothing behind.
make_root() {
    if ! command -v debootstrap >/dev/null; then
        isolated sh -c 'apt-get update &&
            DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap'
        [ -z "$signalled" ] || exit "$signalled"
        [ "$status" -eq 0 ] || exit "$status"
    fi
    # A release newer than this debootstrap knows is made like unstable.
    script=""
    [ -e "/usr/share/debootstrap/scripts/$release" ] || script=/usr/share/debootstrap/scripts/sid
    rm -rf "$root.partial"
    mkdir -p "$(dirname "$root")"
    # shellcheck disable=SC2086
    isolated debootstrap --variant=minbase --include=git,ca-certificates "$release" "$root.partial" "$(mirror)" $script
    if [ -n "$signalled" ] || [ "$status" -ne 0 ]; then
        rm -rf "$root.partial"
        exit "${signalled:-$status}"
    fi
    if [ "$release" = forky ]; then
        echo 'Acquire::Check-Valid-Until "false";' >"$root.partial/etc/apt/apt.conf.d/99no-check-valid-until"
    fi
    mv "$root.partial" "$root"
}

[ -d "$root" ] || make_root

# A fresh copy of the tree, without this release's or any other build: a
# clone at the same commit (a worktree's .git would point outside the root),
# then the working files over it, changed or new ones too.
rm -rf "$root/quillmark"
git clone -q --no-checkout "$tree" "$root/quillmark"
git -C "$root/quillmark" reset -q "$(git -C "$tree" rev-parse HEAD)"
git -C "$tree" ls-files -z --cached --others --exclude-standard |
    tar -C "$tree" --null -T - -cf - | tar -C "$root/quillmark" -xf -
cp /etc/resolv.conf "$root/etc/resolv.conf"
[ -z "$signalled" ] || exit "$signalled"

# Mount, change root, run.
isolated sh -eu -c '
root=$1
shift
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
exec chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" \
    sh -c "cd /quillmark && exec \"\$@\"" sh "$@"
' sh "$root" "$@"
exit "${signalled:-$status}"
