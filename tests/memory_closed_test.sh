#!/bin/bash
# Starts the built program on a private Xvfb with its own D-Bus session and
# accessibility bus, and checks from outside that its memory is closed to
# other processes of the same user: they can read neither /proc/PID/mem nor
# /proc/PID/maps, while a process of that user started the same way, but
# dumpable, is open to the very same reader. The window must still work as
# usual without those reads: a password made by clicks comes out through the
# clipboard, and the accessibility bridge shows the window on the AT-SPI bus.
#
# Root may read any process's memory, so run as root the test runs the
# program and the readers as nobody.
#
# Usage: memory_closed_test.sh QUILLMARK
set -u -o pipefail

program=${1:-}
name=memory_closed
step="start"
dir=""
xvfb_pid=""
bus_pid=""
launcher_pid=""
program_pid=""
control_pid=""
readonly title="Генератор паролей"
readonly launcher=/usr/libexec/at-spi-bus-launcher

cleanup()
{
    # The program first, the buses after it, the display last.
    local pid
    for pid in "$program_pid" "$control_pid" "$launcher_pid" "$bus_pid" "$xvfb_pid"; do
        [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    [[ -n $dir && -d $dir ]] && rm -rf -- "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail()
{
    echo "$name: FAILED at step '$step': $*" >&2
    if [[ -n $dir && -s $dir/program.log ]]; then
        echo "--- program output ---" >&2
        cat "$dir/program.log" >&2
    fi
    exit 1
}

begin()
{
    step=$1
    echo "$name: $1"
}

now_ms() { date +%s%3N; }

# wait_for SECONDS COMMAND... : polls COMMAND until it succeeds.
wait_for()
{
    local deadline=$(($(now_ms) + $1 * 1000))
    shift
    until "$@"; do
        (($(now_ms) < deadline)) || return 1
        sleep 0.05
    done
}

begin "check tools"
for tool in Xvfb xdotool xclip timeout dd dbus-daemon gdbus "$launcher"; do
    command -v "$tool" >/dev/null 2>&1 || fail "'$tool' is not installed (tools/setup.sh --tests installs it)"
done
[[ -x $program ]] || fail "no program at '$program'"

dir=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-memory.XXXXXX") || fail "cannot make a temporary directory"
chmod 755 "$dir" || fail "cannot open $dir to other users"

begin "choose the user"
# as_user runs a command as the user the program runs as.
as_user=()
memory_check=""
if (($(id -u) != 0)); then
    echo "$name: the program and the readers run as $(id -un)"
elif getent passwd nobody >/dev/null && getent group nogroup >/dev/null; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    # nobody may not reach the build folder; the copy is the same program.
    install -m 755 "$program" "$dir/quillmark" || fail "cannot copy the program for nobody"
    program=$dir/quillmark
    echo "$name: run as root: the program and the readers run as nobody"
else
    memory_check="skipped: run as root and there is no user nobody (group nogroup) to run the program and the readers as"
fi
user_uid=$("${as_user[@]}" id -u)

begin "make the user's folders"
for folder in home runtime; do
    mkdir -m 700 "$dir/$folder" || fail "cannot make $dir/$folder"
    ((${#as_user[@]} == 0)) || chown nobody:nogroup "$dir/$folder" || fail "cannot give $dir/$folder to nobody"
done
session_bus=unix:path=$dir/runtime/bus
# Everything the program and the buses see of where they run; nothing of the
# caller's desktop may leak in.
user_env=(env -u WAYLAND_DISPLAY -u XAUTHORITY -u SESSION_MANAGER -u AT_SPI_BUS_ADDRESS
    HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" DBUS_SESSION_BUS_ADDRESS="$session_bus")

begin "start Xvfb"
: >"$dir/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/display" >"$dir/xvfb.log" 2>&1 </dev/null &
xvfb_pid=$!
display_written() { grep -qx '[0-9][0-9]*' "$dir/display"; }
wait_for 15 display_written || fail "Xvfb reported no display within 15 s: $(tail -n 5 "$dir/xvfb.log")"
DISPLAY=":$(cat "$dir/display")"
export DISPLAY
user_env+=(DISPLAY="$DISPLAY")

begin "start the D-Bus session and the accessibility bus"
"${as_user[@]}" "${user_env[@]}" dbus-daemon --session --address="$session_bus" --nofork --nosyslog \
    >"$dir/bus.log" 2>&1 </dev/null &
bus_pid=$!
bus_ready() { [[ -S $dir/runtime/bus ]]; }
wait_for 10 bus_ready || fail "the session bus did not start: $(tail -n 5 "$dir/bus.log")"
"${as_user[@]}" "${user_env[@]}" "$launcher" --launch-immediately >"$dir/launcher.log" 2>&1 </dev/null &
launcher_pid=$!
a11y_bus=""
a11y_bus_known()
{
    a11y_bus=$("${as_user[@]}" "${user_env[@]}" gdbus call --session --dest org.a11y.Bus \
        --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress 2>/dev/null)
    [[ $a11y_bus =~ \'([^\']+)\' ]] && a11y_bus=${BASH_REMATCH[1]}
}
wait_for 10 a11y_bus_known || fail "the accessibility bus did not start: $(tail -n 5 "$dir/launcher.log")"

begin "start the program and wait for its window"
"${as_user[@]}" "${user_env[@]}" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" \
    >"$dir/program.log" 2>&1 </dev/null &
program_pid=$!
window=""
window_shown()
{
    kill -0 "$program_pid" 2>/dev/null || return 0
    window=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1)
    [[ -n $window ]]
}
wait_for 20 window_shown || fail "no visible window within 20 s"
kill -0 "$program_pid" 2>/dev/null || fail "the program exited before showing its window"
eval "$(timeout 10 xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
[[ -n ${WIDTH:-} && -n ${HEIGHT:-} ]] || fail "cannot read the window's geometry"

# read_memory PID ADDRESS : as the program's user, 16 bytes of PID's memory
# at ADDRESS (hexadecimal) to standard output, the refusal to standard error.
read_memory()
{
    "${as_user[@]}" dd if="/proc/$1/mem" bs=16 count=1 iflag=skip_bytes skip=$((16#$2)) status=none
}

first_mapping()
{
    local line
    read -r line <"/proc/$1/maps" || return 1
    echo "${line%%-*}"
}

if [[ -z $memory_check ]]; then
    begin "read a dumpable process of the same user, the same way"
    "${as_user[@]}" sleep 60 </dev/null &
    control_pid=$!
    control_open()
    {
        address=$("${as_user[@]}" head -n 1 "/proc/$control_pid/maps" 2>/dev/null) && address=${address%%-*} &&
            (($(read_memory "$control_pid" "$address" 2>/dev/null | wc -c) == 16))
    }
    # The system may close every process to its user's others as well (Yama
    # ptrace_scope, for one); then nothing here could tell the program apart.
    if ! wait_for 5 control_open; then
        memory_check="skipped: the reader cannot read a dumpable process of its own user either"
    fi
fi

if [[ -z $memory_check ]]; then
    begin "read the program's memory as its own user"
    uid_line=$(grep '^Uid:' "/proc/$program_pid/status") || fail "cannot read /proc/$program_pid/status"
    read -r _ _ effective_uid _ <<<"$uid_line"
    ((effective_uid == user_uid)) || fail "the program runs as uid $effective_uid, not $user_uid"
    owner=$(stat -c %u "/proc/$program_pid/status") || fail "cannot stat /proc/$program_pid/status"
    # The kernel hands the /proc files of a process that is not dumpable to root.
    ((owner == 0)) || fail "/proc/$program_pid/status belongs to uid $owner, as for a dumpable process"

    "${as_user[@]}" cat "/proc/$program_pid/maps" >/dev/null 2>"$dir/maps.err" &&
        fail "another process of uid $user_uid read /proc/$program_pid/maps"
    grep -q 'Permission denied' "$dir/maps.err" || fail "reading the maps failed otherwise: $(cat "$dir/maps.err")"

    # The shell as root reads the maps; as the program's own user it cannot,
    # and the read is then refused at open, before the address counts.
    address=$(first_mapping "$program_pid" 2>/dev/null) || address=0
    bytes=$(read_memory "$program_pid" "$address" 2>"$dir/mem.err" | wc -c)
    ((bytes == 0)) || fail "another process of uid $user_uid read $bytes bytes of the program's memory at 0x$address"
    grep -q 'Permission denied' "$dir/mem.err" || fail "reading the memory failed otherwise: $(cat "$dir/mem.err")"
    echo "$name: uid $user_uid reads a dumpable process of its own, but not the program: $(cat "$dir/mem.err")"
else
    echo "$name: memory check $memory_check"
fi

# click DESIGN_X DESIGN_Y : a left click at a position of the window's
# 303 x 440 design, scaled as the window is.
click()
{
    timeout 10 xdotool mousemove --sync --window "$window" $(($1 * WIDTH / 303)) $(($2 * HEIGHT / 440)) click 1 ||
        fail "xdotool could not click at $1,$2"
}

begin "click the preset 16 and 'Сгенерировать'"
click 173 82
click 151 244

begin "copy the password"
marker="quillmark-test-marker-$RANDOM$RANDOM"
printf '%s' "$marker" | xclip -selection clipboard -i >/dev/null 2>&1 || fail "xclip could not take the clipboard"
clipboard_holds() { [[ $(timeout 10 xclip -selection clipboard -o 2>/dev/null) == "$1" ]]; }
wait_for 10 clipboard_holds "$marker" || fail "the clipboard does not hold the marker"
click 151 349
timeout 10 xdotool key ctrl+a ctrl+c || fail "xdotool could not press ctrl+a, ctrl+c"
copied=""
clipboard_changed()
{
    copied=$(timeout 10 xclip -selection clipboard -o 2>/dev/null)
    [[ -n $copied && $copied != "$marker" ]]
}
wait_for 10 clipboard_changed || fail "nothing was copied to the clipboard within 10 s"
[[ $copied =~ ^[0-9]{16}$ ]] || fail "the copied password '$copied' is not 16 digits"
echo "$name: password: $copied"

begin "find the window on the accessibility bus"
# a11y CALL... : a method call on the accessibility bus, as the program's user.
a11y() { "${as_user[@]}" "${user_env[@]}" timeout 10 gdbus call --address "$a11y_bus" "$@" 2>/dev/null; }
accessible_name() { a11y --dest "$1" --object-path "$2" --method org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name; }
# The registry lists one application per connection; the program's is the
# one whose peer is its process.
program_connection=""
program_registered()
{
    local children connection
    children=$(a11y --dest org.a11y.atspi.Registry --object-path /org/a11y/atspi/accessible/root \
        --method org.a11y.atspi.Accessible.GetChildren) || return 1
    for connection in $(grep -oE "':[0-9.]+'" <<<"$children" | tr -d "'"); do
        if [[ $(a11y --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.GetConnectionUnixProcessID "$connection") == "(uint32 $program_pid,)" ]]; then
            program_connection=$connection
            return 0
        fi
    done
    return 1
}
wait_for 10 program_registered || fail "the program did not register with the accessibility registry within 10 s"
windows=$(a11y --dest "$program_connection" --object-path /org/a11y/atspi/accessible/root \
    --method org.a11y.atspi.Accessible.GetChildren) || fail "the program's accessible application does not answer"
shown=""
for path in $(grep -oE "'/org/a11y/atspi/accessible/[0-9]+'" <<<"$windows" | tr -d "'"); do
    shown+=$(accessible_name "$program_connection" "$path")
done
[[ $shown == *"'$title'"* ]] || fail "the accessible windows are $shown, none named '$title'"
echo "$name: the accessibility bus shows the window '$title'"

kill -0 "$program_pid" 2>/dev/null || fail "the program ended during the test"
echo "$name: passed"
