#!/bin/bash
# Starts the built program where Qt cannot open a window: no display at all,
# a platform plugin that does not exist, an X display with no server. Each
# must end with status 1 and one Russian sentence saying what to set, never
# with Qt's abort (status 134) and its English advice to reinstall. A start
# that does succeed after a failed plugin must still show Qt's own message
# about that plugin.
#
# Usage: startup_failure_test.sh QUILLMARK
set -u -o pipefail

program=${1:-}
name=startup_failure
dir=""
cleanup()
{
    [[ -n ${pid:-} ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [[ -n $dir && -d $dir ]] && rm -rf -- "$dir"
}
trap cleanup EXIT

fail()
{
    echo "$name: FAILED: $*" >&2
    [[ -s $dir/stderr ]] && { echo "--- standard error ---" >&2; cat "$dir/stderr" >&2; }
    exit 1
}

[[ -x $program ]] || fail "no program at '$program'"
dir=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-startup.XXXXXX") || fail "cannot make a temporary directory"

# Nothing of the caller's desktop may choose the platform; XDG_SESSION_TYPE
# would make Qt try Wayland first.
readonly clean=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE
    XDG_RUNTIME_DIR="$dir/runtime")
mkdir -m 700 "$dir/runtime" || fail "cannot make the runtime directory"

# case: what is set | the words the sentence must hold
readonly cases=(
    "|не найден графический дисплей|DISPLAY=:0|WAYLAND_DISPLAY"
    "QT_QPA_PLATFORM=nonexistent|не удалось загрузить платформенный модуль Qt|«nonexistent»|QT_QPA_PLATFORM"
    "DISPLAY=:99999|не удалось подключиться к дисплею X11|«:99999»|DISPLAY"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r -a fields <<<"$entry"
    setting=${fields[0]}
    echo "$name: start with ${setting:-no display}"
    # A program stuck on a display would otherwise hold the test until ctest's timeout.
    timeout 20 "${clean[@]}" ${setting:+"$setting"} "$program" >/dev/null 2>"$dir/stderr" </dev/null
    status=$?
    ((status == 1)) || fail "${setting:-no display}: exit status $status, not 1"
    for words in "${fields[@]:1}"; do
        grep -qF -- "$words" "$dir/stderr" || fail "${setting:-no display}: standard error does not say '$words'"
    done
    # The sentence replaces Qt's own account of the failure.
    ! grep -qE 'Reinstalling|qt\.qpa\.' "$dir/stderr" || fail "${setting:-no display}: Qt's English messages are still shown"
    (($(wc -l <"$dir/stderr") == 1)) || fail "${setting:-no display}: more than the one sentence on standard error"
done

echo "$name: start with QT_QPA_PLATFORM='nonexistent;offscreen'"
"${clean[@]}" QT_QPA_PLATFORM='nonexistent;offscreen' "$program" >/dev/null 2>"$dir/stderr" </dev/null &
pid=$!
qt_message='qt.qpa.plugin: Could not find the Qt platform plugin "nonexistent"'
for ((tries = 0; tries < 200; ++tries)); do
    grep -qF -- "$qt_message" "$dir/stderr" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "the program ended (status $?) though offscreen can start"; }
grep -qF -- "$qt_message" "$dir/stderr" || fail "Qt's message about the missing plugin was not shown within 10 s"

echo "$name: passed"
