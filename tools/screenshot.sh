#!/bin/bash
# Takes a picture of the program's window alone, on a private Xvfb.
#
# Usage: tools/screenshot.sh [--filled] [OUTPUT.png]
#   --filled   first choose 16, "Использовать буквы" and press
#              "Сгенерировать", with real clicks, as a user would
#   OUTPUT     where the PNG goes; docs/screenshot.png by default
#
# The program is build/app/quillmark, or $QUILLMARK if set; the window helper
# is taken from the same build tree.
set -u -o pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tests/window/window_session.sh
source "$root/tests/window/window_session.sh" || exit 1

usage()
{
    sed -n '4,10s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

filled=0
output=$root/docs/screenshot.png
for argument in "$@"; do
    case $argument in
        --filled) filled=1 ;;
        -h | --help) usage ;;
        -*) echo "screenshot: unknown option '$argument'" >&2; usage ;;
        *) output=$argument ;;
    esac
done
program=${QUILLMARK:-$root/build/app/quillmark}
session_xwindow=$(dirname "$(dirname "$program")")/tests/window/quillmark_xwindow
for built in "$program" "$session_xwindow"; do
    [[ -x $built ]] || { echo "screenshot: no $built; build first (tools/setup.sh)" >&2; exit 1; }
done

# imagemagick is only needed here, not by the build or the tests.
if ! command -v import >/dev/null 2>&1; then
    if [[ $(id -u) -eq 0 ]]; then as_root=""; else as_root="sudo"; fi
    echo "screenshot: installing imagemagick"
    if ! $as_root apt-get update ||
        ! $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends imagemagick; then
        echo "screenshot: could not install imagemagick" >&2
        exit 1
    fi
fi

session_begin screenshot

session_step "check tools"
session_need Xvfb xdotool import convert compare timeout

session_step "start Xvfb"
session_start_xvfb

session_step "start the program and wait for its window"
session_start_program "$program"

grab()
{
    session_x import -window "$session_window" "$1" 2>/dev/null
}

# The output box, inside its frame, in window pixels.
output_box_crop()
{
    local x=$(((12 + 3) * session_width / session_design_width))
    local y=$(((267 + 3) * session_height / session_design_height))
    local w=$(((279 - 6) * session_width / session_design_width))
    local h=$(((164 - 6) * session_height / session_design_height))
    echo "${w}x${h}+${x}+${y}"
}

output_box_has_text()
{
    grab "$session_dir/probe.png" || return 1
    local darkest
    darkest=$(convert "$session_dir/probe.png" -crop "$(output_box_crop)" +repage -colorspace Gray \
        -format '%[fx:minima]' info:) || return 1
    awk -v v="$darkest" 'BEGIN { exit !(v < 0.5) }'
}

# Painting follows the events asynchronously; two equal pictures in a row
# mean it has settled.
picture_settled()
{
    grab "$session_dir/current.png" || return 1
    if [[ -f $session_dir/previous.png ]] &&
        compare -metric AE "$session_dir/previous.png" "$session_dir/current.png" null: 2>/dev/null; then
        return 0
    fi
    mv "$session_dir/current.png" "$session_dir/previous.png"
    return 1
}

if ((filled)); then
    session_press_16_with_letters
fi

session_step "wait for the window to settle"
session_pointer_away
if ((filled)); then
    session_wait_for 10 output_box_has_text || session_fail "no password appeared in the output box within 10 s"
fi
session_wait_for 10 picture_settled || session_fail "the window kept changing for 10 s"

session_step "write $output"
mkdir -p "$(dirname "$output")" || session_fail "cannot make the folder for $output"
cp "$session_dir/current.png" "$output" || session_fail "cannot write $output"
echo "screenshot: wrote $output (${session_width}x${session_height})"
