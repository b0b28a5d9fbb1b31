# shellcheck shell=bash
# shellcheck disable=SC2154 # session_xwindow comes from the caller
# shellcheck disable=SC2034 # the session_ variables set here are read by the callers
# Sourced by the window tests and tools/screenshot.sh: a private Xvfb,
# the program on it, and clicks placed from the window's design coordinates.
#
# The caller sets session_xwindow (the built quillmark_xwindow) and calls
# session_begin NAME, which names the session for messages, makes its
# private directory and sets the traps that clean it up.
#
# Before starting the program the caller may also set
#   session_program_args     its arguments
#   session_program_env      more NAME=VALUE settings for it
#   session_program_prefix   a command to run it under, such as strace
#   session_program_cwd      its working directory
# A test with two programs on two displays keeps one session per name and
# moves between them with session_switch; it sets session_name itself and
# ends them all with session_cleanup_all.

session_name=""
session_dir=""
session_xvfb_pid=""
session_program_pid=""
session_launcher_pid=""
session_program_started=""
session_exit_status=""
session_program_args=()
session_program_env=()
session_program_prefix=()
session_program_cwd=""
session_copied=""
session_marker=""
session_dialog=""
session_names=()
session_current=""
# What one session is; session_switch keeps it per name.
readonly session_state=(DISPLAY session_dir session_xvfb_pid session_program_pid session_launcher_pid
    session_program_started session_exit_status session_window session_window_x session_window_y session_width session_height)
session_window=""
session_window_x=0
session_window_y=0
session_width=0
session_height=0
session_current_step="start"
session_titles_seen=""
readonly session_title="Генератор паролей"

# The window is laid out in design pixels on a 303 x 440 client area and
# scaled per axis by the font (ui/designscale.cpp), so the window's own size
# gives the scale back.
readonly session_design_width=303
readonly session_design_height=440

# Starts the one session of a test: its name, a private directory, and the
# traps that end Xvfb and the program on every way out.
session_begin()
{
    session_name=$1
    trap session_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    session_dir=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-$1.XXXXXX") || session_fail "cannot make a temporary directory"
}

session_fail()
{
    echo "$session_name: FAILED at step '$session_current_step': $*" >&2
    if [[ -n $session_dir && -s $session_dir/program.log ]]; then
        echo "--- program output ---" >&2
        cat "$session_dir/program.log" >&2
    fi
    exit 1
}

session_step()
{
    session_current_step=$1
    echo "$session_name: $1"
}

session_need()
{
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || session_fail "'$tool' is not installed (tools/setup.sh installs it)"
    done
}

session_now_ms()
{
    date +%s%3N
}

# session_wait_for SECONDS COMMAND... : polls COMMAND until it succeeds;
# returns 1 when the time is up.
session_wait_for()
{
    local seconds=$1
    shift
    local deadline=$(($(session_now_ms) + seconds * 1000))
    until "$@"; do
        (($(session_now_ms) < deadline)) || return 1
        sleep 0.05
    done
}

# X clients get a bound, so a wedged server fails the step instead of
# hanging until ctest's timeout.
session_x()
{
    timeout 10 "$@"
}

session_display_written()
{
    grep -qx '[0-9][0-9]*' "$session_dir/display" 2>/dev/null
}

session_xvfb_alive()
{
    kill -0 "$session_xvfb_pid" 2>/dev/null
}

session_start_xvfb()
{
    # -displayfd lets the server pick a free display and report it once it
    # accepts connections.
    : >"$session_dir/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$session_dir/display" >"$session_dir/xvfb.log" 2>&1 </dev/null &
    session_xvfb_pid=$!
    if ! session_wait_for 15 session_display_written; then
        session_xvfb_alive || session_fail "Xvfb exited: $(tail -n 5 "$session_dir/xvfb.log")"
        session_fail "Xvfb reported no display within 15 s"
    fi
    DISPLAY=":$(cat "$session_dir/display")"
    export DISPLAY
    # Nothing of the caller's desktop may leak in.
    unset XAUTHORITY WAYLAND_DISPLAY SESSION_MANAGER
}

session_program_alive()
{
    kill -0 "$session_program_pid" 2>/dev/null
}

session_program_gone()
{
    ! session_program_alive
}

# Whether PID is a background job of this shell not yet waited for, so a
# reused process id is never signalled.
session_own_job()
{
    [[ -n $1 && " $(jobs -p | tr '\n' ' ') " == *" $1 "* ]]
}

# The title is read from _NET_WM_NAME: xdotool's --name goes by WM_NAME,
# which Xlib mangles when the program runs under a C locale.
session_find_window()
{
    session_program_alive || return 0
    local window title
    for window in $(xdotool search --onlyvisible --pid "$session_program_pid" 2>/dev/null); do
        title=$("$session_xwindow" title "$window" 2>/dev/null) || continue
        if [[ $title == "$session_title" ]]; then
            session_window=$window
            return 0
        fi
        session_titles_seen="'$title'"
    done
    return 1
}

# Under a prefix the program is the prefix's child that runs another
# executable than the prefix: strace also forks short-lived copies of itself
# to probe the kernel.
session_program_found()
{
    local children="" child exe prefix
    prefix=$(readlink "/proc/$session_launcher_pid/exe" 2>/dev/null) || return 1
    if [[ -r /proc/$session_launcher_pid/task/$session_launcher_pid/children ]]; then
        children=$(cat "/proc/$session_launcher_pid/task/$session_launcher_pid/children" 2>/dev/null)
    else
        children=$(ps -o pid= --ppid "$session_launcher_pid" 2>/dev/null)
    fi
    for child in $children; do
        exe=$(readlink "/proc/$child/exe" 2>/dev/null)
        if [[ -n $exe && $exe != "$prefix" ]]; then
            session_program_pid=$child
            return 0
        fi
    done
    return 1
}

# Whether the launcher has ended, though not yet waited for.
session_launcher_ended()
{
    local state=""
    [[ -r /proc/$session_launcher_pid/stat ]] && read -r _ _ state _ <"/proc/$session_launcher_pid/stat"
    [[ -z $state || $state == Z ]]
}

session_program_found_or_launcher_ended()
{
    session_program_found || session_launcher_ended
}

# Starts the program in the background without waiting for its window, so
# that two can be started at nearly the same moment. session_program_started
# is the second (date +%s) just before it was started.
session_launch_program()
{
    # Absolute, as the program may run in another working directory.
    local program
    program=$(readlink -f "$1")
    [[ -n $program && -x $program ]] || session_fail "no program at '$1'"
    [[ -n $session_xwindow && -x $session_xwindow ]] ||
        session_fail "the helper quillmark_xwindow was not built (libxcb1-dev missing?)"
    [[ -d $session_dir/runtime ]] || mkdir -m 700 "$session_dir/runtime" ||
        session_fail "cannot make the runtime directory"
    # Taken here, not in the launching shell, which must have no child
    # but the program.
    session_program_started=$(date +%s)
    (
        if [[ -n $session_program_cwd ]]; then
            cd "$session_program_cwd" || exit 126
        fi
        exec env XDG_RUNTIME_DIR="$session_dir/runtime" QT_QPA_PLATFORM=xcb "${session_program_env[@]}" \
            "${session_program_prefix[@]}" "$program" "${session_program_args[@]}"
    ) >"$session_dir/program.log" 2>&1 </dev/null &
    session_launcher_pid=$!
    session_exit_status=""
    if ((${#session_program_prefix[@]} == 0)); then
        session_program_pid=$session_launcher_pid
    else
        # The program's windows carry its own process id, not the prefix's.
        session_program_pid=""
        session_wait_for 20 session_program_found_or_launcher_ended
        [[ -n $session_program_pid ]] ||
            session_fail "the program did not start under '${session_program_prefix[0]}'"
    fi
}

# Waits for the window of a program started with session_launch_program.
session_await_window()
{
    session_titles_seen=""
    session_window=""
    session_wait_for 20 session_find_window ||
        session_fail "no visible window '$session_title' within 20 s${session_titles_seen:+ (saw $session_titles_seen)}"
    session_program_alive || session_fail "the program exited before showing its window"

    local X="" Y="" WIDTH="" HEIGHT=""
    eval "$(session_x xdotool getwindowgeometry --shell "$session_window" | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9]+$')"
    [[ -n $X && -n $Y && -n $WIDTH && -n $HEIGHT ]] || session_fail "cannot read the window's geometry"
    session_window_x=$X
    session_window_y=$Y
    session_width=$WIDTH
    session_height=$HEIGHT
    echo "$session_name: window $session_window is ${WIDTH}x${HEIGHT} on $DISPLAY"
}

session_start_program()
{
    session_launch_program "$1"
    session_await_window
}

# Closes the window as a window manager would and waits up to 10 s for the
# program to end; its exit status is left in session_exit_status.
session_close_and_wait()
{
    session_close_window
    session_wait_for 10 session_program_gone || session_fail "the program still runs 10 s after its window was closed"
    wait "$session_launcher_pid"
    session_exit_status=$?
    session_program_pid=""
    session_launcher_pid=""
}

# session_click DESIGN_X DESIGN_Y : one left click at a design position,
# given in half design pixels so that the middle of odd sizes is exact.
session_click()
{
    local x=$(((2 * $1 * session_width + session_design_width * 2) / (session_design_width * 4)))
    local y=$(((2 * $2 * session_height + session_design_height * 2) / (session_design_height * 4)))
    session_program_alive || session_fail "the program is no longer running"
    if session_pointer_at $((session_window_x + x)) $((session_window_y + y)); then
        session_x xdotool click 1 || session_fail "xdotool could not click at $x,$y"
        return
    fi
    session_x xdotool mousemove --sync --window "$session_window" "$x" "$y" click 1 ||
        session_fail "xdotool could not click at $x,$y"
}

session_click_preset_16() { session_click $(((166 + 7) * 2)) $(((74 + 8) * 2)); }
session_click_letters() { session_click $(((12 + 7) * 2)) $(((123 + 8) * 2)); }
session_click_generate() { session_click $((12 * 2 + 279)) $((227 * 2 + 34)); }
session_click_output() { session_click $((12 * 2 + 279)) $((267 * 2 + 164)); }
session_click_symbols() { session_click $(((12 + 7) * 2)) $(((146 + 8) * 2)); }
session_click_exclusion() { session_click $(((12 + 7) * 2)) $(((169 + 8) * 2)); }
# A user's first password: 16 characters with letters, by three clicks.
session_press_16_with_letters()
{
    session_step "click the preset 16"
    session_click_preset_16
    session_step "click 'Использовать буквы'"
    session_click_letters
    session_step "click 'Сгенерировать'"
    session_click_generate
}

# The spin box's up arrow is in the upper half of its right edge.
session_click_spin_up() { session_click $(((12 + 47 - 5) * 2)) $(((192 + 5) * 2)); }

# The middles of the text controls, for session_copy and typing.
readonly session_output_box=($((12 * 2 + 279)) $((267 * 2 + 164)))
readonly session_length_box=($((12 * 2 + 133)) $((97 * 2 + 20)))
readonly session_spin_text=($(((12 + 8) * 2)) $((192 * 2 + 20)))

# session_click_preset 4|6|8|10|16|custom : the length buttons, left to right.
session_click_preset()
{
    local x
    case $1 in
        4) x=12 ;;
        6) x=49 ;;
        8) x=86 ;;
        10) x=123 ;;
        16) x=166 ;;
        custom) x=209 ;;
        *) session_fail "no length button '$1'" ;;
    esac
    session_click $(((x + 7) * 2)) $(((74 + 8) * 2))
}

# session_copy CLICK_X CLICK_Y : clicks a text control at a design position
# (as for session_click), selects all of it and copies it; the text is left
# in session_copied. The clipboard first holds a marker, so a copy that never
# happens cannot pass off an earlier one.
session_copy()
{
    session_marker="quillmark-test-marker-$RANDOM$RANDOM"
    printf '%s' "$session_marker" | xclip -selection clipboard -i >/dev/null 2>&1 ||
        session_fail "xclip could not take the clipboard"
    session_wait_for 10 session_clipboard_holds_marker || session_fail "the clipboard does not hold the marker"

    session_click "$1" "$2"
    session_x xdotool key ctrl+a ctrl+c || session_fail "xdotool could not press ctrl+a, ctrl+c"
    session_wait_for 10 session_clipboard_changed ||
        session_fail "nothing was copied to the clipboard within 10 s (the control empty?)"
}

session_clipboard_holds_marker()
{
    [[ $(session_x xclip -selection clipboard -o 2>/dev/null) == "$session_marker" ]]
}

session_clipboard_changed()
{
    session_copied=$(session_x xclip -selection clipboard -o 2>/dev/null)
    [[ -n $session_copied && $session_copied != "$session_marker" ]]
}

# session_type_length TEXT : replaces what the length box holds by TEXT,
# typed key by key.
session_type_length()
{
    session_click "${session_length_box[@]}"
    session_x xdotool key ctrl+a || session_fail "xdotool could not press ctrl+a"
    session_x xdotool type --delay 20 "$1" || session_fail "xdotool could not type '$1'"
}

# A visible window of the program other than its main one, as the failure
# dialog is; left in session_dialog.
session_find_dialog()
{
    local window
    session_dialog=""
    for window in $(xdotool search --onlyvisible --pid "$session_program_pid" 2>/dev/null); do
        if [[ $window != "$session_window" ]]; then
            session_dialog=$window
            return 0
        fi
    done
    return 1
}

# Keys go to the window with the input focus; the dialog takes it only
# some time after it is shown.
session_dialog_focused()
{
    [[ $(session_x xdotool getwindowfocus 2>/dev/null) == "$session_dialog" ]]
}

session_no_dialog()
{
    ! session_find_dialog
}

# session_check_password TEXT LENGTH CHARACTERS : fails unless TEXT is
# LENGTH characters, each from the bracket-expression set CHARACTERS.
session_check_password()
{
    local LC_ALL=C
    ((${#1} == $2)) || session_fail "the password '$1' has ${#1} characters, not $2"
    [[ $1 =~ ^[$3]+$ ]] || session_fail "the password '$1' has characters other than [$3]"
}

session_close_window()
{
    "$session_xwindow" close "$session_window" || session_fail "the close message could not be sent"
}

# session_pointer_at ROOT_X ROOT_Y : whether the pointer is there already,
# where mousemove --sync would wait for a motion that never comes.
session_pointer_at()
{
    local X="" Y=""
    eval "$(session_x xdotool getmouselocation --shell 2>/dev/null | grep -E '^[XY]=[0-9]+$')"
    [[ $X == "$1" && $Y == "$2" ]]
}

# Moves the pointer off the window, so no control shows its hover look.
session_pointer_away()
{
    local x=$((session_window_x + session_width + 20)) y=$((session_window_y + session_height + 20))
    session_pointer_at "$x" "$y" && return
    session_x xdotool mousemove --sync "$x" "$y" ||
        session_fail "xdotool could not move the pointer"
}

# Ends the program, if it runs, without waiting for a graceful exit.
session_stop_program()
{
    if session_own_job "$session_launcher_pid" && [[ $session_launcher_pid != "$session_program_pid" ]]; then
        # A prefix such as strace ignores SIGTERM while its child runs.
        session_program_found
    fi
    if [[ -n $session_program_pid ]] && session_program_alive; then
        kill "$session_program_pid" 2>/dev/null
        wait "$session_program_pid" 2>/dev/null
    fi
    if session_own_job "$session_launcher_pid"; then
        kill "$session_launcher_pid" 2>/dev/null
        wait "$session_launcher_pid" 2>/dev/null
    fi
    session_program_pid=""
    session_launcher_pid=""
}

session_cleanup()
{
    session_stop_program
    if [[ -n $session_xvfb_pid ]] && session_xvfb_alive; then
        kill "$session_xvfb_pid" 2>/dev/null
        wait "$session_xvfb_pid" 2>/dev/null
    fi
    [[ -n $session_dir && -d $session_dir ]] && rm -rf -- "$session_dir"
}

# session_switch NAME : keeps the current session under its name and makes
# NAME's the current one; a new name starts with an empty session.
session_switch()
{
    local variable saved
    if [[ -n $session_current ]]; then
        for variable in "${session_state[@]}"; do
            declare -g "session_saved_${session_current}_$variable=${!variable-}"
        done
    fi
    if [[ " ${session_names[*]} " != *" $1 "* ]]; then
        session_names+=("$1")
        for variable in "${session_state[@]}"; do
            declare -g "session_saved_${1}_$variable="
        done
    fi
    for variable in "${session_state[@]}"; do
        saved=session_saved_${1}_$variable
        declare -g "$variable=${!saved}"
    done
    session_current=$1
    if [[ -n $DISPLAY ]]; then export DISPLAY; else unset DISPLAY; fi
}

# Ends every session that session_switch knows, or the current one if none.
session_cleanup_all()
{
    local name
    if ((${#session_names[@]} == 0)); then
        session_cleanup
        return
    fi
    for name in "${session_names[@]}"; do
        session_switch "$name"
        session_cleanup
    done
}
