#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# tools/debian-root.sh, sent TERM while it works, on a copy of it in a
# scratch tree: once while it makes a root (a stand-in debootstrap that
# mounts in the new root and sleeps), once while a command runs in a small
# hand-made root (a shell, env and sleep with their libraries). Each time the
# script must end at once, and leave nothing of its own running, nothing
# mounted and no half-made root.
#
#   debian_root_interrupt_test.sh SOURCE_DIR
set -eu
source=$1
if [ "$(id -u)" -ne 0 ]; then
    echo "tools/debian-root.sh runs as root; this is user $(id -u)"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-debianroot.XXXXXX")
tree=$work/tree

# What still runs in the scratch tree, by its working directory or its root.
left_running() {
    for process in /proc/[0-9]*; do
        case "$(readlink "$process/cwd" 2>/dev/null) $(readlink "$process/root" 2>/dev/null)" in
        *"$work"*) echo "${process#/proc/} $(cat "$process/comm" 2>/dev/null): $(tr '\0' ' ' <"$process/cmdline" 2>/dev/null)" ;;
        esac
    done
}
left_mounted() { grep -F "$work" /proc/self/mountinfo | cut -d' ' -f5 || true; }
# After a failure, what it left is ended, before the next case and at the end.
end_leftovers() {
    left_running | while read -r pid _; do kill -KILL "$pid" 2>/dev/null || true; done
    left_mounted | sort -r | while read -r point; do umount -l "$point" || true; done
    rm -rf "$tree/build/roots/made" "$tree/build/roots/made.partial"
}
trap 'end_leftovers; rm -rf "$work"' EXIT

mkdir -p "$tree/tools" "$work/bin"
cp "$source/tools/debian-root.sh" "$tree/tools/"
echo /build/ >"$tree/.gitignore"
git -C "$tree" init -q
git -C "$tree" add .
git -C "$tree" -c user.name=test -c user.email=test@example.org commit -qm tree

cat >"$work/bin/debootstrap" <<'STUB'
#!/bin/sh
for target; do case $target in *.partial) break ;; esac; done
mkdir -p "$target/proc"
mount -t tmpfs tmpfs "$target/proc"
sleep 300
STUB
chmod +x "$work/bin/debootstrap"

mini=$tree/build/roots/mini
mkdir -p "$mini/usr/bin" "$mini/proc" "$mini/sys" "$mini/dev/pts" "$mini/dev/shm" "$mini/etc"
cp "$(command -v dash)" "$mini/usr/bin/sh"
cp "$(command -v env)" "$(command -v sleep)" "$mini/usr/bin/"
for library in $(ldd "$mini/usr/bin/"* | grep -v ':$' | grep -o '/[^ ]*' | sort -u); do
    mkdir -p "$mini$(dirname "$library")"
    cp -L "$library" "$mini$library"
done

failures=0
# interrupt NAME WHAT RELEASE COMMAND...: starts the script, waits until
# WHAT (a sleep in the stand-in or in the root) runs, sends TERM, checks.
interrupt() {
    name=$1 what=$2
    shift 2
    PATH=$work/bin:$PATH "$tree/tools/debian-root.sh" "$@" </dev/null >"$work/out" 2>&1 &
    script=$!
    tries=0
    until left_running | grep -q "^[0-9]* sleep: sleep 300 $"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 200 ] || ! kill -0 "$script" 2>/dev/null; then
            echo "FAIL: $name: $what never started:" >&2
            cat "$work/out" >&2
            failures=$((failures + 1))
            return
        fi
        sleep 0.05
    done
    kill -TERM "$script"
    status=0
    wait "$script" || status=$?
    running=$(left_running)
    mounted=$(left_mounted)
    if [ "$status" -eq 0 ] || [ -n "$running" ] || [ -n "$mounted" ] || [ -e "$tree/build/roots/made.partial" ] ||
        [ -e "$tree/build/roots/made" ]; then
        echo "FAIL: $name: after TERM the script ended with status $status;" \
            "left running: ${running:-nothing}; left mounted: ${mounted:-nothing};" \
            "roots: $(ls "$tree/build/roots")" >&2
        failures=$((failures + 1))
        end_leftovers
    else
        echo "ok: $name: TERM ends it (status $status), leaving nothing running or mounted"
    fi
}
interrupt "while it makes the root" "the stand-in debootstrap" made -- true
interrupt "while the command runs" "the command" mini -- sleep 300
exit "$failures"
