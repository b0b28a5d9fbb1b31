#!/bin/bash
# Uses the built program as a person would: on a private Xvfb, with real X
# pointer and key events from xdotool, reading the result from the clipboard.
#
# Usage: real_window_test.sh QUILLMARK QUILLMARK_XWINDOW
set -u -o pipefail

# shellcheck source=tests/window/window_session.sh
source "$(dirname "$0")/window_session.sh" || exit 1

program=${1:-}
session_xwindow=${2:-}
session_begin real_window

session_step "check tools"
session_need Xvfb xdotool xclip timeout

session_step "start Xvfb"
session_start_xvfb

session_step "start the program and wait for its window"
session_start_program "$program"

clipboard_is()
{
    [[ $(xclip -selection clipboard -o 2>/dev/null) == "$1" ]]
}

clipboard_changed()
{
    copied=$(xclip -selection clipboard -o 2>/dev/null)
    [[ -n $copied && $copied != "$marker" ]]
}

# Copies the output box through the clipboard. The clipboard first holds a
# marker, so a copy that never happens cannot pass off the previous one.
copy_output()
{
    marker="quillmark-test-marker-$RANDOM$RANDOM"
    printf '%s' "$marker" | xclip -selection clipboard -i >/dev/null 2>&1 ||
        session_fail "xclip could not take the clipboard"
    session_wait_for 10 clipboard_is "$marker" || session_fail "the clipboard does not hold the marker"

    session_click_output
    session_x xdotool key ctrl+a ctrl+c || session_fail "xdotool could not press ctrl+a, ctrl+c"
    session_wait_for 10 clipboard_changed || session_fail "nothing was copied to the clipboard within 10 s (output box empty?)"
}

# Length 16 from the letter set: digits and Latin letters only, and at least
# one letter. A 16-character draw from those 62 comes out all digits with
# odds (10/62)^16, about 2e-13, so a password without a letter means the
# letter option was not applied.
check_password()
{
    local password=$1
    local LC_ALL=C
    ((${#password} == 16)) ||
        session_fail "the password '$password' has ${#password} characters, not 16"
    [[ $password =~ ^[0-9a-zA-Z]+$ ]] ||
        session_fail "the password '$password' has characters other than 0-9, a-z, A-Z"
    [[ $password =~ [a-zA-Z] ]] ||
        session_fail "the password '$password' has no letter though letters are on"
}

session_press_16_with_letters

session_step "copy the first password"
copy_output
first=$copied
check_password "$first"
echo "$session_name: first password: $first"

session_step "click 'Сгенерировать' again"
session_click_generate

session_step "copy the second password"
copy_output
second=$copied
check_password "$second"
echo "$session_name: second password: $second"
[[ $second != "$first" ]] || session_fail "the second press gave the same password '$first' again"

session_step "close the window"
session_close_window

session_step "wait for the program to exit"
program_gone() { ! session_program_alive; }
session_wait_for 10 program_gone || session_fail "the program still runs 10 s after its window was closed"
wait "$session_program_pid"
status=$?
session_program_pid=""
((status == 0)) || session_fail "the program exited with status $status"

echo "$session_name: passed"
