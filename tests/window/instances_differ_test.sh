#!/bin/bash
# Starts two copies of the built program in the same second, each on its own
# Xvfb (own pointer, focus and clipboard, so no click or copy can reach the
# wrong one), makes a 16-character password with letters and symbols in
# both, pressing in the same second too, and checks the two differ. A
# generator seeded from the clock, at start or at the press, gives both the
# same password.
#
# Usage: instances_differ_test.sh QUILLMARK QUILLMARK_XWINDOW
set -u -o pipefail

# shellcheck source=tests/window/window_session.sh
source "$(dirname "$0")/window_session.sh" || exit 1

session_name=instances_differ
program=${1:-}
session_xwindow=${2:-}
root=""

cleanup()
{
    session_cleanup_all
    [[ -n $root && -d $root ]] && rm -rf -- "$root"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

root=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-instances.XXXXXX") || session_fail "cannot make a temporary directory"

readonly instances=(first second)
readonly all_characters='0-9a-zA-Z/*+_-'

session_step "check tools"
session_need Xvfb xdotool xclip timeout

for instance in "${instances[@]}"; do
    session_step "start Xvfb for the $instance program"
    session_switch "$instance"
    session_dir=$root/$instance
    mkdir "$session_dir" || session_fail "cannot make $session_dir"
    session_start_xvfb
done

# Starting just after a second begins leaves most of it for both starts.
fresh_second()
{
    (($(session_now_ms) % 1000 < 200))
}

# Starts both programs back to back; true when the second before the first
# start and the second after the second start are the same.
start_pair()
{
    session_wait_for 2 fresh_second || session_fail "no second began within 2 s"
    local instance after
    for instance in "${instances[@]}"; do
        session_switch "$instance"
        session_launch_program "$program"
    done
    after=$(date +%s)
    session_switch first
    echo "$session_name: started at $session_program_started, both running at $after (date +%s)"
    [[ $session_program_started == "$after" ]]
}

session_step "start both programs in the same second"
if ! start_pair; then
    echo "$session_name: the starts fell in two seconds; starting the pair again"
    for instance in "${instances[@]}"; do
        session_switch "$instance"
        session_stop_program
    done
    start_pair || session_fail "twice the two programs did not start in the same second"
fi

for instance in "${instances[@]}"; do
    session_step "wait for the $instance program's window"
    session_switch "$instance"
    session_await_window
done

for instance in "${instances[@]}"; do
    session_step "in the $instance program click the preset 16, 'Использовать буквы' and 'Использовать символы'"
    session_switch "$instance"
    session_click_preset 16
    session_click_letters
    session_click_symbols
done

# Returns false when the presses fell in two seconds.
press_both()
{
    session_wait_for 2 fresh_second || session_fail "no second began within 2 s"
    local before after instance
    before=$(date +%s)
    for instance in "${instances[@]}"; do
        session_switch "$instance"
        session_click_generate
    done
    after=$(date +%s)
    echo "$session_name: pressed between $before and $after (date +%s)"
    [[ $before == "$after" ]]
}

session_step "press 'Сгенерировать' in both programs in the same second"
if ! press_both; then
    echo "$session_name: the presses fell in two seconds; pressing both again"
    press_both || session_fail "twice the two presses did not fall in the same second"
fi

passwords=()
for instance in "${instances[@]}"; do
    session_step "copy the $instance program's password"
    session_switch "$instance"
    session_copy "${session_output_box[@]}"
    session_check_password "$session_copied" 16 "$all_characters"
    echo "$session_name: $instance password: $session_copied"
    passwords+=("$session_copied")
done

session_step "compare the two passwords"
[[ ${passwords[0]} != "${passwords[1]}" ]] ||
    session_fail "both programs made the same password '${passwords[0]}'"
# 32 characters miss a category by chance with odds (2/3)^32, 2e-6.
[[ ${passwords[*]} =~ [a-zA-Z] ]] || session_fail "no letter in either password though letters are on"
[[ ${passwords[*]} =~ [/*+_-] ]] || session_fail "no symbol in either password though symbols are on"

for instance in "${instances[@]}"; do
    session_step "close the $instance program's window and wait for it to exit"
    session_switch "$instance"
    session_close_and_wait
    ((session_exit_status == 0)) || session_fail "the $instance program exited with status $session_exit_status"
done

echo "$session_name: passed"
