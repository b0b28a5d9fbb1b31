#!/bin/bash
# Processor use of the idle program with a long password shown and the
# focus in the output box, in each of the six option modes, measured from
# outside: the real program on a private Xvfb, driven with xdotool as a user
# drives it (custom length, LENGTH typed, the mode's check boxes, the press,
# a click into the output box), then its utime + stime from /proc over
# SECONDS of doing nothing, and its resident memory at the end.
#
#   bench/startup/measure_idle.sh [LENGTH] [SECONDS] [BUILD_DIR]   (defaults 1000000, 10, build)
#
# The program is BUILD_DIR/app/quillmark, or $QUILLMARK if set. Click
# positions come from BUILD_DIR/ui/layout.json, scaled to the window's size.
set -u -o pipefail
cd "$(dirname "$0")/../.." || exit 1
root=$(pwd)

length=${1:-1000000}
seconds=${2:-10}
build=${3:-build}
if ! [[ $length =~ ^[0-9]+$ && $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
    echo "usage: $0 [LENGTH] [SECONDS] [BUILD_DIR]" >&2
    exit 2
fi

# shellcheck source=tests/window/window_session.sh
source "$root/tests/window/window_session.sh" || exit 1
session_begin measure_idle
session_need Xvfb xdotool jq timeout

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || session_fail "cmake failed"
cmake --build "$build" --target quillmark quillmark_xwindow quillmark_layout >/dev/null || session_fail "the build failed"
program=${QUILLMARK:-$build/app/quillmark}
session_xwindow=$build/tests/window/quillmark_xwindow
layout=$build/ui/layout.json

[[ $(jq -r '.client | "\(.[0])x\(.[1])"' "$layout") == "${session_design_width}x${session_design_height}" ]] ||
    session_fail "$layout is not drawn for the ${session_design_width}x${session_design_height} client area the clicks scale from"

# position NAME: where to click a control of the layout table, in half
# design pixels as session_click takes them: a check box or radio button on
# its indicator, any other control in its middle.
position()
{
    jq -r --arg name "$1" '.controls[] | select(.name == $name)
        | if .sizing == "toCaption" then "\(.x * 2 + 14) \(.y * 2 + .height)"
          else "\(.x * 2 + .width) \(.y * 2 + .height)" end' "$layout"
}

click()
{
    local at
    at=$(position "$1")
    [[ -n $at ]] || session_fail "no control $1 in $layout"
    # shellcheck disable=SC2086
    session_click $at
}

ticks_per_second=$(getconf CLK_TCK)

# The program's processor time so far, in clock ticks: utime + stime, the
# 14th and 15th fields of /proc/PID/stat (counted after the parenthesised
# name, which may hold spaces).
processor_ticks()
{
    local stat
    stat=$(<"/proc/$session_program_pid/stat") || session_fail "the program is gone"
    stat=${stat##*) }
    # shellcheck disable=SC2086
    set -- $stat
    echo $((${12} + ${13}))
}

# Waits until the program spends less than a tenth of a core over half a
# second, at most 300 s.
wait_until_quiet()
{
    local before after deadline=$(($(session_now_ms) + 300000))
    while (($(session_now_ms) < deadline)); do
        before=$(processor_ticks)
        sleep 0.5
        after=$(processor_ticks)
        (((after - before) * 10 * 2 < ticks_per_second)) && return 0
    done
    session_fail "the program was still busy after 300 s"
}

session_step "start Xvfb"
session_start_xvfb

modes=(digits digits-excluded letters letters-excluded symbols symbols-excluded)
# The check boxes each mode clicks, the characters its password is made of
# and one it must hold (with exclusion the spinner stays at 0).
declare -A checks=(
    [digits]=""
    [digits-excluded]="checkBox1"
    [letters]="checkBox2"
    [letters-excluded]="checkBox1 checkBox2"
    [symbols]="checkBox2 checkBox3"
    [symbols-excluded]="checkBox1 checkBox2 checkBox3"
)
declare -A alphabets=(
    [digits]="0-9" [digits-excluded]="1-9"
    [letters]="0-9a-zA-Z" [letters-excluded]="1-9a-zA-Z"
    [symbols]="0-9a-zA-Z/*+_-" [symbols-excluded]="1-9a-zA-Z/*+_-"
)
declare -A musthave=(
    [digits]="0-9" [digits-excluded]="1-9"
    [letters]="a-zA-Z" [letters-excluded]="a-zA-Z"
    [symbols]="/*+_-" [symbols-excluded]="/*+_-"
)

results=()
for mode in "${modes[@]}"; do
    session_step "$mode: start the program"
    session_start_program "$program"
    session_step "$mode: custom length $length"
    click radioButton6
    click textBox1
    session_x xdotool key ctrl+a || session_fail "xdotool could not press ctrl+a"
    session_x xdotool type --delay 20 "$length" || session_fail "xdotool could not type $length"
    for box in ${checks[$mode]}; do
        session_step "$mode: click $box"
        click "$box"
    done
    wait_until_quiet

    session_step "$mode: press"
    before_press=$(processor_ticks)
    click button1
    sleep 0.5
    wait_until_quiet
    press_ticks=$(($(processor_ticks) - before_press))
    # A press that wrote nothing long costs next to nothing: no measurement
    # of an empty box passes for one of a long password.
    if ((length >= 100000 && press_ticks * 20 < ticks_per_second)); then
        session_fail "the press took only $press_ticks clock ticks: was the password written?"
    fi

    session_step "$mode: click into the output box"
    click textBox2
    sleep 2
    wait_until_quiet

    session_step "$mode: measure"
    start_ms=$(session_now_ms)
    start_ticks=$(processor_ticks)
    sleep "$seconds"
    idle_ticks=$(($(processor_ticks) - start_ticks))
    elapsed_ms=$(($(session_now_ms) - start_ms))
    resident_kib=$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$session_program_pid/status")

    # Afterwards, so that the selection plays no part in the measurement:
    # the box held the mode's password.
    session_step "$mode: copy the password"
    # shellcheck disable=SC2046
    session_copy $(position textBox2)
    session_check_password "$session_copied" "$length" "${alphabets[$mode]}"
    [[ $session_copied =~ [${musthave[$mode]}] ]] || session_fail "the password has none of [${musthave[$mode]}]"
    session_stop_program

    results+=("$mode $press_ticks $idle_ticks $elapsed_ms $resident_kib")
done

echo "length $length, idle over $seconds s with the focus in the output box, on Xvfb $DISPLAY"
printf '%s\n' "${results[@]}" | awk -v hz="$ticks_per_second" '
    BEGIN { printf "%-18s %20s %18s %14s\n", "mode", "press, processor s", "idle, % of a core", "resident, MiB" }
    { printf "%-18s %20.2f %18.2f %14.0f\n", $1, $2 / hz, 100 * $3 / hz / ($4 / 1000), $5 / 1024 }'
