#!/bin/bash
# Starts the built program once plainly and once with options Qt would act
# on if it were handed the command line (another platform, right-to-left,
# another style, a tiny geometry, a session to restore), plus --help. The
# program takes no options, so the second start must look and work exactly
# as the first: same title, same size, the same pixels, a 16-character
# password from the preset 16 at its usual place, and exit status 0.
#
# Usage: ignores_arguments_test.sh QUILLMARK QUILLMARK_XWINDOW
set -u -o pipefail

# shellcheck source=tests/window/window_session.sh
source "$(dirname "$0")/window_session.sh" || exit 1

program=${1:-}
session_xwindow=${2:-}
session_begin ignores_arguments

readonly hostile=(-platform nonexistent -reverse -style windows -geometry 10x10+0+0 --help -session x)

session_step "check tools"
session_need Xvfb xdotool xclip timeout

session_step "start Xvfb"
session_start_xvfb

# The pixels once they have stayed the same for six reads in a row, so a
# frame not yet painted cannot pass for the finished window.
settled_pixels()
{
    local now
    now=$("$session_xwindow" pixels "$session_window") || return 1
    if [[ $now == "$last_pixels" ]]; then
        ((++same_reads >= 5))
        return
    fi
    last_pixels=$now
    same_reads=0
    return 1
}

read_settled_pixels()
{
    # No control may show its hover look.
    session_pointer_away
    last_pixels=""
    same_reads=0
    session_wait_for 10 settled_pixels || session_fail "the window kept changing for 10 s"
    pixels=$last_pixels
}

session_step "start the program without arguments"
session_start_program "$program"
plain_width=$session_width
plain_height=$session_height

session_step "read the plain start's pixels"
read_settled_pixels
plain_pixels=$pixels

session_step "close the plain start"
session_close_and_wait
((session_exit_status == 0)) || session_fail "the plain start exited with status $session_exit_status"

session_step "start the program with: ${hostile[*]}"
session_program_args=("${hostile[@]}")
session_launch_program "$program"
session_await_window

session_step "check that the program was given the arguments"
mapfile -d '' -t given <"/proc/$session_program_pid/cmdline" ||
    session_fail "cannot read the program's command line"
[[ ${given[*]:1} == "${hostile[*]}" ]] ||
    session_fail "the program runs with '${given[*]:1}', not '${hostile[*]}'"

session_step "compare the window with the plain start"
((session_width == plain_width && session_height == plain_height)) ||
    session_fail "the window is ${session_width}x${session_height}, a plain start ${plain_width}x${plain_height}"
read_settled_pixels
[[ $pixels == "$plain_pixels" ]] ||
    session_fail "the window looks different from a plain start (pixels $pixels, plain $plain_pixels): style or direction changed"

session_step "click the preset 16 and 'Сгенерировать'"
session_click_preset 16
session_click_generate

session_step "copy the password"
session_copy "${session_output_box[@]}"
session_check_password "$session_copied" 16 0-9
echo "$session_name: password: $session_copied"

session_step "close the window and wait for the program to exit"
session_close_and_wait
((session_exit_status == 0)) || session_fail "the program exited with status $session_exit_status"

echo "$session_name: passed"
