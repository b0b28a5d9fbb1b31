# shellcheck shell=bash
# shellcheck disable=SC2154 # session_name and session_xwindow come from the caller
# Sourced by the real-window test and tools/screenshot.sh: a private Xvfb,
# the program on it, and clicks placed from the window's design coordinates.
#
# The caller sets session_name (for messages), session_dir (an empty
# private directory) and session_xwindow (the built quillmark_xwindow), and
# calls session_cleanup from its EXIT trap.

session_xvfb_pid=""
session_program_pid=""
session_window=""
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

session_start_program()
{
    local program=$1
    [[ -x $program ]] || session_fail "no program at '$program'"
    [[ -n $session_xwindow && -x $session_xwindow ]] ||
        session_fail "the helper quillmark_xwindow was not built (libxcb1-dev missing?)"
    mkdir -m 700 "$session_dir/runtime"
    XDG_RUNTIME_DIR="$session_dir/runtime" QT_QPA_PLATFORM=xcb \
        "$program" >"$session_dir/program.log" 2>&1 </dev/null &
    session_program_pid=$!
    session_wait_for 20 session_find_window ||
        session_fail "no visible window '$session_title' within 20 s${session_titles_seen:+ (saw $session_titles_seen)}"
    session_program_alive || session_fail "the program exited before showing its window"

    local WIDTH="" HEIGHT=""
    eval "$(session_x xdotool getwindowgeometry --shell "$session_window" | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
    [[ -n $WIDTH && -n $HEIGHT ]] || session_fail "cannot read the window's geometry"
    session_width=$WIDTH
    session_height=$HEIGHT
    echo "$session_name: window $session_window is ${WIDTH}x${HEIGHT} on $DISPLAY"
}

# session_click DESIGN_X DESIGN_Y : one left click at a design position,
# given in half design pixels so that the middle of odd sizes is exact.
session_click()
{
    local x=$(((2 * $1 * session_width + session_design_width * 2) / (session_design_width * 4)))
    local y=$(((2 * $2 * session_height + session_design_height * 2) / (session_design_height * 4)))
    session_program_alive || session_fail "the program is no longer running"
    session_x xdotool mousemove --sync --window "$session_window" "$x" "$y" click 1 ||
        session_fail "xdotool could not click at $x,$y"
}

session_click_preset_16() { session_click $(((166 + 7) * 2)) $(((74 + 8) * 2)); }
session_click_letters() { session_click $(((12 + 7) * 2)) $(((123 + 8) * 2)); }
session_click_generate() { session_click $((12 * 2 + 279)) $((227 * 2 + 34)); }
session_click_output() { session_click $((12 * 2 + 279)) $((267 * 2 + 164)); }

session_close_window()
{
    "$session_xwindow" close "$session_window" || session_fail "the close message could not be sent"
}

# Moves the pointer off the window, so no control shows its hover look.
session_pointer_away()
{
    session_x xdotool mousemove --sync $((session_width + 20)) $((session_height + 20)) ||
        session_fail "xdotool could not move the pointer"
}

session_cleanup()
{
    if [[ -n $session_program_pid ]] && session_program_alive; then
        kill "$session_program_pid" 2>/dev/null
        wait "$session_program_pid" 2>/dev/null
    fi
    if [[ -n $session_xvfb_pid ]] && session_xvfb_alive; then
        kill "$session_xvfb_pid" 2>/dev/null
        wait "$session_xvfb_pid" 2>/dev/null
    fi
    [[ -n $session_dir && -d $session_dir ]] && rm -rf -- "$session_dir"
}
