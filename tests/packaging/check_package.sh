#!/bin/bash
# SPDX-FileCopyrightText: 2026 Quillmark developers
# SPDX-License-Identifier: MIT

# Installs the build into a scratch root and checks the desktop integration
# files and the manual page there, then builds the .deb, checks what it holds
# and declares, what lintian says of it and that packing again gives the same
# bytes, and checks the hardening of the program unpacked from it and that
# it starts.
#
#   check_package.sh CMAKE CPACK BUILD_DIR SOURCE_DIR VERSION PROGRAM ID
#
# PROGRAM is the built, unstripped program, for the check that needs its
# symbols; ID the reverse-DNS id that names the desktop files.
set -euo pipefail

if [ $# -ne 7 ]; then
    echo "usage: $0 CMAKE CPACK BUILD_DIR SOURCE_DIR VERSION PROGRAM ID" >&2
    exit 2
fi
cmake=$1 cpack=$2 build=$3 source=$4 version=$5 built_program=$6 id=$7
# A setting of the build under test, from its cache.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
# The one place the homepage is set; read from the cache so the test follows
# whatever the build was configured with.
homepage=$(cached QUILLMARK_HOMEPAGE)
if [ -z "$homepage" ]; then
    echo "FAIL: QUILLMARK_HOMEPAGE is not in $build/CMakeCache.txt" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-package.XXXXXX")
pid=""
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
# Byte test for UTF-8 Cyrillic (lead byte D0 or D1), so it works in the C
# locale ctest may run under.
has_cyrillic() { LC_ALL=C grep -q $'[\xd0\xd1][\x80-\xbf]' <<<"$1"; }

bin=usr/bin/quillmark
desktop=usr/share/applications/$id.desktop
metainfo=usr/share/metainfo/$id.metainfo.xml
# The hicolor theme's usual sizes, and the drawing they are made from.
icon_sizes=(16 22 24 32 48 64 128 256)
icons=()
for size in "${icon_sizes[@]}"; do icons+=("usr/share/icons/hicolor/${size}x$size/apps/$id.png"); done
svg_icon=usr/share/icons/hicolor/scalable/apps/$id.svg
copyright=usr/share/doc/quillmark/copyright
changelog=usr/share/doc/quillmark/changelog.gz
manual=usr/share/man/man1/quillmark.1.gz
expected=$(printf '%s\n' "$bin" "$desktop" "${icons[@]}" "$svg_icon" "$metainfo" "$copyright" "$changelog" "$manual" |
    LC_ALL=C sort)

# Regular files under a root, relative, sorted; symlinks count as files too.
files_under() { (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort); }

# --- plain install ---------------------------------------------------------

stage=$work/stage
if ! DESTDIR=$stage "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install failed" >&2
    exit 1
fi

installed=$(files_under "$stage")
if [ "$installed" = "$expected" ]; then
    pass "install puts exactly the expected files"
else
    fail "installed files differ from the expected set (< expected, > installed):"
    diff <(echo "$expected") <(echo "$installed") >&2 || true
fi
[ -x "$stage/$bin" ] && pass "$bin is executable" || fail "$bin is not executable"

# The scalable icon must be the drawing itself, not a copy that could drift
# from it; each picture must be of its folder's size, with transparency.
cmp -s "$stage/$svg_icon" "$source/ui/resources/quillmark.svg" \
    && pass "scalable icon is ui/resources/quillmark.svg" \
    || fail "scalable icon differs from ui/resources/quillmark.svg"
for index in "${!icon_sizes[@]}"; do
    size=${icon_sizes[$index]} picture=$stage/${icons[$index]}
    [ -f "$picture" ] || continue
    kind=$(file -b "$picture")
    [[ $kind == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] \
        && pass "icon ${size}x$size is a $size by $size RGBA PNG" \
        || fail "icon ${size}x$size is: $kind"
done
cmp -s "$stage/$copyright" "$source/LICENSE" \
    && pass "copyright is the LICENSE text" \
    || fail "$copyright differs from LICENSE"

# --- desktop entry ---------------------------------------------------------

if [ -f "$stage/$desktop" ]; then
    if validation=$(desktop-file-validate "$stage/$desktop" 2>&1); then
        if grep -Eq ': (error|warning):' <<<"$validation"; then
            fail "desktop-file-validate reports problems:"; echo "$validation" >&2
        else
            pass "desktop-file-validate${validation:+ (hints only: $validation)}"
        fi
    else
        fail "desktop-file-validate failed:"; echo "$validation" >&2
    fi

    # Value of KEY in the [Desktop Entry] group.
    entry() {
        awk -v key="$1" '
            /^\[/ { in_entry = ($0 == "[Desktop Entry]"); next }
            in_entry && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
        ' "$stage/$desktop"
    }
    expect_entry() {
        local value
        value=$(entry "$1")
        [ "$value" = "$2" ] && pass "desktop $1=$2" || fail "desktop $1 is '$value', wanted '$2'"
    }
    expect_entry Type Application
    expect_entry Terminal false
    expect_entry Categories 'Utility;Security;'
    expect_entry 'Name[ru]' 'Генератор паролей'

    # Exec and Icon must name what the package really installs.
    exec_program=$(entry Exec | awk '{print $1}')
    [ -n "$exec_program" ] && [ -x "$stage/usr/bin/$exec_program" ] \
        && pass "Exec=$exec_program is the installed program" \
        || fail "Exec '$exec_program' is not an installed program in /usr/bin"
    expect_entry Icon "$id"

    [ -n "$(entry Name)" ] && pass "English Name is set" || fail "no Name"
    [ -n "$(entry Comment)" ] && pass "English Comment is set" || fail "no Comment"
    has_cyrillic "$(entry 'Comment[ru]')" \
        && pass "Russian Comment is set" \
        || fail "Comment[ru] is missing or has no Cyrillic text"
fi

# --- AppStream metainfo ----------------------------------------------------

if [ -f "$stage/$metainfo" ]; then
    # Every remark starts a line with its level; errors and warnings fail,
    # the rest is shown for the log (Debian 12's appstreamcli 0.16 does not
    # know the <developer> element of AppStream 1.0 and says so).
    if validation=$(appstreamcli validate --pedantic --no-net "$stage/$metainfo" 2>&1) \
        && ! grep -Eq '^[EW]: ' <<<"$validation"; then
        remarks=$(grep -E '^[IP]: ' <<<"$validation" | tr '\n' ' ' || true)
        pass "appstreamcli validate --pedantic --no-net: no error, no warning${remarks:+ (says: $remarks)}"
    else
        fail "appstreamcli validate --pedantic --no-net:"; echo "$validation" >&2
    fi

    meta=$(cat "$stage/$metainfo")
    # Text of the first element matching the opening-tag pattern.
    element() { sed -n "s|.*<$1>\([^<]*\)</[a-z_]*>.*|\1|p" <<<"$meta" | head -n 1; }
    expect_element() {
        local value
        value=$(element "$1")
        [ "$value" = "$2" ] && pass "metainfo <$1> is $2" || fail "metainfo <$1> is '$value', wanted '$2'"
    }
    grep -q '<component type="desktop-application">' <<<"$meta" \
        && pass "component type is desktop-application" \
        || fail "component is not of type desktop-application"
    expect_element id "$id"
    expect_element 'launchable type="desktop-id"' "$(basename "$desktop")"
    expect_element metadata_license CC0-1.0
    expect_element project_license MIT
    expect_element 'url type="homepage"' "$homepage"
    image=$(element 'image[^>]*')
    case $image in
        https://*/*.png) ;;
        *) fail "screenshot image '$image' is not an https PNG URL" ;;
    esac
    [ "${image#"$homepage"/}" != "$image" ] \
        && pass "screenshot $image is under the homepage" \
        || fail "screenshot '$image' is not under $homepage"
    # The site mirrors the repository, so the picture must be in the tree.
    [ -f "$source/${image#"$homepage"/}" ] \
        && pass "screenshot ${image#"$homepage"/} is in the source tree" \
        || fail "screenshot ${image#"$homepage"/} is not in the source tree"
    grep -q "<release version=\"$version\"" <<<"$meta" \
        && pass "release entry for $version" \
        || fail "no release entry for version $version"
    released=$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' <<<"$meta")
    described=$(sed -n '/<release /,/<\/release>/p' <<<"$meta" | grep -c '<description>' || true)
    [ "$described" -eq "$(wc -l <<<"$released")" ] \
        && pass "every release has a description" \
        || fail "$described of the releases $(tr '\n' ' ' <<<"$released")have a description"
    has_cyrillic "$(element 'summary xml:lang="ru"')" \
        && pass "Russian summary" || fail "no Russian summary"
    grep -q '<content_rating type="oars-' <<<"$meta" \
        && pass "content rating" || fail "no OARS content rating"
fi

# --- manual page and changelog ---------------------------------------------

# As lintian reads it: every warning of man and groff counts.
if [ -f "$stage/$manual" ]; then
    # groff 1.23 (Debian 13) marks bold with SGR escapes unless told not to;
    # 1.22 (Debian 12) overstrikes.
    if rendered=$(GROFF_NO_SGR=1 LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$stage/$manual" \
        2>"$work/man.log") && [ ! -s "$work/man.log" ]; then
        # Bold comes as overstrikes, a character, a backspace and itself.
        sed 's/.\x08//g' <<<"$rendered" | grep -q '^NAME$' \
            && pass "manual page renders without a warning" \
            || fail "manual page rendered without its NAME section"
    else
        fail "manual page renders with warnings:"; cat "$work/man.log" >&2
    fi
fi
if [ -f "$stage/$changelog" ]; then
    zcat "$stage/$changelog" >"$work/changelog"
    logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1) || true
    [ "$logged" = "$version" ] \
        && pass "changelog's latest entry is version $version" \
        || fail "changelog's latest entry is '$logged', wanted $version"
    if [ -n "${released:-}" ]; then
        # -S gives the newest entry's field alone, even with --all.
        every=$(dpkg-parsechangelog -l "$work/changelog" --all --format rfc822 2>&1 | sed -n 's/^Version: //p') || true
        [ "$every" = "$released" ] \
            && pass "changelog and metainfo name the same versions" \
            || fail "changelog's versions ($(tr '\n' ' ' <<<"$every")) differ from the metainfo's ($(tr '\n' ' ' <<<"$released"))"
    fi
fi

# --- Debian package --------------------------------------------------------

# Packs into DIR, with the rest of the arguments as cpack's environment;
# prints the .deb's path.
pack() {
    local into=$1
    shift
    if ! env "$@" "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$into" >"$into.log" 2>&1; then
        cat "$into.log" >&2
        echo "FAIL: cpack -G DEB failed" >&2
        exit 1
    fi
    local made=("$into"/*.deb)
    if [ ${#made[@]} -ne 1 ] || [ ! -f "${made[0]}" ]; then
        cat "$into.log" >&2
        echo "FAIL: cpack made ${#made[@]} .deb files in $into, wanted one" >&2
        exit 1
    fi
    echo "${made[0]}"
}

# The packaging step's own default is under test, so no caller's value.
deb=$(pack "$work/deb" -u SOURCE_DATE_EPOCH)

# Without dpkg-shlibdeps CPack would make a package that installs without
# Qt: none is made, and the refusal says why.
without=$work/without-shlibdeps
mkdir "$without"
for tool in /usr/bin/*; do
    [ "${tool##*/}" = dpkg-shlibdeps ] || ln -s "$tool" "$without/"
done
if env PATH="$without" "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/refused" >"$work/refused.log" 2>&1 \
    || compgen -G "$work/refused/*.deb" >/dev/null; then
    fail "a package was made without dpkg-shlibdeps"
elif grep -q "No package made: dpkg-shlibdeps is missing" "$work/refused.log"; then
    pass "without dpkg-shlibdeps no package is made: $(grep -A3 'No package made' "$work/refused.log" | tr -s ' \n' ' ')"
else
    fail "without dpkg-shlibdeps cpack failed without saying why:"; cat "$work/refused.log" >&2
fi
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "quillmark_${version}_${arch}.deb" ] \
    && pass "package file $(basename "$deb")" \
    || fail "package file is $(basename "$deb"), wanted quillmark_${version}_${arch}.deb"

field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {
    local value
    value=$(field "$1")
    [ "$value" = "$2" ] && pass "control $1: $2" || fail "control $1 is '$value', wanted '$2'"
}
expect_field Package quillmark
expect_field Version "$version"
expect_field Architecture "$arch"
expect_field Homepage "$homepage"
for name in Maintainer Section Description; do
    [ -n "$(field "$name")" ] && pass "control $name is set" || fail "control $name is empty"
done
depends=$(field Depends)
# Only dpkg-shlibdeps, reading the binary's NEEDED entries, would name this.
grep -Eq '(^|, )libqt6widgets6( |,|$)' <<<"$depends" \
    && pass "Depends from dpkg-shlibdeps: $depends" \
    || fail "Depends '$depends' lacks libqt6widgets6"
# The program loads Qt's Russian translations, which no library link names.
grep -Eq '(^|, )qt6-translations-l10n( |,|$)' <<<"$depends" \
    && pass "Depends names qt6-translations-l10n" \
    || fail "Depends '$depends' lacks qt6-translations-l10n"

packaged=$(dpkg-deb -c "$deb" | awk '$1 ~ /^[-l]/ { print $6 }' | sed 's|^\./||' | LC_ALL=C sort)
if [ "$packaged" = "$installed" ]; then
    pass "package holds exactly the installed files"
else
    fail "package files differ from the installed ones (< installed, > packaged):"
    diff <(echo "$installed") <(echo "$packaged") >&2 || true
fi

# --- lintian ---------------------------------------------------------------

# Errors and warnings fail; what it says at info level is shown for the log.
if findings=$(lintian --display-info --fail-on error,warning "$deb" 2>&1); then
    tags=$(grep '^[A-Z]: ' <<<"$findings" | tr '\n' ' ' || true)
    pass "lintian: no error, no warning${tags:+ (says: $tags)}"
else
    fail "lintian:"; echo "$findings" >&2
fi

# --- the same commit packs to the same bytes -------------------------------

# The times of the installed tree's members, one "date time" line for each
# distinct time.
member_times() { dpkg-deb --fsys-tarfile "$1" | TZ=UTC tar -tv --full-time | awk '{ print $4, $5 }' | sort -u; }
utc_time() { TZ=UTC date -d "@$1" '+%F %T'; }

sleep 1 # so that a time stamp taken from the clock would differ
again=$(pack "$work/again" -u SOURCE_DATE_EPOCH)
cmp -s "$deb" "$again" \
    && pass "a second package of the same build is identical" \
    || fail "a second package of the same build differs from the first"

if commit_time=$(git -C "$source" log -1 --format=%ct 2>/dev/null); then
    [ "$(member_times "$deb")" = "$(utc_time "$commit_time")" ] \
        && pass "every member is dated at the last commit, $(utc_time "$commit_time")" \
        || fail "members are dated $(member_times "$deb" | tr '\n' ' '), not at the last commit $(utc_time "$commit_time")"
else
    echo "skipped: $source has no history, so no commit to date the package at, nor a checkout to build apart"
fi

# A second checkout of the same files, built apart from the first in another
# folder, at other file times: the same package, given the same time. The
# sanitizers' checks carry the full path of each source file.
type=$(cached CMAKE_BUILD_TYPE)
if [ "$(cached QUILLMARK_SANITIZE)" = ON ] \
    || [[ "$(cached CMAKE_CXX_FLAGS) ${type:+$(cached "CMAKE_CXX_FLAGS_${type^^}")}" == *-fsanitize=* ]]; then
    echo "skipped: the checkout built apart, in a sanitizer build"
elif git -C "$source" rev-parse --git-dir >/dev/null 2>&1 && [ -n "${commit_time:-}" ]; then
    copy=$work/checkout
    mkdir "$copy"
    git -C "$source" ls-files -z | (cd "$source" && tar --null -T - -cf -) | tar -xf - -C "$copy"
    # Configured as the build under test was, flags of one's own included.
    # Debug information names the folders it was built from (the build ID
    # sums it), so there the checkout's are named as the first's.
    same=()
    for setting in CMAKE_BUILD_TYPE CMAKE_CXX_COMPILER ${type:+"CMAKE_CXX_FLAGS_${type^^}"} CMAKE_EXE_LINKER_FLAGS; do
        same+=("-D$setting=$(cached "$setting")")
    done
    named_as_first="-fdebug-prefix-map=$copy=$source -fdebug-prefix-map=$copy/build=$build"
    same+=("-DCMAKE_CXX_FLAGS=$(cached CMAKE_CXX_FLAGS) $named_as_first")
    # Only what the package holds is built, and cpack's install then builds
    # nothing more (with Make it would build the rest one file at a time).
    if "$cmake" -S "$copy" -B "$copy/build" -G "$(cached CMAKE_GENERATOR)" "${same[@]}" \
        -DQUILLMARK_HOMEPAGE="$homepage" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >"$work/checkout.log" 2>&1 \
        && "$cmake" --build "$copy/build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
            --target quillmark_installable >>"$work/checkout.log" 2>&1; then
        apart=$(build=$copy/build && pack "$work/apart" SOURCE_DATE_EPOCH="$commit_time")
        cmp -s "$deb" "$apart" \
            && pass "a checkout built apart packs to the same bytes" \
            || fail "a checkout built apart packs to other bytes"
    else
        fail "the checkout did not build:"; tail -n 20 "$work/checkout.log" >&2
    fi
fi

# Without the history, at the release date that the metainfo states.
release_date=$(sed -n 's|.*<release version="[^"]*" date="\([0-9-]*\)".*|\1|p' "$stage/$metainfo" | head -n 1)
without_history=$(pack "$work/nohistory" -u SOURCE_DATE_EPOCH GIT_DIR="$work/no-such-repository")
[ "$(member_times "$without_history")" = "$release_date 00:00:00" ] \
    && pass "without the history every member is dated at the release, $release_date" \
    || fail "without the history members are dated $(member_times "$without_history" | tr '\n' ' '), not $release_date 00:00:00"

chosen=$(pack "$work/chosen" SOURCE_DATE_EPOCH=1000000000)
[ "$(member_times "$chosen")" = "$(utc_time 1000000000)" ] \
    && pass "a SOURCE_DATE_EPOCH the caller sets is kept" \
    || fail "with SOURCE_DATE_EPOCH=1000000000 members are dated $(member_times "$chosen" | tr '\n' ' ')"

# A builder's strict umask must not reach what gets installed. The ar index
# around the two archives keeps its own files' modes, which dpkg ignores.
strict=$(umask 077 && pack "$work/strict" -u SOURCE_DATE_EPOCH)
cmp -s <(dpkg-deb --fsys-tarfile "$deb") <(dpkg-deb --fsys-tarfile "$strict") \
    && pass "packed under umask 077, the installed tree is the same" \
    || fail "packed under umask 077, the installed tree differs: $(dpkg-deb -c "$strict" | awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" && shown++ < 3')"

# --- the unpacked program --------------------------------------------------

root=$work/root
mkdir "$root"
dpkg-deb -x "$deb" "$root"
program=$root/$bin

# What Debian's checker asks of a program that holds a secret; it fails on
# any "no". Control-flow protection is left to the check below: Debian 12's
# C start files carry no such mark, so no program linked on it can. Branch
# protection is AArch64's mark, which hardening-check asks for from 2.25
# (Debian 13) on every architecture.
not_asked=(--nocfprotection)
if [ "$(uname -m)" != aarch64 ] && grep -q -- --nobranchprotection <<<"$(hardening-check --help 2>&1)"; then
    not_asked+=(--nobranchprotection)
fi
# glibc fortifies only optimised code, and a sanitizer's runtime replaces
# the checked functions (cmake/Hardening.cmake).
if [ "$(cached CMAKE_BUILD_TYPE)" = Debug ] || [ "$(cached QUILLMARK_SANITIZER_RUNTIME)" = ON ]; then
    not_asked+=(--nofortify)
    echo "skipped: the fortified functions, in a Debug or sanitizer build"
fi
if hardening=$(hardening-check "${not_asked[@]}" "$program" 2>&1); then
    pass "hardening-check: $(sed 1d <<<"$hardening" | sed 's/^ *//' | tr '\n' ';')"
else
    fail "hardening-check:"; echo "$hardening" >&2
fi
# On x86 the compiler's control-flow protection starts each function that
# can be reached indirectly with endbr64; main is one.
if [ "$(uname -m)" = x86_64 ]; then
    objdump -d --disassemble=main "$built_program" | grep -A1 '<main>:' | grep -q endbr64 \
        && pass "main begins with endbr64" \
        || fail "main does not begin with endbr64: built without -fcf-protection"
else
    echo "skipped: the endbr64 check, on $(uname -m)"
fi
# Stack-clash protection, which hardening-check cannot tell.
if clash=$("$(dirname "$0")/stack_clash_check.sh" "$built_program"); then
    echo "$clash"
else
    fail "${clash#FAIL: }"
fi

# A run path into the build tree would make the packaged program work here
# and nowhere else; Debian wants none at all in /usr/bin.
if runpath=$(readelf -d "$program" 2>/dev/null | grep -E 'R(UN)?PATH'); then
    fail "packaged program carries a run path: $runpath"
else
    pass "packaged program has no run path"
fi

cd "$work"
env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$program" >"$work/run.log" 2>&1 &
pid=$!
sleep 2
# A crashed child stays a zombie until waited for, and kill -0 still finds it.
state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || true)
if [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]; then
    pass "unpacked program still running after 2 s"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
else
    status=0
    wait "$pid" || status=$?
    fail "unpacked program ended within 2 s (status $status):"
    cat "$work/run.log" >&2
fi
pid=""

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all package checks passed"
