#!/bin/bash
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Starts the built program where Qt cannot open a window: no display at all,
# an X or Wayland display that does not answer, a platform plugin that does
# not load, a platform the program refuses (vnc would serve the window to the
# network; the frame buffers and minimal are no desktop), an input plugin it
# refuses (tuiotouch would take input from the network), no memory for the
# window. Each must end with status 1 and one Russian sentence saying what to
# set, never with Qt's abort (status 134) and its English advice. A start that
# does succeed after a failed plugin must still show Qt's own messages about
# that plugin. A display that goes away under the running program ends it
# with status 1 and a Russian sentence as well. An X server reached over TCP
# is a display like any other, and the window opens on it.
#
#
# The hardening comes before anything but the dynamic loader has opened a
# file; a tracer from outside that holds the program from its exec on gets a
# Russian sentence and status 1, while one that started it (strace) does not.
# A session manager named by SESSION_MANAGER is never contacted, and one
# that accepts and never answers does not keep the window from showing.
#
# Usage: startup_failure_test.sh QUILLMARK OUTSIDE_TRACER [FAILING_MALLOC_LIBRARY]
# with QUILLMARK_QT_VERSION set to the version of Qt the program is built with,
# and QUILLMARK_SANITIZED to ON where it carries a sanitizer's runtime.
set -u -o pipefail

program=${1:-}
outside_tracer=${2:-}
failing_malloc=${3:-}
name=startup_failure
dir=""
pids=()
cleanup()
{
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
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
[[ -x $outside_tracer ]] || fail "no tracer helper at '$outside_tracer'"
[[ -n ${QUILLMARK_QT_VERSION:-} ]] || fail "QUILLMARK_QT_VERSION is not set"
dir=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-startup.XXXXXX") || fail "cannot make a temporary directory"

# Nothing of the caller's desktop may choose the platform; XDG_SESSION_TYPE
# would make Qt try Wayland first.
readonly clean=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u LD_PRELOAD
    XDG_RUNTIME_DIR="$dir/runtime")
mkdir -m 700 "$dir/runtime" || fail "cannot make the runtime directory"

# The Wayland plugin itself is there, but a library it needs does not load.
mkdir "$dir/broken" && : >"$dir/broken/libQt6WaylandClient.so.6" || fail "cannot make the broken library"

refused="не подходит программе"
refused_input="модуль ввода Qt из переменной QT_QPA_GENERIC_PLUGINS $refused"
# The window is served by the display it was given, never by the program.
given_display="только на дисплее, заданном программе"
# case: what is set (VARIABLE=value, space-separated) | the words the sentence must hold
cases=(
    "|не найден графический дисплей|DISPLAY=:0|WAYLAND_DISPLAY"
    "DISPLAY=:99999|не удалось подключиться к дисплею X11|«:99999»|DISPLAY"
    "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wl-nothing|не удалось подключиться к дисплею Wayland|«wl-nothing»|WAYLAND_DISPLAY|«$dir/runtime»|XDG_RUNTIME_DIR"
    "QT_QPA_PLATFORM=wayland-egl WAYLAND_DISPLAY=$dir/no-socket|дисплею Wayland|«$dir/no-socket»|WAYLAND_DISPLAY"
    "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wl-nothing XDG_RUNTIME_DIR=|дисплею Wayland|«wl-nothing»|не задана переменная XDG_RUNTIME_DIR"
    "XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wl-nothing|дисплею Wayland|«wl-nothing»"
    "QT_QPA_PLATFORM=wayland|не найден графический дисплей|WAYLAND_DISPLAY"
    "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wl-nothing LD_LIBRARY_PATH=$dir/broken|не удалось загрузить платформенный модуль Qt|«wayland»|QT_QPA_PLATFORM"
    "QT_QPA_PLATFORM=nonexistent|$refused|«nonexistent»|QT_QPA_PLATFORM|xcb"
    "QT_QPA_PLATFORM=vnc|$refused|«vnc»|QT_QPA_PLATFORM|$given_display"
    "QT_QPA_PLATFORM=linuxfb|$refused|«linuxfb»"
    "QT_QPA_PLATFORM=eglfs|$refused|«eglfs»"
    "QT_QPA_PLATFORM=minimal|$refused|«minimal»|$given_display"
    "QT_QPA_PLATFORM=offscreen QT_QPA_GENERIC_PLUGINS=tuiotouch|$refused_input|«tuiotouch»|evdevmouse, evdevtouch"
    "QT_QPA_PLATFORM=offscreen QT_QPA_GENERIC_PLUGINS=evdevkeyboard,TuioTouch:udp=3334,libinput,other:x|$refused_input|«tuiotouch», «other»"
)
# Two allocations of one picture's size: the icon's picture, then the
# platform's copy of it.
if [[ -n $failing_malloc ]]; then
    for after in 0 1; do
        cases+=("QT_QPA_PLATFORM=offscreen LD_PRELOAD=$failing_malloc FAILING_MALLOC_SIZE=$((256 * 256 * 4)) FAILING_MALLOC_AFTER=$after|не хватило памяти")
    done
else
    echo "$name: no failing allocator given, the starts without memory are left out"
fi

# libwayland writes this straight to standard error, where Qt never sees it.
readonly wayland_own_line='^error: XDG_RUNTIME_DIR is invalid or not set'

for entry in "${cases[@]}"; do
    IFS='|' read -r -a fields <<<"$entry"
    read -r -a settings <<<"${fields[0]}"
    what=${fields[0]:-no display}
    echo "$name: start with $what"
    # A program stuck on a display would otherwise hold the test until ctest's timeout.
    timeout 20 "${clean[@]}" "${settings[@]}" "$program" >/dev/null 2>"$dir/stderr" </dev/null
    status=$?
    ((status == 1)) || fail "$what: exit status $status, not 1"
    for words in "${fields[@]:1}"; do
        grep -qF -- "$words" "$dir/stderr" || fail "$what: standard error does not say '$words'"
    done
    # The sentence replaces Qt's own account of the failure.
    ! grep -qE 'Reinstalling|qt\.qpa\.|wl_display|Значок' "$dir/stderr" || fail "$what: Qt's account is still shown"
    (($(grep -c '^quillmark: ' "$dir/stderr") == 1)) || fail "$what: not exactly one sentence of the program's"
    # Qt's own note of the failed allocation may stand beside it.
    (($(grep -vE "$wayland_own_line|^QImage: out of memory" "$dir/stderr" | wc -l) == 1)) \
        || fail "$what: more than the one sentence on standard error"
done

# Waits up to 10 s for a condition; false if it never held.
wait_for()
{
    local tries
    for ((tries = 0; tries < 200; ++tries)); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
running() { kill -0 "$1" 2>/dev/null; }
says() { grep -qF -- "$1" "$dir/stderr"; }

# Loopback only; vnc listens on every address.
tcp_listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# Bound on any address: /proc/net/udp and udp6 list every UDP socket of the
# network namespace, its local port in hexadecimal after the address.
udp_bound() { grep -qE "^ *[0-9]+: [0-9A-F]+:$(printf '%04X' "$1") " /proc/net/udp /proc/net/udp6; }
[[ -r /proc/net/udp ]] || fail "no /proc/net/udp to see UDP sockets in"

# PROBE: a port where PROBE sees nothing.
free_port()
{
    local candidate
    for candidate in $(shuf -i 20000-60000 -n 20); do
        "$1" "$candidate" || { echo "$candidate"; return 0; }
    done
    return 1
}

# WHAT PROBE PORT WORDS SETTING...: the program started with the settings
# must end with status 1 and say WORDS, and PROBE, polled while it runs and
# once after, must never see PORT open.
refused_without_listening()
{
    local what=$1 probe=$2 port=$3 words=$4
    shift 4
    echo "$name: start with $what, which must never listen"
    "${clean[@]}" "$@" "$program" >/dev/null 2>"$dir/stderr" </dev/null &
    local pid=$! tries status
    pids+=("$pid")
    for ((tries = 0; tries < 200; ++tries)); do
        ! "$probe" "$port" || fail "$what: port $port is open"
        running "$pid" || break
        sleep 0.05
    done
    running "$pid" && fail "$what: the program still runs after 10 s"
    wait "$pid"
    status=$?
    ((status == 1)) || fail "$what: exit status $status, not 1"
    ! "$probe" "$port" || fail "$what: port $port is open after the program ended"
    says "$words" || fail "$what: the refusal is not said"
}

port=$(free_port tcp_listening) || fail "no free TCP port on the loopback"
refused_without_listening "QT_QPA_PLATFORM=vnc:port=$port" tcp_listening "$port" "$refused" \
    QT_QPA_PLATFORM="vnc:port=$port"
# tuiotouch binds every address, the loopback's among them.
port=$(free_port udp_bound) || fail "no free UDP port"
refused_without_listening "QT_QPA_GENERIC_PLUGINS=evdevmouse,tuiotouch:udp=$port" udp_bound "$port" \
    "$refused_input" QT_QPA_PLATFORM=offscreen QT_QPA_GENERIC_PLUGINS="evdevmouse,tuiotouch:udp=$port"

echo "$name: start with QT_QPA_PLATFORM='wayland;offscreen' and no Wayland display"
"${clean[@]}" QT_QPA_PLATFORM='wayland;offscreen' WAYLAND_DISPLAY=wl-nothing "$program" \
    >/dev/null 2>"$dir/stderr" </dev/null &
pid=$!
pids+=("$pid")
qt_message='qt.qpa.plugin: Could not load the Qt platform plugin "wayland"'
wait_for says "$qt_message" || running "$pid" \
    || { wait "$pid"; fail "the program ended (status $?) though offscreen can start"; }
says "$qt_message" || fail "Qt's message about the failed plugin was not shown within 10 s"
says "Failed to create wl_display" || fail "the Wayland plugin's own message was not shown"
kill "$pid"

echo "$name: start in the C locale, whose encoding is not UTF-8"
"${clean[@]}" LC_ALL=C QT_QPA_PLATFORM=offscreen "$program" >/dev/null 2>"$dir/stderr" </dev/null &
pid=$!
pids+=("$pid")
sleep 2
running "$pid" || { wait "$pid"; fail "the program ended (status $?) in the C locale"; }
kill "$pid"
[[ ! -s $dir/stderr ]] || fail "a start in the C locale wrote to standard error"

# LeakSanitizer cannot run under ptrace.
readonly untraced_leaks=ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

echo "$name: start held by a tracer from outside from its exec on"
timeout 20 "${clean[@]}" QT_QPA_PLATFORM=offscreen "$untraced_leaks" "$outside_tracer" "$program" \
    >/dev/null 2>"$dir/stderr" </dev/null
status=$?
((status != 125)) || fail "the tracer did not hold the program from its start"
((status == 1)) || fail "held by a tracer from outside: exit status $status, not 1"
grep -qE 'к ней уже подключён отладчик или трассировщик \(процесс [0-9]+\)' "$dir/stderr" \
    || fail "held by a tracer from outside: the refusal is not said"
(($(wc -l <"$dir/stderr") == 1)) || fail "held by a tracer from outside: more than the one sentence"

# What may come before the hardening: the dynamic loader's search for the
# libraries, and what their own initialisers read of the system (the C
# library its stack limit, libcap the capabilities it knows).
loaders_own='^[0-9]+ +(execve|[a-z0-9]+\([^"]*"(|[^"]*\.so[.0-9]*|/etc/ld\.so\.(cache|preload)|/sys/devices/system/cpu/[a-z]+)"[,)]|prlimit64\(0, RLIMIT_STACK, NULL|prctl\(PR_CAPBSET_READ)'
# A sanitizer's runtime reads what it was started with before main.
[[ ${QUILLMARK_SANITIZED:-} == ON ]] && loaders_own+='|^[0-9]+ +[a-z]+\((AT_FDCWD, )?"/proc/self/(exe|cmdline|environ)"'
echo "$name: start under strace, which started it"
command -v strace >/dev/null || fail "strace is not installed"
"${clean[@]}" QT_QPA_PLATFORM=offscreen "$untraced_leaks" strace -f -o "$dir/strace" \
    -e trace=%file,%network,prlimit64,prctl "$program" >/dev/null 2>"$dir/stderr" </dev/null &
pid=$!
pids+=("$pid")
# Past the check: Qt has opened its platform plugin.
wait_for grep -q 'platforms/libqoffscreen\.so' "$dir/strace" \
    || fail "the program under strace did not reach its platform plugin within 10 s"
kill "$(grep -m 1 -oE '^[0-9]+' "$dir/strace")"
wait "$pid"
[[ ! -s $dir/stderr ]] || fail "the start under strace wrote to standard error"
grep -q 'RLIMIT_CORE, {rlim_cur=0, rlim_max=0}' "$dir/strace" || fail "strace saw no hardening"
if before=$(sed '/RLIMIT_CORE/,$d' "$dir/strace" | grep -vE "$loaders_own"); then
    fail "before its hardening the program did more than load its libraries: $(head -n 5 <<<"$before")"
fi

# WHAT STATUS SENTENCE QT_ENGLISH [QT_LINE]: a program that lost its display
# ended with status 1 and the Russian sentence alone, neither Qt's English
# nor Xlib's report beside it; QT_LINE, where given, is one line that Qt may
# have logged before the loss was known, and is not counted.
ended_on_lost_display()
{
    local what=$1 status=$2 sentence=$3 english=$4 qt_line=${5:-}
    ((status == 1)) || fail "$what: exit status $status, not 1"
    says "$sentence" || fail "$what: the sentence is not said"
    ! says "$english" || fail "$what: Qt's English is still shown"
    local counted=$dir/stderr
    if [[ -n $qt_line ]]; then
        grep -vxF -e "$qt_line" "$dir/stderr" >"$dir/counted" || true
        counted=$dir/counted
    fi
    (($(wc -l <"$counted") == 1)) || fail "$what: more than the one sentence on standard error"
}

# An X server on TCP, the way DISPLAY=host:N reaches one on another machine
# (Xvfb takes connections from this machine's own addresses only).
echo "$name: the window opens on an X server reached over TCP, and -plugin loads nothing"
Xvfb -displayfd 3 -listen tcp -noreset 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
pids+=("$xvfb")
wait_for grep -qE '^[0-9]+$' "$dir/display" || fail "Xvfb reported no display within 10 s"
number=$(cat "$dir/display")
# Shown, not only made: until it is mapped, the window may still be sending
# its icon, and a server gone by then brings Qt's own warning about it.
has_window() { DISPLAY=$display xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; }
display=127.0.0.1:$number
port=$(free_port udp_bound) || fail "no free UDP port"
# Qt would load the plugin that -plugin names, were it handed the command line.
"${clean[@]}" DISPLAY="$display" "$program" -plugin "tuiotouch:udp=$port" >/dev/null 2>"$dir/stderr" </dev/null &
pid=$!
pids+=("$pid")
wait_for has_window || fail "the program showed no window on $display within 10 s"
! udp_bound "$port" || fail "-plugin tuiotouch:udp=$port: port $port is open"
kill "$pid"
wait "$pid"

# A session manager on the loopback that accepts and never answers.
echo "$name: SESSION_MANAGER names a listener that never answers"
python3 - "$dir/manager" <<'EOF' &
import socket, sys
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(8)
with open(sys.argv[1] + ".port", "w") as port:
    port.write(f"{listener.getsockname()[1]}\n")
held = []
while True:
    held.append(listener.accept()[0])
    with open(sys.argv[1] + ".accepted", "a") as log:
        log.write("connection\n")
EOF
manager=$!
pids+=("$manager")
wait_for grep -qE '^[0-9]+$' "$dir/manager.port" || fail "the stand-in session manager did not listen"
display=:$number
"${clean[@]}" DISPLAY="$display" SESSION_MANAGER="tcp/127.0.0.1:$(cat "$dir/manager.port")" "$program" \
    >/dev/null 2>"$dir/stderr" </dev/null &
pid=$!
pids+=("$pid")
wait_for has_window || fail "SESSION_MANAGER: the program showed no window on $display within 10 s"
kill "$pid"
wait "$pid"
[[ ! -e $dir/manager.accepted ]] || fail "SESSION_MANAGER: the program connected to the session manager"
! says "Session management" || fail "SESSION_MANAGER: Qt's English about session management is shown"
kill "$manager"

# The display goes away under the running window.
echo "$name: the X server ends under the running program"
display=:$number
"${clean[@]}" DISPLAY="$display" "$program" >/dev/null 2>"$dir/stderr" </dev/null &
pid=$!
pids+=("$pid")
wait_for has_window || fail "the program showed no window on $display within 10 s"
kill "$xvfb"
wait_for eval '! running '"$pid" || fail "the program still runs 10 s after its X server ended"
wait "$pid"
ended_on_lost_display "lost X server" $? "прервалось соединение с дисплеем X11 «$display»" "The X11 connection broke"

echo "$name: the Wayland compositor closes the connection"
python3 - "$dir/runtime/wl-closing" <<'EOF' &
import socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(1)
connection, _ = server.accept()
connection.close()
EOF
compositor=$!
pids+=("$compositor")
wait_for test -S "$dir/runtime/wl-closing" || fail "the stand-in compositor made no socket"
timeout 20 "${clean[@]}" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wl-closing "$program" \
    >/dev/null 2>"$dir/stderr" </dev/null
status=$?
if [[ $(printf '%s\n' 6.8 "$QUILLMARK_QT_VERSION" | sort -V | head -n 1) == 6.8 ]]; then
    # From Qt 6.8 the plugin finds no shell on the closed connection and gives
    # up before any window, as with no compositor at all.
    ended_on_lost_display "closed Wayland connection" $status "не удалось подключиться к дисплею Wayland «wl-closing»" \
        "Loading shell integration failed"
else
    # Qt 6.4's plugin does not wait for its first round trip to succeed: when
    # its reading thread has not yet seen the closed socket, it goes on
    # without a screen and says so, and only then ends the connection.
    ended_on_lost_display "closed Wayland connection" $status "прервалось соединение с дисплеем Wayland «wl-closing»" \
        "The Wayland connection broke" "qt.qpa.wayland: Creating a fake screen in order for Qt not to crash"
fi

echo "$name: passed"
