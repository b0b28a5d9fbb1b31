#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# tools/setup.sh while another apt holds the package lists' lock for good:
# with stand-ins for apt-get (always "Could not get lock"), sleep (returns at
# once, adding up the time asked) and the package query (nothing installed),
# it must give up within its 10 minutes, saying why. An error other than the
# lock must end it at once, with no waiting.
#
#   setup_lock_test.sh SOURCE_DIR
set -eu
source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-setup.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "E: $APT_ERROR" >&2
exit 100
STUB
cat >"$work/bin/sleep" <<'STUB'
#!/bin/sh
echo "$1" >>"$SLEPT"
STUB
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

failures=0
# run ERROR: runs the script, bounded, with apt-get failing with ERROR.
run() {
    : >"$work/slept"
    status=0
    PATH=$work/bin:$PATH SLEPT=$work/slept APT_ERROR=$1 \
        timeout 20 "$source/tools/setup.sh" >"$work/out" 2>&1 || status=$?
    slept=$(awk '{ total += $1 } END { print total + 0 }' "$work/slept")
}

run "Could not get lock /var/lib/apt/lists/lock. It is held by process 1 (apt-get)"
if [ "$status" -eq 124 ]; then
    echo "FAIL: setup.sh still waits for the lock after 20 s (it slept $slept s in all)" >&2
    failures=$((failures + 1))
elif [ "$status" -eq 0 ] || [ "$slept" -lt 540 ] || [ "$slept" -gt 600 ]; then
    echo "FAIL: setup.sh ended with status $status after waiting $slept s for the lock, not 9 to 10 minutes" >&2
    failures=$((failures + 1))
elif ! tail -n 1 "$work/out" | grep -q "lock after 10 minutes"; then
    echo "FAIL: setup.sh gave up on the lock without saying why; its last words:" >&2
    tail -n 3 "$work/out" >&2
    failures=$((failures + 1))
else
    echo "ok: gives up on a held lock after $slept s: $(tail -n 1 "$work/out")"
fi

run "Unable to locate package nothing"
if [ "$status" -eq 0 ] || [ "$slept" -ne 0 ]; then
    echo "FAIL: on an error other than the lock setup.sh ended with status $status after waiting $slept s" >&2
    failures=$((failures + 1))
else
    echo "ok: another error ends it at once"
fi
exit "$failures"
