#!/bin/sh
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Installs SETUP silently under Wine (tools/windows/test.sh's prefix and
# Xvfb), checks each file of the staged folder STAGE arrived unchanged in
# the user's programs folder with the uninstaller, the Start-menu shortcut
# and the uninstall key; starts the installed program and reads back, by
# the clipboard (CLIPBOARD_EXE), two passwords it made; then uninstalls
# silently and finds no file, shortcut or key left.
#
#   windows_installer.sh SETUP STAGE VERSION CLIPBOARD_EXE
set -eu
setup=$1 stage=$2 version=$3 clipboard=$4
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmark'
shortcut_name='Генератор паролей.lnk'
export LC_ALL=C.UTF-8

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
windows_folder() {
    wine cmd /c echo "%$1%" | tr -d '\r'
}

local_appdata=$(winepath -u "$(windows_folder LOCALAPPDATA)")
appdata=$(winepath -u "$(windows_folder APPDATA)")
target="$local_appdata/Programs/Quillmark"
shortcut="$appdata/Microsoft/Windows/Start Menu/Programs/$shortcut_name"
if [ -e "$target" ] || [ -e "$shortcut" ] || wine reg query "$key" >/dev/null 2>&1; then
    fail "the prefix holds an installed Quillmark before the test: $target, $shortcut or $key"
fi

# A failed run takes away what it installed, so that the next starts clean.
program=""
finish() {
    status=$?
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    if [ "$status" -ne 0 ]; then
        rm -rf "$target" "$shortcut"
        wine reg delete "$key" /f >/dev/null 2>&1 || true
    fi
}
trap finish EXIT

wine "$setup" /S || fail "the silent install exited with $?"

# Every staged file, the same bytes, and nothing else but the uninstaller.
(cd "$stage" && find . -type f | sort) >staged.txt
(cd "$target" && find . -type f | sort) >installed.txt
echo ./uninstall.exe >>staged.txt
sort -o staged.txt staged.txt
diff -u staged.txt installed.txt || fail "the installed files are not the staged ones"
while read -r file; do
    [ "$file" = ./uninstall.exe ] || cmp "$stage/$file" "$target/$file" || fail "$file differs"
done <installed.txt
[ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
grep -q -a 'quillmark\.exe' "$shortcut" || fail "the shortcut does not name quillmark.exe"

wine reg query "$key" | tr -d '\r' >key.txt || fail "no uninstall key $key"
cat key.txt
install_location=$(windows_folder LOCALAPPDATA)'\Programs\Quillmark'
value() {
    sed -n "s/^ *$1 *REG_[A-Z_]* *//p" key.txt
}
expect() {
    actual=$(value "$1")
    [ "$actual" = "$2" ] || fail "$1 is '$actual', not '$2'"
}
expect DisplayVersion "$version"
expect Publisher "Quillmark developers"
expect DisplayIcon "$install_location\\quillmark.exe"
expect InstallLocation "$install_location"
expect UninstallString "\"$install_location\\uninstall.exe\""
expect QuietUninstallString "\"$install_location\\uninstall.exe\" /S"
expect NoModify 0x1
expect NoRepair 0x1
# reg query writes the Russian name in the console's code page, export in
# UTF-16.
wine reg export "$key" key.reg /y >/dev/null 2>&1 || fail "reg export failed"
iconv -f UTF-16 -t UTF-8 key.reg | grep -q '^"DisplayName"="Генератор паролей (Quillmark)"' ||
    fail "DisplayName is not «Генератор паролей (Quillmark)»"
# Windows' list of programs shows EstimatedSize, in KiB: the files' total.
bytes=$(find "$stage" -type f -printf '%s\n' | awk '{ total += $1 } END { print total }')
expect EstimatedSize "$(printf '0x%x' $(((bytes + 1023) / 1024)))"

# The installed program, started as the shortcut starts it.
wine "$target/quillmark.exe" &
program=$!
window=""
tries=0
while [ -z "$window" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 300 ] || fail "the installed program showed no window"
    kill -0 "$program" 2>/dev/null || fail "the installed program exited"
    window=$(xdotool search --onlyvisible --name 'Генератор паролей' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] || sleep 0.2
done
echo "window $window"

# In the window's client coordinates (the layout's, at 96 dpi): the length
# button «16», then «Сгенерировать», then the output box, whose text is
# selected and copied. Two presses, two different passwords of 16.
click() {
    xdotool mousemove --sync --window "$window" "$1" "$2" click 1
    sleep 0.3
}
password() {
    click 151 244
    click 151 350
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    wine "$clipboard" || fail "nothing was copied from the output box"
}
click 184 82
first=$(password)
second=$(password)
echo "passwords: $first $second"
for made in "$first" "$second"; do
    [ "${#made}" -eq 16 ] || fail "'$made' is not a password of 16"
done
[ "$first" != "$second" ] || fail "two presses made the same password $first"

wine taskkill /im quillmark.exe >/dev/null 2>&1 || fail "taskkill could not close the program"
tries=0
while kill -0 "$program" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -le 150 ] || fail "the program did not close"
    sleep 0.2
done
program=""

# The uninstaller runs from a copy of itself in the temporary folder and
# returns at once, so what it removes is waited for.
wine "$target/uninstall.exe" /S || fail "the silent uninstall exited with $?"
tries=0
while [ -e "$target" ] || wine reg query "$key" >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 60 ]; then
        find "$target" 2>/dev/null || true
        fail "the uninstaller left the folder or the key"
    fi
    sleep 0.5
done
[ ! -e "$shortcut" ] || fail "the uninstaller left the shortcut"
# Nothing of the test runs on: the uninstaller's copy (NSIS names it
# Au_.exe) has ended too. Wine's server stays for the other tests.
tries=0
while pgrep -f 'Au_\.exe' >/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -le 150 ] || fail "the uninstaller's copy did not end"
    sleep 0.2
done
echo "installed, made passwords, uninstalled"
