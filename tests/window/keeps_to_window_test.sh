#!/bin/bash
# Uses the built program as a person would, under strace, with every folder
# where a program keeps files (home, XDG folders, TMPDIR, working directory)
# pointed at a fresh empty one. A password generator has nothing to save or
# send: afterwards those folders must still be empty, nothing else may have
# appeared in the test's own folder, and no Internet socket may have been
# opened at any time.
#
# Usage: keeps_to_window_test.sh QUILLMARK QUILLMARK_XWINDOW
set -u -o pipefail

# shellcheck source=tests/window/window_session.sh
source "$(dirname "$0")/window_session.sh" || exit 1

program=${1:-}
session_xwindow=${2:-}
session_begin keeps_to_window

session_step "check tools"
session_need Xvfb xdotool xclip timeout strace

readonly all_characters='0-9a-zA-Z/*+_-'

session_step "make the empty folders"
# runtime is XDG_RUNTIME_DIR; Qt wants it private (0700).
folders=(home config data cache state tmp cwd runtime)
for folder in "${folders[@]}"; do
    if [[ $folder == runtime ]]; then
        mkdir -m 700 "$session_dir/$folder"
    else
        mkdir "$session_dir/$folder"
    fi || session_fail "cannot make $session_dir/$folder"
done
# What the test itself writes in its folder, beside the folders above.
harness_files=(display xvfb.log program.log strace.log)

session_step "start Xvfb"
session_start_xvfb

session_step "start the program under strace and wait for its window"
session_program_env=(
    HOME="$session_dir/home"
    XDG_CONFIG_HOME="$session_dir/config"
    XDG_DATA_HOME="$session_dir/data"
    XDG_CACHE_HOME="$session_dir/cache"
    XDG_STATE_HOME="$session_dir/state"
    XDG_RUNTIME_DIR="$session_dir/runtime"
    TMPDIR="$session_dir/tmp"
    # LeakSanitizer cannot run under ptrace; the other window tests check leaks.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
)
session_program_cwd=$session_dir/cwd
session_program_prefix=(strace -f -e trace=network -o "$session_dir/strace.log")
session_start_program "$program"

copy_password()
{
    session_copy "${session_output_box[@]}"
    password=$session_copied
}

digits=""
for length in 4 6 8 10 16; do
    session_step "click the preset $length and 'Сгенерировать'"
    session_click_preset "$length"
    session_click_generate
    session_step "copy the password of length $length"
    copy_password
    # Letters are off: digits only.
    session_check_password "$password" "$length" 0-9
    echo "$session_name: $length: $password"
    digits+=$password
done
# 44 digits that are all the same one mean the draws are stuck, not chance.
one_digit='^(.)\1*$'
[[ $digits =~ $one_digit ]] && session_fail "the five presets gave only the digit ${digits:0:1}: $digits"

session_step "click 'Использовать буквы', 'Использовать символы' and 'Исключение'"
session_click_letters
session_click_symbols
session_click_exclusion

session_step "step the digit up three times with the spin box's arrow"
session_click_spin_up
session_x xdotool click --repeat 2 --delay 120 1 || session_fail "xdotool could not click the arrow again"
session_copy "${session_spin_text[@]}"
excluded=$session_copied
[[ $excluded == 3 ]] || session_fail "the spin box shows '$excluded' after three steps up from 0, not 3"

seen=""
previous=""
for press in 1 2 3; do
    session_step "press 'Сгенерировать' ($press of 3 with letters, symbols, no $excluded)"
    session_click_generate
    copy_password
    session_check_password "$password" 16 "$all_characters"
    [[ $password != *"$excluded"* ]] || session_fail "the password '$password' has the excluded digit $excluded"
    [[ $password != "$previous" ]] || session_fail "press $press gave the same password '$password' again"
    echo "$session_name: 16 with letters and symbols: $password"
    previous=$password
    seen+=$password
done
# In 48 characters a category is missing by chance with odds (2/3)^48, 4e-9.
[[ $seen =~ [a-zA-Z] ]] || session_fail "three passwords with letters on have no letter: $seen"
[[ $seen =~ [/*+_-] ]] || session_fail "three passwords with symbols on have no symbol: $seen"

session_step "click 'свое число' and type 'abc' into the length box"
session_click_preset custom
session_type_length abc
session_copy "${session_length_box[@]}"
[[ $session_copied == abc ]] || session_fail "the length box holds '$session_copied', not 'abc' (not enabled?)"

for answer in 1 2; do
    session_step "press 'Сгенерировать' with the length 'abc' (time $answer) and wait for the failure dialog"
    session_click_generate
    session_wait_for 10 session_find_dialog || session_fail "no dialog appeared within 10 s"
    title=$("$session_xwindow" title "$session_dialog" 2>/dev/null)
    [[ $title == "$session_title" ]] || session_fail "the dialog's title is '$title', not '$session_title'"

    session_step "answer the dialog with Enter ('Продолжить', time $answer)"
    session_wait_for 10 session_dialog_focused || session_fail "the dialog did not take the keyboard focus within 10 s"
    session_x xdotool key Return || session_fail "xdotool could not press Enter"
    session_wait_for 10 session_no_dialog || session_fail "the dialog is still shown 10 s after Enter"
    session_program_alive || session_fail "the program ended on 'Продолжить'"
done

session_step "type the length 300 and press 'Сгенерировать'"
session_type_length 300
session_click_generate
copy_password
session_check_password "$password" 300 "$all_characters"
[[ $password != *"$excluded"* ]] || session_fail "the password '$password' has the excluded digit $excluded"
# Odds that 300 characters miss a category by chance: (2/3)^300.
[[ $password =~ [a-zA-Z] && $password =~ [/*+_-] && $password =~ [0-9] ]] ||
    session_fail "the 300-character password lacks digits, letters or symbols: $password"
echo "$session_name: 300 characters: ${password:0:40}..."

session_step "close the window and wait for the program to exit"
session_close_and_wait
((session_exit_status == 0)) || session_fail "the program exited with status $session_exit_status"

session_step "check that the folders given to the program are still empty"
for folder in "${folders[@]}"; do
    appeared=$(cd "$session_dir/$folder" && find . -mindepth 1 -printf '  %y %p (%s bytes)\n' | sort)
    [[ -z $appeared ]] || session_fail "the program left files in its $folder folder ($session_dir/$folder):
$appeared"
done

session_step "check that nothing else appeared in the test's folder"
unexpected=""
while IFS= read -r -d '' entry; do
    name=${entry#"$session_dir"/}
    name=${name%%/*}
    [[ " ${folders[*]} ${harness_files[*]} " == *" $name "* ]] || unexpected+="  $entry"$'\n'
done < <(find "$session_dir" -mindepth 1 -print0)
[[ -z $unexpected ]] || session_fail "files appeared in $session_dir beside the test's own:
$unexpected"

session_step "check the strace log for Internet sockets"
log=$session_dir/strace.log
[[ -s $log ]] || session_fail "strace wrote no log"
# The X connection proves the log covers the program's network calls.
grep -q 'connect(.*AF_UNIX.*X11-unix' "$log" ||
    session_fail "the strace log has no connection to the X server, so it traced nothing useful"
if internet=$(grep -E 'AF_INET6?([^0-9A-Za-z_]|$)' "$log"); then
    session_fail "the program used Internet sockets:
$(head -n 20 <<<"$internet")"
fi
echo "$session_name: strace saw $(grep -c 'socket(' "$log") socket() calls, none AF_INET or AF_INET6"

echo "$session_name: passed"
